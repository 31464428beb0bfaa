/*
 * Waits on a detached thread until a sensor has finished zeroing, then reports the outcome. Launch
 * starts the thread, and Entry polls the zeroing state, reads the error queue, stores a message on
 * failure, releases the zeroing mark and queues the completion event, in that order. Each sensor
 * query takes the session lock for itself, so others can use the session between polls.
 */
#include "VisaSensorZeroCalExecutor.h"

#include "MessageStore.h"
#include "SensorIdentification.h"
#include "SensorZeroingEvent.h"
#include "VisaLibrary.h"
#include "VisaReplyReader.h"
#include "VisaSessionLock.h"
#include "VisaZeroingRegistry.h"

#include <wx/event.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

wxDEFINE_EVENT(EVT_SENSOR_ZEROING, wxCommandEvent);

// Counts executors from construction to destruction, not just running threads.
std::atomic<int> CVisaSensorZeroCalExecutor::s_running{0};

CVisaSensorZeroCalExecutor::CVisaSensorZeroCalExecutor(const wxEvent& completionEvent, uint32_t session,
                                                       HvZOR::CMessageStorage* errorStore,
                                                       std::unique_ptr<CVisaZeroingMark> mark)
    : cxThread(wxTHREAD_DETACHED), m_completionEvent(completionEvent.Clone()), m_session(session),
      m_errorStore(errorStore), m_mark(std::move(mark))
{
    if (!m_mark)
        m_mark = std::make_unique<CVisaZeroingMark>(session);
    ++s_running;
}

CVisaSensorZeroCalExecutor::~CVisaSensorZeroCalExecutor()
{
    --s_running;
}

int CVisaSensorZeroCalExecutor::GetRunningCount()
{
    return s_running;
}

bool CVisaSensorZeroCalExecutor::Launch(const wxEvent& completionEvent, uint32_t session,
                                        HvZOR::CMessageStorage* errorStore,
                                        std::unique_ptr<CVisaZeroingMark> mark)
{
    cxThread* thread =
        new (std::nothrow) CVisaSensorZeroCalExecutor(completionEvent, session, errorStore, std::move(mark));
    return thread != nullptr && cxStartThread(thread);
}

bool CVisaSensorZeroCalExecutor::ParseErrorCode(const wxString& reply, long& code)
{
    return ReadVisaErrorCode(reply, code);
}

bool CVisaSensorZeroCalExecutor::IsCalibrationFailure(const wxString& upperReply)
{
    return IsVisaCalibrationFailure(upperReply);
}

// The lock spans changing the time-out, the query and restoring it, so no other holder of the lock
// works with the short time-out. Any failure gives an empty string.
wxString CVisaSensorZeroCalExecutor::QueryWithShortTimeout(const wxString& command)
{
    VisaLibrary& visa = *VisaLibrary::GetInstance();
    std::lock_guard<std::recursive_mutex> lock(GetVisaSessionLock(m_session));
    std::uint32_t saved = 0;
    const bool haveSaved = IsVisaSuccess(visa.GetTimeout(m_session, &saved));
    visa.SetTimeout(m_session, QueryTimeoutMs);
    wxString reply = command;
    if (!IsVisaSuccess(visa.Query(m_session, reply)))
        reply.clear();
    if (haveSaved)
        visa.SetTimeout(m_session, saved);
    return reply;
}

// Ends when the sensor answers "0", when MaxPolls is reached or when the thread is asked to stop.
// Reaching the limit is not reported as a failure; the error queue decides that.
bool CVisaSensorZeroCalExecutor::PollUntilZeroingEnded()
{
    int polls = 0;
    while (!m_stop && !TestDestroy())
    {
        if (polls == MaxPolls)
        {
            m_stop = true;
            break;
        }
        ++polls;
        wxThread::Sleep(PollIntervalMs);
        wxString reply = QueryWithShortTimeout(wxT(":CAL:ZERO:AUTO?\n"));
        reply.Trim(true).Trim(false);
        // No answer counts as still zeroing, so one missed reply does not end the wait.
        if (reply.empty())
            reply = wxT("1");
        if (reply == wxT("0"))
            m_stop = true;
    }
    return m_stop;
}

bool CVisaSensorZeroCalExecutor::ReadErrorQueue()
{
    bool failed = false;
    // Any value but 0 lets the loop start. An unreadable reply leaves the code as it was, so
    // reading goes on.
    long code = -1;
    // A sensor that no longer answers never reports code 0: the reads are
    // bounded.
    for (int reads = 0; reads < MaxErrorQueueReads && code != 0; ++reads)
    {
        wxString reply = QueryWithShortTimeout(wxT(":SYST:ERR?\n"));
        reply.Trim(true).Trim(false);
        reply.MakeUpper();
        // The verdict is kept while the queue is read on: a reply of -340 naming a failed
        // calibration, then one with code 0, takes two reads and returns true.
        if (IsCalibrationFailure(reply))
            failed = true;
        long parsed = 0;
        if (ParseErrorCode(reply, parsed))
            code = parsed;
    }
    return failed;
}

wxThread::ExitCode CVisaSensorZeroCalExecutor::Entry()
{
    PollUntilZeroingEnded();
    const bool failed = ReadErrorQueue();
    if (failed && m_errorStore != nullptr)
        m_errorStore->AddMessage(HvZOR::SMessageInfo(SENSOR_MESSAGE_ZEROING_FAILED, VisaSensorId(m_session),
                                                     wxT("Calibration failed"), wxString(), 0));
    // The sensor is free for others before the dialog learns the outcome.
    m_mark.reset();
    // The outcome reaches the dialog on the GUI thread through its queue.
    if (failed)
        MarkZeroingFailed(*m_completionEvent);
    // wxQueueEvent takes ownership of the event, hence the release. If the event object is no
    // wxEvtHandler, nothing is sent and the clone is freed with the executor.
    if (wxEvtHandler* target = wxDynamicCast(m_completionEvent->GetEventObject(), wxEvtHandler))
        wxQueueEvent(target, m_completionEvent.release());
    return 0;
}
