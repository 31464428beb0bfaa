// Base of every long-running worker thread of the program, and the owner's
// way of starting one.
//
// A worker derives from cxThread, is built detached (it deletes itself once
// Entry has returned) and supplies its work loop in Entry. Workers that sleep
// on a semaphore between units of work derive from cxSemaphoreWorker, which
// adds the stop request and the exit signal of the common start/stop protocol.
#pragma once

#include <wx/thread.h>

#include <chrono>

class cxThread : public wxThread
{
public:
    // kind: wxTHREAD_DETACHED (0) or wxTHREAD_JOINABLE (1). Every worker of
    // the program is detached.
    explicit cxThread(wxThreadKind kind);
    // Runs on the worker's own thread when a detached worker ends.
    ~cxThread() override;

    // The work loop; returns 0.
    ExitCode Entry() override = 0;

    // Ends a detached worker that was created but could not be run: the
    // toolkit releases its waiting thread without calling Entry, and the
    // object then deletes itself. Used by cxStartThread only.
    static void DiscardUnrunThread(cxThread* thread);

    // Waits until every cxThread of the process has ended: a detached
    // worker once its system thread is gone (the toolkit's and the C
    // library's end of it included); any other once its object is destroyed. Detached threads cannot be
    // joined; a test process (and a benchmark) calls this before the toolkit
    // shuts its thread support down, which a thread still ending would
    // otherwise race with. Returns false on time-out.
    static bool WaitUntilAllThreadsEnded(std::chrono::milliseconds timeout);
};

// Creates the toolkit thread of a detached worker (default stack size) and
// runs it. Returns true when the worker runs.
//
// When the toolkit cannot create or run the thread, Entry never runs, so the
// worker will never post an exit signal: the object is disposed of here, the
// owner's pointer is set to null and false is returned. The owner reports
// the failure and must not wait for that worker (cxStopWorker does nothing
// for a null pointer).
//
// Create and Run are called through the worker's own type, so a worker class
// that hides them stands in for the toolkit's (the tests use that to make a
// start fail).
template <class TThread> bool cxStartThread(TThread*& thread)
{
    if (!thread)
        return false;
    wxASSERT_MSG(thread->IsDetached(), "cxStartThread is for detached workers");
    if (thread->Create() != wxTHREAD_NO_ERROR)
    {
        // No toolkit thread exists; nothing else refers to the object.
        delete thread;
        thread = nullptr;
        return false;
    }
    if (thread->Run() != wxTHREAD_NO_ERROR)
    {
        cxThread::DiscardUnrunThread(thread);
        thread = nullptr;
        return false;
    }
    return true;
}
