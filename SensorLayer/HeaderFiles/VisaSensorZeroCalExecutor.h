// Watches the zeroing of one VISA sensor: polls ":CAL:ZERO:AUTO?" once a
// second until the sensor reports the end (at most 12 polls), then reads the
// sensor's error queue. A "CAL ... FAIL" entry adds the failure record to the
// main window's sensor-error store. In every case a copy of the caller's
// completion event is queued to its event object, so the outcome reaches the
// GUI thread as an event; this thread never touches a window.
//
// Detached: it deletes itself when its work is done; nobody keeps a pointer
// to it. One runs per zeroed sensor.
#pragma once

#include "VisaZeroingRegistry.h"
#include "cxThread.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include <wx/string.h>

class wxEvent;

namespace HvZOR
{
class CMessageStorage;
}

class CVisaSensorZeroCalExecutor : public cxThread
{
public:
    // Polls and error-queue reads of one zeroing.
    static constexpr int MaxPolls = 12;
    static constexpr int PollIntervalMs = 1000;
    static constexpr uint32_t QueryTimeoutMs = 500;
    // Bound of the error-queue phase for a sensor that never reports "no
    // error" (it may have been unplugged during zeroing).
    static constexpr int MaxErrorQueueReads = 32;

    // completionEvent is copied; errorStore may be null. The mark says that
    // the session's zeroing runs until this thread has read its outcome;
    // without one the thread marks the session itself.
    CVisaSensorZeroCalExecutor(const wxEvent& completionEvent, uint32_t session,
                               HvZOR::CMessageStorage* errorStore,
                               std::unique_ptr<CVisaZeroingMark> mark = nullptr);
    ~CVisaSensorZeroCalExecutor() override;

    // Creates and runs one; false when the thread could not be started
    // (then nothing more happens, no event is queued and the mark is gone).
    static bool Launch(const wxEvent& completionEvent, uint32_t session, HvZOR::CMessageStorage* errorStore,
                       std::unique_ptr<CVisaZeroingMark> mark = nullptr);

    // Reads the error code at the beginning of an error-queue reply (the part
    // before the first ","): leading blanks and a sign allowed; false when no
    // digit can be read or the number overflows.
    static bool ParseErrorCode(const wxString& reply, long& code);
    // Whether an error-queue reply (upper-cased) tells of a failed
    // calibration.
    static bool IsCalibrationFailure(const wxString& upperReply);

    // Number of executors alive, for tests.
    static int GetRunningCount();

protected:
    ExitCode Entry() override;

private:
    bool PollUntilZeroingEnded();
    bool ReadErrorQueue();
    wxString QueryWithShortTimeout(const wxString& command);

    std::unique_ptr<wxEvent> m_completionEvent;
    const uint32_t m_session;
    HvZOR::CMessageStorage* const m_errorStore;
    std::unique_ptr<CVisaZeroingMark> m_mark;
    bool m_stop = false;

    static std::atomic<int> s_running;
};
