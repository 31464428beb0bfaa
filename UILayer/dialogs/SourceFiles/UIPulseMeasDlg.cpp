#include "UIPulseMeasDlg.h"

#include "BestSizeHold.h"
#include "ChannelNode.h"
#include "ColourScheme.h"
#include "FatalError.h"
#include "GlobalConfig.h"
#include "LLChannelManager.h"
#include "MEVAHelp.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "NumberText.h"
#include "PopupMessage.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

const wxPoint CUIPulseMeasDlg::DistalPopupPoint(200, 80);
const wxPoint CUIPulseMeasDlg::MesialPopupPoint(200, 105);
const wxPoint CUIPulseMeasDlg::ProximalPopupPoint(200, 130);

namespace
{
double LimitPercent(double value)
{
    return std::min(100.0, std::max(0.0, value));
}

} // namespace

wxSizer* PulseMeasDlgFunc(wxWindow* parent, bool fit, bool setSizer)
{
    const int border = 5;
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* general = new wxStaticBoxSizer(new wxStaticBox(parent, wxID_ANY, wxEmptyString), wxVERTICAL);
    auto* algorithmRow = new wxBoxSizer(wxHORIZONTAL);
    algorithmRow->Add(new wxStaticText(parent, PULSEDLG_ALGORITHM_LABEL, wxS("Algorithm"), wxDefaultPosition,
                                       wxSize(160, -1)),
                      0, wxALIGN_CENTER | wxALL, border);
    const wxString algorithms[] = {wxS("Histogram"), wxS("Integration")};
    algorithmRow->Add(
        new wxChoice(parent, PULSEDLG_ALGORITHM, wxDefaultPosition, wxSize(92, -1), 2, algorithms), 0,
        wxALIGN_CENTER | wxALL, border);
    general->Add(algorithmRow, 0, wxLEFT | wxRIGHT, border);
    auto* samplingRow = new wxBoxSizer(wxHORIZONTAL);
    samplingRow->Add(new wxStaticText(parent, PULSEDLG_EQUIVALENT_SAMPLING_LABEL,
                                      wxS("Auto Equivalent-Time Sampling"), wxDefaultPosition,
                                      wxSize(160, -1)),
                     0, wxALIGN_CENTER | wxALL, border);
    auto* sampling = new wxCheckBox(parent, PULSEDLG_EQUIVALENT_SAMPLING, wxEmptyString);
    sampling->SetToolTip(wxS("High Resolution Pulse Measurement"));
    samplingRow->Add(sampling, 0, wxALIGN_CENTER | wxALL, border);
    general->Add(samplingRow, 0, wxLEFT | wxRIGHT, border);
    top->Add(general, 0, wxALL, border);

    auto* thresholds = new wxStaticBoxSizer(new wxStaticBox(parent, wxID_ANY, wxS("Thresholds")), wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->Add(
        new wxStaticText(parent, wxID_ANY, wxS("Threshold Values Are"), wxDefaultPosition, wxSize(160, -1)),
        0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->Add(new wxRadioButton(parent, PULSEDLG_VOLTAGE_RELATED, wxS("Voltage Related"), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP),
              0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->Add(20, 20, 0, wxALIGN_CENTER, border);
    grid->Add(new wxRadioButton(parent, PULSEDLG_POWER_RELATED, wxS("Power Related")), 0,
              wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, border);
    const struct
    {
        int LabelId;
        const wxChar* Label;
        int FieldId;
        int UnitId;
    } levels[] = {
        {PULSEDLG_DISTAL_LABEL, wxS("High Ref Level (Distal)"), PULSEDLG_DISTAL, PULSEDLG_DISTAL_UNIT},
        {PULSEDLG_MESIAL_LABEL, wxS("Mid Ref Level (Mesial)"), PULSEDLG_MESIAL, PULSEDLG_MESIAL_UNIT},
        {PULSEDLG_PROXIMAL_LABEL, wxS("Low Ref Level (Proximal)"), PULSEDLG_PROXIMAL,
         PULSEDLG_PROXIMAL_UNIT}};
    for (const auto& level : levels)
    {
        grid->Add(new wxStaticText(parent, level.LabelId, level.Label, wxDefaultPosition, wxSize(160, -1)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxTextCtrl(parent, level.FieldId, wxEmptyString, wxDefaultPosition, wxSize(70, -1),
                                wxTE_PROCESS_ENTER),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        row->Add(new wxStaticText(parent, level.UnitId, wxS("%")), 0, wxALIGN_CENTER | wxALL, border);
        grid->Add(row, 0, wxALIGN_CENTER_VERTICAL, 0);
    }
    thresholds->Add(grid, 0, wxALIGN_CENTER | wxALL, border);
    top->Add(thresholds, 0, wxALIGN_CENTER | wxALL, border);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, wxS("OK"), wxDefaultPosition, wxSize(60, -1));
    buttons->Add(ok, 0, wxALIGN_CENTER | wxALL, border);
    buttons->Add(new wxButton(parent, wxID_CANCEL, wxS("Cancel"), wxDefaultPosition, wxSize(70, -1)), 0,
                 wxALIGN_CENTER | wxALL, border);
    auto* apply = new wxButton(parent, wxID_APPLY, wxS("Apply"), wxDefaultPosition, wxSize(70, -1));
    apply->Enable(false);
    buttons->Add(apply, 0, wxALIGN_CENTER | wxALL, border);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, border);

    if (setSizer)
    {
        parent->SetSizer(top);
        if (fit)
            top->SetSizeHints(parent);
    }
    return top;
}

CUIPulseMeasDlg::CUIPulseMeasDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style)
    : CUISettingsDialog(parent, id, title, position, size, style, HELP_TOPIC_PULSE_MEASUREMENT)
{
    try
    {
        InitControls();
    }
    catch (const std::bad_alloc&)
    {
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    }
    SetValidators();
    BindCommit(PULSEDLG_DISTAL, &CUIPulseMeasDlg::OnDistalEnter);
    BindCommit(PULSEDLG_MESIAL, &CUIPulseMeasDlg::OnMesialEnter);
    BindCommit(PULSEDLG_PROXIMAL, &CUIPulseMeasDlg::OnProximalEnter);
    Bind(wxEVT_CHOICE, &CUIPulseMeasDlg::OnAlgorithmChoice, this, PULSEDLG_ALGORITHM);
    Bind(wxEVT_RADIOBUTTON, &CUIPulseMeasDlg::OnThresholdRelRadio, this, PULSEDLG_VOLTAGE_RELATED,
         PULSEDLG_POWER_RELATED);
    Bind(wxEVT_CHECKBOX, &CUIPulseMeasDlg::OnEquivalentSamplingClick, this, PULSEDLG_EQUIVALENT_SAMPLING);
    FillControls();
    FinishFrame();
}

CUIPulseMeasDlg::~CUIPulseMeasDlg()
{
    for (wxTextCtrl* field : {m_distal, m_mesial, m_proximal})
        GetFocusHandler().Detach(field);
}

void CUIPulseMeasDlg::InitControls()
{
    wxSizer* top = PulseMeasDlgFunc(this, false, false);
    m_algorithm = dynamic_cast<wxChoice*>(FindWindow(PULSEDLG_ALGORITHM));
    m_equivalentSampling = dynamic_cast<wxCheckBox*>(FindWindow(PULSEDLG_EQUIVALENT_SAMPLING));
    m_voltageRelated = dynamic_cast<wxRadioButton*>(FindWindow(PULSEDLG_VOLTAGE_RELATED));
    m_powerRelated = dynamic_cast<wxRadioButton*>(FindWindow(PULSEDLG_POWER_RELATED));
    m_distal = dynamic_cast<wxTextCtrl*>(FindWindow(PULSEDLG_DISTAL));
    m_mesial = dynamic_cast<wxTextCtrl*>(FindWindow(PULSEDLG_MESIAL));
    m_proximal = dynamic_cast<wxTextCtrl*>(FindWindow(PULSEDLG_PROXIMAL));
    if (CColourScheme* scheme = CColourScheme::GetScheme())
        for (int id : std::initializer_list<int>{
                 PULSEDLG_ALGORITHM_LABEL, PULSEDLG_ALGORITHM, PULSEDLG_DISTAL_LABEL, PULSEDLG_PROXIMAL_LABEL,
                 PULSEDLG_MESIAL_LABEL, PULSEDLG_DISTAL, PULSEDLG_DISTAL_UNIT, PULSEDLG_MESIAL,
                 PULSEDLG_MESIAL_UNIT, PULSEDLG_PROXIMAL, PULSEDLG_PROXIMAL_UNIT, int(wxID_OK),
                 int(wxID_CANCEL), int(wxID_APPLY), PULSEDLG_EQUIVALENT_SAMPLING,
                 PULSEDLG_EQUIVALENT_SAMPLING_LABEL})
            if (wxWindow* control = FindWindow(id))
                control->SetFont(scheme->GetFont(1));
    SetTitle(wxS("Pulse Measurement"));
    // The designed widths are the least: "Histogram" and the buttons' texts
    // take what the toolkit needs.
    HoldBestSizes(this);
    SetSizer(top);
    top->SetSizeHints(this);
}

void CUIPulseMeasDlg::SetValidators()
{
    for (wxTextCtrl* field : {m_distal, m_mesial, m_proximal})
        SetupValueField(field, m_unitless.GetUnsignedDecimalCharacters(), 16);
}

void CUIPulseMeasDlg::FillControls()
{
    CUIMainFrame* frame = GetMainFrame();
    if (frame)
        m_working = frame->GetGlobalConfig()->m_pulseMeasParams;
    if (m_working.ThresholdRel)
        m_voltageRelated->SetValue(true);
    else
        m_powerRelated->SetValue(true);
    m_algorithm->SetSelection(m_working.Algorithm - 1);
    m_equivalentSampling->SetValue(m_working.EquivalentSamplingMode);
    wxCommandEvent empty;
    OnThresholdRelRadio(empty);
}

double CUIPulseMeasDlg::ShownLevel(int index) const
{
    const double levels[] = {m_working.Distal, m_working.Mesial, m_working.Proximal};
    double value = levels[index];
    if (m_working.ThresholdRel)
        value = 100.0 * std::sqrt(std::fabs(value * 0.01));
    return LimitPercent(value);
}

void CUIPulseMeasDlg::ShowLevels()
{
    wxTextCtrl* fields[] = {m_distal, m_mesial, m_proximal};
    for (int index = 0; index < 3; ++index)
        WriteField(fields[index], FixedText(ShownLevel(index), 3));
}

bool CUIPulseMeasDlg::ReadLevels()
{
    double levels[3] = {};
    wxTextCtrl* fields[] = {m_distal, m_mesial, m_proximal};
    for (int index = 0; index < 3; ++index)
    {
        const SEntryReading reading = m_unitless.ReadNumber(fields[index]->GetValue());
        levels[index] = TakeEntry(reading, ShownLevel(index), 0.0, 100.0);
        // A number within the range stays as typed; any other text, and a
        // number beyond the range, shows the level taken.
        if (!reading.IsNumber() || levels[index] != reading.Value)
            WriteField(fields[index], FixedText(levels[index], 3));
    }
    if (!(levels[0] > levels[1] && levels[1] > levels[2]))
        return false;
    for (double& level : levels)
        if (m_working.ThresholdRel)
            level = level * level * 0.01;
    m_working.Distal = levels[0];
    m_working.Mesial = levels[1];
    m_working.Proximal = levels[2];
    return true;
}

void CUIPulseMeasDlg::ShowPopup(const wxString& first, const wxString& second, const wxPoint& point)
{
    auto* popup = new (std::nothrow) HvZOR::CPopupMessage(this);
    if (!popup)
        return;
    HvZOR::CFormatMessageCtrl::TextRunArray runs;
    runs.Add(first, wxEmptyString);
    runs.Add(second, wxEmptyString);
    popup->SetMessage(runs);
    popup->PlaceAt(ClientToScreen(point));
    popup->Popup(PopupMilliseconds);
}

void CUIPulseMeasDlg::CheckLevels(const wxString& first, const wxString& second, const wxPoint& point)
{
    if (ReadLevels())
    {
        EnableApply(true);
        return;
    }
    ShowPopup(first, second, point);
    ShowLevels();
}

void CUIPulseMeasDlg::OnDistalEnter(wxCommandEvent&)
{
    CheckLevels(wxS("The distal value must be greater than mesial value and "), wxS("proximal value"),
                DistalPopupPoint);
}

void CUIPulseMeasDlg::OnMesialEnter(wxCommandEvent&)
{
    CheckLevels(wxS("The mesial value must be less than distal value and "),
                wxS("greater than proximal value"), MesialPopupPoint);
}

void CUIPulseMeasDlg::OnProximalEnter(wxCommandEvent&)
{
    CheckLevels(wxS("The proximal value must be less than distal value and "), wxS("mesial value"),
                ProximalPopupPoint);
}

void CUIPulseMeasDlg::OnAlgorithmChoice(wxCommandEvent&)
{
    ReadLevels();
    ShowLevels();
    m_working.Algorithm = m_algorithm->GetSelection() + 1;
    EnableApply(true);
}

void CUIPulseMeasDlg::OnThresholdRelRadio(wxCommandEvent& event)
{
    ReadLevels();
    m_working.ThresholdRel = m_voltageRelated->GetValue();
    ShowLevels();
    if (event.GetId() == PULSEDLG_VOLTAGE_RELATED || event.GetId() == PULSEDLG_POWER_RELATED)
        EnableApply(true);
}

void CUIPulseMeasDlg::OnEquivalentSamplingClick(wxCommandEvent&)
{
    m_working.EquivalentSamplingMode = m_equivalentSampling->GetValue();
    EnableApply(true);
}

void CUIPulseMeasDlg::ApplySettings()
{
    ReadLevels();
    CLLChannelManager* manager = GetChannelManager();
    if (!manager)
        return;
    manager->SetGlobalSetting(8122, m_working.Algorithm);
    manager->SetGlobalSetting(8123, m_working.ThresholdRel ? 1.0 : 0.0);
    manager->SetGlobalSetting(8124, m_working.Distal);
    manager->SetGlobalSetting(8125, m_working.Mesial);
    manager->SetGlobalSetting(8126, m_working.Proximal);
    manager->SetGlobalSetting(8127, m_working.EquivalentSamplingMode ? 1.0 : 0.0);

    CUIMainFrame* frame = GetMainFrame();
    IMeasWindow* active = frame ? frame->GetActiveMeasWindowEntry() : nullptr;
    if (active)
        active->ApplyPulseSettings(*manager);
}
