// The continuous, burst-average and gated window: construction, layout, the
// entity handlers and the notifications it handles.
#include "UIContinuousNumericalFrame.h"

#include "CSRepository.h"
#include "ChannelList.h"
#include "ChannelNode.h"
#include "ConfigProvider.h"
#include "ContinuousNumericalDataVisManager.h"
#include "ContinuousNumericalDisplay.h"
#include "FixedLayoutFit.h"
#include "GuiThreadCheck.h"
#include "HelpTopic.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "MeasWindowFactory.h"
#include "MessageBoxes.h"
#include "ProgramPictures.h"
#include "StripKeyboardOrder.h"
#include "UICanvas.h"
#include "UIContinuousNumericalDisplayConfigDlg.h"
#include "UIContinuousNumericalMathDlg.h"
#include "UIContinuousNumericalMeasurementConfigDlg.h"
#include "UIMainFrame.h"
#include "UISplitterWindows.h"
#include "UIStaticLineText.h"
#include "WindowMenuIds.h"

#include <wx/dcclient.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/spinctrl.h>

namespace
{
constexpr int ID_ENTITIES_UPDATED = 6419;
constexpr int ID_MATH_UPDATED = 6429;
constexpr int ID_TITLE_UPDATE = 6439;
constexpr int ID_REFRESH_ALL_STATUS = 6609;
constexpr int ID_RECORDING_TRACKS = 6611;
constexpr int ID_COLLAPSE_CONTROLS = 6369;
constexpr int HELP_NUMERICAL_WINDOW = 6500;

EProgramPicture PictureOfKind(int kind)
{
    if (kind == MEAS_WINDOW_BURST)
        return PICTURE_BURST_AVERAGE;
    if (kind == MEAS_WINDOW_GATED)
        return PICTURE_GATED;
    return PICTURE_CONTINUOUS;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CUIContinuousNumericalFrame, CUINumericalMeasurementFrame)
    EVT_BUTTON(ID_ENTITIES_UPDATED, CUIContinuousNumericalFrame::OnEntitiesUpdated)
    EVT_BUTTON(ID_MATH_UPDATED, CUIContinuousNumericalFrame::OnMathEntitiesUpdated)
    EVT_BUTTON(ID_TITLE_UPDATE, CUIContinuousNumericalFrame::OnTitleUpdate)
    EVT_BUTTON(ID_RECORDING_TRACKS, CUIContinuousNumericalFrame::OnRecordingTracks)
    EVT_BUTTON(NOTIFY_WINDOW_NUMERICAL_SENSOR_UPDATE, CUIContinuousNumericalFrame::OnChannelPowerLevel)
    EVT_BUTTON(NOTIFY_WINDOW_FREQUENCY, CUIContinuousNumericalFrame::OnChannelFrequency)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_STATE, CUIContinuousNumericalFrame::OnChannelStatus)
    EVT_BUTTON(NOTIFY_WINDOW_SENSOR_ERROR, CUIContinuousNumericalFrame::OnChannelStatus)
    EVT_BUTTON(ID_REFRESH_ALL_STATUS, CUIContinuousNumericalFrame::OnRefreshAllStatus)
    EVT_BUTTON(ID_COLLAPSE_CONTROLS, CUIContinuousNumericalFrame::OnCollapseControls)
    EVT_TEXT(CUIContinuousNumericalFrame::ID_GATE_SPIN, CUIContinuousNumericalFrame::OnGateText)
    EVT_HELP(wxID_ANY, CUIContinuousNumericalFrame::OnHelp)
wxEND_EVENT_TABLE()
// clang-format on

IMeasWindow* CUIContinuousNumericalFrame::Create(const SMeasWindowParams& params)
{
    if (params.Kind < MEAS_WINDOW_CONTINUOUS || params.Kind > MEAS_WINDOW_GATED)
        return nullptr;
    return new CUIContinuousNumericalFrame(params.Parent, params.Id, params.Title, params.Position, params.Size,
                                           params.Kind);
}

CUIContinuousNumericalFrame::CUIContinuousNumericalFrame(CUIMainFrame* parent, wxWindowID id, const wxString& title,
                                                         const wxPoint& position, const wxSize& size,
                                                         int windowType)
    : CUINumericalMeasurementFrame(parent, id, title, position, size, wxDEFAULT_FRAME_STYLE, windowType)
{
    for (std::atomic<int>& supported : m_supportedMeasurands)
        supported.store(0);
    m_entities = std::make_unique<NumericalEntitySet>(this);
    m_mathPlan = CNumericalMathPlan::Build(m_entities->MathEntities);
    FillChannelTable();
    BuildLayout();
    m_entities->DisplayEntity.WindowName = title;
    CreateAndRunDataThread();
    m_displayCanvas->Bind(wxEVT_SIZE, &CUIContinuousNumericalFrame::OnDisplayCanvasSize, this);
    m_displayCanvas->Bind(wxEVT_PAINT, &CUIContinuousNumericalFrame::OnDisplayCanvasPaint, this);
    // Print and copy of the read-outs (a result panel's menu offers them).
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            if (m_display)
                m_display->Print();
        },
        ID_WINDOW_MENU_PRINT);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            if (m_display)
                m_display->CopyToClipboard();
        },
        ID_WINDOW_MENU_COPY);
}

CUIContinuousNumericalFrame::~CUIContinuousNumericalFrame()
{
    // A dialog still open goes with the window (its child) and must not
    // give the window's button back.
    if (m_displayDialog)
        m_displayDialog->ForgetWindow();
    if (m_measDialog)
        m_measDialog->ForgetWindow();
    if (m_mathDialog)
        m_mathDialog->ForgetWindow();
    if (m_displayCanvas)
    {
        m_displayCanvas->Unbind(wxEVT_SIZE, &CUIContinuousNumericalFrame::OnDisplayCanvasSize, this);
        m_displayCanvas->Unbind(wxEVT_PAINT, &CUIContinuousNumericalFrame::OnDisplayCanvasPaint, this);
    }
    // The data thread reads the display and the entities: it ends first.
    ShutDown();
    m_display.reset();
    m_entities.reset();
}

CUIDataVisManager* CUIContinuousNumericalFrame::CreateDataThread()
{
    CUIMainFrame* frame = GetWindowMainFrame();
    CUIDataVisManager::AlarmSwitch alarmSwitch;
    if (frame)
        alarmSwitch = [frame](bool on) { frame->SwitchAlarmSound(on); };
    return new CUIContinuousNumericalDataVisManager(GetExitSignal(), GetWakeSignal(), this,
                                                    GetValuesPerBlock(), 1, alarmSwitch);
}

CUIMainFrame* CUIContinuousNumericalFrame::GetWindowMainFrame() const
{
    return GetChannelManager() ? GetMainFrame() : nullptr;
}

// --- Layout ---

void CUIContinuousNumericalFrame::BuildLayout()
{
    wxIcon icon;
    icon.CopyFromBitmap(GetProgramPicture(PictureOfKind(GetWindowType())));
    SetIcon(icon);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_splitter = new CUIVerticalSplitterWindow(this, false);
    sizer->Add(m_splitter, 1, wxEXPAND, 0);

    m_controlCanvas = new CUICanvas(m_splitter);
    m_controlCanvas->SetSize(CONTROL_CANVAS_WIDTH, 10);
    const bool gated = GetWindowType() == MEAS_WINDOW_GATED;
    if (gated)
    {
        new CUIStaticLineText(wxS("Gate"), 4, m_controlCanvas, wxID_ANY, wxPoint(0, 104),
                              wxSize(CONTROL_CANVAS_WIDTH, 17));
        m_gateSpin = new wxSpinCtrl(m_controlCanvas, ID_GATE_SPIN, wxS("1"), wxPoint(17, 128), wxSize(98, 21),
                                    wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER | wxALIGN_CENTRE_HORIZONTAL, 1, 4, 1,
                                    wxS("SpinCtrl"));
        m_gateSpin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { ChangeGateNumber(m_gateSpin->GetTextValue()); });
        BindGateTaken();
    }
    // The snapshot caption follows the gate control (or takes its place).
    const int snapshotY = gated ? 156 : 104;
    CreateControlPanel(snapshotY);
    SetStripKeyboardOrder(m_controlCanvas);
    BindConfigDialogOpeners();
    m_controlCanvas->SetVirtualSize(CONTROL_CANVAS_WIDTH, snapshotY + 50);
    m_controlCanvas->SetScrollRate(0, 10);
    // The buttons and the gate control get the sizes the toolkit needs, in
    // the arrangement above; the strip widens if they need it.
    const int stripWidth = FitFixedControlStrip(m_controlCanvas, CONTROL_CANVAS_WIDTH);

    m_displayCanvas = new CUICanvas(m_splitter);
    const wxSize client = GetClientSize();
    const wxSize canvasSize(std::max(client.GetWidth() - stripWidth - 9, 10), std::max(client.GetHeight() - 3, 10));
    m_displayCanvas->SetSize(canvasSize);
    m_display = std::make_unique<CUIContinuousNumericalDisplay>(m_displayCanvas, canvasSize, this);
    m_display->ApplySchemeColours();

    m_splitter->SetPanelWidth(stripWidth);
    m_splitter->SplitVertically(m_displayCanvas, m_controlCanvas, -stripWidth);
    m_splitter->SetMinSize(wxSize(2 * stripWidth + m_splitter->GetSashSize() + 2 * m_splitter->GetBorderSize(), 100));
    SetSizer(sizer);
    Layout();
}

void CUIContinuousNumericalFrame::DoLayout()
{
    if (!m_display || !m_controlCanvas || !CheckGuiThread("CUIContinuousNumericalFrame::DoLayout"))
        return;
    Freeze();
    const wxSize client = GetClientSize();
    const int controlWidth = m_splitter && m_splitter->IsSplit() ? m_controlCanvas->GetSize().GetWidth() : 0;
    m_display->OnSize(wxSize(client.GetWidth() - controlWidth - 9, client.GetHeight() - 3));
    Thaw();
}

wxWindow* CUIContinuousNumericalFrame::GetDisplayCanvas() const
{
    return m_displayCanvas;
}

wxSize CUIContinuousNumericalFrame::GetCanvasSize()
{
    return m_displayCanvas ? m_displayCanvas->GetSize() : wxSize();
}

void CUIContinuousNumericalFrame::DrawOnDC(wxDC& dc)
{
    if (m_display)
        m_display->DrawContentsOnDC(dc);
}

void CUIContinuousNumericalFrame::RefreshAll()
{
    CUINumericalMeasurementFrame::RefreshAll();
    DoLayout();
    if (m_display)
        m_display->SyncEnabledDisplays();
}

void CUIContinuousNumericalFrame::OnDisplayCanvasPaint(wxPaintEvent&)
{
    wxPaintDC dc(m_displayCanvas);
    if (m_display && CheckGuiThread("CUIContinuousNumericalFrame::OnDisplayCanvasPaint"))
        m_display->DrawContentsOnDC(dc, false);
    PaintNoChannel(dc);
}

void CUIContinuousNumericalFrame::OnDisplayCanvasSize(wxSizeEvent& event)
{
    event.Skip();
    DoLayout();
}

void CUIContinuousNumericalFrame::ReloadColours()
{
    if (!m_entities)
        return;
    m_entities->ReloadColours();
    if (m_display)
        m_display->ApplySchemeColours();
    Refresh();
}

// --- Entities ---

wxCriticalSection* CUIContinuousNumericalFrame::GetDisplayLock() const
{
    return m_display ? m_display->GetLock() : nullptr;
}

CUIBaseConfigDlgEntity* CUIContinuousNumericalFrame::GetMeasEntity(int index)
{
    return &GetNumericMeasEntity(index);
}

CUIBaseMathDlgEntity* CUIContinuousNumericalFrame::GetMathEntity(int index)
{
    return &GetNumericMathEntity(index);
}

CUIContinuousNumericalMeasDlgEntity& CUIContinuousNumericalFrame::GetNumericMeasEntity(int index)
{
    return m_entities->MeasEntities[index >= 0 && index < NumericFeedCount ? index : 0];
}

CUIContinuousNumericalMathDlgEntity& CUIContinuousNumericalFrame::GetNumericMathEntity(int index)
{
    return m_entities->MathEntities[index >= 0 && index < NumericFeedCount ? index : 0];
}

wxString CUIContinuousNumericalFrame::GetMeasurementChannel(const wxString& label, wxString* measurand)
{
    const int index = CNumericalMathPlan::MeasurementOfFeed(label);
    if (index < 0)
        return NoneText;
    if (measurand)
        *measurand = m_entities->MeasEntities[index].Measurand;
    return m_entities->MeasEntities[index].SelectedChannel;
}

wxString CUIContinuousNumericalFrame::GetFirstActiveUnit()
{
    for (const auto& entity : m_entities->MeasEntities)
        if (entity.View)
            return entity.AbsUnit;
    for (const auto& entity : m_entities->MathEntities)
        if (entity.View)
            return entity.AbsMathUnit;
    return m_entities->MeasEntities[0].AbsUnit;
}

bool CUIContinuousNumericalFrame::UpdateConfigEntities(IConfigProvider& provider)
{
    if (!m_entities)
        return false;
    bool changed = false;
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::UpdateConfigEntities",
                      __LINE__);
        changed = provider.ExchangeNumericConfig(*m_entities, 0);
        if (changed)
            m_bindingDirty = true;
    }
    if (changed)
    {
        if (wxThread::IsMain())
            RunEntitiesUpdated();
        else
            PostEntitiesUpdated();
    }
    return changed;
}

void CUIContinuousNumericalFrame::CopyConfigFrom(INumericConfigWindow& other)
{
    auto* source = dynamic_cast<CUIContinuousNumericalFrame*>(&other);
    if (!source || source == this || !source->m_entities)
        return;
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::CopyConfigFrom",
                      __LINE__);
        for (int i = 0; i < NumericFeedCount; ++i)
        {
            m_entities->MeasEntities[i] = source->m_entities->MeasEntities[i];
            m_entities->MathEntities[i] = source->m_entities->MathEntities[i];
        }
        m_entities->DisplayEntity = source->m_entities->DisplayEntity;
        m_entities->DisplayEntity.WindowName = GetTitle();
        m_bindingDirty = true;
    }
    RunEntitiesUpdated();
    if (m_display && source->m_display)
        for (int k = 0; k < CUIContinuousNumericalDisplay::PANEL_COUNT; ++k)
            m_display->CopyPanelRange(k, *source->m_display);
}

void CUIContinuousNumericalFrame::ResetMeasurements(const std::vector<int>& indexes)
{
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::ResetMeasurements",
                      __LINE__);
        for (int index : indexes)
        {
            if (index < 0 || index >= NumericFeedCount)
                continue;
            CUIContinuousNumericalMeasDlgEntity& entity = m_entities->MeasEntities[index];
            const wxColour colour = entity.Color;
            entity.Reset();
            entity.Color = colour;
            m_bindingDirty = true;
        }
    }
    for (int index : indexes)
    {
        if (index < 0 || index >= NumericFeedCount)
            continue;
        if (m_measDialog)
            m_measDialog->ResetMeasurement(index);
        if (m_mathDialog)
            m_mathDialog->ResetMathsUsingMeasurement(index);
    }
}

void CUIContinuousNumericalFrame::RefreshFromEntities(const wxArrayString&)
{
    RunEntitiesUpdated();
}

void CUIContinuousNumericalFrame::PostEntitiesUpdated()
{
    GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, ID_ENTITIES_UPDATED));
}

void CUIContinuousNumericalFrame::SwitchMeasurementOff(int index)
{
    if (index < 0 || index >= NumericFeedCount)
        return;
    StopMeasurementChannel(index, true);
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::SwitchMeasurementOff",
                      __LINE__);
        m_entities->MeasEntities[index].IsSelected = false;
        m_entities->MeasEntities[index].View = false;
        m_bindingDirty = true;
    }
    RunEntitiesUpdated();
}

void CUIContinuousNumericalFrame::FillChannelTable()
{
    m_channelCount = 0;
    CLLChannelManager* manager = GetChannelManager();
    CChannelList* list = manager ? manager->GetChannelList() : nullptr;
    if (!list)
        return;
    wxArrayString names;
    list->GetChannelNamesForFunction(GetFunctionIndex(), names);
    for (const wxString& name : names)
        if (m_channelCount < CHANNEL_TABLE_SIZE)
            m_channelTable[m_channelCount++] = name;
}

const wxString& CUIContinuousNumericalFrame::GetChannelTableEntry(int index) const
{
    static const wxString empty;
    return index >= 0 && index < m_channelCount ? m_channelTable[index] : empty;
}

void CUIContinuousNumericalFrame::RecomputeSupportedMeasurands()
{
    CLLChannelManager* manager = GetChannelManager();
    for (int i = 0; i < MAX_MEASUREMENTS; ++i)
    {
        const CUIContinuousNumericalMeasDlgEntity& entity = m_entities->MeasEntities[i];
        int supported = 0;
        if (entity.IsSelected && manager && !IsFreeFeed(entity.SelectedChannel) &&
            manager->GetConnectedChannelNode(entity.SelectedChannel))
            supported = ChannelSupportsAux(entity.SelectedChannel) ? 7 : 1;
        m_supportedMeasurands[i].store(supported);
    }
}

int CUIContinuousNumericalFrame::GetSupportedMeasurands(int index) const
{
    return index >= 0 && index < MAX_MEASUREMENTS ? m_supportedMeasurands[index].load() : 0;
}

void CUIContinuousNumericalFrame::ResetDisplaysOfMeasurement(int index, bool clearValues)
{
    if (!m_display)
        return;
    std::vector<int> displays{index};
    const std::shared_ptr<const CNumericalMathPlan> plan = GetMathPlan();
    const wxString label = wxString::Format(wxS("%s%d"), MeasPrefixText(), index + 1);
    for (int j = 0; j < CNumericalMathPlan::DISPLAY_COUNT && plan; ++j)
    {
        const CNumericalMathPlan::SDisplay& display = plan->GetDisplay(j);
        if (display.OperandA == label || display.OperandB == label)
            displays.push_back(j + 4);
    }
    if (clearValues)
        for (int display : displays)
            m_display->ResetValue(display);
    for (int display : displays)
        m_display->ResetDisplay(display);
}

void CUIContinuousNumericalFrame::RunEntitiesUpdated()
{
    if (!m_entities || !m_display || IsShutDown())
        return;
    UpdateChannelMeasurementInfo();
    RecomputeSupportedMeasurands();
    FillChannelTable();
    if (m_measDialog)
    {
        m_measDialog->LoadEntities();
        m_measDialog->FillChannelChoices();
    }
    for (int i = 0; i < MAX_MEASUREMENTS; ++i)
    {
        const CUIContinuousNumericalMeasDlgEntity& entity = m_entities->MeasEntities[i];
        if (!entity.View || !entity.IsSelected)
            m_display->SetDisplayEnabled(i, false);
    }
    m_display->RecreatePanels();
    for (int i = 0; i < MAX_MEASUREMENTS; ++i)
        ResetDisplaysOfMeasurement(i);
    DoLayout();
    Refresh();
    {
        // Math displays whose measured operand is not selected go off.
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::RunEntitiesUpdated",
                      __LINE__);
        for (auto& math : m_entities->MathEntities)
        {
            if (!math.Enabled)
                continue;
            bool broken = false;
            for (const wxString& feed : {math.Feed1, math.Feed2})
            {
                if (feed == NoneText || CNumericalMathPlan::IsConstant(feed))
                    continue;
                const int measurement = CNumericalMathPlan::MeasurementOfFeed(feed);
                broken = broken || measurement < 0 || !m_entities->MeasEntities[measurement].IsSelected;
            }
            if (broken)
            {
                math.Enabled = false;
                math.View = false;
            }
        }
    }
    RunMathEntitiesUpdated();
}

void CUIContinuousNumericalFrame::RunMathEntitiesUpdated()
{
    if (!m_entities || !m_display || IsShutDown())
        return;
    if (m_mathDialog)
    {
        m_mathDialog->FillFeedNames();
        m_mathDialog->LoadEntities();
        m_mathDialog->RefreshColumns();
    }
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(),
                      "CUIContinuousNumericalFrame::RunMathEntitiesUpdated", __LINE__);
        m_mathPlan = CNumericalMathPlan::Build(m_entities->MathEntities);
        m_mathGeneration.fetch_add(1);
    }
    for (int j = 0; j < NumericFeedCount; ++j)
    {
        const CUIContinuousNumericalMathDlgEntity& math = m_entities->MathEntities[j];
        if (!math.View || !math.Enabled)
            m_display->SetDisplayEnabled(j + 4, false);
    }
    m_display->RecreatePanels();
    for (int d = 4; d < CUIContinuousNumericalDisplay::DISPLAY_COUNT; ++d)
    {
        m_display->ResetValue(d);
        m_display->ResetDisplay(d);
    }
    DoLayout();
    Refresh();
    RequestRecordingTracksUpdate();
}

void CUIContinuousNumericalFrame::RunTitleUpdate()
{
    if (!m_entities)
        return;
    if (m_display)
    {
        m_display->RecreatePanels();
        Refresh();
    }
    const wxString& name = m_entities->DisplayEntity.WindowName;
    wxString title = GetTitle();
    title.Replace(PENDING_TITLE_SUFFIX, wxEmptyString);
    if (!name.empty() && title != name)
    {
        SetTitle(GetTitle().Contains(PENDING_TITLE_SUFFIX) ? name + PENDING_TITLE_SUFFIX : name);
        if (CUIMainFrame* frame = GetWindowMainFrame())
            frame->UpdateWindowMenu();
    }
    if (m_measDialog)
        m_measDialog->SetWindowName(name);
    if (m_mathDialog)
        m_mathDialog->SetWindowName(name);
}

void CUIContinuousNumericalFrame::OnEntitiesUpdated(wxCommandEvent&)
{
    RunEntitiesUpdated();
}

void CUIContinuousNumericalFrame::OnMathEntitiesUpdated(wxCommandEvent&)
{
    RunMathEntitiesUpdated();
}

void CUIContinuousNumericalFrame::OnTitleUpdate(wxCommandEvent&)
{
    RunTitleUpdate();
}

// --- Notifications ---

void CUIContinuousNumericalFrame::RequestRecordingTracksUpdate()
{
    if (m_tracksUpdatePending.exchange(true))
        return;
    GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, ID_RECORDING_TRACKS));
}

void CUIContinuousNumericalFrame::OnRecordingTracks(wxCommandEvent&)
{
    m_tracksUpdatePending.store(false);
    UpdateRecordingTracks();
}

void CUIContinuousNumericalFrame::OnChannelPowerLevel(wxCommandEvent& event)
{
    if (m_display)
        m_display->UpdateChannelPowerLevel(event.GetString());
}

void CUIContinuousNumericalFrame::OnChannelFrequency(wxCommandEvent& event)
{
    if (!m_display)
        return;
    m_display->RefreshChannelFrequencies();
    m_display->ResetDisplaysOfChannel(event.GetString());
}

void CUIContinuousNumericalFrame::OnChannelStatus(wxCommandEvent& event)
{
    if (!m_display)
        return;
    if (event.GetId() == NOTIFY_WINDOW_SENSOR_ERROR)
        m_display->OnSensorErrorNotice(event);
    else
        m_display->UpdateChannelStatus(event.GetInt());
}

void CUIContinuousNumericalFrame::OnRefreshAllStatus(wxCommandEvent&)
{
    if (m_display)
        m_display->RefreshAllPanelStatus();
}

void CUIContinuousNumericalFrame::OnCollapseControls(wxCommandEvent&)
{
    if (m_splitter)
        m_splitter->SetPanelShown(false);
}

void CUIContinuousNumericalFrame::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_NUMERICAL_WINDOW);
}

void CUIContinuousNumericalFrame::ReportMathWithoutOperator()
{
    // Once per math configuration, on the GUI thread.
    if (m_operatorMessagePending.exchange(true))
        return;
    CallAfter([this] {
        const int generation = m_mathGeneration.load();
        if (generation != m_operatorMessageGeneration)
        {
            m_operatorMessageGeneration = generation;
            ShowMessageBoxEx(wxS("Math selected without any operator"), wxS("H&V MEVA"), wxOK | wxCENTRE, this);
        }
        m_operatorMessagePending.store(false);
    });
}

void CUIContinuousNumericalFrame::SyncChannelParameter(const wxString& channelName)
{
    if (GetWindowType() != MEAS_WINDOW_CONTINUOUS || !m_display)
        return;
    CLLChannelManager* manager = GetChannelManager();
    CChannelNode* node = manager ? manager->GetConnectedChannelNode(channelName) : nullptr;
    if (!node)
        return;
    bool matched = false;
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, GetDisplayLock(), "CUIContinuousNumericalFrame::SyncChannelParameter",
                      __LINE__);
        for (auto& entity : m_entities->MeasEntities)
        {
            if (entity.SelectedChannel != channelName)
                continue;
            entity.AveragingCount = node->Settings.ContinuousAverage.AverageCount;
            matched = true;
            if (m_measDialog)
                m_measDialog->TakeChannelAveragingCount(static_cast<int>(&entity - m_entities->MeasEntities),
                                                        entity.AveragingCount);
        }
    }
    m_display->UpdateAverageCount(channelName);
    if (matched)
        Refresh();
}
