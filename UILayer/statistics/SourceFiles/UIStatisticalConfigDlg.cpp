/*
 * Lets the user edit a working copy of the statistics window's measurement settings, such as
 * channels, markers, gate, sample count and distribution function. SetMeasContainer takes the copy
 * and fills the controls from it; the edit handlers write changes back to it and enable Apply.
 * Apply and OK send the parent a notice, during which it can fetch the copy with GetMeasContainer,
 * and that call first clears repeated channels. OK, Cancel and closing destroy the dialog, and its
 * destructor sends the closed notice.
 */
#include "UIStatisticalConfigDlg.h"

#include "ColourScheme.h"
#include "HelpTopic.h"
#include "MessageBoxes.h"
#include "StatisticsFieldRules.h"
#include "UIFrequencyValidation.h"
#include "UIStatisticalFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cfloat>

namespace HvZOR
{
namespace
{
constexpr int ConfigDialogHelpTopic = 6430;
constexpr int ErrorDuplicateChannels = 91;
// Stands for an empty slot both in the lists and in the record, so the two can be compared
// directly.
const wxChar* const NoChannel = wxS("None");
} // namespace

// The four controls of a row have consecutive ids, one per slot, and share a handler that gets the
// slot by subtracting the first id. Enter and loss of focus both lead to OnTotalSamplesEnter.
wxBEGIN_EVENT_TABLE(CUIStatisticalConfigDlg, CProgramDialog)
    EVT_CLOSE(CUIStatisticalConfigDlg::OnClose)
    EVT_BUTTON(5102, CUIStatisticalConfigDlg::OnApply)
    EVT_BUTTON(5101, CUIStatisticalConfigDlg::OnCancel)
    EVT_BUTTON(5100, CUIStatisticalConfigDlg::OnOk)
    EVT_COMMAND_RANGE(ID_STATCFG_CHANNEL_FIRST, ID_STATCFG_CHANNEL_FIRST + 3, wxEVT_COMBOBOX, CUIStatisticalConfigDlg::OnChannelSelected)
    EVT_COMMAND_RANGE(ID_STATCFG_VIEW_FIRST, ID_STATCFG_VIEW_FIRST + 3, wxEVT_CHECKBOX, CUIStatisticalConfigDlg::OnViewChecked)
    EVT_COMMAND_RANGE(ID_STATCFG_XMARKER_FIRST, ID_STATCFG_XMARKER_FIRST + 3, wxEVT_CHECKBOX, CUIStatisticalConfigDlg::OnXMarkerChecked)
    EVT_COMMAND_RANGE(ID_STATCFG_YMARKER_FIRST, ID_STATCFG_YMARKER_FIRST + 3, wxEVT_CHECKBOX, CUIStatisticalConfigDlg::OnYMarkerChecked)
    EVT_TEXT_ENTER(ID_STATCFG_TOTAL_SAMPLES, CUIStatisticalConfigDlg::OnTotalSamplesEnter)
    EVT_COMMAND_KILL_FOCUS(ID_STATCFG_TOTAL_SAMPLES, CUIStatisticalConfigDlg::OnTotalSamplesEnter)
    EVT_TEXT(ID_STATCFG_TOTAL_SAMPLES, CUIStatisticalConfigDlg::OnTextChanged)
    EVT_COMBOBOX(ID_STATCFG_DIST_FUNC, CUIStatisticalConfigDlg::OnDistributionFunctionChanged)
    EVT_CHECKBOX(ID_STATCFG_REF_CURVE, CUIStatisticalConfigDlg::OnRefCurveChecked)
    EVT_RADIOBOX(ID_STATCFG_GATE, CUIStatisticalConfigDlg::OnGateSelected)
    EVT_HELP(wxID_ANY, CUIStatisticalConfigDlg::OnHelp)
wxEND_EVENT_TABLE()

CUIStatisticalConfigDlg::CUIStatisticalConfigDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& position, const wxSize& size, long style)
    : CProgramDialog(parent, id, title, position, size, style)
{
    CreateControls();
    EnableApply(false);
    // The filter applies to typed characters, so the space in a text such as "100 M", which the
    // program sets itself, gets through. SetValidator keeps its own copy, so a local object will
    // do.
    wxTextValidator samples(wxFILTER_INCLUDE_CHAR_LIST);
    samples.SetCharIncludes(wxS("0123456789ekmM"));
    m_totalSamples->SetValidator(samples);
    // Focus starts on Cancel and not in the sample count, where leaving the field would run
    // OnTotalSamplesEnter and enable Apply.
    if (wxWindow* cancel = FindWindow(5101))
        cancel->SetFocus();
}

// OK, Cancel and closing all end here, so the parent gets the closed notice whichever was used.
// The event object is then a dialog already being destroyed, and the receiver must not use it as a
// working one.
CUIStatisticalConfigDlg::~CUIStatisticalConfigDlg()
{
    m_focusHandler.Detach(m_totalSamples);
    Notify(ID_STAT_MEAS_DIALOG_CLOSED);
}

void CUIStatisticalConfigDlg::CreateControls()
{
    SetTitle(wxS("Configuration"));
    SetSize(8, 8, 425, 390);
    const wxFont font = CColourScheme::GetScheme()->GetFont(1);
    auto text = [&](int id, const wxString& label, int x, int y, long style = 0) {
        return new wxStaticText(this, id, label, wxPoint(x, y), wxDefaultSize, style);
    };
    new wxStaticBox(this, 11370, wxEmptyString, wxPoint(4, 1), wxSize(417, 311));
    text(11653, wxS("Measurement"), 20, 13);
    // Each slot is a column 75 pixels wide. Controls in the rows below use the same spacing, so a
    // change here must be made there as well.
    for (int slot = 0; slot < 4; ++slot)
        text(11687 + slot, wxString::Format(wxS("%d"), slot + 1), 146 + 75 * slot, 13);
    new wxStaticBox(this, 11649, wxEmptyString, wxPoint(10, 25), wxSize(405, 70));
    text(11648, wxS("Channel"), 20, 45, wxALIGN_RIGHT);
    const wxString none[] = {NoChannel};
    // The lists start with "None" only; FillChannelChoices adds the channel names later.
    for (int slot = 0; slot < 4; ++slot)
        m_channels[slot] = new wxComboBox(this, ID_STATCFG_CHANNEL_FIRST + slot, wxEmptyString,
                                          wxPoint(116 + 75 * slot, 42), wxSize(65, 21), 1, none,
                                          wxCB_DROPDOWN | wxCB_READONLY);
    text(11652, wxS("View"), 20, 66);
    for (int slot = 0; slot < 4; ++slot)
        m_views[slot] = new wxCheckBox(this, ID_STATCFG_VIEW_FIRST + slot, wxEmptyString,
                                       wxPoint(141 + 75 * slot, 66), wxSize(17, 17));
    new wxStaticBox(this, 11369, wxS("Marker"), wxPoint(10, 100), wxSize(405, 63));
    text(11658, wxS("X-Marker "), 20, 117, wxALIGN_RIGHT);
    for (int slot = 0; slot < 4; ++slot)
        m_xMarkers[slot] = new wxCheckBox(this, ID_STATCFG_XMARKER_FIRST + slot, wxEmptyString,
                                          wxPoint(141 + 75 * slot, 117), wxSize(17, 17));
    text(11659, wxS("Y-Marker "), 20, 137, wxALIGN_RIGHT);
    for (int slot = 0; slot < 4; ++slot)
        m_yMarkers[slot] = new wxCheckBox(this, ID_STATCFG_YMARKER_FIRST + slot, wxEmptyString,
                                          wxPoint(141 + 75 * slot, 137), wxSize(17, 17));
    new wxStaticBox(this, 11654, wxS("Acquisition"), wxPoint(10, 168), wxSize(243, 46));
    const wxString gates[] = {wxS("Free Run"), wxS("Gate 1"), wxS("Gate 2"), wxS("Gate 3"), wxS("Gate 4")};
    // The button order matters: the index is stored as the gate number, 0 for free run and 2 for
    // Gate 2.
    m_gate = new wxRadioBox(this, ID_STATCFG_GATE, wxS("Free Run / Gate"), wxPoint(263, 168), wxSize(152, 139), 5,
                            gates, 1, wxRA_SPECIFY_COLS);
    text(11663, wxS("Total Samples >="), 20, 188, wxALIGN_RIGHT);
    m_totalSamples = new wxTextCtrl(this, ID_STATCFG_TOTAL_SAMPLES, wxEmptyString, wxPoint(146, 185), wxSize(78, 21),
                                    wxTE_PROCESS_ENTER);
    new wxStaticBox(this, 11656, wxS("Measurand"), wxPoint(10, 216), wxSize(243, 46));
    text(11664, wxS("Distribution Function"), 20, 236, wxALIGN_RIGHT);
    // Not in the order of the values: always converted through the texts.
    const wxString functions[] = {wxS("CCDF(Log)"), wxS("CDF(Log)"), wxS("CCDF(Lin)"), wxS("CDF(Lin)"),
                                  wxS("PDF(Lin)")};
    m_distFunc = new wxComboBox(this, ID_STATCFG_DIST_FUNC, wxEmptyString, wxPoint(146, 233), wxSize(80, 21), 5,
                                functions, wxCB_DROPDOWN | wxCB_READONLY);
    new wxStaticBox(this, 11670, wxS("AWGN"), wxPoint(10, 264), wxSize(243, 44));
    text(11672, wxS("Show Ref. Curve"), 20, 283);
    m_refCurve = new wxCheckBox(this, ID_STATCFG_REF_CURVE, wxEmptyString, wxPoint(146, 283), wxSize(17, 17));
    new wxButton(this, 5100, wxS("OK"), wxPoint(180, 320), wxSize(70, 25), 0, wxDefaultValidator,
                 wxS("m_pStatsConfig_OK_Button"));
    new wxButton(this, 5101, wxS("Cancel"), wxPoint(260, 320), wxSize(70, 25), 0, wxDefaultValidator,
                 wxS("m_pStatsConfig_Cancel_Button"));
    new wxButton(this, 5102, wxS("Apply"), wxPoint(340, 320), wxSize(70, 25), 0, wxDefaultValidator,
                 wxS("m_pStatsConfig_Apply_Button"));
    // Runs after the last control is created, since a control added later would miss the font. The
    // radio box keeps its own.
    for (wxWindow* child : GetChildren())
        if (child != m_gate)
            child->SetFont(font);
    m_totalSamples->SetMaxLength(11);
    SetSize(435, 390);
    m_focusHandler.Attach(m_totalSamples);
    // ChangeValue raises no text event, unlike SetValue, so this does not enable Apply.
    m_totalSamples->ChangeValue(FormatTotalSamples(1e8));
    m_distFunc->SetValue(wxS("CCDF(Log)"));
}

void CUIStatisticalConfigDlg::EnableApply(bool enable)
{
    EnableDialogControl(this, 5102, enable);
}

// The notice goes out as a button event and is processed before the call returns, so the parent
// can read the dialog's settings while it handles it.
void CUIStatisticalConfigDlg::Notify(int id)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

// --- Filling ---

void CUIStatisticalConfigDlg::SetMeasContainer(const CUIStatisticMeasEntityContainer& container,
                                               const wxArrayString& channelNames, const wxString& windowName)
{
    // The copy comes first because the update methods below read from it and not from the
    // parameter.
    m_container = container;
    FillChannelChoices(channelNames);
    UpdateMarkerChecks();
    UpdateAcquisitionControls();
    UpdateDistributionControls();
    EnableMarkerChecks();
    SetWindowName(windowName);
    // Must stay last: filling the sample count with SetValue raises a text event, and
    // OnTextChanged then enables Apply although the user has changed nothing.
    EnableApply(false);
}

void CUIStatisticalConfigDlg::SetWindowName(const wxString& name)
{
    SetTitle(wxS("Configuration [") + name + wxS("]"));
}

void CUIStatisticalConfigDlg::FillChannelChoices(const wxArrayString& channelNames)
{
    bool any = false;
    for (int slot = 0; slot < 4; ++slot)
    {
        wxComboBox* choice = m_channels[slot];
        choice->Clear();
        // "None" must be entry 0: the fallback below and CheckDuplicateChannels select it by that
        // index.
        choice->Append(NoChannel);
        choice->Append(channelNames);
        const int item = choice->FindString(m_container.ChannelEntities[slot].SelectedChannel, true);
        // A channel missing from the list is shown as "None", but the record keeps its name.
        // SetSelection raises no event, so OnChannelSelected does not run.
        choice->SetSelection(item == wxNOT_FOUND ? 0 : item);
        any = any || choice->GetValue() != NoChannel;
    }
    // The sample count can be edited only if at least one slot shows a channel.
    m_totalSamples->Enable(any);
    UpdateViewChecks();
}

// Brings the record and the boxes into line: a slot with a channel is selected and shows its
// stored view flag, while one without loses both flags and its box is greyed.
void CUIStatisticalConfigDlg::UpdateViewChecks()
{
    for (int slot = 0; slot < 4; ++slot)
    {
        CUIStatisticChannelEntity& channel = m_container.ChannelEntities[slot];
        if (channel.SelectedChannel != NoChannel)
        {
            channel.IsSelected = true;
            m_views[slot]->Enable(true);
            m_views[slot]->SetValue(channel.View);
        }
        else
        {
            channel.View = false;
            channel.IsSelected = false;
            m_views[slot]->SetValue(false);
            m_views[slot]->Enable(false);
        }
    }
}

void CUIStatisticalConfigDlg::UpdateMarkerChecks()
{
    for (int slot = 0; slot < 4; ++slot)
    {
        m_xMarkers[slot]->SetValue(m_container.ChannelEntities[slot].XMarkerEnabled);
        m_yMarkers[slot]->SetValue(m_container.ChannelEntities[slot].YMarkerEnabled);
    }
}

void CUIStatisticalConfigDlg::UpdateAcquisitionControls()
{
    const CStatisticsAquisition& acquisition = m_container.SensorParams.Aquisition;
    // A gate number without a button leaves the present selection as it is.
    if (acquisition.GateNumber >= 0 && acquisition.GateNumber < static_cast<int>(m_gate->GetCount()))
        m_gate->SetSelection(acquisition.GateNumber);
    m_totalSamples->SetValue(FormatTotalSamples(acquisition.TotalSamples));
}

void CUIStatisticalConfigDlg::UpdateDistributionControls()
{
    m_refCurve->SetValue(m_container.Awgn.RefCurveEnabled);
    // Looked up by text, because the position in the list is not the value of the function. A name
    // not found leaves the selection alone.
    const int item = m_distFunc->FindString(DistributionFunctionName(m_container.SensorParams.DistFunc), true);
    if (item != wxNOT_FOUND)
        m_distFunc->SetSelection(item);
}

void CUIStatisticalConfigDlg::EnableMarkerChecks()
{
    for (int slot = 0; slot < 4; ++slot)
    {
        // Compared without regard to case. Only the boxes are enabled or greyed; the marker flags
        // in the record stay as they are.
        const bool named = !m_container.ChannelEntities[slot].SelectedChannel.IsSameAs(NoChannel, false);
        m_xMarkers[slot]->Enable(named);
        m_yMarkers[slot]->Enable(named);
    }
}

// --- Edits ---

void CUIStatisticalConfigDlg::ResetSlot(int slot)
{
    // Empties the slot in the record and greys its boxes. The marker flags survive, so they apply
    // again once a channel is chosen. The channel list is not touched: the caller must have set it
    // to "None".
    CUIStatisticChannelEntity& channel = m_container.ChannelEntities[slot];
    channel.View = false;
    channel.IsSelected = false;
    channel.SelectedChannel = NoChannel;
    m_views[slot]->SetValue(false);
    m_views[slot]->Enable(false);
    m_xMarkers[slot]->Enable(false);
    m_yMarkers[slot]->Enable(false);
}

void CUIStatisticalConfigDlg::OnChannelSelected(wxCommandEvent& event)
{
    const int slot = event.GetId() - ID_STATCFG_CHANNEL_FIRST;
    if (slot < 0 || slot > 3)
        return;
    CUIStatisticChannelEntity& channel = m_container.ChannelEntities[slot];
    // Kept for the comparison at the end, so that picking the same channel again does not enable
    // Apply.
    const wxString before = channel.SelectedChannel;
    const wxString chosen = m_channels[slot]->GetValue();
    if (chosen == NoChannel)
        ResetSlot(slot);
    else
    {
        m_xMarkers[slot]->Enable(true);
        m_yMarkers[slot]->Enable(true);
        // The view flag is left alone, so a slot that was "None" before starts with its view off
        // until the user ticks the box.
        channel.IsSelected = true;
        m_views[slot]->Enable(true);
        channel.SelectedChannel = chosen;
    }
    if (channel.SelectedChannel != before)
        EnableApply(true);
}

void CUIStatisticalConfigDlg::OnViewChecked(wxCommandEvent& event)
{
    // The event table passes on only the four ids of this row, so the slot lies between 0 and 3.
    const int slot = event.GetId() - ID_STATCFG_VIEW_FIRST;
    m_container.ChannelEntities[slot].View = m_views[slot]->GetValue();
    EnableApply(true);
}

void CUIStatisticalConfigDlg::OnXMarkerChecked(wxCommandEvent& event)
{
    const int slot = event.GetId() - ID_STATCFG_XMARKER_FIRST;
    m_container.ChannelEntities[slot].XMarkerEnabled = m_xMarkers[slot]->GetValue();
    EnableApply(true);
}

void CUIStatisticalConfigDlg::OnYMarkerChecked(wxCommandEvent& event)
{
    const int slot = event.GetId() - ID_STATCFG_YMARKER_FIRST;
    m_container.ChannelEntities[slot].YMarkerEnabled = m_yMarkers[slot]->GetValue();
    EnableApply(true);
}

void CUIStatisticalConfigDlg::OnTotalSamplesEnter(wxCommandEvent&)
{
    // The focus handler is off while the text is read and replaced. An early return before the
    // Attach below would leave it off for good.
    m_focusHandler.Detach(m_totalSamples);
    CStatisticsAquisition& acquisition = m_container.SensorParams.Aquisition;
    // A text that is no number keeps the count; one too small or too large
    // for a double is the smallest or the largest.
    double samples = acquisition.TotalSamples;
    EntryValueToTake(CUIFrequencyValidation().ReadFrequency(m_totalSamples->GetValue()), 0.0, DBL_MAX,
                     samples);
    // The record holds the exact count while the field shows it rounded: 12345 appears as "12 k".
    // With no channel chosen the clamp gives 100 million, whatever was typed.
    acquisition.TotalSamples = ClampTotalSamples(samples, m_container, m_lookup);
    m_totalSamples->ChangeValue(FormatTotalSamples(acquisition.TotalSamples));
    m_focusHandler.Attach(m_totalSamples);
    EnableApply(true);
}

void CUIStatisticalConfigDlg::OnTextChanged(wxCommandEvent&)
{
    // Typing alone does not change the record; the count is taken over on Enter or when the field
    // loses focus.
    EnableApply(true);
}

void CUIStatisticalConfigDlg::OnDistributionFunctionChanged(wxCommandEvent& event)
{
    // The event's text is preferred, and the control is asked only if that is empty. The text is
    // then converted to the function's value, as the list position would be wrong.
    const wxString text = event.GetString().empty() ? m_distFunc->GetValue() : event.GetString();
    m_container.SensorParams.DistFunc = DistributionFunctionIndex(text);
    EnableApply(true);
}

void CUIStatisticalConfigDlg::OnRefCurveChecked(wxCommandEvent&)
{
    m_container.Awgn.RefCurveEnabled = m_refCurve->GetValue();
    EnableApply(true);
}

void CUIStatisticalConfigDlg::OnGateSelected(wxCommandEvent&)
{
    CStatisticsAquisition acquisition = m_container.SensorParams.Aquisition;
    // The gate must be in the record before the count is clamped, because the look-up is given the
    // record's sensor parameters and the allowed sample range may depend on them.
    acquisition.GateNumber = m_gate->GetSelection();
    m_container.SensorParams.Aquisition = acquisition;
    m_container.SensorParams.Aquisition.TotalSamples =
        ClampTotalSamples(m_container.SensorParams.Aquisition.TotalSamples, m_container, m_lookup);
    m_totalSamples->SetValue(FormatTotalSamples(m_container.SensorParams.Aquisition.TotalSamples));
    EnableApply(true);
}

// --- Hand-over ---

bool CUIStatisticalConfigDlg::CheckDuplicateChannels()
{
    std::array<wxString, 4> names;
    // Reads what the lists show, not the record.
    for (int slot = 0; slot < 4; ++slot)
        names[slot] = m_channels[slot]->GetValue();
    const std::array<bool, 4> repeated = FindDuplicateChannels(names);
    bool any = false;
    for (int slot = 0; slot < 4; ++slot)
    {
        if (!repeated[slot])
            continue;
        // Selecting "None" from code raises no event, so the record has to be reset by hand. With
        // A, B, A, None the third slot is emptied and the first keeps A.
        m_channels[slot]->SetSelection(0);
        ResetSlot(slot);
        any = true;
    }
    if (any)
        ShowErrorMessage(ErrorDuplicateChannels, this, wxS("H&V MEVA"));
    return any;
}

// Not a plain getter: it may empty slots and report an error before it copies, so the caller gets
// no channel chosen twice in the lists.
void CUIStatisticalConfigDlg::GetMeasContainer(CUIStatisticMeasEntityContainer& container)
{
    CheckDuplicateChannels();
    container = m_container;
}

void CUIStatisticalConfigDlg::OnApply(wxCommandEvent&)
{
    Notify(ID_STAT_MEAS_DIALOG_APPLY);
    // Comes after the notice, so that Apply ends up greyed even if handling the notice changed a
    // control or the duplicate check ran.
    EnableApply(false);
    // The cast gives null for a missing parent or one of another class, and then no task is
    // marked.
    if (auto* window = dynamic_cast<CUIStatisticalFrame*>(GetParent()))
        window->MarkTaskModified();
}

void CUIStatisticalConfigDlg::OnOk(wxCommandEvent&)
{
    // The hand-over must come before Destroy, as the parent reads the settings from this dialog.
    Notify(ID_STAT_MEAS_DIALOG_APPLY);
    if (auto* window = dynamic_cast<CUIStatisticalFrame*>(GetParent()))
        window->MarkTaskModified();
    Destroy();
}

void CUIStatisticalConfigDlg::OnCancel(wxCommandEvent&)
{
    // Edits since the last Apply are dropped with the working copy; what was applied before stays
    // with the parent.
    Destroy();
}

void CUIStatisticalConfigDlg::OnClose(wxCloseEvent&)
{
    // Closing the window acts like Cancel: nothing is handed over, and the destructor reports the
    // end.
    Destroy();
}

void CUIStatisticalConfigDlg::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(ConfigDialogHelpTopic);
}
} // namespace HvZOR
