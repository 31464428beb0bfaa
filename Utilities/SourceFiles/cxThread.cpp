#include "cxThread.h"

#include <atomic>
#include <thread>

namespace
{
std::atomic<int> g_liveThreads{0};
} // namespace

cxThread::cxThread(wxThreadKind kind) : wxThread(kind)
{
    ++g_liveThreads;
}

cxThread::~cxThread()
{
    --g_liveThreads;
}

void cxThread::DiscardUnrunThread(cxThread* thread)
{
    // The toolkit's thread waits to be run; Delete wakes it with its cancel
    // flag set, so it skips Entry and, being detached, deletes the object.
    thread->Delete();
}

bool cxThread::WaitUntilAllThreadsEnded(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (g_liveThreads.load() > 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Our destructor is the last of our code on that thread; the toolkit's
    // destructor still unregisters the thread after it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}
