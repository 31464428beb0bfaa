// The notifications that travel between the main window and the measurement
// windows. All are command events of the button-click type with these ids,
// except the two event types at the end. Worker threads only ever queue them
// (AddPendingEvent / QueueEvent); they are handled on the GUI thread.
#pragma once

#include <wx/event.h>

enum EMeasWindowNotification
{
    // Main window -> measurement windows.
    NOTIFY_WINDOW_NUMERICAL_SENSOR_UPDATE = 6140, // text: a sensor parameter text
    NOTIFY_WINDOW_VIDEO_BANDWIDTH = 6209,         // text
    NOTIFY_WINDOW_FREQUENCY = 6219,               // text: channel name
    NOTIFY_WINDOW_TRIGGER_SETTINGS = 6319,        // text
    NOTIFY_WINDOW_STATISTICS = 6329,              // text
    NOTIFY_WINDOW_TEXT = 6349,                    // text, to the active window
    NOTIFY_WINDOW_CHANNEL_STATE = 6549,           // integer: sensor id
    NOTIFY_WINDOW_SENSOR_ERROR = 6559,            // integer: sensor id, extra long: flag
    NOTIFY_WINDOW_CHANNEL_SETTINGS = 6699,        // the channel list changed
    NOTIFY_WINDOW_CHANNEL_NAMES = 6709,           // the window's rename table was filled
    NOTIFY_WINDOW_TRIGGER_LEVEL = 6759,           // text: one channel name
    NOTIFY_WINDOW_TIMESLOTS = 6769,
    NOTIFY_WINDOW_GATES = 6779,
    NOTIFY_WINDOW_TRACE_SENSOR_UPDATE = 6799, // text, to trace windows

    // Measurement windows, dialogs and the sensor side -> main window.
    NOTIFY_FRAME_SENSOR_PARAM = 6139,      // text, for the active window
    NOTIFY_FRAME_TRACE_TIME_UPDATE = 6789, // integer -1, extra long: target window (0: the active one)
    NOTIFY_FRAME_SHOW_HINT = 6819,         // text shown in a "Hint" box
    NOTIFY_FRAME_CLOSE_DIALOGS = 6839,     // close the open settings dialogs
    NOTIFY_FRAME_CLOSE_WINDOW = 6849,      // event object: the window to close; text: the reason
    NOTIFY_FRAME_WINDOW_ACTIVATED = 6869,  // integer: active flag; event object: the window

    // A numerical window's own: record the result named by the text.
    NOTIFY_WINDOW_START_RECORDING = 12122
};

// A measurement window's request to itself to start its acquisition on the
// GUI thread (id -1); StartAcquisition queues it when called on another thread.
extern const wxEventTypeTag<wxCommandEvent> EVT_START_ACQUISITION; // 6569
// A text for the active measurement window (id -1); the main window turns
// it into NOTIFY_WINDOW_TEXT.
extern const wxEventTypeTag<wxCommandEvent> EVT_TEXT_FOR_ACTIVE_WINDOW; // 6579

// Close reason that CloseAllMeasWindows passes.
extern const wxChar* const CLOSE_ALL_REASON; // "CLOSEALL"
