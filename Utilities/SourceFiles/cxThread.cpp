#include "cxThread.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// The cxThread objects not yet ended, and the signal of the last end. Never
// freed: a thread may end while the process runs its exit.
struct SLiveThreads
{
    std::mutex Mutex;
    std::condition_variable AllEnded;
    int Count = 0;
    // System threads of ended workers that may still be finishing: the C
    // library runs the thread's key destructors (the toolkit frees its
    // thread-specific data there) after the worker counts as ended.
    std::vector<pid_t> Finishing;
};

SLiveThreads& LiveThreads()
{
    static SLiveThreads* const threads = new SLiveThreads;
    return *threads;
}

bool SystemThreadExists(pid_t tid)
{
    char path[48];
    std::snprintf(path, sizeof path, "/proc/self/task/%d", static_cast<int>(tid));
    struct stat status;
    return stat(path, &status) == 0;
}

void ForgetFinishedSystemThreads(std::vector<pid_t>& finishing)
{
    finishing.erase(std::remove_if(finishing.begin(), finishing.end(),
                                   [](pid_t tid) { return !SystemThreadExists(tid); }),
                    finishing.end());
}

void CountThreadEnded()
{
    SLiveThreads& threads = LiveThreads();
    std::lock_guard<std::mutex> lock(threads.Mutex);
    if (--threads.Count == 0)
        threads.AllEnded.notify_all();
}

// A detached worker's object is destroyed on its own thread, and the
// toolkit's part of the thread's end (its destructor, which unregisters the
// thread) runs after ours. The thread's locals are destroyed last of all:
// that is when the worker counts as ended.
struct SThreadEndNotice
{
    bool Armed = false;
    ~SThreadEndNotice()
    {
        if (!Armed)
            return;
        {
            SLiveThreads& threads = LiveThreads();
            std::lock_guard<std::mutex> lock(threads.Mutex);
            // Kept short in a process that runs many workers over its life.
            if (threads.Finishing.size() >= 32)
                ForgetFinishedSystemThreads(threads.Finishing);
            threads.Finishing.push_back(gettid());
        }
        CountThreadEnded();
    }
};
thread_local SThreadEndNotice t_threadEndNotice;
} // namespace

cxThread::cxThread(wxThreadKind kind) : wxThread(kind)
{
    SLiveThreads& threads = LiveThreads();
    std::lock_guard<std::mutex> lock(threads.Mutex);
    ++threads.Count;
}

cxThread::~cxThread()
{
    // On another thread (a joinable worker after its join, a worker that
    // never got a thread) the object's end is the thread's.
    if (wxThread::This() == this)
        t_threadEndNotice.Armed = true;
    else
        CountThreadEnded();
}

void cxThread::DiscardUnrunThread(cxThread* thread)
{
    // The toolkit's thread waits to be run; Delete wakes it with its cancel
    // flag set, so it skips Entry and, being detached, deletes the object.
    thread->Delete();
}

bool cxThread::WaitUntilAllThreadsEnded(std::chrono::milliseconds timeout)
{
    SLiveThreads& threads = LiveThreads();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(threads.Mutex);
    if (!threads.AllEnded.wait_until(lock, deadline, [&threads] { return threads.Count == 0; }))
        return false;
    // The system tells no one when a detached thread is gone, so the last
    // microseconds of each are polled for: a process that ends while one is
    // still freeing its thread-specific data sees that memory as leaked.
    for (;;)
    {
        ForgetFinishedSystemThreads(threads.Finishing);
        if (threads.Finishing.empty())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.lock();
    }
}
