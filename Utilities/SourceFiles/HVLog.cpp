/*
 * Brings log entries from any thread to the main thread, where those of the error kind go to
 * wxLog. An entry travels as a command event that holds the kind as its int and the text as its
 * string. On the main thread Log processes it at once; from another thread it is queued to the
 * window set by SetMainFrame, or to the application object while there is no window, and ends in
 * the same ProcessLogEvents. With neither of them the entry is dropped.
 */
#include "HVLog.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <ctime>

namespace
{
// Atomic, since Log reads it on other threads while SetMainFrame may exchange it.
std::atomic<wxEvtHandler*> g_mainWindow{nullptr};

long TickCountMs()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void HandleLogEvent(wxCommandEvent& event)
{
    HVLog::ProcessLogEvents(event);
}
} // namespace

void HVLog::SetMainFrame(wxEvtHandler* window)
{
    wxEvtHandler* previous = g_mainWindow.exchange(window);
    // Setting the same window again must not bind the handler twice, or its entries would be
    // logged twice.
    if (previous == window)
        return;
    if (previous)
        previous->Unbind(wxEVT_BUTTON, &HandleLogEvent, HVLogEventId);
    if (window)
        window->Bind(wxEVT_BUTTON, &HandleLogEvent, HVLogEventId);
}

void HVLog::Log(int kind, const wxString& text)
{
    wxCommandEvent event(wxEVT_BUTTON, HVLogEventId);
    event.SetInt(kind);
    event.SetString(text);
    event.SetExtraLong(TickCountMs());

    if (wxThread::IsMain())
    {
        ProcessLogEvents(event);
        return;
    }
    if (wxEvtHandler* window = g_mainWindow.load())
    {
        // The window handles the entry after this call has returned, so it gets a heap copy, which
        // the event queue then owns.
        window->QueueEvent(event.Clone());
        return;
    }
    // No main window yet: the application object carries the entry.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
    {
        // Built from the raw characters, so that the queued entry shares no string buffer with the
        // calling thread.
        const wxString copy(text.wc_str());
        app->CallAfter(
            [kind, copy]()
            {
                wxCommandEvent queued(wxEVT_BUTTON, HVLogEventId);
                queued.SetInt(kind);
                queued.SetString(copy);
                ProcessLogEvents(queued);
            });
    }
}

void HVLog::ProcessLogEvents(wxCommandEvent& event)
{
    if (!wxThread::IsMain())
        return;
    if (event.GetInt() != HVLOG_KIND_ERROR)
        return;
    if (!wxLog::IsLevelEnabled(wxLOG_Error, wxString()))
        return;
    wxLogRecordInfo record("Utilities/HVLog", __LINE__, "HVLog::ProcessLogEvents", nullptr);
    record.timestampMS = static_cast<wxLongLong_t>(std::time(nullptr)) * 1000;
#if WXWIN_COMPATIBILITY_3_0
    record.timestamp = std::time(nullptr);
#endif
    wxLog::OnLog(wxLOG_Error, event.GetString(), record);
}
