#include "UITraceConfigDlg.h"

#include "ColourScheme.h"
#include "ConfigEntities.h"
#include "HelpTopic.h"
#include "MeasWindowEvents.h"
#include "MessageBoxes.h"
#include "TraceConfigDlgRules.h"
#include "UITraceFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

const int CUITraceConfigDlg::ChannelIds[4] = {11992, 11993, 11994, 11995};
const int CUITraceConfigDlg::MeasurandIds[4] = {11989, 11988, 11987, 11986};
const int CUITraceConfigDlg::MaxHoldIds[4] = {11982, 11983, 11984, 11985};
const int CUITraceConfigDlg::ViewIds[4] = {11998, 11999, 12000, 12001};
const int CUITraceConfigDlg::AveragingIds[4] = {11948, 11947, 11946, 11945};
const int CUITraceConfigDlg::AvgCountIds[4] = {12010, 12009, 12008, 12007};
const int CUITraceConfigDlg::PulseIds[4] = {11978, 11977, 11976, 11975};
const int CUITraceConfigDlg::GateAvgIds[4] = {11968, 11967, 11966, 11965};
const int CUITraceConfigDlg::GatePeakIds[4] = {11961, 11962, 11963, 11964};
const int CUITraceConfigDlg::GatePeakAvgIds[4] = {11958, 11957, 11956, 11955};
const int CUITraceConfigDlg::TimeslotIds[4] = {11951, 11952, 11953, 11954};

namespace
{
constexpr int NormalMode = 1;
constexpr int ColumnWidth = 80;
// Space around a cell of the table.
constexpr int CellBorder = 5;
} // namespace

// clang-format off
#define TRACE_IDS(macro, ids, handler) \
    macro(ids[0], handler) macro(ids[1], handler) macro(ids[2], handler) macro(ids[3], handler)
#define SPIN_AND_ENTER(id) \
    EVT_SPINCTRL(id, CUITraceConfigDlg::OnAvgCountSpin) EVT_TEXT_ENTER(id, CUITraceConfigDlg::OnAvgCountEnter) \
    EVT_COMMAND(id, wxEVT_COMMAND_KILL_FOCUS, CUITraceConfigDlg::OnAvgCountEnter)
wxBEGIN_EVENT_TABLE(CUITraceConfigDlg, CProgramDialog)
    EVT_CLOSE(CUITraceConfigDlg::OnClose)
    EVT_BUTTON(wxID_APPLY, CUITraceConfigDlg::OnApply)
    EVT_BUTTON(wxID_CANCEL, CUITraceConfigDlg::OnCancel)
    EVT_BUTTON(wxID_OK, CUITraceConfigDlg::OnOK)
    TRACE_IDS(EVT_CHECKBOX, AveragingIds, CUITraceConfigDlg::OnAveragingCheck)
    SPIN_AND_ENTER(12010) SPIN_AND_ENTER(12009) SPIN_AND_ENTER(12008) SPIN_AND_ENTER(12007)
    TRACE_IDS(EVT_COMBOBOX, ChannelIds, CUITraceConfigDlg::OnChannelSelected)
    TRACE_IDS(EVT_CHECKBOX, ViewIds, CUITraceConfigDlg::OnViewCheck)
    TRACE_IDS(EVT_COMBOBOX, MeasurandIds, CUITraceConfigDlg::OnMeasurandSelected)
    TRACE_IDS(EVT_CHECKBOX, MaxHoldIds, CUITraceConfigDlg::OnMaxHoldCheck)
    TRACE_IDS(EVT_CHECKBOX, PulseIds, CUITraceConfigDlg::OnResultCheck)
    TRACE_IDS(EVT_CHECKBOX, GateAvgIds, CUITraceConfigDlg::OnResultCheck)
    TRACE_IDS(EVT_CHECKBOX, GatePeakIds, CUITraceConfigDlg::OnResultCheck)
    TRACE_IDS(EVT_CHECKBOX, GatePeakAvgIds, CUITraceConfigDlg::OnResultCheck)
    TRACE_IDS(EVT_CHECKBOX, TimeslotIds, CUITraceConfigDlg::OnResultCheck)
    EVT_BUTTON(NOTIFY_WINDOW_CHANNEL_SETTINGS, CUITraceConfigDlg::OnChannelSettingsChanged)
    EVT_HELP(wxID_ANY, CUITraceConfigDlg::OnHelp)
wxEND_EVENT_TABLE()
#undef SPIN_AND_ENTER
#undef TRACE_IDS
    // clang-format on

    CUITraceConfigDlg::CUITraceConfigDlg(CUITraceFrame* window, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : CProgramDialog(window, id, title, position, size, style), m_pTraceWindow(window)
{
    CreateControls();
    EnableApply(false);
    for (auto& entity : m_pEntities)
        entity.reset(new CUITraceConfigDlgEntity());
    LoadEntities();
    UpdateChannelControls();
    UpdateMeasurandControls();
    UpdateMaxHoldControls();
    UpdateAveragingControls();
    UpdateAveragingCountControls();
    AlignColumns();
    for (wxSpinCtrl* spin : m_pAvgCountSpin)
        m_focusForwarder.Attach(spin);
    m_pCancelButton->SetFocus();
}

CUITraceConfigDlg::~CUITraceConfigDlg()
{
    for (wxSpinCtrl* spin : m_pAvgCountSpin)
        m_focusForwarder.Detach(spin);
    if (m_pTraceWindow)
        m_pTraceWindow->ConfigDialogClosed(this);
}

void CUITraceConfigDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* outer = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    wxWindow* parent = outer->GetStaticBox();

    auto* header = new wxBoxSizer(wxHORIZONTAL);
    auto* caption = new wxStaticText(parent, wxID_ANY, wxS("Trace"), wxDefaultPosition, wxSize(83, -1));
    caption->SetFont(CColourScheme::GetScheme()->GetFont(1));
    header->Add(caption, 0, wxALL, 5);
    m_rowCaptions.push_back(caption);
    for (int t = 0; t < 4; ++t)
    {
        auto* heading = new wxStaticText(parent, wxID_ANY, wxString::Format(wxS("%d"), t + 1), wxDefaultPosition,
                                         wxSize(ColumnWidth, -1), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        header->Add(heading, 0, wxALL, 5);
        m_columnHeadings.push_back(heading);
    }
    outer->Add(header, 0, wxEXPAND);

    auto grid = [&](wxSizer* box)
    {
        auto* sizer = new wxFlexGridSizer(5, 0, 0);
        box->Add(sizer, 0, wxEXPAND);
        return sizer;
    };
    auto label = [&](wxWindow* box, wxFlexGridSizer* sizer, const wxString& text, bool natural = false)
    {
        auto* caption = new wxStaticText(box, wxID_ANY, text, wxDefaultPosition,
                                         natural ? wxDefaultSize : wxSize(ColumnWidth, -1));
        sizer->Add(caption, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
        m_rowCaptions.push_back(caption);
    };
    auto checks = [&](wxWindow* box, wxFlexGridSizer* sizer, const int(&ids)[4], wxCheckBox*(&boxes)[4])
    {
        for (int t = 0; t < 4; ++t)
        {
            boxes[t] = new wxCheckBox(box, ids[t], wxEmptyString, wxDefaultPosition, wxSize(30, -1));
            sizer->Add(boxes[t], 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT, 30);
        }
    };
    auto combos = [&](wxWindow* box, wxFlexGridSizer* sizer, const int(&ids)[4], wxComboBox*(&lists)[4],
                      const wxArrayString& items)
    {
        for (int t = 0; t < 4; ++t)
        {
            lists[t] = new wxComboBox(box, ids[t], items.empty() ? wxString() : items[0], wxDefaultPosition,
                                      wxSize(ColumnWidth, -1), items, wxCB_READONLY | wxCB_DROPDOWN);
            sizer->Add(lists[t], 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
        }
    };

    auto* channelBox = new wxStaticBoxSizer(wxVERTICAL, parent, wxEmptyString);
    wxWindow* channelParent = channelBox->GetStaticBox();
    wxFlexGridSizer* channelGrid = grid(channelBox);
    const wxString noneItems[] = {NoneText};
    const wxString measurands[] = {AverageText, PeakText, RandomText};
    label(channelParent, channelGrid, wxS("Channel"));
    combos(channelParent, channelGrid, ChannelIds, m_pChannelCombo, wxArrayString(1, noneItems));
    label(channelParent, channelGrid, wxS("Measurand"));
    combos(channelParent, channelGrid, MeasurandIds, m_pMeasurandCombo, wxArrayString(3, measurands));
    label(channelParent, channelGrid, wxS("Max Hold"));
    checks(channelParent, channelGrid, MaxHoldIds, m_pMaxHoldCheck);
    label(channelParent, channelGrid, wxS("View graphically"), true);
    checks(channelParent, channelGrid, ViewIds, m_pViewCheck);
    outer->Add(channelBox, 0, wxEXPAND | wxALL, 5);

    auto* averagingBox = new wxStaticBoxSizer(wxVERTICAL, parent, wxEmptyString);
    wxWindow* averagingParent = averagingBox->GetStaticBox();
    wxFlexGridSizer* averagingGrid = grid(averagingBox);
    label(averagingParent, averagingGrid, wxS("Averaging"));
    checks(averagingParent, averagingGrid, AveragingIds, m_pAveragingCheck);
    label(averagingParent, averagingGrid, wxS("Avg. Count"));
    for (int t = 0; t < 4; ++t)
    {
        m_pAvgCountSpin[t] =
            new wxSpinCtrl(averagingParent, AvgCountIds[t], wxS("1"), wxDefaultPosition,
                           wxSize(ColumnWidth, -1), wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER, 1, 1000000, 1);
        averagingGrid->Add(m_pAvgCountSpin[t], 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
    }
    outer->Add(averagingBox, 0, wxEXPAND | wxALL, 5);

    auto* resultBox = new wxStaticBoxSizer(wxVERTICAL, parent, wxS("Measurements"));
    wxWindow* resultParent = resultBox->GetStaticBox();
    wxFlexGridSizer* resultGrid = grid(resultBox);
    label(resultParent, resultGrid, wxS("Pulse"));
    checks(resultParent, resultGrid, PulseIds, m_pPulseCheck);
    label(resultParent, resultGrid, wxS("Gate Avg."));
    checks(resultParent, resultGrid, GateAvgIds, m_pGateAvgCheck);
    label(resultParent, resultGrid, wxS("Gate Peak"));
    checks(resultParent, resultGrid, GatePeakIds, m_pGatePeakCheck);
    label(resultParent, resultGrid, wxS("Gate pk/avg"));
    checks(resultParent, resultGrid, GatePeakAvgIds, m_pGatePeakAvgCheck);
    label(resultParent, resultGrid, wxS("Timeslot Avg."));
    checks(resultParent, resultGrid, TimeslotIds, m_pTimeslotCheck);
    outer->Add(resultBox, 0, wxEXPAND | wxALL, 5);
    top->Add(outer, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pOKButton = new wxButton(this, wxID_OK, wxS("OK"));
    m_pCancelButton = new wxButton(this, wxID_CANCEL, wxS("Cancel"));
    m_pApplyButton = new wxButton(this, wxID_APPLY, wxS("Apply"));
    for (wxButton* button : {m_pOKButton, m_pCancelButton, m_pApplyButton})
        buttons->Add(button, 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);
}

void CUITraceConfigDlg::AlignColumns()
{
    // The cells of a trace's column: lists and counts take the width their
    // entries and digits need; the check boxes stay centred in it.
    std::vector<wxWindow*> cells(m_columnHeadings.begin(), m_columnHeadings.end());
    for (int t = 0; t < 4; ++t)
        for (wxWindow* cell : {static_cast<wxWindow*>(m_pChannelCombo[t]), static_cast<wxWindow*>(m_pMeasurandCombo[t]),
                               static_cast<wxWindow*>(m_pAvgCountSpin[t])})
            cells.push_back(cell);
    int column = ColumnWidth;
    for (wxWindow* cell : cells)
    {
        cell->InvalidateBestSize();
        column = std::max(column, cell->GetBestSize().x);
    }
    for (wxWindow* cell : cells)
        cell->SetMinSize(wxSize(column, -1));
    int captions = ColumnWidth;
    for (wxWindow* caption : m_rowCaptions)
        captions = std::max(captions, caption->GetBestSize().x);
    for (wxWindow* caption : m_rowCaptions)
        caption->SetMinSize(wxSize(captions, -1));
    for (int t = 0; t < 4; ++t)
        for (wxCheckBox* check : {m_pMaxHoldCheck[t], m_pViewCheck[t], m_pAveragingCheck[t], m_pPulseCheck[t],
                                  m_pGateAvgCheck[t], m_pGatePeakCheck[t], m_pGatePeakAvgCheck[t],
                                  m_pTimeslotCheck[t]})
            if (wxSizerItem* item = check->GetContainingSizer()->GetItem(check))
                item->SetBorder(std::max(0, (column + 2 * CellBorder - check->GetMinSize().x) / 2));
    GetSizer()->SetSizeHints(this);
}

// --- Helpers ---

bool CUITraceConfigDlg::IsBound(int trace) const
{
    return m_pEntities[trace]->SelectedChannel != NoneText;
}

bool CUITraceConfigDlg::IsNormalMode() const
{
    return m_pTraceWindow && m_pTraceWindow->GetTriggerMode() == NormalMode;
}

SAvgCountLimits CUITraceConfigDlg::Limits(int trace, bool forArrows) const
{
    SAvgCountLimits limits = UnconnectedAvgCountLimits(forArrows);
    if (!m_pTraceWindow)
        return limits;
    const CUITraceFrame::STraceSensorCaps caps =
        m_pTraceWindow->GetTraceSensorCaps(m_pEntities[trace]->SelectedChannel);
    if (caps.Connected)
    {
        limits.Default = caps.DefaultCount;
        limits.Min = caps.MinCount;
        limits.Max = caps.MaxCount;
    }
    return limits;
}

int CUITraceConfigDlg::TraceOf(int id, const int (&ids)[4]) const
{
    for (int t = 1; t < 4; ++t)
        if (ids[t] == id)
            return t;
    return 0;
}

int CUITraceConfigDlg::TraceOfObject(const wxObject* object) const
{
    for (int t = 1; t < 4; ++t)
        if (object == m_pAveragingCheck[t] || object == m_pAvgCountSpin[t])
            return t;
    return 0;
}

void CUITraceConfigDlg::EnableApply(bool enable)
{
    EnableDialogControl(this, wxID_APPLY, enable);
}

void CUITraceConfigDlg::SetWindowName(const wxString& name)
{
    m_windowName = name;
    SetTitle(wxS("Trace Configuration [") + name + wxS("]"));
}

// --- Loading and control updates ---

void CUITraceConfigDlg::LoadEntities()
{
    if (!m_pTraceWindow)
        return;
    for (int t = 0; t < 4; ++t)
    {
        const CUITraceConfigDlgEntity& record = m_pTraceWindow->GetEntitySet().Entities.TraceEntities[t];
        CUITraceConfigDlgEntity& entity = *m_pEntities[t];
        const bool reset = entity.MaxHoldReset;
        entity = record;
        entity.MaxHoldReset = reset;
    }
}

void CUITraceConfigDlg::UpdateChannelControls()
{
    if (!m_pTraceWindow)
        return;
    for (int t = 0; t < 4; ++t)
    {
        wxComboBox* combo = m_pChannelCombo[t];
        combo->Clear();
        for (int i = 0; i < m_pTraceWindow->GetPresentSensorCount(); ++i)
            combo->Append(m_pTraceWindow->GetPresentSensorName(i));
        combo->Append(NoneText);
        if (!combo->SetStringSelection(m_pEntities[t]->SelectedChannel))
            combo->SetStringSelection(NoneText);
    }
    for (int t = 0; t < 4; ++t)
        SelectChannel(t, m_pChannelCombo[t]->GetStringSelection());
    UpdateViewControls();
    UpdateMeasurementChecks();
}

void CUITraceConfigDlg::UpdateMeasurandControls()
{
    for (int t = 0; t < 4; ++t)
    {
        if (IsBound(t))
        {
            m_pMeasurandCombo[t]->SetStringSelection(m_pEntities[t]->Measurand);
            m_pMeasurandCombo[t]->Enable(
                m_pTraceWindow &&
                m_pTraceWindow->GetTraceSensorCaps(m_pEntities[t]->SelectedChannel).MultiResult);
        }
        else
        {
            m_pMeasurandCombo[t]->SetStringSelection(AverageText);
            m_pMeasurandCombo[t]->Disable();
        }
    }
}

void CUITraceConfigDlg::UpdateMaxHoldControls()
{
    for (int t = 0; t < 4; ++t)
    {
        m_pMaxHoldCheck[t]->SetValue(IsBound(t) && m_pEntities[t]->MaxHold);
        m_pMaxHoldCheck[t]->Enable(IsBound(t));
    }
}

void CUITraceConfigDlg::UpdateViewControls()
{
    for (int t = 0; t < 4; ++t)
    {
        m_pViewCheck[t]->SetValue(IsBound(t) && m_pEntities[t]->View);
        m_pViewCheck[t]->Enable(IsBound(t));
    }
}

void CUITraceConfigDlg::UpdateMeasurementChecks()
{
    for (int t = 0; t < 4; ++t)
    {
        const CUITraceConfigDlgEntity& entity = *m_pEntities[t];
        const bool bound = IsBound(t);
        m_pPulseCheck[t]->SetValue(bound && entity.Pulse);
        m_pGateAvgCheck[t]->SetValue(bound && entity.GatedAvg);
        m_pGatePeakCheck[t]->SetValue(bound && entity.GatedPeak);
        m_pGatePeakAvgCheck[t]->SetValue(bound && entity.GatedPeakAvg);
        m_pTimeslotCheck[t]->SetValue(bound && entity.TimeSlot);
        for (wxCheckBox* box : {m_pPulseCheck[t], m_pGateAvgCheck[t], m_pGatePeakCheck[t],
                                m_pGatePeakAvgCheck[t], m_pTimeslotCheck[t]})
            box->Enable(bound && entity.View);
    }
}

void CUITraceConfigDlg::UpdateAveragingControls()
{
    for (int t = 0; t < 4; ++t)
    {
        const bool offered = IsBound(t) && IsNormalMode();
        m_pAveragingCheck[t]->SetValue(offered && m_pEntities[t]->AveragingEnabled);
        m_pAveragingCheck[t]->Enable(offered);
    }
}

void CUITraceConfigDlg::UpdateAveragingCountControls()
{
    for (int t = 0; t < 4; ++t)
    {
        const CUITraceConfigDlgEntity& entity = *m_pEntities[t];
        bool enable = false;
        if (!IsBound(t) || (IsNormalMode() && !entity.AveragingEnabled))
            ResetAvgCount(t);
        else
            enable = IsNormalMode();
        m_pAvgCountSpin[t]->Enable(enable);
        m_pAvgCountSpin[t]->SetValue(IsNormalMode() ? entity.AveragingCount : 2);
    }
}

void CUITraceConfigDlg::ResetAvgCount(int trace)
{
    if (IsNormalMode())
    {
        m_pEntities[trace]->AveragingCount = Limits(trace, false).Default;
        m_pAvgCountSpin[trace]->SetValue(m_pEntities[trace]->AveragingCount);
    }
    else
        m_pAvgCountSpin[trace]->SetValue(2);
}

void CUITraceConfigDlg::UpdatePulseCheck(int trace)
{
    CUITraceConfigDlgEntity& entity = *m_pEntities[trace];
    if (!entity.View)
        return;
    const bool pulse = m_pTraceWindow && m_pTraceWindow->GetTraceSensorCaps(entity.SelectedChannel).Pulse;
    if (pulse)
    {
        m_pPulseCheck[trace]->Enable();
        m_pPulseCheck[trace]->SetValue(true);
    }
    else
    {
        entity.Pulse = false;
        m_pPulseCheck[trace]->SetValue(false);
        m_pPulseCheck[trace]->Disable();
    }
}

void CUITraceConfigDlg::EnableMeasurementChecks(int trace, bool on)
{
    for (wxCheckBox* box : {m_pPulseCheck[trace], m_pGateAvgCheck[trace], m_pGatePeakCheck[trace],
                            m_pGatePeakAvgCheck[trace], m_pTimeslotCheck[trace]})
        box->Enable(on);
    if (!on)
        return;
    CUITraceConfigDlgEntity& entity = *m_pEntities[trace];
    const CUITraceConfigDlgEntity* other = nullptr;
    for (int t = 0; t < 4 && !other; ++t)
        if (t != trace && IsBound(t) && m_pEntities[t]->SelectedChannel == entity.SelectedChannel)
            other = m_pEntities[t].get();
    entity.TimeSlot = other ? other->TimeSlot : true;
    entity.Pulse = other ? other->Pulse : true;
    m_pTimeslotCheck[trace]->SetValue(entity.TimeSlot);
    m_pPulseCheck[trace]->SetValue(entity.Pulse);
}

void CUITraceConfigDlg::ClearTraceColumn(int trace)
{
    m_pViewCheck[trace]->SetValue(false);
    m_pViewCheck[trace]->Disable();
    m_pMeasurandCombo[trace]->SetStringSelection(AverageText);
    m_pMeasurandCombo[trace]->Disable();
    for (wxCheckBox* box :
         {m_pMaxHoldCheck[trace], m_pAveragingCheck[trace], m_pPulseCheck[trace], m_pGateAvgCheck[trace],
          m_pGatePeakCheck[trace], m_pGatePeakAvgCheck[trace], m_pTimeslotCheck[trace]})
    {
        box->SetValue(false);
        box->Disable();
    }
    ResetAvgCount(trace);
    m_pAvgCountSpin[trace]->Disable();
    CUITraceConfigDlgEntity& entity = *m_pEntities[trace];
    entity.SelectedChannel = NoneText;
    entity.IsSelected = false;
    entity.View = false;
}

void CUITraceConfigDlg::SelectChannel(int trace, const wxString& name)
{
    CUITraceConfigDlgEntity& entity = *m_pEntities[trace];
    const wxString old = entity.SelectedChannel;
    if (name == NoneText || name.empty())
    {
        ClearTraceColumn(trace);
    }
    else
    {
        const CUITraceFrame::STraceSensorCaps caps =
            m_pTraceWindow ? m_pTraceWindow->GetTraceSensorCaps(name) : CUITraceFrame::STraceSensorCaps();
        m_pViewCheck[trace]->Enable();
        if (caps.MultiResult)
        {
            m_pMeasurandCombo[trace]->Enable();
            if (name != old)
            {
                entity.SetMeasurand(RandomText);
                m_pMeasurandCombo[trace]->SetStringSelection(RandomText);
            }
        }
        else
        {
            m_pMeasurandCombo[trace]->SetStringSelection(AverageText);
            m_pMeasurandCombo[trace]->Disable();
        }
        m_pMaxHoldCheck[trace]->Enable();
        m_pAveragingCheck[trace]->Enable(IsNormalMode());
        m_pAveragingCheck[trace]->SetValue(IsNormalMode() && entity.AveragingEnabled);
        entity.SelectedChannel = name;
        entity.IsSelected = true;
        UpdatePulseCheck(trace);
        // A trace newly on a channel shares what the channel's other traces
        // have; one that keeps its channel (the controls refreshed after an
        // apply) keeps its own settings, which are what the window holds.
        for (int t = 0; t < 4 && name != old; ++t)
        {
            if (t == trace || !IsBound(t) || m_pEntities[t]->SelectedChannel != name)
                continue;
            const CUITraceConfigDlgEntity& other = *m_pEntities[t];
            entity.AveragingEnabled = other.AveragingEnabled;
            entity.AveragingCount = other.AveragingCount;
            entity.AveragingCountUser = other.AveragingCountUser;
            m_pAveragingCheck[trace]->SetValue(IsNormalMode() && entity.AveragingEnabled);
            m_pAvgCountSpin[trace]->SetValue(IsNormalMode() ? entity.AveragingCount : 2);
            m_pAvgCountSpin[trace]->Enable(IsNormalMode() && entity.AveragingEnabled);
            entity.TimeSlot = other.TimeSlot;
            entity.Pulse = other.Pulse;
            m_pTimeslotCheck[trace]->SetValue(entity.TimeSlot);
            m_pPulseCheck[trace]->SetValue(entity.Pulse);
            break;
        }
    }
    if (name != old)
        EnableApply(true);
}

// --- Operations the window calls ---

void CUITraceConfigDlg::UpdateAllControls()
{
    UpdateChannelControls();
    UpdateMeasurandControls();
    UpdateAveragingCountControls();
}

void CUITraceConfigDlg::ResetTrace(int trace)
{
    if (trace < 0 || trace >= 4)
        return;
    ClearTraceColumn(trace);
    UpdateChannelControls();
}

void CUITraceConfigDlg::TakeTraceBack(int trace)
{
    if (trace < 0 || trace >= 4 || !m_pTraceWindow)
        return;
    CUITraceConfigDlgEntity& entity = *m_pEntities[trace];
    const bool reset = entity.MaxHoldReset;
    entity = m_pTraceWindow->GetEntitySet().Entities.TraceEntities[trace];
    entity.MaxHoldReset = reset;
    // The lists offer the sensor again; the other rows keep what the user
    // chose in them.
    UpdateChannelControls();
    m_pMeasurandCombo[trace]->SetStringSelection(entity.Measurand);
    m_pMaxHoldCheck[trace]->SetValue(entity.MaxHold);
    m_pMaxHoldCheck[trace]->Enable();
    m_pAvgCountSpin[trace]->SetValue(IsNormalMode() ? entity.AveragingCount : 2);
    m_pAvgCountSpin[trace]->Enable(IsNormalMode() && entity.AveragingEnabled);
}

void CUITraceConfigDlg::SetAveragingCount(int trace, int count)
{
    if (trace < 0 || trace >= 4 || !m_pTraceWindow ||
        !m_pTraceWindow->GetEntitySet().Entities.TraceEntities[trace].IsSelected)
        return;
    m_pAvgCountSpin[trace]->SetValue(count);
    m_pEntities[trace]->AveragingCount = count;
}

void CUITraceConfigDlg::RenameTraceChannel(int trace, const wxString& name)
{
    if (trace >= 0 && trace < 4)
        m_pEntities[trace]->SelectedChannel = name;
}

// --- Averaging ---

void CUITraceConfigDlg::ClampAvgCount(int trace)
{
    const SAvgCountLimits limits = Limits(trace, false);
    const int count = ::ClampAvgCount(m_pAvgCountSpin[trace]->GetValue(), limits.Min, limits.Max);
    if (IsNormalMode())
        m_pEntities[trace]->AveragingCount = count;
    m_pAvgCountSpin[trace]->SetValue(count);
}

void CUITraceConfigDlg::PropagateAveraging(int trace, bool on)
{
    const wxString& channel = m_pEntities[trace]->SelectedChannel;
    for (int t = 0; t < 4; ++t)
    {
        if (t == trace || !IsBound(t) || m_pEntities[t]->SelectedChannel != channel)
            continue;
        m_pEntities[t]->AveragingEnabled = on;
        m_pAveragingCheck[t]->SetValue(on);
        m_pAvgCountSpin[t]->Enable(on);
    }
}

void CUITraceConfigDlg::PropagateAvgCount(int trace, int count)
{
    const wxString& channel = m_pEntities[trace]->SelectedChannel;
    for (int t = 0; t < 4; ++t)
    {
        if (t == trace || !IsBound(t) || m_pEntities[t]->SelectedChannel != channel)
            continue;
        m_pAvgCountSpin[t]->SetValue(count);
        ClampAvgCount(t);
        m_pEntities[t]->AveragingCountUser = m_pEntities[trace]->AveragingCountUser;
    }
}

void CUITraceConfigDlg::ApplyAveragingToWindow(int trace)
{
    if (!m_pTraceWindow)
        return;
    const wxString channel = m_pChannelCombo[trace]->GetStringSelection();
    if (channel.empty() || channel == NoneText || !m_pTraceWindow->GetTraceSensorCaps(channel).Connected)
        return;
    const CUITraceConfigDlgEntity& entity = *m_pEntities[trace];
    m_pTraceWindow->ApplyTraceAveraging(channel, entity.AveragingEnabled, entity.AveragingCount,
                                        entity.AveragingCountUser);
    if (m_pTraceWindow->IsChannelAcquiring(channel))
        m_pTraceWindow->SendTraceAveragingToSensor(m_pAveragingCheck[trace]->GetValue(),
                                                   entity.AveragingCount, channel);
}

void CUITraceConfigDlg::OnAveragingCheck(wxCommandEvent& event)
{
    const int trace = TraceOfObject(event.GetEventObject());
    CUITraceConfigDlgEntity& entity = *m_pEntities[trace];
    bool on = m_pAveragingCheck[trace]->GetValue();
    if (!IsNormalMode())
    {
        m_pAveragingCheck[trace]->SetValue(false);
        on = false;
    }
    m_pAvgCountSpin[trace]->Enable(on);
    entity.AveragingEnabled = on;
    if (!on)
        entity.AveragingCountUser = entity.AveragingCount;
    else
    {
        entity.AveragingCount = entity.AveragingCountUser;
        m_pAvgCountSpin[trace]->SetValue(entity.AveragingCount);
        ClampAvgCount(trace);
    }
    PropagateAveraging(trace, on);
    PropagateAvgCount(trace, entity.AveragingCount);
    ApplyAveragingToWindow(trace);
}

void CUITraceConfigDlg::OnAvgCountSpin(wxSpinEvent& event)
{
    const int trace = TraceOfObject(event.GetEventObject());
    CUITraceConfigDlgEntity& entity = *m_pEntities[trace];
    const SAvgCountLimits limits = Limits(trace, true);
    const int old = entity.AveragingCount;
    const int count = StepAvgCount(old, m_pAvgCountSpin[trace]->GetValue(), limits.Min, limits.Max);
    if (count != old)
    {
        entity.AveragingCount = count;
        m_pAvgCountSpin[trace]->SetValue(count);
        PropagateAvgCount(trace, count);
        ApplyAveragingToWindow(trace);
    }
    event.Veto();
}

void CUITraceConfigDlg::OnAvgCountEnter(wxCommandEvent& event)
{
    const int trace = TraceOfObject(event.GetEventObject());
    m_focusForwarder.Detach(m_pAvgCountSpin[trace]);
    ClampAvgCount(trace);
    m_focusForwarder.Attach(m_pAvgCountSpin[trace]);
    PropagateAvgCount(trace, m_pEntities[trace]->AveragingCount);
    ApplyAveragingToWindow(trace);
}

// --- Other edits ---

void CUITraceConfigDlg::OnChannelSelected(wxCommandEvent& event)
{
    const int trace = TraceOf(event.GetId(), ChannelIds);
    SelectChannel(trace, m_pChannelCombo[trace]->GetStringSelection());
}

void CUITraceConfigDlg::OnViewCheck(wxCommandEvent& event)
{
    const int trace = TraceOf(event.GetId(), ViewIds);
    if (!m_pTraceWindow)
        return;
    if (m_pTraceWindow->GetMathState() == 2)
    {
        ShowInformationMessage(INFO_SWR_SHOWN, this, m_windowName);
        m_pViewCheck[trace]->SetValue(false);
        return;
    }
    const bool ticked = m_pViewCheck[trace]->GetValue();
    m_pTraceWindow->SetPowerTracesShown();
    EnableMeasurementChecks(trace, ticked);
    m_pEntities[trace]->View = ticked;
    UpdatePulseCheck(trace);
    EnableApply(true);
}

void CUITraceConfigDlg::OnMeasurandSelected(wxCommandEvent& event)
{
    const int trace = TraceOf(event.GetId(), MeasurandIds);
    if (m_pMeasurandCombo[trace]->GetStringSelection() != m_pEntities[trace]->Measurand)
        EnableApply(true);
}

void CUITraceConfigDlg::OnMaxHoldCheck(wxCommandEvent&)
{
    EnableApply(true);
}

void CUITraceConfigDlg::OnResultCheck(wxCommandEvent& event)
{
    const int id = event.GetId();
    const bool value = event.IsChecked();
    struct SRow
    {
        const int (&ids)[4];
        bool CUITraceConfigDlgEntity::*flag;
    };
    const SRow rows[] = {{PulseIds, &CUITraceConfigDlgEntity::Pulse},
                         {GateAvgIds, &CUITraceConfigDlgEntity::GatedAvg},
                         {GatePeakIds, &CUITraceConfigDlgEntity::GatedPeak},
                         {GatePeakAvgIds, &CUITraceConfigDlgEntity::GatedPeakAvg},
                         {TimeslotIds, &CUITraceConfigDlgEntity::TimeSlot}};
    for (const SRow& row : rows)
        for (int t = 0; t < 4; ++t)
            if (row.ids[t] == id)
                (*m_pEntities[t]).*row.flag = value;
    // A sensor analyses the pulses of all its traces or of none.
    for (int t = 0; t < 4; ++t)
        if (PulseIds[t] == id)
            PropagatePulse(t, value);
    EnableApply(true);
}

void CUITraceConfigDlg::PropagatePulse(int trace, bool on)
{
    const wxString& channel = m_pEntities[trace]->SelectedChannel;
    for (int t = 0; t < 4; ++t)
    {
        if (t == trace || !IsBound(t) || m_pEntities[t]->SelectedChannel != channel)
            continue;
        m_pEntities[t]->Pulse = on;
        m_pPulseCheck[t]->SetValue(on);
    }
}

void CUITraceConfigDlg::OnChannelSettingsChanged(wxCommandEvent&)
{
    UpdateChannelControls();
    UpdateMeasurandControls();
    UpdateAveragingCountControls();
    LoadEntities();
    ApplySettings();
}

// --- Applying ---

int CUITraceConfigDlg::ApplyChannelSelection()
{
    wxString names[4];
    wxString measurands[4];
    for (int t = 0; t < 4; ++t)
    {
        names[t] = m_pChannelCombo[t]->GetStringSelection();
        if (names[t].empty())
            names[t] = NoneText;
        measurands[t] = m_pEntities[t]->Measurand;
    }
    if (HasDuplicateChannel(names, measurands))
    {
        m_pTraceWindow->EnableMainWindow(false);
        ShowErrorMessage(ERROR_DUPLICATE_CHANNEL, this, m_windowName);
        m_pTraceWindow->EnableMainWindow(true);
        return 1;
    }
    const CUITraceConfigDlgEntity* working[4] = {m_pEntities[0].get(), m_pEntities[1].get(),
                                                 m_pEntities[2].get(), m_pEntities[3].get()};
    m_pTraceWindow->ApplyChannelChange(names, working);
    return 0;
}

int CUITraceConfigDlg::ApplySettings()
{
    if (!m_pTraceWindow)
        return 1;
    wxString before[4];
    for (int t = 0; t < 4; ++t)
    {
        before[t] = m_pTraceWindow->GetTraceSensorName(t);
        m_pEntities[t]->SetMeasurand(m_pMeasurandCombo[t]->GetStringSelection());
    }
    if (ApplyChannelSelection() != 0)
        return 1;
    bool changed = false;
    for (int t = 0; t < 4; ++t)
        changed = changed || m_pTraceWindow->GetTraceSensorName(t) != before[t];
    const bool restart = changed && m_pTraceWindow->IsMainMeasuring();
    if (restart)
        m_pTraceWindow->StopMainMeasurement();
    CUITraceConfigDlgEntity copies[TraceFeedCount];
    for (int t = 0; t < 4; ++t)
    {
        CUITraceConfigDlgEntity& entity = *m_pEntities[t];
        entity.MaxHold = m_pMaxHoldCheck[t]->GetValue();
        entity.GatedAvg = m_pGateAvgCheck[t]->GetValue();
        entity.GatedPeak = m_pGatePeakCheck[t]->GetValue();
        entity.GatedPeakAvg = m_pGatePeakAvgCheck[t]->GetValue();
        entity.TimeSlot = m_pTimeslotCheck[t]->GetValue();
        entity.Pulse = m_pPulseCheck[t]->GetValue();
        copies[t] = entity;
    }
    m_pTraceWindow->GetEntitySet().AssignTraceEntities(copies);
    m_pTraceWindow->CheckTracePoints();
    if (restart)
        m_pTraceWindow->StartMainMeasurement();
    return 0;
}

void CUITraceConfigDlg::OnOK(wxCommandEvent&)
{
    if (ApplySettings() != 0)
        return;
    if (m_pTraceWindow)
        m_pTraceWindow->SetTaskModified(true);
    Destroy();
}

void CUITraceConfigDlg::OnApply(wxCommandEvent&)
{
    ApplySettings();
    if (m_pTraceWindow)
        m_pTraceWindow->SetTaskModified(true);
    EnableApply(false);
}

void CUITraceConfigDlg::OnCancel(wxCommandEvent&)
{
    Destroy();
}

void CUITraceConfigDlg::OnClose(wxCloseEvent&)
{
    Destroy();
}

void CUITraceConfigDlg::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_TOPIC);
}
