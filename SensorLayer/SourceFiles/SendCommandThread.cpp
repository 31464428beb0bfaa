/*
 * Queues sensor commands in a linked list and sends them from a worker thread, oldest first.
 * StoreSensorCommand appends a command and posts a wake; DoUnitOfWork takes one command and passes
 * it to the owner. The queue lock guards the list only and is not held while a command is sent or
 * answered.
 */
#include "SendCommandThread.h"

#include "CSRepository.h"
#include "CommandCompletion.h"
#include "SendCommand.h"
#include "SensorText.h"

#include <new>

#include <wx/event.h>

namespace
{
wxCriticalSection* CreateRepositoryLock(int category)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    return repository ? repository->CreateLock(category) : nullptr;
}

void ReleaseRepositoryLock(int category, wxCriticalSection* section)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    if (repository && section)
        repository->ReleaseLock(category, section);
}
} // namespace

CSendCommandThread::CSendCommandThread(ISendCommand* owner, wxSemaphore* exitSignal, wxSemaphore* goneSignal)
    : cxSemaphoreWorker(exitSignal), m_queueLock(CreateRepositoryLock(CS_CATEGORY_SEND_QUEUE)),
      m_owner(owner), m_goneSignal(goneSignal)
{
}

// Commands still queued are deleted here without an answer to their completion events; Empty is
// the call that answers them.
CSendCommandThread::~CSendCommandThread()
{
    for (SQueuedCommand* dropped = TakeAll(); dropped;)
    {
        SQueuedCommand* next = dropped->Next;
        Destroy(dropped);
        dropped = next;
    }
    ReleaseRepositoryLock(CS_CATEGORY_SEND_QUEUE, m_queueLock);
    // Posted after the queue and its lock are released, because the destructor of CSensorCommItem
    // waits for this signal before it goes on to destroy its own members.
    if (m_goneSignal)
        m_goneSignal->Post();
}

void CSendCommandThread::StoreSensorCommand(int32_t sensorHandle, const char* command,
                                            const wxEvent* completionEvent)
{
    SQueuedCommand* queued = new (std::nothrow) SQueuedCommand;
    if (!queued)
        return;
    queued->SensorHandle = sensorHandle;
    queued->Command = SensorTextToString(command);
    // The queue owns this clone, so the caller's event may go away before the command is sent.
    queued->CompletionEvent = completionEvent ? completionEvent->Clone() : nullptr;
    {
        CCSLock lock(CS_CATEGORY_SEND_QUEUE, m_queueLock, "CSendCommandThread::StoreSensorCommand", __LINE__);
        if (m_tail)
            m_tail->Next = queued;
        else
            m_head = queued;
        m_tail = queued;
    }
    PostWake();
}

// Answers each dropped command as failed (true), so that whoever waits for its completion hears of
// it. A command already taken by DoUnitOfWork is no longer in the list and is not affected.
void CSendCommandThread::Empty()
{
    for (SQueuedCommand* dropped = TakeAll(); dropped;)
    {
        SQueuedCommand* next = dropped->Next;
        if (dropped->CompletionEvent)
            AnswerCommandCompletion(*dropped->CompletionEvent, true);
        Destroy(dropped);
        dropped = next;
    }
}

SQueuedCommand* CSendCommandThread::TakeAll()
{
    CCSLock lock(CS_CATEGORY_SEND_QUEUE, m_queueLock, "CSendCommandThread::TakeAll", __LINE__);
    SQueuedCommand* all = m_head;
    m_head = m_tail = nullptr;
    return all;
}

int CSendCommandThread::GetQueuedCount()
{
    CCSLock lock(CS_CATEGORY_SEND_QUEUE, m_queueLock, "CSendCommandThread::GetQueuedCount", __LINE__);
    int count = 0;
    for (SQueuedCommand* command = m_head; command; command = command->Next)
        ++count;
    return count;
}

SQueuedCommand* CSendCommandThread::TakeFirst()
{
    CCSLock lock(CS_CATEGORY_SEND_QUEUE, m_queueLock, "CSendCommandThread::TakeFirst", __LINE__);
    SQueuedCommand* first = m_head;
    if (first)
    {
        m_head = first->Next;
        // With A and B queued, taking A leaves head and tail at B; taking B clears both. A tail
        // left at B would make the next store link to a deleted command.
        if (!m_head)
            m_tail = nullptr;
        first->Next = nullptr;
    }
    return first;
}

void CSendCommandThread::Destroy(SQueuedCommand* command)
{
    delete command->CompletionEvent;
    delete command;
}

void CSendCommandThread::DoUnitOfWork()
{
    SQueuedCommand* command = TakeFirst();
    // A wake can find the queue empty, as when Empty took the command after its wake was posted.
    if (!command)
        return;
    // The driver takes 7-bit text only.
    std::string ascii;
    ascii.reserve(command->Command.length());
    for (wxString::const_iterator it = command->Command.begin(); it != command->Command.end(); ++it)
    {
        const wxUniChar c = *it;
        // One character gives one character: "5 µs" is sent as "5 _s".
        ascii += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    }
    // CSensorCommItem sends directly when called off the GUI thread and waits for the acceptance,
    // so the next command is not taken before this one has finished.
    if (m_owner)
        m_owner->SendSensorCommand(command->SensorHandle, ascii.c_str(), command->CompletionEvent);
    Destroy(command);
}
