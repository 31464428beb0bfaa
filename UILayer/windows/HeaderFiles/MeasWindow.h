// What the main window needs of every measurement window, whatever its kind.
//
// The trace window and the base of the numerical, time-slot and statistics
// windows (CUINumericalMeasurementFrame) both implement IMeasWindow; the
// main window's list of measurement windows holds IMeasWindow pointers and
// calls nothing else of a window. A window kind that needs more of the main
// window asks for it through CUIMainFrame's public operations.
//
// Every operation runs on the GUI thread, except StartAcquisition, which a
// window must also accept on any other thread (it then queues the start to
// itself, event type EVT_START_ACQUISITION).
//
// Kinds (EMeasWindowKind): 1 trace, 2 continuous average, 3 burst average,
// 4 gated, 5 time slot, 6 statistics.
#pragma once

#include "MeasWindowKinds.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class CLLChannelManager;
class IMeasConfigChannel;
class IMeasConfigChannelList;
class IMeasConfigWindow;
class wxAuiMDIChildFrame;
class wxCommandEvent;
struct SSignalTemplate;

// Window ids of the measurement windows: the trace window has its own, all
// other kinds share one.
constexpr int MEAS_WINDOW_ID_TRACE = 7000;
constexpr int MEAS_WINDOW_ID_NUMERIC = 7075;

// Groups of the window list: trace windows and all others.
constexpr int MEAS_WINDOW_GROUP_TRACE = 1;
constexpr int MEAS_WINDOW_GROUP_OTHER = 4;

// Rows of a window's rename table (old and new channel names).
constexpr int MEAS_WINDOW_RENAME_ROWS = 128;

// The text a window's title carries while another window is the active one.
extern const wxChar* const PENDING_TITLE_SUFFIX; // " (pending)"

// "Trace Window", "Continuous Window", "Burst Average Window", "Gated Window",
// "Timeslot Window", "Statistics Window"; "None" for any other kind.
wxString MeasWindowKindName(int kind);
// MEAS_WINDOW_ID_TRACE for kind 1, MEAS_WINDOW_ID_NUMERIC for 2..6, else -1.
int MeasWindowIdOfKind(int kind);
// The window group of a kind (1 for a trace window, 4 for 2..6), 0 otherwise.
int MeasWindowGroupOfKind(int kind);
// Initial size: 720 x 550 for trace and statistics, 745 x 635 otherwise.
wxSize MeasWindowInitialSize(int kind);

class IMeasWindow
{
public:
    virtual ~IMeasWindow() = default;

    // The toolkit window: a child of the main window's tabbed client area.
    virtual wxAuiMDIChildFrame* GetFrame() = 0;
    // EMeasWindowKind 1..6. (Same signature as IMeasConfigWindow's, so one
    // override serves both interfaces.)
    virtual int GetWindowType() const = 0;
    // How the channels' stored configurations see the window.
    virtual IMeasConfigWindow* GetConfigWindow() = 0;
    // True when one of the window's measurements or traces is bound to the
    // channel of the node's settings name; false for a null node and a
    // "None" name. (Same signature as IMeasConfigWindow's.)
    virtual bool UsesChannel(const IMeasConfigChannel* node) const = 0;

    // --- Acquisition: only the active window measures ---
    // Starts the window's channels (refreshing its displays first) while the
    // main window measures; from another thread it queues itself.
    virtual void StartAcquisition() = 0;
    // Stops the channels of all the window's measurements (empty name) or of
    // those bound to the named channel.
    virtual void StopAcquisition(const wxString& channelName) = 0;
    // Called by the main window's Stop before StopAcquisition: a trace window
    // clears its result list and disables its scale controls.
    virtual void PrepareMeasurementStop() {}
    // True: the window is the active one: " (pending)" leaves its title and,
    // while the main window measures, its acquisition starts. False: the
    // title gets " (pending)" once, the acquisition stops, alarms end.
    virtual void SetMeasurementActive(bool active) = 0;
    // A window switched to while the sensors of the window left still drain
    // starts only once they have drained: the main window calls
    // ShowActiveBeforeStart at once and SetMeasurementActive(true) once the
    // sensors have drained. A kind whose window may be drawn as the active
    // one meanwhile opts in by answering true here when what it shows may
    // stand until its sensors' next results (its last results of the
    // running measurement); otherwise the main window's drawing is held
    // meanwhile, and the window is first drawn with its first results
    // (HoldDrawingForFirstResults). Asks, changes nothing.
    virtual bool CanShowActiveBeforeStart() const { return false; }
    // " (pending)" leaves the title: the window is the active one while its
    // start waits. Nothing is started.
    virtual void ShowActiveBeforeStart() = 0;
    // Right after SetMeasurementActive(true) started the window on a
    // switch: a window that had nothing of the running measurement to show
    // keeps the main window's drawing held until its sensors' first results
    // are in its displays (CFirstResultsHold), so that it is first drawn
    // with them. A window that stands with its last results, or whose
    // results take long, holds nothing. Not for the window a task load
    // activates: the load draws it, with its busy cursor.
    virtual void HoldDrawingForFirstResults() {}
    // Whether the window holds the main window's drawing so now.
    virtual bool HoldsDrawingForFirstResults() const { return false; }
    // Before the window is destroyed: stops every channel the window
    // started, ends its worker threads (the call returns once they have
    // ended) and closes its satellite windows. Safe to call twice. No lock of
    // the main window may be held by the caller.
    virtual void ShutDown() = 0;
    // Closes the window's open configuration dialogs (before it is closed).
    virtual void CloseConfigDialogs() {}

    // --- Configuration exchange with the channel nodes (GUI thread) ---
    // First set-up of a window that is the only one of its kind: from the
    // channels' stored configurations.
    virtual void LoadSetupFromChannels(IMeasConfigChannelList& channels) = 0;
    // First set-up of a further window of a kind: a copy of the set-up of
    // the source window, which is of the same kind.
    virtual void CopySetupFrom(IMeasWindow& source) = 0;
    // The window's set-up stored into every connected channel at the
    // window's position of the window list (when it closes).
    virtual void StoreSetupInChannels(IMeasConfigChannelList& channels, int position) = 0;
    // The same for one channel, whatever its state.
    virtual void StoreSetupInChannel(IMeasConfigChannel& node, int position) = 0;

    // --- Notifications that carry more than an event ---
    // Fills the window's rename table with the first count pairs (old name,
    // new name), count at most MEAS_WINDOW_RENAME_ROWS, before the main
    // window delivers NOTIFY_WINDOW_CHANNEL_NAMES.
    virtual void SetRenameTable(int count, const wxString* oldNames, const wxString* newNames) = 0;
    // A sensor parameter text for the active window (NOTIFY_FRAME_SENSOR_PARAM):
    // the continuous window and the time-slot window take it, others not.
    virtual void TakeSensorParameter(const wxString& text) {}
    // A trace window takes over the sensor's changed time parameters.
    virtual void ApplySensorTimeUpdate(wxCommandEvent& event) {}
    // The window reloads its colours from the colour scheme.
    virtual void ReloadColours() {}
    // Whether the window has a recorder window that the Data Recorder
    // command shows and hides (continuous, burst-average and gated windows).
    virtual bool HasRecorderWindow() const { return false; }
    virtual void ToggleRecorderWindow() {}
    // Whether the window's recorder records now.
    virtual bool IsRecording() const { return false; }
    // Whether the Trigger settings may be opened while this window is the
    // active one (a statistics window answers by its diagram set-up).
    virtual bool AllowsTriggerSettings() const { return true; }
    // --- Global settings that reach the windows ---
    // A signal template is loaded (and the user did not ask to keep the
    // windows as they are): each kind takes what concerns it.
    virtual void ApplySignalTemplate(const SSignalTemplate& values) {}
    // The pulse measurement settings were applied to the sensors: a trace
    // window that analyses pulses sends them to its pulse traces' channels.
    virtual void ApplyPulseSettings(CLLChannelManager& manager) {}
};
