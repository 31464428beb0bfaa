#include "cxSemaphoreWorker.h"

cxSemaphoreWorker::cxSemaphoreWorker(wxSemaphore* exitSignal, wxSemaphore* wakeSignal, wxThreadKind kind)
    : cxThread(kind), m_wakeSignal(wakeSignal ? wakeSignal : &m_ownWakeSignal),
      m_exitSignal(exitSignal)
{
}

void cxSemaphoreWorker::PostWake()
{
    m_wakeSignal->Post();
}

void cxSemaphoreWorker::RequestStop()
{
    // Without the guard a worker busy in its unit of work could see the flag,
    // end and delete itself (with its own wake signal) before the post below.
    std::lock_guard<std::mutex> requestInProgress(m_stopRequestInProgress);
    m_stopRequested.store(true);
    m_wakeSignal->Post();
}

wxThread::ExitCode cxSemaphoreWorker::Entry()
{
    while (!IsStopRequested())
    {
        if (!WaitForWake())
            break;
        DoUnitOfWork();
    }
    SignalExit();
    return 0;
}

bool cxSemaphoreWorker::WaitForWake()
{
    while (m_wakeSignal->Wait() != wxSEMA_NO_ERROR)
    {
        if (IsStopRequested())
            return false;
    }
    return !IsStopRequested();
}

void cxSemaphoreWorker::SignalExit()
{
    // Let a stop request that is still posting finish before this object can
    // go away.
    {
        std::lock_guard<std::mutex> waitForRequest(m_stopRequestInProgress);
    }
    if (m_exitSignal)
        m_exitSignal->Post();
}
