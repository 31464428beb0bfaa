// The recorder window of a measurement window: four plot panels that show
// the recorded results over time (one result per panel), a Start/Stop
// button for recording runs, "Record to Disk " for the track files of a run
// and, while idle, a right-click export of a panel's curve to a CSV file.
//
// The measurement window creates it hidden, shows and hides it on the Data
// Recorder command and destroys it (DestroyWindow); the close box only
// hides it. It owns its recorder (Recorder.h) and runs the recording thread;
// destroying the window ends the run, closes the files and joins the thread.
//
// GUI thread only, except RequestPanelUpdate (any thread).
#pragma once

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/frame.h>

#include <atomic>
#include <memory>
#include <mutex>

class CRecorder;
class CRecordingTrack;
class wxButton;
class wxCheckBox;
class wxMenu;
class wxPlotCtrl;
class wxStaticText;

// The local time a recording run is stamped with; tests put a fixed clock in
// place (null restores the system's).
using RecorderClock = wxDateTime (*)();

// What Start says when no result is chosen for recording (it records
// nothing then, and does not start).
extern const wxChar* const NO_RESULT_CHOSEN_TEXT;
void SetRecorderClock(RecorderClock clock);

enum
{
    ID_RECORDER_START_STOP = 11590,
    ID_RECORDER_RECORD_TO_DISK = 11591,
    ID_RECORDER_FILE_NAME = 11592,
    ID_RECORDER_TRACK_UPDATED = 11643,
    ID_RECORDER_SET_PANEL_UNIT = 11644,
    ID_RECORDER_SAVE_DATA = 29880
};

class CRecorderFrame : public wxFrame
{
public:
    static constexpr int PANEL_COUNT = 4;
    // Style: caption, system menu, close box, resizable border, stays on top.
    static constexpr long RECORDER_STYLE =
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP;

    // recordFolder: where track files and exports go; empty means the user
    // data folder's "Recording".
    CRecorderFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                   const wxSize& size, long style, const wxString& recordFolder = wxString());
    ~CRecorderFrame() override;

    // --- Operations of the measurement window ---
    // Ends a running recording: the files are closed after everything queued
    // is written.
    void StopRecording();
    void StartRecording();
    bool IsRecording() const { return m_running; }
    // Null when the recording thread could not be started.
    CRecorder* GetRecorder() const { return m_recorder; }
    bool HasRecordingThread() const { return m_recorder != nullptr; }

    void ClearPanel(int panel);
    void ClearAllPanels();
    void SetPanelTitle(int panel, const wxString& title, int measIndex);
    void SetPanelXLabel(int panel, const wxString& label);
    void SetPanelYLabel(int panel, const wxString& unit);
    // Any thread: asks for the panel's curve to be rebuilt from the track;
    // at most one request per panel waits in the queue.
    void RequestPanelUpdate(int panel, CRecordingTrack* track);
    // Any thread: queues the unit of a panel (notification 11644).
    void QueuePanelUnit(int panel, const wxString& unit);

    // Hides and destroys the window; the owner's pointer is then stale.
    void DestroyWindow();
    // The first show opens the window over the window it belongs to, where
    // that is by then; later ones leave it where the user put it.
    bool Show(bool show = true) override;

    // --- Read back by tests ---
    wxPlotCtrl* GetPanel(int panel) const;
    wxString GetFilePrefix() const { return m_prefix; }
    wxString GetFileNameText() const;
    int GetExportPrecision(int panel) const;
    // The popup menu of a right click on the panel (the event object), or
    // null while running, over no panel or over a panel without a curve.
    std::unique_ptr<wxMenu> BuildPanelMenu(const wxObject* panel) const;
    // Writes panel's curve 0 to the file; false, with the reason, when there
    // is no curve or the file could not be written.
    bool ExportPanel(int panel, const wxString& path, wxString& reason) const;

private:
    void CreateControls();
    void ShutDownRecorder();
    int PanelIndexOf(const wxObject* object) const;
    // "Rec_<date>-<time>_" (with a number when files of that second exist)
    // followed by "Track".
    wxString MakeFilePrefix() const;
    void UpdateFileNameText();
    void ShowStartState(bool start);

    void OnPlotRightClick(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnStartStop(wxCommandEvent& event);
    void OnTrackUpdated(wxCommandEvent& event);
    void OnSetPanelUnit(wxCommandEvent& event);
    void OnRecordToDisk(wxCommandEvent& event);
    void OnDataExport(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    // Shows the recorder's file failures in one "Error" box (queued by the
    // recorder whenever it keeps one).
    void ShowFileErrors();

    wxPlotCtrl* m_panels[PANEL_COUNT] = {};
    wxString m_unitTexts[PANEL_COUNT];
    int m_exportPrecisions[PANEL_COUNT] = {6, 6, 6, 6};
    bool m_running = false;
    bool m_recordToDisk = false;
    bool m_showingFileErrors = false;
    bool m_shownBefore = false;
    // Where the first show put the window, until the window manager has
    // told where it is.
    wxPoint m_firstPlace;
    bool m_awaitingFirstPlace = false;
    wxString m_prefix;
    CRecorder* m_recorder = nullptr;
    wxButton* m_startStop = nullptr;
    // The button's two pictures, drawn once.
    wxBitmap m_startImage;
    wxBitmap m_stopImage;
    wxCheckBox* m_recordCheck = nullptr;
    wxStaticText* m_fileText = nullptr;
    std::atomic<bool> m_updatePending[PANEL_COUNT] = {};
};
