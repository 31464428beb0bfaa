// A worker thread that sleeps on a wake signal and does one unit of work per
// post, with the stop request and exit signal its owner uses.
//
// Owner:
//   m_exitSignal = new wxSemaphore(0);
//   m_worker = new CSomeWorker(m_exitSignal, ...);
//   if (!cxStartThread(m_worker)) { ...the worker never ran: report it, do not wait... }
//   ...producers call m_worker->PostWake() (or post the wake signal) once per unit of work...
//   cxStopWorker(m_worker, m_exitSignal);   // the worker has ended; free what it used
//   delete m_exitSignal;
//
// Worker loop (Entry): while the stop flag is clear, wait on the wake signal;
// if the stop flag is now set, leave; else do one unit of work. Then post the
// exit signal and return. A stop request therefore ends an idle worker at
// once without work, ends a busy one after its current unit, and posts that
// arrive after it are never served.
#pragma once

#include "cxThread.h"

#include <atomic>
#include <mutex>

class cxSemaphoreWorker : public cxThread
{
public:
    // exitSignal: the owner's semaphore, posted once when the loop ends; may
    //   be null (the owner then cannot wait for the end).
    // wakeSignal: a semaphore the owner keeps alive until the worker has
    //   ended (a window's data semaphore, a channel's processing signal);
    //   null makes the worker sleep on a semaphore of its own.
    // Built detached: the worker deletes itself after Entry returns.
    explicit cxSemaphoreWorker(wxSemaphore* exitSignal, wxSemaphore* wakeSignal = nullptr);

    // One post per unit of work; any thread may call it while the worker lives.
    void PostWake();
    wxSemaphore* GetWakeSignal() const { return m_wakeSignal; }

    // The stop request: sets the stop flag, then posts the wake signal. Never
    // waits. Once the flag is set the worker may end and delete itself at any
    // moment, so an override must do its own work before calling this one
    // and touch nothing of the worker afterwards.
    virtual void RequestStop();

    bool IsStopRequested() const { return m_stopRequested.load(); }
    // For operations of the unit of work that give up early when stopping.
    const std::atomic<bool>& GetStopFlag() const { return m_stopRequested; }

protected:
    // The loop described above.
    ExitCode Entry() override;

    // One unit of work, done on the worker's thread after each wake-up while
    // no stop has been requested.
    virtual void DoUnitOfWork() = 0;

    // Building blocks for workers with a loop of their own:
    // Waits on the wake signal (again, if a wait fails); answers whether the
    // loop goes on, that is, whether the stop flag is still clear.
    bool WaitForWake();
    // Posts the exit signal; call it once, as the last thing the loop does.
    void SignalExit();

private:
    wxSemaphore m_ownWakeSignal;
    wxSemaphore* const m_wakeSignal;
    wxSemaphore* const m_exitSignal;
    std::atomic<bool> m_stopRequested{false};
    // Held by a stop request from setting the flag until its post is done;
    // the ending worker takes it once so that it cannot delete itself while
    // the owner's request still posts into it.
    std::mutex m_stopRequestInProgress;
};

// The owner's stop: the stop request, then an unbounded wait on the exit
// signal; the owner's pointer is set to null first, since a detached worker
// deletes itself after its loop (never touch it after this call). Does
// nothing for a null pointer, a worker that never started (cxStartThread).
// Without an exit signal it only requests the stop. The owner must not hold
// a lock that the worker's unit of work takes. Destroying the exit signal
// is left to the owner.
template <class TWorker> void cxStopWorker(TWorker*& worker, wxSemaphore* exitSignal)
{
    if (!worker)
        return;
    cxSemaphoreWorker* stopping = worker;
    worker = nullptr;
    stopping->RequestStop();
    if (!exitSignal)
        return;
    while (exitSignal->Wait() != wxSEMA_NO_ERROR)
    {
    }
}
