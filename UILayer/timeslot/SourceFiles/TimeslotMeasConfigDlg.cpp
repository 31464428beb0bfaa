/*
 * Lets the user edit the measurement settings of a timeslot window in a working record, m_entity,
 * and hands them to the parent window through events. The owner supplies the channel names and the
 * record first and then calls UpdateControls to show them. Handlers keep m_entity in step with the
 * controls while the dialog is open, and OK, Apply and Reset go through UpdateEntity, which
 * collects the controls and sends the apply event. Averaging changes and confirmed slot lists are
 * announced to the parent without waiting for Apply. A second record, m_notified, remembers the
 * settings last compared, so that an auto scale is requested only when one of them changed.
 */
#include "TimeslotMeasConfigDlg.h"

#include "ChannelNode.h"
#include "ColourScheme.h"
#include "HelpTopic.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "SensorText.h"
#include "TimeSlotList.h"
#include "TimeSlotPowerField.h"
#include "TimeslotDialogIds.h"
#include "TimeslotDialogLayout.h"
#include "TimeslotDialogRules.h"
#include "UIMainFrame.h"
#include "UnitTexts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cmath>

namespace
{
// Yields null without a main frame or channel manager, and also when the name cannot be turned
// into sensor text, so callers have to test the result.
CChannelNode* ConnectedNode(const wxString& name)
{
    CUIMainFrame* frame = CUIMainFrame::GetMainFrame();
    CLLChannelManager* manager = frame ? frame->GetChannelManager() : nullptr;
    std::string narrow;
    if (!manager || !StringToSensorText(name, narrow))
        return nullptr;
    return manager->GetConnectedChannelNode(narrow.c_str());
}

// The parent window owns the label and deletes it, so callers may ignore the returned pointer.
wxStaticText* Label(wxWindow* parent, int id, const wxString& text, const wxPoint& at, const wxString& name)
{
    return new wxStaticText(parent, id, text, at, wxDefaultSize, 0, name);
}
} // namespace

CTimeslotMeasConfigDlg::CTimeslotMeasConfigDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : CProgramDialog(parent, id, title, wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, wxS("dialog")),
      m_countTimer(this, ID_COUNT_TIMER)
{
    // The controls exist before any handler is bound, so events raised while they are being built
    // do not reach the handlers below.
    CreateControls();
    EnableApply(false);
    // For these three fields, leaving the field counts as confirming it: the same handler is bound
    // below to Enter and to the focus-loss command.
    m_focus.Attach(m_slotList);
    m_focus.Attach(m_count);
    m_focus.Attach(m_refValue);
    if (wxWindow* cancel = FindWindow(ID_CANCEL))
        cancel->SetFocus();

    Bind(wxEVT_COMBOBOX, &CTimeslotMeasConfigDlg::OnChannelSelected, this, ID_CHANNEL);
    Bind(wxEVT_COMBOBOX, &CTimeslotMeasConfigDlg::OnMeasurandSelected, this, ID_MEASURAND);
    Bind(wxEVT_CHECKBOX, &CTimeslotMeasConfigDlg::OnAutoAveragingCheck, this, ID_AUTO);
    Bind(wxEVT_SPINCTRL, &CTimeslotMeasConfigDlg::OnAveragingCountSpin, this, ID_COUNT);
    Bind(wxEVT_TEXT_ENTER, &CTimeslotMeasConfigDlg::OnAveragingCountEnter, this, ID_COUNT);
    Bind(wxEVT_COMMAND_KILL_FOCUS, &CTimeslotMeasConfigDlg::OnAveragingCountEnter, this, ID_COUNT);
    Bind(wxEVT_COMBOBOX, &CTimeslotMeasConfigDlg::OnAbsUnitSelected, this, ID_ABS_UNIT);
    Bind(wxEVT_COMBOBOX, &CTimeslotMeasConfigDlg::OnRelUnitSelected, this, ID_REL_UNIT);
    Bind(wxEVT_COMBOBOX, &CTimeslotMeasConfigDlg::OnResolutionSelected, this, ID_RESOLUTION);
    Bind(wxEVT_CHECKBOX, &CTimeslotMeasConfigDlg::OnRelativeCheck, this, ID_RELATIVE);
    Bind(wxEVT_BUTTON, &CTimeslotMeasConfigDlg::OnResetButton, this, ID_RESET);
    Bind(wxEVT_BUTTON, &CTimeslotMeasConfigDlg::OnOk, this, ID_OK);
    Bind(wxEVT_BUTTON, &CTimeslotMeasConfigDlg::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_BUTTON, &CTimeslotMeasConfigDlg::OnApply, this, ID_APPLY);
    Bind(wxEVT_TEXT_ENTER, &CTimeslotMeasConfigDlg::OnSlotListEnter, this, ID_SLOT_LIST);
    Bind(wxEVT_COMMAND_KILL_FOCUS, &CTimeslotMeasConfigDlg::OnSlotListEnter, this, ID_SLOT_LIST);
    Bind(wxEVT_TEXT_ENTER, &CTimeslotMeasConfigDlg::OnRefValueEnter, this, ID_REF_VALUE);
    Bind(wxEVT_COMMAND_KILL_FOCUS, &CTimeslotMeasConfigDlg::OnRefValueEnter, this, ID_REF_VALUE);
    Bind(wxEVT_TEXT, &CTimeslotMeasConfigDlg::OnTextChanged, this, ID_SLOT_LIST);
    Bind(wxEVT_TEXT, &CTimeslotMeasConfigDlg::OnTextChanged, this, ID_REF_VALUE);
    Bind(wxEVT_SPINCTRL, &CTimeslotMeasConfigDlg::OnAvgRefSlotChanged, this, ID_AVG_REF_SLOT);
    Bind(wxEVT_SPINCTRL, &CTimeslotMeasConfigDlg::OnRelRefSlotChanged, this, ID_REL_REF_SLOT);
    Bind(wxEVT_TIMER, &CTimeslotMeasConfigDlg::OnCountRefreshTimer, this, ID_COUNT_TIMER);
    Bind(wxEVT_CLOSE_WINDOW, &CTimeslotMeasConfigDlg::OnClose, this);
    Bind(wxEVT_HELP, [](wxHelpEvent&) { ShowHelpTopic(6570); });
}

CTimeslotMeasConfigDlg::~CTimeslotMeasConfigDlg()
{
    // The timer handler touches m_count, so the timer stops before the teardown begins.
    m_countTimer.Stop();
    // The window still reads the page while it forgets the dialog.
    if (wxWindow* parent = GetParent())
    {
        // ProcessEvent runs the parent's handler before returning, while the dialog's members and
        // controls are still intact. A queued event would arrive after they are gone. The event
        // object tells the parent which dialog is closing.
        wxCommandEvent closed(wxEVT_BUTTON, TIMESLOT_MEAS_DIALOG_CLOSED);
        closed.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(closed);
    }
    // The fields must be detached here, while they still exist; the base window deletes its child
    // controls after this body has finished.
    m_focus.Detach(m_slotList);
    m_focus.Detach(m_count);
    m_focus.Detach(m_refValue);
}

// The positions and sizes are only a starting arrangement that FitLayout adjusts later, and the
// texts and values are placeholders until UpdateControls shows a record. The parent windows own
// all controls created here.
void CTimeslotMeasConfigDlg::CreateControls()
{
    const wxFont& font = CColourScheme::GetScheme()->GetFont(1);
    auto* panel = new wxPanel(this, 11878, wxPoint(0, 0), wxSize(253, 318), wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    panel->SetFont(font);
    new wxStaticBox(panel, 11369, wxEmptyString, wxPoint(7, 1), wxSize(240, 258), 0, wxS("groupBox"));
    new wxButton(panel, ID_OK, wxS("OK"), wxPoint(44, 264), wxSize(60, 25), 0, wxDefaultValidator,
                 wxS("button"));
    new wxButton(panel, ID_CANCEL, wxS("Cancel"), wxPoint(111, 264), wxSize(60, 25), 0, wxDefaultValidator, wxS("button"));
    new wxButton(panel, ID_APPLY, wxS("Apply"), wxPoint(178, 264), wxSize(60, 25), 0, wxDefaultValidator, wxS("button"));
    Label(panel, 11402, wxS("Channel"), wxPoint(17, 16), wxS("staticText"));
    const wxString none[] = {NoneText};
    m_channel = new wxComboBox(panel, ID_CHANNEL, wxS("A"), wxPoint(155, 13), wxSize(78, 21), 1, none, wxCB_READONLY,
                               wxDefaultValidator, wxS("comboBox"));
    Label(panel, 11877, wxS("Measurand"), wxPoint(17, 43), wxS("Measurand"));
    const wxString measurands[] = {wxS("Average"), wxS("Peak")};
    m_measurand = new wxComboBox(panel, ID_MEASURAND, wxS("Average"), wxPoint(155, 40), wxSize(78, 21), 2, measurands,
                                 wxCB_READONLY, wxDefaultValidator, wxS("comboBox"));
    // Stays disabled until UpdateMeasurandControl finds a connected channel that supports the
    // choice.
    m_measurand->Enable(false);
    Label(panel, 11851, wxS("Display Timeslots"), wxPoint(17, 70), wxS("staticText"));
    // The validator only limits which characters can be typed. Whether they form a valid list is
    // decided by NormalizeTimeSlotList when the field is confirmed.
    wxTextValidator slotValidator(wxFILTER_INCLUDE_CHAR_LIST);
    slotValidator.SetCharIncludes(wxS("0123456789-;"));
    m_slotList = new wxTextCtrl(panel, ID_SLOT_LIST, wxS("1-8,10,12,16"), wxPoint(155, 67), wxSize(78, 19),
                                wxTE_PROCESS_ENTER, slotValidator, wxS("text"));
    Label(panel, wxID_ANY, wxS("(example:  1  or  1;4;6-8)"), wxPoint(17, 83), wxS("staticText"));
    m_notebook = new wxNotebook(panel, ID_NOTEBOOK, wxPoint(11, 102), wxSize(232, 150), 0, wxS("notebook"));

    auto* averaging = new wxPanel(m_notebook, 11849, wxPoint(3, 10), wxSize(224, 150), wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    new wxStaticBox(averaging, 11570, wxEmptyString, wxPoint(2, 3), wxSize(218, 90), 0, wxS("groupBox"));
    Label(averaging, 11873, wxS("Auto"), wxPoint(10, 17), wxS("Auto"));
    Label(averaging, 11872, wxS("Count"), wxPoint(10, 39), wxS("Count"));
    Label(averaging, 11871, wxS("Ref. Timeslot"), wxPoint(10, 66), wxS("Ref_Timeslot"));
    m_auto = new wxCheckBox(averaging, ID_AUTO, wxEmptyString, wxPoint(132, 16), wxSize(17, 17), 0, wxDefaultValidator, wxS("WxCheckBox2"));
    m_count = new wxSpinCtrl(averaging, ID_COUNT, wxS("64"), wxPoint(132, 38), wxSize(78, 21),
                             wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER, 1, TIMESLOT_MAX_AVERAGING_COUNT, 64, wxS("wxSpinCtrl"));
    // The range of 1 to 8 is provisional; UpdateControls and UpdateTimeslotCount replace it with
    // the current slot count.
    m_avgRefSlot = new wxSpinCtrl(averaging, ID_AVG_REF_SLOT, wxS("1"), wxPoint(132, 65), wxSize(78, 21), wxSP_ARROW_KEYS,
                                  1, 8, 1, wxS("wxSpinCtrl"));

    auto* units = new wxPanel(m_notebook, 11495, wxPoint(3, 10), wxSize(224, 150), wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    new wxStaticBox(units, 11494, wxEmptyString, wxPoint(2, 3), wxSize(218, 98), 0, wxS("groupBox"));
    Label(units, 11813, wxS("Absolute"), wxPoint(10, 17), wxEmptyString);
    const wxString absUnits[] = {UNIT_WATT, UNIT_DBM, UNIT_DBUV};
    m_absUnit = new wxComboBox(units, ID_ABS_UNIT, UNIT_DBM, wxPoint(131, 16), wxSize(78, 21), 3, absUnits, wxCB_READONLY,
                               wxDefaultValidator, wxS("comboBox"));
    Label(units, 11812, wxS("Relative"), wxPoint(10, 44), wxEmptyString);
    const wxString relUnits[] = {UNIT_LINEAR, UNIT_DB, UNIT_DELTA_PERCENT};
    m_relUnit = new wxComboBox(units, ID_REL_UNIT, UNIT_DB, wxPoint(131, 43), wxSize(78, 21), 3, relUnits, wxCB_READONLY,
                               wxDefaultValidator, wxS("comboBox"));
    Label(units, 11483, wxS("Resolution (dB)"), wxPoint(10, 71), wxEmptyString);
    // The order matters: the record stores the resolution as the list index plus one, so 1 stands
    // for "1" and 4 for "0.001".
    const wxString resolutions[] = {wxS("1"), wxS("0.1"), wxS("0.01"), wxS("0.001")};
    m_resolution = new wxComboBox(units, ID_RESOLUTION, wxS("0.01"), wxPoint(131, 70), wxSize(78, 21), 4, resolutions,
                                  wxCB_READONLY, wxDefaultValidator, wxS("comboBox"));

    auto* relative = new wxPanel(m_notebook, 11419, wxPoint(3, 10), wxSize(224, 150), wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    new wxStaticBox(relative, 11461, wxEmptyString, wxPoint(2, 3), wxSize(218, 118), 0, wxS("groupBox"));
    Label(relative, 11875, wxS("Relative"), wxPoint(10, 17), wxS("Relative"));
    Label(relative, 11874, wxS("Reset"), wxPoint(10, 39), wxS("Reset"));
    Label(relative, 11857, wxS("Ref. Value"), wxPoint(10, 66), wxS("WxStaticText3"));
    Label(relative, 11856, wxS("Ref. Timeslot"), wxPoint(10, 92), wxS("WxStaticText4"));
    m_relative = new wxCheckBox(relative, ID_RELATIVE, wxEmptyString, wxPoint(131, 16), wxSize(17, 17), 0, wxDefaultValidator, wxS("WxCheckBox1"));
    m_reset = new wxButton(relative, ID_RESET, wxEmptyString, wxPoint(131, 37), wxSize(78, 21), 0, wxDefaultValidator, wxS("WxButton2"));
    wxTextValidator refValidator(wxFILTER_INCLUDE_CHAR_LIST);
    // The formatter decides which characters are accepted, because a unit may be typed after the
    // number and is parsed in ApplyRefValueText.
    refValidator.SetIncludes(m_formatter.GetAcceptedCharacters());
    m_refValue = new wxTextCtrl(relative, ID_REF_VALUE, wxS("0.000 dBm"), wxPoint(131, 64), wxSize(78, 21), 0, refValidator,
                                wxS("WxEdit3"));
    m_refValue->SetMaxLength(14);
    m_relRefSlot = new wxSpinCtrl(relative, ID_REL_REF_SLOT, wxS("1"), wxPoint(131, 91), wxSize(78, 21), wxSP_ARROW_KEYS, 1,
                                  8, 1, wxS("wxSpinCtrl"));
    // The order of these calls fixes the page numbers that GetSelectedPage returns and
    // UpdateControls accepts: 0 for averaging, 1 for units, 2 for relative.
    m_notebook->AddPage(averaging, wxS("Averaging"));
    m_notebook->AddPage(units, wxS("Unit"));
    m_notebook->AddPage(relative, wxS("Relative"));
    // The reference value shows the longest value of its units whole.
    m_refValue->SetSize(std::max(m_refValue->GetSize().x, PowerFieldWidth(m_refValue)), -1);
    // FitLayout needs this pointer; FitTimeslotDialog does nothing when it is null.
    m_panel = panel;
}

// The width of the title enters the width of the dialog, so this has to run after SetWindowName
// for the whole title to be visible.
void CTimeslotMeasConfigDlg::FitLayout()
{
    // The controls get the sizes the toolkit needs in the arrangement above;
    // the dialog holds them all.
    FitTimeslotDialog(this, m_panel, m_notebook);
}

// Puts the "none" entry first, ahead of the given names. Clearing the list also drops the
// selection, so UpdateControls must follow to show the record's channel again.
void CTimeslotMeasConfigDlg::SetChannelChoices(const wxArrayString& names)
{
    m_channel->Clear();
    m_channel->Append(NoneText);
    for (const wxString& name : names)
        m_channel->Append(name);
}

// Starts both copies from the same record, so the first UpdateEntity asks for an auto scale only
// if the user changed something that matters to it. The controls keep their old contents until
// UpdateControls is called.
void CTimeslotMeasConfigDlg::SetMeasEntity(const CUITimeslotMeasConfigEntity& record)
{
    m_entity = record;
    m_notified = record;
}

void CTimeslotMeasConfigDlg::SetWindowName(const wxString& name)
{
    SetTitle(wxS("Configuration [") + name + wxS("]"));
}

int CTimeslotMeasConfigDlg::GetSelectedPage() const
{
    return m_notebook->GetSelection();
}

// Never below 1, because the reference slot controls use it as the upper end of a range that
// starts at 1.
int CTimeslotMeasConfigDlg::SlotCount() const
{
    return std::max(GetGlobalTimeSlotCount(), 1);
}

// Looks at the record, not at the combo box, so a handler must store a new selection in m_entity
// before asking.
bool CTimeslotMeasConfigDlg::IsChannelChosen() const
{
    return m_entity.SelectedChannel != NoneText;
}

void CTimeslotMeasConfigDlg::EnableApply(bool enable)
{
    EnableDialogControl(this, ID_APPLY, enable);
}

// ChangeValue sends no text event, so text set by the program does not enable Apply. The field is
// detached from the focus handling while its text is replaced.
void CTimeslotMeasConfigDlg::SetFieldText(wxTextCtrl* field, const wxString& text)
{
    m_focus.Detach(field);
    field->ChangeValue(text);
    m_focus.Attach(field);
}

// Shows m_entity in the controls. A page number outside the notebook, such as -1, leaves the
// current page selected.
void CTimeslotMeasConfigDlg::UpdateControls(int page)
{
    // While this is set, OnTextChanged ignores text events, which would otherwise report the
    // program's own updates as edits by the user.
    m_updating = true;
    m_channel->SetValue(m_entity.SelectedChannel);
    SetFieldText(m_slotList, m_entity.ActiveTS);
    m_auto->SetValue(m_entity.AveragingEnabled);
    m_count->SetValue(m_entity.AveragingCount);
    m_count->Enable(!m_entity.AveragingEnabled);
    m_absUnit->SetValue(m_entity.AbsUnit);
    m_relUnit->SetValue(m_entity.RelUnit);
    // Limits the stored resolution to 1 to 4 before turning it into a list index: 3 selects index
    // 2, "0.01", and a stray 0 selects "1".
    m_resolution->SetSelection(std::min(std::max(m_entity.Resolution, 1), 4) - 1);
    m_relative->SetValue(m_entity.RelativeChecked);
    m_reset->Enable(m_entity.RelativeChecked);
    // The ranges come before the values, since a spin control holds its value within its current
    // range: slot 12 would not survive the initial range of 1 to 8.
    m_avgRefSlot->SetRange(1, SlotCount());
    m_relRefSlot->SetRange(1, SlotCount());
    m_avgRefSlot->SetValue(m_entity.AvgRefTS);
    m_avgRefSlot->Enable(m_entity.AveragingEnabled);
    m_relRefSlot->SetValue(m_entity.RelRefTS);
    UpdateRefValueText();
    // Has to come after the Enable calls above, because it combines their conditions with whether
    // a channel is chosen and so has the final say.
    EnableChannelControls(IsChannelChosen());
    if (page >= 0 && static_cast<size_t>(page) < m_notebook->GetPageCount())
        m_notebook->SetSelection(page);
    m_updating = false;
    // Comes last, once the controls and the record agree and there is nothing left to apply.
    EnableApply(false);
}

// The count and the averaging reference slot are never enabled together: the count is set by hand
// when automatic averaging is off, the reference slot is used when it is on. Both also need a
// chosen channel.
void CTimeslotMeasConfigDlg::EnableChannelControls(bool on)
{
    UpdateMeasurandControl();
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_slotList, m_auto, m_absUnit, m_relUnit, m_resolution,
                                                              m_relative, m_refValue, m_relRefSlot})
        control->Enable(on);
    m_count->Enable(on && !m_entity.AveragingEnabled);
    m_avgRefSlot->Enable(on && m_entity.AveragingEnabled);
    m_reset->Enable(m_entity.RelativeChecked && IsChannelChosen());
}

// Without a connected node that supports the setting, the box shows the average and is locked. The
// record is not changed here, but UpdateEntity reads the box, so the next apply stores what is
// shown.
void CTimeslotMeasConfigDlg::UpdateMeasurandControl()
{
    CChannelNode* node = IsChannelChosen() ? ConnectedNode(m_entity.SelectedChannel) : nullptr;
    if (node && node->ParamTable.IsSupported(3, 30))
    {
        m_measurand->SetValue(m_entity.Measurand);
        m_measurand->Enable(true);
        return;
    }
    m_measurand->SetValue(AverageText);
    m_measurand->Enable(false);
}

// The selection goes into the record first, because IsChannelChosen and the functions called below
// read it from there. Choosing "none" keeps the averaging settings as they are and disables the
// controls that depend on a channel.
void CTimeslotMeasConfigDlg::OnChannelSelected(wxCommandEvent&)
{
    m_entity.SelectedChannel = m_channel->GetValue();
    const bool chosen = IsChannelChosen();
    m_entity.IsSelected = chosen;
    m_entity.View = chosen;
    if (chosen)
        LoadChannelAveraging();
    EnableChannelControls(chosen);
    EnableApply(true);
}

// Takes over the averaging settings of the chosen channel's node. If the channel is not connected,
// it falls back to manual averaging with a count of 4 and resolution 3, which the box shows as
// "0.01".
void CTimeslotMeasConfigDlg::LoadChannelAveraging()
{
    bool automatic = false;
    int count = 4;
    int resolution = 3;
    if (CChannelNode* node = ConnectedNode(m_entity.SelectedChannel))
    {
        const CMeasTimingSettings& timing = node->Settings.ContinuousAverage;
        automatic = timing.AutoAverage;
        count = timing.AverageCount;
        resolution = timing.AverageRes;
    }
    m_count->SetValue(count);
    m_auto->SetValue(automatic);
    m_resolution->SetSelection(std::min(std::max(resolution, 1), 4) - 1);
    m_entity.AveragingCount = count;
    m_entity.Resolution = resolution;
    m_entity.AveragingEnabled = automatic;
}

void CTimeslotMeasConfigDlg::OnMeasurandSelected(wxCommandEvent&)
{
    m_entity.SetMeasurand(m_measurand->GetValue());
    EnableApply(true);
}

// Switching to automatic saves the count in the control as the user's count, and switching back
// restores it. With 64 set by hand, 64 returns even if the count was changed in between by
// automatic averaging. The parent is told at once, without Apply.
void CTimeslotMeasConfigDlg::OnAutoAveragingCheck(wxCommandEvent&)
{
    const bool on = m_auto->GetValue();
    if (m_entity.AveragingEnabled && !on)
    {
        m_entity.AveragingCount = m_entity.AveragingCountUser;
        m_count->SetValue(m_entity.AveragingCount);
    }
    else if (!m_entity.AveragingEnabled && on)
        m_entity.AveragingCountUser = m_count->GetValue();
    m_entity.AveragingEnabled = on;
    m_count->Enable(!on);
    m_avgRefSlot->Enable(on);
    NotifyAveragingChanged();
}

// The control has already moved by one when this runs, so the stored count serves as the old
// value. From 64, a step to 65 is stored and shown as 128. The parent is not notified until the
// count is confirmed by Enter or by leaving the field.
void CTimeslotMeasConfigDlg::OnAveragingCountSpin(wxSpinEvent& event)
{
    const int value = event.GetPosition();
    const int count = SpinAveragingCount(m_entity.AveragingCount, value);
    // The second test covers a control that shows a value other than the permitted count even
    // though the stored count stays the same.
    if (count != m_entity.AveragingCount || count != value)
    {
        m_entity.AveragingCount = count;
        m_count->SetValue(count);
    }
}

void CTimeslotMeasConfigDlg::OnAveragingCountEnter(wxCommandEvent&)
{
    // The field stays detached while its text is rewritten, so that the rewrite is not taken for
    // another confirmation.
    m_focus.Detach(m_count);
    CommitAveragingCount();
    m_focus.Attach(m_count);
    NotifyAveragingChanged();
}

void CTimeslotMeasConfigDlg::CommitAveragingCount()
{
    // A text that is no whole number keeps the count the control holds.
    const double highest = TIMESLOT_MAX_AVERAGING_COUNT * 2.0;
    double typed = m_count->GetValue();
    EntryValueToTake(ReadEntryWholeNumber(m_count->GetTextValue()), -1.0, highest, typed);
    // The limits are applied before the cast, because converting a double beyond the range of int
    // is undefined. They reach past the valid counts on both sides and leave the final correction
    // to the rounding below.
    typed = LimitEntryToRange(typed, -1.0, highest);
    // The leading :: selects the free function; without it the member of the same name would hide
    // it.
    m_entity.AveragingCount = ::CommitAveragingCount(static_cast<int>(typed));
    m_count->SetValue(m_entity.AveragingCount);
}

// The event is queued, so the parent handles it after the current handler has returned. It carries
// the channel name as its string.
void CTimeslotMeasConfigDlg::NotifyAveragingChanged()
{
    wxCommandEvent changed(wxEVT_BUTTON, TIMESLOT_MEAS_AVERAGING_CHANGED);
    changed.SetString(m_channel->GetValue());
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->AddPendingEvent(changed);
}

// Nothing is converted on a change of unit: the record holds a separate reference value for each
// absolute unit, and the field switches to the one belonging to the new unit.
void CTimeslotMeasConfigDlg::OnAbsUnitSelected(wxCommandEvent&)
{
    m_entity.AbsUnit = m_absUnit->GetValue();
    m_entity.AbsUnitIndex = AbsUnitToIndex(m_entity.AbsUnit);
    UpdateRefValueText();
    EnableApply(true);
}

void CTimeslotMeasConfigDlg::OnRelUnitSelected(wxCommandEvent&)
{
    m_entity.RelUnit = m_relUnit->GetValue();
    m_entity.RelUnitIndex = RelUnitToIndex(m_entity.RelUnit);
    EnableApply(true);
}

void CTimeslotMeasConfigDlg::OnResolutionSelected(wxCommandEvent&)
{
    m_entity.Resolution = m_resolution->GetSelection() + 1;
    EnableApply(true);
}

void CTimeslotMeasConfigDlg::OnRelativeCheck(wxCommandEvent&)
{
    m_entity.RelativeChecked = m_relative->GetValue();
    m_reset->Enable(m_entity.RelativeChecked);
    EnableApply(true);
}

// The parent handles the reset before this continues, so whatever it changes in the record is part
// of what UpdateEntity sends next. Reset therefore also applies any other edits still open in the
// dialog.
void CTimeslotMeasConfigDlg::OnResetButton(wxCommandEvent&)
{
    if (wxWindow* parent = GetParent())
    {
        wxCommandEvent reset(wxEVT_BUTTON, TIMESLOT_MEAS_RESET_REFERENCE);
        parent->GetEventHandler()->ProcessEvent(reset);
    }
    CUIMainFrame::MarkCurrentTaskModified();
    UpdateEntity();
    EnableApply(false);
}

// UpdateEntity reads the controls and must run before Destroy.
void CTimeslotMeasConfigDlg::OnOk(wxCommandEvent&)
{
    CUIMainFrame::MarkCurrentTaskModified();
    UpdateEntity();
    Destroy();
}

// Leaves without UpdateEntity, so no apply event is sent and the edits in m_entity are dropped
// with the dialog.
void CTimeslotMeasConfigDlg::OnCancel(wxCommandEvent&)
{
    Destroy();
}

// Destroys the dialog explicitly, since the standard close handling of wxDialog would only hide it
// when it is not modal.
void CTimeslotMeasConfigDlg::OnClose(wxCloseEvent&)
{
    Destroy();
}

void CTimeslotMeasConfigDlg::OnApply(wxCommandEvent&)
{
    CUIMainFrame::MarkCurrentTaskModified();
    UpdateEntity();
    EnableApply(false);
}

void CTimeslotMeasConfigDlg::OnSlotListEnter(wxCommandEvent&)
{
    // A focus-loss event can still arrive after Destroy has been called; by then the list must no
    // longer be applied or announced.
    if (IsBeingDeleted())
        return;
    m_focus.Detach(m_slotList);
    ApplySlotListText(m_slotList->GetValue());
    m_focus.Attach(m_slotList);
    if (wxWindow* parent = GetParent())
    {
        // Sent for each confirmation, even when the list was refused or did not change.
        wxCommandEvent confirmed(wxEVT_BUTTON, NOTIFY_WINDOW_TIMESLOTS);
        parent->GetEventHandler()->ProcessEvent(confirmed);
    }
}

// Stores the normalized form of the list, or puts the last accepted list back into the field if
// the text is refused. The slot count matters because a list is checked against the slots that
// exist.
void CTimeslotMeasConfigDlg::ApplySlotListText(const wxString& text)
{
    wxString normal;
    // Texts beyond what a list of 255 slots needs are refused.
    if (!NormalizeTimeSlotList(text, GetGlobalTimeSlotCount(), normal))
    {
        SetFieldText(m_slotList, m_entity.ActiveTS);
        return;
    }
    if (normal == m_entity.ActiveTS)
        return;
    m_entity.ActiveTS = normal;
    const int count = SlotCount();
    // A reference slot must exist too: with 8 slots, a stored reference of 12 becomes 8. This is
    // reached only when the list has changed.
    if (m_entity.AvgRefTS > count)
    {
        m_entity.AvgRefTS = count;
        m_avgRefSlot->SetValue(count);
    }
    if (m_entity.RelRefTS > count)
    {
        m_entity.RelRefTS = count;
        m_relRefSlot->SetValue(count);
    }
    SetFieldText(m_slotList, m_entity.ActiveTS);
}

// For use after the global slot count has changed. The accepted list goes through the check again,
// because what is valid depends on that count.
void CTimeslotMeasConfigDlg::UpdateTimeslotCount()
{
    m_avgRefSlot->SetRange(1, SlotCount());
    m_relRefSlot->SetRange(1, SlotCount());
    ApplySlotListText(m_entity.ActiveTS);
}

void CTimeslotMeasConfigDlg::OnRefValueEnter(wxCommandEvent&)
{
    // As with the slot list, a late focus-loss event must not work on a dialog that is being
    // destroyed.
    if (IsBeingDeleted())
        return;
    m_focus.Detach(m_refValue);
    ApplyRefValueText(m_refValue->GetValue());
    m_focus.Attach(m_refValue);
}

// Shows the reference value stored for the current absolute unit. For a unit that has none, the
// field becomes empty.
void CTimeslotMeasConfigDlg::UpdateRefValueText()
{
    double value = 0.0;
    wxString text;
    if (GetReferenceValue(m_entity, value))
    {
        m_entity.AbsUnitIndex = AbsUnitToIndex(m_entity.AbsUnit);
        m_formatter.FormatValueMilli(m_entity.AbsUnit, value, text);
    }
    SetFieldText(m_refValue, text);
}

// A unit typed with the number wins over the selected one, and the value is converted to the
// selected unit before it is stored: one watt typed while dBm is selected is stored as 30 dBm. An
// entry of 200 dBm is cut to 140. Unreadable text stores nothing, and the field returns to the
// stored value.
void CTimeslotMeasConfigDlg::ApplyRefValueText(const wxString& text)
{
    wxString unit = m_entity.AbsUnit;
    m_formatter.ParseUnitText(m_entity.AbsUnit, text, unit);
    const SEntryReading reading = m_formatter.ReadValue(text);
    double beyond = 0.0;
    if (reading.IsNumber())
        StoreReferenceValue(m_entity, CUIValueFormatter::ConvertUnit(m_entity.AbsUnit, unit, reading.Value));
    else if (EntryValueToTake(reading, -HUGE_VAL, HUGE_VAL, beyond))
        // Too small or too large for a double: the unit's range limits it.
        StoreReferenceValue(m_entity, beyond);
    UpdateRefValueText();
}

// The value is expected in the record's current absolute unit. It is limited like a typed one, but
// does not enable Apply.
void CTimeslotMeasConfigDlg::SetRefValue(double value)
{
    StoreReferenceValue(m_entity, value);
    UpdateRefValueText();
}

void CTimeslotMeasConfigDlg::OnTextChanged(wxCommandEvent&)
{
    if (!m_updating)
        EnableApply(true);
}

// Limits the slot to what the connected node permits and to the slots that exist. With a node
// range of 3 to 6, a choice of 8 becomes 6 and a choice of 1 becomes 3.
void CTimeslotMeasConfigDlg::OnAvgRefSlotChanged(wxCommandEvent&)
{
    double low = 1.0;
    double high = SlotCount();
    if (CChannelNode* node = IsChannelChosen() ? ConnectedNode(m_entity.SelectedChannel) : nullptr)
        node->ParamTable.GetRangeG3P20(low, high, SlotCount());
    int value = m_avgRefSlot->GetValue();
    value = std::min(value, static_cast<int>(high));
    value = std::max(value, static_cast<int>(low));
    // The slot count is applied last so that it wins even if the node's lower limit lies above it.
    value = std::min(value, SlotCount());
    m_entity.AvgRefTS = value;
    if (m_avgRefSlot->GetValue() != value)
        m_avgRefSlot->SetValue(value);
    EnableApply(true);
}

void CTimeslotMeasConfigDlg::OnRelRefSlotChanged(wxCommandEvent&)
{
    m_entity.RelRefTS = std::min(m_relRefSlot->GetValue(), SlotCount());
    EnableApply(true);
}

// Calls made while the timer is running do not restart it, so a burst of count changes leads to
// one refresh, 400 ms after the first call.
void CTimeslotMeasConfigDlg::StartCountRefresh()
{
    if (!m_countTimer.IsRunning())
        m_countTimer.StartOnce(400);
}

// Brings the control in line with the record, which is the leading copy of the count here.
void CTimeslotMeasConfigDlg::OnCountRefreshTimer(wxTimerEvent&)
{
    if (m_count->GetValue() != m_entity.AveragingCount)
        m_count->SetValue(m_entity.AveragingCount);
}

// Collects the controls into the record and sends it to the parent. The automatic averaging flag
// and the reference value are not read here, since their own handlers have already stored them.
void CTimeslotMeasConfigDlg::UpdateEntity()
{
    // A list typed but not yet confirmed (its focus-loss Enter is still
    // queued) is checked now; a refused one keeps ActiveTS.
    ApplySlotListText(m_slotList->GetValue());
    // Holds only the fields that decide about the auto scale. It may replace m_notified as a whole
    // because no other fields of that record are compared.
    CUITimeslotMeasConfigEntity candidate;
    candidate.SelectedChannel = m_channel->GetValue();
    candidate.ActiveTS = m_entity.ActiveTS;
    candidate.RelativeChecked = m_relative->GetValue();
    candidate.AbsUnit = m_absUnit->GetValue();
    candidate.AbsUnitIndex = AbsUnitToIndex(candidate.AbsUnit);
    candidate.RelUnit = m_relUnit->GetValue();
    candidate.RelUnitIndex = RelUnitToIndex(candidate.RelUnit);
    candidate.RelRefTS = m_relRefSlot->GetValue();
    const bool layoutChanged =
        candidate.SelectedChannel != m_notified.SelectedChannel || candidate.ActiveTS != m_notified.ActiveTS ||
        candidate.RelativeChecked != m_notified.RelativeChecked || candidate.AbsUnit != m_notified.AbsUnit ||
        candidate.RelUnit != m_notified.RelUnit || candidate.RelRefTS != m_notified.RelRefTS;
    if (layoutChanged)
        m_notified = candidate;

    m_entity.SelectedChannel = m_channel->GetValue();
    m_entity.SetMeasurand(m_measurand->GetValue());
    m_entity.RelativeChecked = m_relative->GetValue();
    m_entity.AveragingCount = m_count->GetValue();
    m_entity.AvgRefTS = m_avgRefSlot->GetValue();
    m_entity.AbsUnit = candidate.AbsUnit;
    m_entity.AbsUnitIndex = candidate.AbsUnitIndex;
    m_entity.RelUnit = candidate.RelUnit;
    m_entity.RelUnitIndex = candidate.RelUnitIndex;
    m_entity.Resolution = m_resolution->GetSelection() + 1;
    m_entity.RelRefTS = candidate.RelRefTS;
    wxWindow* parent = GetParent();
    if (parent)
    {
        // Handled before this returns, so the parent can fetch the record while the dialog still
        // exists; OnOk destroys it right afterwards.
        wxCommandEvent apply(wxEVT_BUTTON, TIMESLOT_MEAS_DIALOG_APPLY);
        parent->GetEventHandler()->ProcessEvent(apply);
    }
    m_reset->Enable(m_entity.RelativeChecked && IsChannelChosen());
    if (layoutChanged && parent)
    {
        wxCommandEvent autoScale(wxEVT_BUTTON, TIMESLOT_AUTO_SCALE);
        // The queued event names the parent as its source because the dialog may be gone when it
        // is handled. Queuing also lets the scaling run after the new settings have been applied.
        autoScale.SetEventObject(parent);
        parent->GetEventHandler()->AddPendingEvent(autoScale);
    }
}
