// Logging front end. Any thread may log; entries always reach the toolkit's
// log on the GUI thread. Worker threads never touch the toolkit's log: their
// entries travel to the GUI thread as queued command events (button-click
// type, id HVLogEventId) to the registered main window, which hands them to
// HVLog::ProcessLogEvents. Error entries are written at the toolkit's error
// level; information entries travel the same way but are not written.
//
// The format is always a string literal of the caller's: outside text
// (sensor answers, channel names, paths) goes in as an argument, never as the
// format, which the literal-only signature enforces.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <cstddef>

constexpr int HVLogEventId = 6619;

enum EHVLogKind
{
    HVLOG_KIND_INFO = 0,
    HVLOG_KIND_ERROR = 1
};

class HVLog
{
public:
    template <typename CharT, std::size_t N, typename... Args>
    static void Error(const CharT (&format)[N], const Args&... args)
    {
        Log(HVLOG_KIND_ERROR, wxString::Format(format, args...));
    }

    template <typename CharT, std::size_t N, typename... Args>
    static void Info(const CharT (&format)[N], const Args&... args)
    {
        Log(HVLOG_KIND_INFO, wxString::Format(format, args...));
    }

    // Common body of Error and Info with the text already formatted; the text
    // is written as it stands.
    static void Log(int kind, const wxString& text);

    // Registers the window (the main frame) whose event queue carries worker
    // entries to the GUI thread, and routes HVLogEventId on it to
    // ProcessLogEvents. Call on the GUI thread; null unregisters (the frame
    // does so before it is destroyed). Until a window is registered, worker
    // entries are carried through the application object instead.
    static void SetMainFrame(wxEvtHandler* window);

    // GUI-thread handler of a log event; ignores events met on other threads.
    static void ProcessLogEvents(wxCommandEvent& event);
};
