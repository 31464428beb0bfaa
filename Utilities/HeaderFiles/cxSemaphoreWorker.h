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
    // Built detached (the worker deletes itself after Entry returns) unless
    // the kind says joinable: such a worker is run with cxRunJoinableWorker
    // and ended with cxStopAndJoinWorker, which waits until its thread has
    // ended and then deletes it.
    explicit cxSemaphoreWorker(wxSemaphore* exitSignal, wxSemaphore* wakeSignal = nullptr,
                               wxThreadKind kind = wxTHREAD_DETACHED);

    // One post per unit of work; any thread may call it while the worker lives.
    void PostWake();
    wxSemaphore* GetWakeSignal() const { return m_wakeSignal; }

    // The stop request: sets the stop flag, then posts the wake signal. Never
    // waits. Once the flag is set the worker may end and delete itself at any
    // moment, so an override must do its own work before calling this one
    // and touch nothing of the worker afterwards.
    virtual void RequestStop();

    bool IsStopRequested() const { return m_stopRequested.load(); }
    // Whether cxRunJoinableWorker started the thread (owner's thread only).
    bool HasRun() const { return m_hasRun; }
    void MarkRun() { m_hasRun = true; }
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
    bool m_hasRun = false;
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

// Creates and runs the thread of a joinable worker. When the toolkit cannot
// create or run it, the object is deleted, the owner's pointer set to null
// and false returned.
template <class TWorker> bool cxRunJoinableWorker(TWorker*& worker)
{
    if (!worker)
        return false;
    wxASSERT_MSG(!worker->IsDetached(), "cxRunJoinableWorker is for joinable workers");
    if (worker->Create() != wxTHREAD_NO_ERROR || worker->Run() != wxTHREAD_NO_ERROR)
    {
        // A joinable thread that never ran leaves nothing behind but the object.
        delete worker;
        worker = nullptr;
        return false;
    }
    worker->MarkRun();
    return true;
}

// The owner's stop of a joinable worker: the stop request, then a join of its
// thread, then the object is deleted and the owner's pointer set to null.
// When this returns the worker's thread no longer exists, so whatever it used
// may be freed. A worker built but never run is only deleted. The owner must
// not hold a lock that the worker's unit of work takes. The exit signal, if
// any, has been posted and is left to the owner.
template <class TWorker> void cxStopAndJoinWorker(TWorker*& worker)
{
    if (!worker)
        return;
    cxSemaphoreWorker* stopping = worker;
    worker = nullptr;
    if (stopping->HasRun())
    {
        stopping->RequestStop();
        stopping->Wait(wxTHREAD_WAIT_BLOCK);
    }
    delete stopping;
}
