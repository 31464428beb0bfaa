#include "GuiThreadCall.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
// Shared by the waiting worker and the queued call; whichever of the two
// lives longer frees it.
struct SHandOver
{
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool cancelled = false;
    bool finished = false;
};

// Marks the hand-over finished when the work ends, also by an exception, so
// the worker never waits for work that has stopped.
class CFinishOnExit
{
public:
    explicit CFinishOnExit(SHandOver& handOver) : m_handOver(handOver) {}
    ~CFinishOnExit()
    {
        std::lock_guard<std::mutex> lock(m_handOver.mutex);
        m_handOver.finished = true;
        m_handOver.changed.notify_all();
    }
    CFinishOnExit(const CFinishOnExit&) = delete;
    CFinishOnExit& operator=(const CFinishOnExit&) = delete;

private:
    SHandOver& m_handOver;
};
} // namespace

bool RunOnGuiThreadAndWait(const std::function<void()>& work, std::chrono::milliseconds startLimit)
{
    if (wxThread::IsMain())
    {
        work();
        return true;
    }
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return false;

    auto handOver = std::make_shared<SHandOver>();
    app->CallAfter(
        [handOver, work]()
        {
            {
                std::lock_guard<std::mutex> lock(handOver->mutex);
                if (handOver->cancelled)
                    return;
                handOver->started = true;
                handOver->changed.notify_all();
            }
            CFinishOnExit finish(*handOver);
            work();
        });

    std::unique_lock<std::mutex> lock(handOver->mutex);
    if (!handOver->changed.wait_for(lock, startLimit, [&] { return handOver->started; }))
    {
        // The queued call may still come later; it must then do nothing.
        handOver->cancelled = true;
        return false;
    }
    handOver->changed.wait(lock, [&] { return handOver->finished; });
    return true;
}
