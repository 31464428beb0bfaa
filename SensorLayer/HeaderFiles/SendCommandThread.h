// The per-sensor worker that sends the commands issued on the GUI thread, so
// that the GUI thread never waits for a sensor. Commands are sent in the
// order they were queued, each through the owner, which waits for its
// acceptance before the next one goes.
//
// A detached worker (see cxSemaphoreWorker): its owner stops it with
// cxStopWorker and its exit signal; it deletes itself, dropping what is
// still queued unanswered (its owner, the driver wrapper, is going, and
// with it whoever the answers would reach).
#pragma once

#include "cxSemaphoreWorker.h"

#include <cstdint>

#include <wx/string.h>

class ISendCommand;
class wxEvent;

struct SQueuedCommand
{
    int32_t SensorHandle = 0;
    wxString Command;
    // A private copy of the caller's event, or null.
    wxEvent* CompletionEvent = nullptr;
    SQueuedCommand* Next = nullptr;
};

class CSendCommandThread : public cxSemaphoreWorker
{
public:
    // goneSignal (may be null) is posted by the destructor, which runs on
    // the worker's own thread once it has left its loop: an owner that
    // waits for it after the exit signal knows the toolkit is done with the
    // thread's object, so the process may end without racing its clean-up.
    CSendCommandThread(ISendCommand* owner, wxSemaphore* exitSignal, wxSemaphore* goneSignal = nullptr);
    ~CSendCommandThread() override;

    // Appends a copy of the command and wakes the thread; a command that
    // cannot be allocated is dropped. Any thread.
    void StoreSensorCommand(int32_t sensorHandle, const char* command, const wxEvent* completionEvent);
    // Drops every queued command. The completion event of each is answered
    // all the same, as for a command that failed (AnswerCommandCompletion),
    // so that whoever waits for it learns that the command is not sent.
    // Any thread.
    void Empty();

    // Queue length, for tests.
    int GetQueuedCount();

protected:
    void DoUnitOfWork() override;

private:
    SQueuedCommand* TakeFirst();
    // Unlinks the whole queue; the caller owns what it returns.
    SQueuedCommand* TakeAll();
    static void Destroy(SQueuedCommand* command);

    SQueuedCommand* m_head = nullptr;
    SQueuedCommand* m_tail = nullptr;
    wxCriticalSection* m_queueLock;
    ISendCommand* const m_owner;
    wxSemaphore* const m_goneSignal;
};
