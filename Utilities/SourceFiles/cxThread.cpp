#include "cxThread.h"

#include <condition_variable>
#include <mutex>

namespace
{
// The cxThread objects not yet ended, and the signal of the last end. Never
// freed: a thread may end while the process runs its exit.
struct SLiveThreads
{
    std::mutex Mutex;
    std::condition_variable AllEnded;
    int Count = 0;
};

SLiveThreads& LiveThreads()
{
    static SLiveThreads* const threads = new SLiveThreads;
    return *threads;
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
        if (Armed)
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
    std::unique_lock<std::mutex> lock(threads.Mutex);
    return threads.AllEnded.wait_for(lock, timeout, [&threads] { return threads.Count == 0; });
}
