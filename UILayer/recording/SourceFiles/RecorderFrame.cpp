#include "RecorderFrame.h"
#include "AtomicFileWrite.h"
#include "CsvField.h"
#include "DialogFrame.h"
#include "FileChooser.h"
#include "FolderCreation.h"
#include "HelpTopic.h"
#include "LocaleNumberText.h"
#include "MessageBoxes.h"
#include "OwnerCentring.h"
#include "PaintAttributes.h"
#include "Recorder.h"
#include "RecorderButtonImages.h"
#include "RecordingTrack.h"
#include "SteadyBestSize.h"
#include "UserDataFolder.h"

#include <PlotCtrl/PlotCtrl.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
constexpr int HELP_TOPIC_RECORDER = 6770;
// Points of a curve below which its points are drawn as symbols.
constexpr size_t SYMBOL_POINT_LIMIT = 30;

RecorderClock g_clock = nullptr;

wxDateTime Now()
{
    return g_clock ? g_clock() : wxDateTime::Now();
}

// Guards every change of a panel's curves and labels, for all recorder
// windows; taken before the recorder lock.
std::mutex& PlotLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

const wxChar* const NO_RESULT_CHOSEN_TEXT =
    wxS("No result is chosen for recording.\n\n"
        "Choose up to four with the Record... items of the right-click menu of the window's result "
        "panels; they are offered while the measurement is stopped.");

void SetRecorderClock(RecorderClock clock)
{
    g_clock = clock;
}

CRecorderFrame::CRecorderFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                               const wxSize& size, long style, const wxString& recordFolder)
    : wxFrame(parent, id, title, position, size, style)
{
    CreateControls();
    // Every sample repaints a panel, and the window under it with it: the
    // window keeps the theme's font and colours instead of asking each time.
    KeepPaintAttributes(this);
    const wxString folder =
        recordFolder.empty() ? GetUserDataSubdirectory(wxS("Recording")) : recordFolder;
    m_recorder = new CRecorder(folder);
    // Told on the recording thread as well: only queued for the GUI thread.
    m_recorder->SetFileErrorNotice([this]() { CallAfter(&CRecorderFrame::ShowFileErrors); });
    // Without a thread nothing drains the queues: the window stays usable,
    // but the window that records sees no recorder.
    cxRunJoinableWorker(m_recorder);
    UpdateFileNameText();

    Bind(wxEVT_BUTTON, &CRecorderFrame::OnPlotRightClick, this, wxPlotCtrl::PLOT_RIGHT_CLICK_ID);
    Bind(wxEVT_CLOSE_WINDOW, &CRecorderFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CRecorderFrame::OnSize, this);
    Bind(wxEVT_MOVE, &CRecorderFrame::OnMove, this);
    Bind(wxEVT_BUTTON, &CRecorderFrame::OnStartStop, this, ID_RECORDER_START_STOP);
    Bind(wxEVT_BUTTON, &CRecorderFrame::OnTrackUpdated, this, ID_RECORDER_TRACK_UPDATED);
    Bind(wxEVT_BUTTON, &CRecorderFrame::OnSetPanelUnit, this, ID_RECORDER_SET_PANEL_UNIT);
    Bind(wxEVT_CHECKBOX, &CRecorderFrame::OnRecordToDisk, this, ID_RECORDER_RECORD_TO_DISK);
    Bind(wxEVT_MENU, &CRecorderFrame::OnDataExport, this, ID_RECORDER_SAVE_DATA,
         ID_RECORDER_SAVE_DATA + PANEL_COUNT - 1);
    Bind(wxEVT_HELP, &CRecorderFrame::OnHelp, this);
}

CRecorderFrame::~CRecorderFrame()
{
    ShutDownRecorder();
}

void CRecorderFrame::CreateControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The button's pictures carry the word: its label text ("Start" or
    // "Stop") tells the state but is not shown beside them, and the button
    // is as large as its picture, as bitmap buttons are.
    m_startStop = new wxButton(this, ID_RECORDER_START_STOP, wxS("Start"), wxDefaultPosition, wxDefaultSize,
                               wxBU_NOTEXT | wxBU_EXACTFIT);
    m_startImage = RecorderButtonImage(RECORDER_IMAGE_START);
    m_stopImage = RecorderButtonImage(RECORDER_IMAGE_STOP);
    m_startStop->SetLabel(wxS("Start"));
    m_startStop->SetBitmap(m_startImage);
    m_startStop->SetBitmapDisabled(RecorderButtonImage(RECORDER_IMAGE_DISABLED));
    // The toolkit's check box and text are taller than 15 pixels and the
    // check box wider than 90: they get the size they need.
    m_recordCheck = new wxCheckBox(this, ID_RECORDER_RECORD_TO_DISK, wxS("Record to Disk "));
    m_fileText = new wxStaticText(this, ID_RECORDER_FILE_NAME, wxString(), wxDefaultPosition, wxSize(300, -1));
    for (wxWindow* control : {static_cast<wxWindow*>(m_startStop), static_cast<wxWindow*>(m_recordCheck),
                              static_cast<wxWindow*>(m_fileText)})
        row->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    column->Add(row, 0, 0, 0);
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
    {
        m_panels[panel] = new wxPlotCtrl(this);
        auto* panelRow = new wxBoxSizer(wxHORIZONTAL);
        panelRow->Add(m_panels[panel], 1, wxEXPAND | wxALL, 3);
        column->Add(panelRow, 1, wxEXPAND, 0);
    }
    SetSizer(column);
    // 550 x 700 with its title bar and frame, no larger than the screen
    // leaves to windows (a 768-pixel screen with a panel or two), so that
    // the title bar and the bottom panel stay in reach.
    const wxRect area = DisplayClientArea(GetParent() ? GetParent() : this);
    const wxSize size(std::min(550, area.width), std::min(700, area.height));
    SetMinSize(size);
    SetSize(size);
    Layout();
}

bool CRecorderFrame::Show(bool show)
{
    // Over the window it belongs to, as its dialogs open.
    if (!show || m_shownBefore)
        return wxFrame::Show(show);
    m_shownBefore = true;
    // Mapped at once, in its place by its whole size: held back until the
    // window manager told its frame, it was mapped in the screen's corner
    // first and moved over its owner only afterwards (DialogFrame.h).
    ShowWithoutWaitingForFrame(*this);
    const wxSize outerSize = GetSize();
    TakeFrameBeforeShow(*this);
    // The size chosen is the whole window's, frame included.
    SetSize(outerSize);
    CentreOverOwner(this);
    m_firstPlace = GetPosition();
    m_awaitingFirstPlace = true;
    return wxFrame::Show(true);
}

void CRecorderFrame::OnMove(wxMoveEvent& event)
{
    event.Skip();
    if (!m_awaitingFirstPlace || !IsShown())
        return;
    // The first place the window manager reports. Some give a window
    // shown after another of its kind the screen's corner instead of the
    // place asked for; it is moved there once.
    m_awaitingFirstPlace = false;
    RememberShownFrame(*this);
    if (GetPosition() != m_firstPlace)
        CallAfter([this]() { Move(m_firstPlace); });
}

void CRecorderFrame::ShutDownRecorder()
{
    if (!m_recorder)
        return;
    StopRecording();
    // Joins the thread; the tracks and their files go with the recorder.
    if (m_recorder->HasRun())
        cxStopAndJoinWorker(m_recorder);
    else
    {
        delete m_recorder;
        m_recorder = nullptr;
    }
}

void CRecorderFrame::DestroyWindow()
{
    ShutDownRecorder();
    Hide();
    Destroy();
}

// --- Runs ---

void CRecorderFrame::ShowStartState(bool start)
{
    // Every stop of the window's measurement (each switch to another
    // window) comes here: the button changes only when its state does, and
    // always to one of its two pictures. The toolkit keeps the pixels of
    // every new picture a button was given.
    const wxString label = start ? wxS("Start") : wxS("Stop");
    if (m_startStop->GetLabel() != label)
    {
        m_startStop->SetLabel(label);
        m_startStop->SetBitmap(start ? m_startImage : m_stopImage);
    }
    m_recordCheck->Enable(start);
    m_fileText->Enable(start);
}

void CRecorderFrame::StartRecording()
{
    ShowStartState(false);
    ClearAllPanels();
    if (m_recordToDisk)
    {
        // Every run gets files of its own: a run never overwrites another's.
        m_prefix = MakeFilePrefix();
        UpdateFileNameText();
        if (m_recorder && !m_prefix.empty())
            m_recorder->SetRecordFilePrefix(m_prefix);
    }
    m_running = true;
    if (m_recorder)
        m_recorder->SetRecording(true);
}

void CRecorderFrame::StopRecording()
{
    if (!m_startStop)
        return;
    ShowStartState(true);
    if (m_recordToDisk && m_recorder)
        m_recorder->SetRecordFilePrefix(wxString());
    m_running = false;
    if (m_recorder)
        m_recorder->SetRecording(false);
}

wxString CRecorderFrame::MakeFilePrefix() const
{
    const wxDateTime now = Now();
    const wxString stamp = wxString::Format("Rec_%04d%02d%02d-%02d%02d%02d_", now.GetYear(),
                                            static_cast<int>(now.GetMonth()) + 1, now.GetDay(), now.GetHour(),
                                            now.GetMinute(), now.GetSecond());
    const wxString folder = m_recorder ? m_recorder->GetRecordFolder() : wxString();
    auto taken = [&folder](const wxString& prefix) {
        for (int n = 1; n <= PANEL_COUNT; ++n)
            if (wxFileName::FileExists(wxFileName(folder, prefix + wxString::Format("%d.csv", n)).GetFullPath()))
                return true;
        return false;
    };
    wxString prefix = stamp + wxS("Track");
    for (int suffix = 2; taken(prefix); ++suffix)
        prefix = stamp + wxString::Format("%d_", suffix) + wxS("Track");
    return prefix;
}

void CRecorderFrame::UpdateFileNameText()
{
    // No prefix: a run to disk ended for want of files, and names none.
    const bool named = m_recordToDisk && !m_prefix.empty();
    m_fileText->SetLabel(named ? wxS("-->  ") + m_prefix + wxS("[1-4].csv") : wxString());
    // A long file name widens the text beyond its usual 300 pixels rather
    // than being cut.
    m_fileText->SetMinSize(wxSize(std::max(300, SteadyBestSize(m_fileText).x), -1));
    Layout();
}

wxString CRecorderFrame::GetFileNameText() const
{
    return m_fileText->GetLabel();
}

// --- Panels ---

wxPlotCtrl* CRecorderFrame::GetPanel(int panel) const
{
    return panel >= 0 && panel < PANEL_COUNT ? m_panels[panel] : nullptr;
}

int CRecorderFrame::GetExportPrecision(int panel) const
{
    return panel >= 0 && panel < PANEL_COUNT ? m_exportPrecisions[panel] : 6;
}

void CRecorderFrame::ClearPanel(int panel)
{
    wxPlotCtrl* plot = GetPanel(panel);
    if (!plot)
        return;
    std::lock_guard<std::mutex> guard(PlotLock());
    plot->BeginBatch();
    while (plot->GetCurveCount() > 0)
        plot->DeleteCurve(0);
    plot->EndBatch();
}

void CRecorderFrame::ClearAllPanels()
{
    if (m_recorder)
        m_recorder->ResetTracks();
    for (int panel = 0; panel < PANEL_COUNT; ++panel)
        ClearPanel(panel);
}

void CRecorderFrame::SetPanelTitle(int panel, const wxString& title, int measIndex)
{
    wxPlotCtrl* plot = GetPanel(panel);
    if (!plot)
        return;
    std::lock_guard<std::mutex> guard(PlotLock());
    plot->SetPlotTitle(measIndex >= 0 ? title + wxString::Format(" (Panel %d)", measIndex + 1) : title);
    plot->SetShowPlotTitle(true);
}

void CRecorderFrame::SetPanelXLabel(int panel, const wxString& label)
{
    wxPlotCtrl* plot = GetPanel(panel);
    if (!plot)
        return;
    std::lock_guard<std::mutex> guard(PlotLock());
    plot->SetXAxisLabel(label);
    plot->SetShowXAxisLabel(true);
}

void CRecorderFrame::SetPanelYLabel(int panel, const wxString& unit)
{
    wxPlotCtrl* plot = GetPanel(panel);
    if (!plot || unit == m_unitTexts[panel])
        return;
    std::lock_guard<std::mutex> guard(PlotLock());
    m_exportPrecisions[panel] = CRecordingTrack::PrecisionForUnit(unit);
    plot->SetYAxisLabel(unit);
    plot->SetShowYAxisLabel(true);
    m_unitTexts[panel] = unit;
}

void CRecorderFrame::RequestPanelUpdate(int panel, CRecordingTrack* track)
{
    if (panel < 0 || panel >= PANEL_COUNT || m_updatePending[panel].exchange(true))
        return;
    auto* notice = new wxCommandEvent(wxEVT_BUTTON, ID_RECORDER_TRACK_UPDATED);
    notice->SetInt(panel);
    notice->SetClientData(track);
    GetEventHandler()->QueueEvent(notice);
}

void CRecorderFrame::QueuePanelUnit(int panel, const wxString& unit)
{
    auto* notice = new wxCommandEvent(wxEVT_BUTTON, ID_RECORDER_SET_PANEL_UNIT);
    notice->SetInt(panel);
    notice->SetString(unit.Clone());
    GetEventHandler()->QueueEvent(notice);
}

void CRecorderFrame::OnTrackUpdated(wxCommandEvent& event)
{
    const int panel = event.GetInt();
    if (panel < 0 || panel >= PANEL_COUNT)
        return;
    m_updatePending[panel].store(false);
    auto* track = static_cast<CRecordingTrack*>(event.GetClientData());
    // The track may have been removed since the notice was queued.
    if (!m_running || !m_recorder || !track || !m_recorder->HasTrack(track) || track->GetPanelIndex() != panel)
        return;
    wxPlotCtrl* plot = m_panels[panel];
    std::lock_guard<std::mutex> guard(PlotLock());
    plot->BeginBatch();
    if (plot->GetCurveCount() > 0)
        plot->DeleteCurve(0);
    std::vector<double> times;
    std::vector<double> values;
    if (m_recorder->GetPlotPoints(track, times, values) && !times.empty())
    {
        plot->SetDrawSymbols(times.size() < SYMBOL_POINT_LIMIT);
        plot->AddCurve(std::move(times), std::move(values));
    }
    plot->EndBatch();
}

void CRecorderFrame::ShowFileErrors()
{
    // A box is open already: it shows what came since once it closes.
    if (m_showingFileErrors || !m_recorder)
        return;
    m_showingFileErrors = true;
    for (;;)
    {
        const std::vector<SRecordFileError> failures = m_recorder ? m_recorder->TakeFileErrors()
                                                                  : std::vector<SRecordFileError>();
        if (failures.empty())
            break;
        wxString text;
        bool written = false;
        for (const SRecordFileError& failure : failures)
        {
            text << wxString::Format(wxS("The recording could not be written to \"%s\": %s.\n"), failure.Path,
                                     failure.Error);
            written = written || failure.Written;
        }
        text << (written ? wxS("Recording to that file has stopped; what was written is kept.")
                         : wxS("Recording to that file has stopped; nothing was written to it."));
        // A run to disk with no file left to write to records nothing more:
        // the controls show it ended.
        if (m_running && m_recordToDisk && m_recorder && !m_recorder->HasOpenTrackFile())
        {
            StopRecording();
            m_prefix.clear();
            UpdateFileNameText();
        }
        ShowMessageBoxEx(text, wxS("Error"), wxOK | wxCENTRE | wxICON_ERROR, this);
    }
    m_showingFileErrors = false;
}

void CRecorderFrame::OnSetPanelUnit(wxCommandEvent& event)
{
    SetPanelYLabel(event.GetInt(), event.GetString());
}

// --- Controls ---

void CRecorderFrame::OnStartStop(wxCommandEvent&)
{
    if (m_startStop->GetLabel() != wxS("Start"))
    {
        StopRecording();
        return;
    }
    // A run without a result would show "Stop" and file names and record
    // nothing: the user is told how to choose one instead.
    if (!m_recorder || m_recorder->GetTrackCount() == 0)
    {
        ShowMessageBoxEx(NO_RESULT_CHOSEN_TEXT, wxS("Recorder"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    StartRecording();
}

void CRecorderFrame::OnRecordToDisk(wxCommandEvent& event)
{
    m_recordToDisk = event.IsChecked();
    m_prefix = m_recordToDisk ? MakeFilePrefix() : wxString();
    UpdateFileNameText();
}

void CRecorderFrame::OnClose(wxCloseEvent& event)
{
    // The owning measurement window keeps the recorder for its whole life.
    if (event.CanVeto())
    {
        event.Veto();
        Hide();
        return;
    }
    DestroyWindow();
}

void CRecorderFrame::OnSize(wxSizeEvent& event)
{
    Layout();
    event.Skip();
}

void CRecorderFrame::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC_RECORDER);
}

// --- Popup menu and export ---

int CRecorderFrame::PanelIndexOf(const wxObject* object) const
{
    for (int panel = PANEL_COUNT - 1; panel >= 0; --panel)
        if (object && object == m_panels[panel])
            return panel;
    return -1;
}

std::unique_ptr<wxMenu> CRecorderFrame::BuildPanelMenu(const wxObject* object) const
{
    const int panel = PanelIndexOf(object);
    if (m_running || panel < 0 || m_panels[panel]->GetCurveCount() == 0)
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    menu->Append(ID_RECORDER_SAVE_DATA + panel, wxS("&Save Data..."), wxString());
    return menu;
}

void CRecorderFrame::OnPlotRightClick(wxCommandEvent& event)
{
    std::unique_ptr<wxMenu> menu = BuildPanelMenu(event.GetEventObject());
    if (!menu)
        return;
    const wxPlotCtrl* plot = m_panels[PanelIndexOf(event.GetEventObject())];
    const long packed = event.GetExtraLong();
    const wxPoint at = plot->GetPosition() + wxPoint(packed & 0xFFFF, (packed >> 16) & 0xFFFF);
    SetCursor(wxCursor(wxCURSOR_ARROW));
    PopupMenu(menu.get(), at);
}

void CRecorderFrame::OnDataExport(wxCommandEvent& event)
{
    const int panel = event.GetId() - ID_RECORDER_SAVE_DATA;
    if (panel < 0 || panel >= PANEL_COUNT || m_panels[panel]->GetCurveCount() == 0 || !m_recorder)
        return;
    const wxString folder = m_recorder->GetRecordFolder();
    MakeFolderPath(folder, wxS_DIR_DEFAULT);
    SFileChooserRequest request;
    request.Title = wxS("Data export");
    request.Folder = folder;
    request.Wildcard = wxS("Data Files (*.csv)|*.csv");
    request.Style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const wxString path = ChooseFile(request, this);
    wxString reason;
    if (!path.empty() && !ExportPanel(panel, path, reason))
        ShowMessageBoxEx(wxString::Format(wxS("The data could not be saved to \"%s\": %s."), path, reason),
                         wxS("Error"), wxOK | wxCENTRE | wxICON_ERROR, this);
}

bool CRecorderFrame::ExportPanel(int panel, const wxString& path, wxString& reason) const
{
    reason.clear();
    const wxPlotCtrl* plot = GetPanel(panel);
    const wxPlotCurve* curve = plot ? plot->GetCurve(0) : nullptr;
    if (!curve)
    {
        reason = wxS("the panel holds no data");
        return false;
    }
    const LocaleNumberText numbers;
    const wxUniChar separator = numbers.GetListSeparator();
    wxString text;
    wxString x;
    wxString y;
    for (size_t i = 0; i < curve->GetCount(); ++i)
    {
        numbers.FormatLocalTrimmed(x, curve->GetX(i), -1, 6);
        numbers.FormatLocalTrimmed(y, curve->GetY(i), -1, m_exportPrecisions[panel]);
        text << x << separator << y;
        if (i == 0)
        {
            text << separator << separator << QuoteCsvField(plot->GetPlotTitle(), separator, false) << separator
                 << wxS("s");
            if (!plot->GetYAxisLabel().empty())
                text << separator << QuoteCsvField(plot->GetYAxisLabel(), separator, false);
        }
        text << wxS("\n");
    }
    return WriteFileAtomically(path, std::string(text.utf8_str()), reason);
}
