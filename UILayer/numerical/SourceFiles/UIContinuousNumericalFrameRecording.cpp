// The numerical window's control panel (configuration buttons and Snap),
// its snapshot file and the recording of results in its recorder window.
#include "UIContinuousNumericalFrame.h"

#include "ColourScheme.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "FolderCreation.h"
#include "FolderLauncher.h"
#include "MainFrameElapsedTime.h"
#include "MessageBoxes.h"
#include "NumericalSnapshot.h"
#include "Recorder.h"
#include "RecorderFrame.h"
#include "RecordingTrack.h"
#include "TaskFileValues.h"
#include "TaskWindowBlocks.h"
#include "UICanvas.h"
#include "UIContinuousNumericalDisplayConfigDlg.h"
#include "UIMainFrame.h"
#include "UIStaticLineText.h"
#include "UserDataFolder.h"

#include <wx/button.h>
#include <wx/dc.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/menu.h>

namespace
{
constexpr int SNAP_LABEL_MS = 250;
const wxChar* const SNAP_SAVED_LABEL = wxS("** Saved **");
} // namespace

// --- Control panel ---

void CUIContinuousNumericalFrame::CreateControlPanel(int snapshotY)
{
    CColourScheme* scheme = CColourScheme::GetScheme();
    auto applyFont = [scheme](wxWindow* control) {
        if (scheme)
            control->SetFont(scheme->GetFont(1));
    };
    applyFont(new CUIStaticLineText(wxS("Configuration"), 4, m_controlCanvas, wxID_ANY, wxPoint(0, 0),
                                    wxSize(CONTROL_CANVAS_WIDTH, 17)));
    const struct
    {
        int id;
        const wxChar* label;
        const wxChar* name;
        int y;
    } buttons[] = {{ID_MEAS_BUTTON, wxS("Meas..."), wxS("Meas"), 24},
                   {ID_MATH_BUTTON, wxS("Math..."), wxS("Math"), 50},
                   {ID_DISPLAY_BUTTON, wxS("Display..."), wxS("Display"), 76}};
    for (const auto& b : buttons)
        applyFont(new wxButton(m_controlCanvas, b.id, b.label, wxPoint(17, b.y), wxSize(98, 21), 0,
                               wxDefaultValidator, b.name));
    auto* snapshotCaption = new CUIStaticLineText(wxS("Data Snapshot"), 4, m_controlCanvas, wxID_ANY,
                                                  wxPoint(0, snapshotY), wxSize(CONTROL_CANVAS_WIDTH, 17));
    snapshotCaption->SetName(wxS("Snapshot"));
    applyFont(snapshotCaption);
    m_snapButton = new wxButton(m_controlCanvas, ID_SNAP_BUTTON, wxS("Snap"), wxPoint(17, snapshotY + 24),
                                wxSize(98, 21), 0, wxDefaultValidator, wxS("Snapshot"));
    applyFont(m_snapButton);
    m_snapButton->SetToolTip(wxS("Appends current measurement result(s) to snapshot file\n") +
                             GetSnapshotFilePath());
    m_snapLabel = m_snapButton->GetLabel();

    m_controlCanvas->Bind(wxEVT_BUTTON, &CUIContinuousNumericalFrame::OnDisplayButton, this, ID_DISPLAY_BUTTON);
    m_controlCanvas->Bind(wxEVT_BUTTON, &CUIContinuousNumericalFrame::OnSnap, this, ID_SNAP_BUTTON);
    m_snapButton->Bind(wxEVT_RIGHT_UP, &CUIContinuousNumericalFrame::OnSnapRightUp, this);
    Bind(wxEVT_MENU, &CUIContinuousNumericalFrame::OnCopySnapshotPath, this, ID_COPY_SNAPSHOT_PATH);
    Bind(wxEVT_MENU, &CUIContinuousNumericalFrame::OnOpenSnapshotFolder, this, ID_OPEN_SNAPSHOT_FOLDER);
    m_snapLabelTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &CUIContinuousNumericalFrame::OnSnapLabelTimer, this, m_snapLabelTimer.GetId());
}

void CUIContinuousNumericalFrame::OnDisplayButton(wxCommandEvent&)
{
    OpenDisplayConfigDialog(1);
}

void CUIContinuousNumericalFrame::OpenDisplayConfigDialog(wxWindowID id)
{
    if (m_displayDialog)
    {
        m_displayDialog->Raise();
        return;
    }
    m_displayDialog = new CUIContinuousNumericalDisplayConfigDlg(this, id, wxS("Display Configuration"));
    m_displayDialog->Show();
    m_displayDialogOpen = true;
    if (wxWindow* button = FindWindow(ID_DISPLAY_BUTTON))
        button->Disable();
}

void CUIContinuousNumericalFrame::DisplayDialogClosed()
{
    m_displayDialog = nullptr;
    m_displayDialogOpen = false;
    if (wxWindow* button = FindWindow(ID_DISPLAY_BUTTON))
        button->Enable();
}

bool CUIContinuousNumericalFrame::ShowsNoVisibleChannel()
{
    if (!m_entities || !m_splitter)
        return false;
    for (int i = 0; i < MAX_MEASUREMENTS; ++i)
        if (m_entities->MeasEntities[i].View || m_entities->MathEntities[i].View)
            return false;
    return true;
}

void CUIContinuousNumericalFrame::PaintNoChannel(wxDC& dc)
{
    if (!ShowsNoVisibleChannel() || !m_displayCanvas)
        return;
    const wxColour background = m_displayCanvas->GetBackgroundColour();
    const wxColour complement(255 - background.Red(), 255 - background.Green(), 255 - background.Blue());
    const wxString text = wxS("No visible channel");
    const wxSize pane = m_displayCanvas->GetClientSize();
    const wxSize extent = dc.GetTextExtent(text);
    dc.SetPen(wxPen(complement));
    dc.SetTextForeground(complement);
    dc.DrawText(text, (pane.x - extent.x) / 2, (pane.y - extent.y) / 2);
    dc.SetPen(wxNullPen);
}

// --- Snapshots ---

wxString CUIContinuousNumericalFrame::GetSnapshotFilePath() const
{
    return wxFileName(GetUserDataSubdirectory(wxS("Snapshots")),
                      SnapshotFileName(GetWindowType()))
        .GetFullPath();
}

void CUIContinuousNumericalFrame::TakeSnapshot()
{
    const unsigned long elapsed = GetMainFrameElapsedMilliseconds();
    SSnapshotMeasurement measurements[4];
    for (int i = 0; i < 4; ++i)
    {
        const CUIContinuousNumericalMeasDlgEntity& entity = GetNumericMeasEntity(i);
        measurements[i].Selected = entity.IsSelected;
        if (!entity.IsSelected)
            continue;
        measurements[i].Name = entity.SelectedChannel + entity.GetMeasurandAbbreviation();
        measurements[i].Value = m_display ? m_display->GetCurrentValue(i) : 0.0;
    }
    const LocaleNumberText numbers;
    const wxString path = GetSnapshotFilePath();
    wxString error;
    SFolderFailure folderFailure;
    if (!MakeFolderPath(wxFileName(path).GetPath(), 0777, &folderFailure))
        error = DescribeFolderFailure(folderFailure);
    else if (AppendSnapshotLine(path, BuildSnapshotLine(elapsed, measurements, numbers), error) ==
             ESnapshotWrite::Written)
        error.clear();
    else if (error.empty())
        error = wxS("the file could not be written");
    if (!error.empty())
    {
        ShowMessageBoxEx(wxString::Format(wxS("The snapshot could not be written to \"%s\": %s."), path, error),
                         wxS("Error"), wxOK | wxCENTRE | wxICON_ERROR, this);
        return;
    }
    m_snapButton->SetLabel(SNAP_SAVED_LABEL);
    m_snapButton->Update();
    m_snapLabelTimer.StartOnce(SNAP_LABEL_MS);
}

void CUIContinuousNumericalFrame::OnSnap(wxCommandEvent&)
{
    TakeSnapshot();
}

void CUIContinuousNumericalFrame::OnSnapLabelTimer(wxTimerEvent&)
{
    if (m_snapButton)
        m_snapButton->SetLabel(m_snapLabel);
}

void CUIContinuousNumericalFrame::OnSnapRightUp(wxMouseEvent& event)
{
    wxMenu menu;
    menu.Append(ID_COPY_SNAPSHOT_PATH, wxS("&Copy Path To Clipboard"));
    menu.Append(ID_OPEN_SNAPSHOT_FOLDER, wxS("&Open Containing Folder"));
    PopupMenu(&menu, ScreenToClient(m_snapButton->ClientToScreen(event.GetPosition())));
}

void CUIContinuousNumericalFrame::OnCopySnapshotPath(wxCommandEvent&)
{
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(GetSnapshotFilePath()));
    wxTheClipboard->Close();
}

void CUIContinuousNumericalFrame::OnOpenSnapshotFolder(wxCommandEvent&)
{
    OpenFolderOrSayWhy(wxFileName(GetSnapshotFilePath()).GetPath(), this);
}

// --- Recording ---

void CUIContinuousNumericalFrame::StartRecording(wxCommandEvent& event)
{
    if (event.GetExtraLong() == RECORDING_REQUEST_OF_TASK_FILE)
    {
        RestoreRecorderChoice(event.GetString(), event.GetInt());
        return;
    }
    CUIContinuousNumericDisplayDCPanel* panel = nullptr;
    if (m_display)
        for (int k = 0; k < CUIContinuousNumericalDisplay::PANEL_COUNT && !panel; ++k)
            if (m_display->GetPanel(k) == event.GetEventObject() || m_display->GetPanel(k) == event.GetClientData())
                panel = m_display->GetPanel(k);
    ToggleRecording(event.GetString(), panel ? m_display->PanelIndexOf(panel) : event.GetInt());
}

void CUIContinuousNumericalFrame::ToggleRecording(const wxString& nameAndUnit, int panelIndex)
{
    const wxString name = nameAndUnit.BeforeFirst('|');
    const wxString unit = nameAndUnit.Find('|') == wxNOT_FOUND ? wxString() : nameAndUnit.AfterFirst('|');
    bool stopped = false;
    for (int slot = 0; slot < MAX_MEASUREMENTS; ++slot)
    {
        CRecordingTrack* track = m_recordingTracks[slot];
        if (track && track->GetName() == name && track->GetMeasIndex() == panelIndex)
        {
            StopRecordingSlot(slot);
            stopped = true;
        }
    }
    if (stopped)
        return;
    int free = -1;
    for (int slot = MAX_MEASUREMENTS - 1; slot >= 0; --slot)
        if (IsSlotFree(slot))
            free = slot;
    if (free < 0)
    {
        ShowMessageBoxEx(wxS("Max. 4 results can be recorded"), wxS("Error"), wxOK, this);
        return;
    }
    StartRecordingInSlot(free, name, unit, panelIndex);
}

bool CUIContinuousNumericalFrame::IsSlotFree(int slot) const
{
    return !m_recordingTracks[slot] && m_keptChoices[slot].Display < 0;
}

void CUIContinuousNumericalFrame::StartRecordingInSlot(int slot, const wxString& name, const wxString& unit,
                                                       int panelIndex)
{
    CRecorderFrame* recorderWindow = GetRecorderWindow();
    if (!recorderWindow || !recorderWindow->HasRecordingThread())
        return;
    CRecordingTrack* track = recorderWindow->GetRecorder()->AddTrack(CRecorder::WINDOW_TRACK_CAPACITY);
    if (!track)
        return;
    track->SetChannel(panelIndex, name, unit);
    track->SetPanelIndex(slot);
    m_trackDisplays[slot] = m_display ? m_display->DisplayIndexOfPanel(panelIndex) : -1;
    {
        std::lock_guard<std::mutex> guard(m_tracksLock);
        m_recordingTracks[slot] = track;
        m_recordedCount.fetch_add(1);
    }
    recorderWindow->SetPanelTitle(slot, name, panelIndex);
    recorderWindow->SetPanelXLabel(slot, wxS("sec"));
    recorderWindow->SetPanelYLabel(slot, unit);
}

// --- Recorder choices of a task file ---

bool CUIContinuousNumericalFrame::WaitsForSensor(int display) const
{
    if (!m_entities || display < 0 || display >= CUIContinuousNumericalDisplay::DISPLAY_COUNT)
        return false;
    if (display < NumericFeedCount)
    {
        const CUIContinuousNumericalMeasDlgEntity& measurement = m_entities->MeasEntities[display];
        return IsFreeFeed(measurement.SelectedChannel) && !measurement.AbsentSensorKeys.IsEmpty();
    }
    const CUIContinuousNumericalMathDlgEntity& math = m_entities->MathEntities[display - NumericFeedCount];
    return !math.Enabled && !math.AbsentSensorKeys.IsEmpty();
}

bool CUIContinuousNumericalFrame::HasPanel(int display, bool asFile) const
{
    if (!m_entities || display < 0 || display >= CUIContinuousNumericalDisplay::DISPLAY_COUNT)
        return false;
    const bool measurement = display < NumericFeedCount;
    const int index = measurement ? display : display - NumericFeedCount;
    const bool view =
        measurement ? m_entities->MeasEntities[index].View : m_entities->MathEntities[index].View;
    if (view || !asFile || !WaitsForSensor(display))
        return view;
    // Written with the kept keys, as it showed before its sensor went.
    const CAbsentSensorKeys& kept = measurement ? m_entities->MeasEntities[index].AbsentSensorKeys
                                                : m_entities->MathEntities[index].AbsentSensorKeys;
    return ParseTaskInt(kept.GetText("View").c_str(), 0) != 0;
}

int CUIContinuousNumericalFrame::PanelOfDisplay(int display, bool asFile) const
{
    if (!HasPanel(display, asFile))
        return -1;
    int panel = 0;
    for (int before = 0; before < display; ++before)
        panel += HasPanel(before, asFile) ? 1 : 0;
    return panel < CUIContinuousNumericalDisplay::PANEL_COUNT ? panel : -1;
}

int CUIContinuousNumericalFrame::DisplayOfPanel(int panel, bool asFile) const
{
    for (int display = 0; display < CUIContinuousNumericalDisplay::DISPLAY_COUNT && panel >= 0; ++display)
        if (PanelOfDisplay(display, asFile) == panel)
            return display;
    return -1;
}

void CUIContinuousNumericalFrame::RestoreRecorderChoice(const wxString& nameAndUnit, int filePanel)
{
    const int display = DisplayOfPanel(filePanel, true);
    const int panel = display >= 0 && m_display ? m_display->PanelIndexOfDisplay(display) : -1;
    const wxString name = nameAndUnit.BeforeFirst('|');
    if (panel >= 0 || display < 0)
    {
        // A panel that is none of the window's takes the request as it is
        // (its track goes with the next look at the panels).
        const int used = panel >= 0 ? panel : filePanel;
        if (!IsRecordingResult(used, name))
            ToggleRecording(nameAndUnit, used);
        return;
    }
    if (!WaitsForSensor(display))
        return;
    for (int slot = 0; slot < MAX_MEASUREMENTS; ++slot)
    {
        if (IsSlotFree(slot))
        {
            m_keptChoices[slot] = {name, nameAndUnit.AfterFirst('|'), display};
            return;
        }
    }
}

bool CUIContinuousNumericalFrame::GetRecorderChoice(int slot, STaskRecorderTrack& choice) const
{
    if (slot < 0 || slot >= MAX_MEASUREMENTS)
        return false;
    const SKeptRecorderChoice& kept = m_keptChoices[slot];
    if (!m_recordingTracks[slot] && kept.Display >= 0)
    {
        choice.SourceName = kept.Name;
        choice.SourceUnit = kept.Unit;
        choice.SourcePanel = PanelOfDisplay(kept.Display, true);
        return choice.SourcePanel >= 0;
    }
    if (!CUINumericalMeasurementFrame::GetRecorderChoice(slot, choice))
        return false;
    const int filePanel = PanelOfDisplay(m_trackDisplays[slot], true);
    if (filePanel >= 0)
        choice.SourcePanel = filePanel;
    return true;
}

void CUIContinuousNumericalFrame::StopRecordingSlot(int slot)
{
    CRecordingTrack* track = m_recordingTracks[slot];
    if (!track)
        return;
    {
        // From here on the data thread no longer feeds the track.
        std::lock_guard<std::mutex> guard(m_tracksLock);
        m_recordingTracks[slot] = nullptr;
        m_recordedCount.fetch_sub(1);
    }
    m_trackDisplays[slot] = -1;
    CRecorderFrame* recorderWindow = GetRecorderWindow();
    if (!recorderWindow)
        return;
    recorderWindow->SetPanelTitle(slot, wxString(), -1);
    recorderWindow->SetPanelXLabel(slot, wxString());
    recorderWindow->SetPanelYLabel(slot, wxString());
    recorderWindow->ClearPanel(slot);
    if (CRecorder* recorder = recorderWindow->GetRecorder())
        recorder->RemoveTrack(track);
}

bool CUIContinuousNumericalFrame::IsRecordingResult(int panelIndex, const wxString& name)
{
    std::lock_guard<std::mutex> guard(m_tracksLock);
    for (CRecordingTrack* track : m_recordingTracks)
        if (track && track->GetMeasIndex() == panelIndex && track->GetName() == name)
            return true;
    return false;
}

void CUIContinuousNumericalFrame::UpdateRecordingTracks()
{
    CRecorderFrame* recorderWindow = GetRecorderWindow();
    if (!recorderWindow)
        return;
    for (int slot = 0; slot < MAX_MEASUREMENTS && m_display; ++slot)
    {
        CRecordingTrack* track = m_recordingTracks[slot];
        if (!track)
        {
            // A kept choice records again once its result shows; it goes
            // when its measurement no longer waits for the sensor.
            const SKeptRecorderChoice kept = m_keptChoices[slot];
            if (kept.Display < 0)
                continue;
            const int panel = m_display->PanelIndexOfDisplay(kept.Display);
            const bool shown = panel >= 0 && m_display->FindPanelByName(panel, kept.Name);
            if (shown && !recorderWindow->IsRecording())
            {
                m_keptChoices[slot] = SKeptRecorderChoice();
                StartRecordingInSlot(slot, kept.Name, kept.Unit, panel);
            }
            else if (!shown && !WaitsForSensor(kept.Display))
                m_keptChoices[slot] = SKeptRecorderChoice();
            continue;
        }
        if (track->GetMeasIndex() < 0 || track->GetMeasIndex() > 3)
            continue;
        // The result's panel moves when a result before it shows or hides.
        const int display = m_trackDisplays[slot];
        const int panel = display >= 0 ? m_display->PanelIndexOfDisplay(display) : track->GetMeasIndex();
        if (panel >= 0 && m_display->FindPanelByName(panel, track->GetName()))
        {
            if (panel != track->GetMeasIndex())
            {
                {
                    std::lock_guard<std::mutex> guard(m_tracksLock);
                    track->SetChannel(panel, track->GetName(), track->GetUnit());
                }
                recorderWindow->SetPanelTitle(slot, track->GetName(), panel);
            }
            const wxString unit = NormalizeRecordUnit(m_display->GetQuantityUnit(panel, track->GetName()));
            if (unit != track->GetUnit())
                track->SetUnit(unit);
            recorderWindow->QueuePanelUnit(slot, unit);
            continue;
        }
        // A result whose measurement waits for its sensor keeps its choice.
        const SKeptRecorderChoice kept{track->GetName(), track->GetUnit(), display};
        StopRecordingSlot(slot);
        if (panel < 0 && WaitsForSensor(display))
            m_keptChoices[slot] = kept;
    }
}

void CUIContinuousNumericalFrame::RecordPanelValues(int panelIndex, const wxString& mainName, double mainValue,
                                                    const wxString* auxNames, const double* auxValues,
                                                    int auxCount)
{
    std::lock_guard<std::mutex> guard(m_tracksLock);
    for (CRecordingTrack* track : m_recordingTracks)
    {
        if (!track || track->GetMeasIndex() != panelIndex)
            continue;
        const wxString& name = track->GetName();
        if (name == mainName)
        {
            RecordValue(track, mainValue);
            continue;
        }
        for (int slot = 0; slot < auxCount; ++slot)
            if (!auxNames[slot].empty() && auxNames[slot] == name)
            {
                RecordValue(track, auxValues[slot]);
                break;
            }
    }
}

void CUIContinuousNumericalFrame::RecordValue(CRecordingTrack* track, double value)
{
    CRecorderFrame* recorderWindow = GetRecorderWindow();
    if (!recorderWindow || !track || !recorderWindow->GetRecorder())
        return;
    recorderWindow->GetRecorder()->AddSample(track, value);
    // One update per panel waits in the queue, however fast samples come.
    recorderWindow->RequestPanelUpdate(track->GetPanelIndex(), track);
}
