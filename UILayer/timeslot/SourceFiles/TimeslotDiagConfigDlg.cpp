/*
 * Dialog for the diagram's power axis, window name and grid lines. It edits its own record,
 * m_entity: controls are filled from it, and the field handlers write accepted entries back and
 * redisplay the result. OK and Apply copy the remaining control states into the record and send
 * the parent an event. The caller is expected to set the record with SetDiagramEntity and then
 * show it through UpdateControls. The parent receives a further event when the dialog is
 * destroyed.
 */
#include "TimeslotDiagConfigDlg.h"

#include "ColourScheme.h"
#include "HelpTopic.h"
#include "TimeSlotPowerField.h"
#include "TimeslotDialogIds.h"
#include "TimeslotDialogLayout.h"
#include "TimeslotDialogRules.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

namespace
{
// The frame and inner padding of a one-line field, with a little room.
const int NAME_FIELD_PADDING = 24;
} // namespace

CTimeslotDiagConfigDlg::CTimeslotDiagConfigDlg(wxWindow* parent, wxWindowID id, const wxString& title)
    : CProgramDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    CreateControls();
    // Nothing has been edited yet, so Apply starts disabled.
    EnableApply(false);
    for (wxTextCtrl* field : {m_minPower, m_maxPower, m_powerDiv, m_name})
        m_focus.Attach(field);
    // With the focus on Cancel, no text field is being edited when the dialog opens.
    if (wxWindow* cancel = FindWindow(ID_CANCEL))
        cancel->SetFocus();

    const std::pair<int, void (CTimeslotDiagConfigDlg::*)(wxCommandEvent&)> enters[] = {
        {ID_MIN_POWER, &CTimeslotDiagConfigDlg::OnMinPowerEnter},
        {ID_MAX_POWER, &CTimeslotDiagConfigDlg::OnMaxPowerEnter},
        {ID_POWER_DIV, &CTimeslotDiagConfigDlg::OnPowerDivEnter},
        {ID_NAME, &CTimeslotDiagConfigDlg::OnWindowNameEnter}};
    for (const auto& [fieldId, handler] : enters)
    {
        // Enter and loss of focus share one handler, so an entry is taken over either way. Typing
        // alone only enables Apply through OnChanged.
        Bind(wxEVT_TEXT_ENTER, handler, this, fieldId);
        Bind(wxEVT_COMMAND_KILL_FOCUS, handler, this, fieldId);
        Bind(wxEVT_TEXT, &CTimeslotDiagConfigDlg::OnChanged, this, fieldId);
    }
    Bind(wxEVT_RADIOBUTTON, &CTimeslotDiagConfigDlg::OnScaleModeRadio, this, ID_MAX_RADIO);
    Bind(wxEVT_RADIOBUTTON, &CTimeslotDiagConfigDlg::OnScaleModeRadio, this, ID_DIV_RADIO);
    Bind(wxEVT_CHECKBOX, &CTimeslotDiagConfigDlg::OnGridLinesCheck, this, ID_GRID);
    Bind(wxEVT_BUTTON, &CTimeslotDiagConfigDlg::OnOk, this, ID_OK);
    Bind(wxEVT_BUTTON, &CTimeslotDiagConfigDlg::OnCancel, this, ID_CANCEL);
    Bind(wxEVT_BUTTON, &CTimeslotDiagConfigDlg::OnApply, this, ID_APPLY);
    // A page change also counts as a change and enables Apply, so UpdateControls disables it again
    // after selecting a page.
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CTimeslotDiagConfigDlg::OnChanged, this, ID_NOTEBOOK);
    Bind(wxEVT_CLOSE_WINDOW, &CTimeslotDiagConfigDlg::OnClose, this);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { ShowHelpTopic(GetSelectedPage() == 0 ? 6720 : 6730); });
}

CTimeslotDiagConfigDlg::~CTimeslotDiagConfigDlg()
{
    // The parent is told while this dialog is still being destroyed, and its handler runs before
    // the destructor goes on. It may use the event object to recognise the dialog but must not
    // keep the pointer.
    if (wxWindow* parent = GetParent())
    {
        wxCommandEvent closed(wxEVT_BUTTON, TIMESLOT_DIAG_DIALOG_CLOSED);
        closed.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(closed);
    }
    // The child controls still exist here, because the base class deletes them after this
    // destructor body. Detaching has to happen before that.
    for (wxTextCtrl* field : {m_minPower, m_maxPower, m_powerDiv, m_name})
        m_focus.Detach(field);
}

// Creates the controls at fixed starting positions and sizes; FitLayout later enlarges them to
// suit the font. The texts given here are placeholders until UpdateControls writes the record's
// values.
void CTimeslotDiagConfigDlg::CreateControls()
{
    const wxFont& font = CColourScheme::GetScheme()->GetFont(1);
    auto* panel = new wxPanel(this, 11418, wxPoint(0, 0), wxSize(256, 240), wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    panel->SetFont(font);
    new wxStaticBox(panel, 8129, wxEmptyString, wxPoint(2, 2), wxSize(240, 178), 0, wxS("groupBox"));
    new wxButton(panel, ID_OK, wxS("OK"), wxPoint(41, 184), wxSize(60, 25));
    new wxButton(panel, ID_CANCEL, wxS("Cancel"), wxPoint(108, 184), wxSize(60, 25));
    new wxButton(panel, ID_APPLY, wxS("Apply"), wxPoint(174, 184), wxSize(60, 25));
    m_notebook = new wxNotebook(panel, ID_NOTEBOOK, wxPoint(5, 12), wxSize(232, 160), 0, wxS("notebook"));

    auto* axes = new wxPanel(m_notebook, 11815, wxPoint(3, 10), wxSize(224, 150), wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    new wxStaticBox(axes, 11707, wxS("Y Axis"), wxPoint(0, 1), wxSize(222, 120), 0, wxS("groupBox"));
    new wxStaticText(axes, 11822, wxS("Min Power"), wxPoint(10, 18), wxDefaultSize, 0, wxS("WxStaticText2"));
    // Limits typing in the power fields to the characters the formatter accepts. Each control
    // keeps its own copy of the validator, so the local one may go out of scope.
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetIncludes(m_formatter.GetAcceptedCharacters());
    m_minPower = new wxTextCtrl(axes, ID_MIN_POWER, wxS("-70.000 dBm"), wxPoint(123, 18), wxSize(78, 21),
                                wxTE_PROCESS_ENTER, validator, wxS("m_pDiagYMin_Edit"));
    new wxStaticBox(axes, 11831, wxEmptyString, wxPoint(5, 41), wxSize(212, 68), 0, wxS("groupBox"));
    // wxRB_GROUP starts a new radio group and the second button, created without it, joins.
    // Selecting one therefore clears the other.
    m_maxRadio = new wxRadioButton(axes, ID_MAX_RADIO, wxEmptyString, wxPoint(80, 53), wxSize(16, 17), wxRB_GROUP,
                                   wxDefaultValidator, wxS("m_pDiagYMax_RadioButton"));
    new wxStaticText(axes, 11807, wxS("Max Power"), wxPoint(10, 53));
    m_maxPower = new wxTextCtrl(axes, ID_MAX_POWER, wxS("30.000 dBm"), wxPoint(123, 53), wxSize(78, 21),
                                wxTE_PROCESS_ENTER, validator, wxS("text"));
    m_divRadio = new wxRadioButton(axes, ID_DIV_RADIO, wxEmptyString, wxPoint(80, 80), wxSize(16, 17), 0,
                                   wxDefaultValidator, wxS("m_pDiagYPowDiv_RadioButton"));
    new wxStaticText(axes, 11823, wxS("Power/Div"), wxPoint(10, 80));
    m_powerDiv = new wxTextCtrl(axes, ID_POWER_DIV, wxS("10.000 dB"), wxPoint(123, 80), wxSize(78, 21),
                                wxTE_PROCESS_ENTER, validator);

    auto* plot = new wxPanel(m_notebook, 11809, wxPoint(45, 10), wxSize(401, 150), wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    new wxStaticBox(plot, 11820, wxEmptyString, wxPoint(0, 1), wxSize(222, 125), 0, wxS("groupBox"));
    new wxStaticText(plot, 11413, wxS("Name"), wxPoint(10, 20), wxDefaultSize, 0, wxS("Name"));
    m_name = new wxTextCtrl(plot, ID_NAME, wxS("Timeslot"), wxPoint(110, 19), wxSize(105, 21), wxTE_PROCESS_ENTER,
                            wxDefaultValidator, wxS("m_pDiagName_Edit"));
    new wxStaticText(plot, 11818, wxS("Grid Lines"), wxPoint(10, 45), wxDefaultSize, 0, wxS("Grid Lines"));
    m_grid = new wxCheckBox(plot, ID_GRID, wxEmptyString, wxPoint(110, 43), wxSize(15, 17), 0, wxDefaultValidator,
                            wxS("WxCheckBox1"));
    m_notebook->AddPage(axes, wxS("Axes"));
    m_notebook->AddPage(plot, wxS("Plot"));

    m_minPower->SetToolTip(wxS("Minimum Power"));
    m_maxPower->SetToolTip(wxS("Maximum Power"));
    m_powerDiv->SetToolTip(wxS("Power/Div"));
    m_name->SetToolTip(wxS("Window Name"));
    // The starting state is the Power/Div mode: its radio button is on and the maximum field is
    // disabled. UpdateControls later sets both from the record.
    m_maxPower->Enable(false);
    m_divRadio->SetValue(true);
    // The limit applies to what the user types, not to texts set by the program.
    for (wxTextCtrl* field : {m_minPower, m_maxPower, m_powerDiv})
        field->SetMaxLength(14);
    m_name->SetMaxLength(50);
    m_panel = panel;
}

// Fields only grow, never shrink below their present width. The name is measured from the field,
// so it should already be filled in when this is called.
void CTimeslotDiagConfigDlg::FitLayout()
{
    // The power fields show the longest value of any unit, the name field
    // at least a window's own name; then every control gets the size the
    // toolkit needs in the arrangement above.
    for (wxTextCtrl* field : {m_minPower, m_maxPower, m_powerDiv})
        field->SetSize(std::max(field->GetSize().x, PowerFieldWidth(field)), -1);
    const int nameText = std::max(m_name->GetTextExtent(wxS("Timeslot Window 88")).x,
                                  m_name->GetTextExtent(m_name->GetValue()).x);
    m_name->SetSize(std::max(m_name->GetSize().x, nameText + NAME_FIELD_PADDING), -1);
    FitTimeslotDialog(this, m_panel, m_notebook);
}

// Copies the record, so edits stay in the dialog until the parent fetches them. Only the title
// changes here; the controls follow with UpdateControls.
void CTimeslotDiagConfigDlg::SetDiagramEntity(const CUITimeslotDiagConfigEntity& record)
{
    m_entity = record;
    SetTitle(wxS("Diagram Configuration [") + m_entity.TSWinName + wxS("]"));
}

// Sets the unit on the record first, then rewrites the three power texts so that values and unit
// labels agree.
void CTimeslotDiagConfigDlg::SetUnit(const wxString& unit)
{
    m_entity.SetUnit(unit);
    UpdatePowerTexts();
}

int CTimeslotDiagConfigDlg::GetSelectedPage() const
{
    return m_notebook->GetSelection();
}

void CTimeslotDiagConfigDlg::EnableApply(bool enable)
{
    EnableDialogControl(this, ID_APPLY, enable);
}

// Replaces a field's text with its m_focus handling detached, then attaches it again. SetValue
// still sends a text event, which enables Apply through OnChanged.
void CTimeslotDiagConfigDlg::WriteField(wxTextCtrl* field, const wxString& text)
{
    m_focus.Detach(field);
    field->SetValue(text);
    m_focus.Attach(field);
}

wxString CTimeslotDiagConfigDlg::FormatPower(double value, const wxString& unit)
{
    wxString text;
    m_formatter.FormatValueMilli(unit, value, text);
    return text;
}

// Returns false if the text cannot be read as a level; callers then leave the record as it is.
bool CTimeslotDiagConfigDlg::ReadPower(const wxString& text, const wxString& unit, double& value)
{
    return ReadLevelEntry(m_formatter, text, unit, value);
}

void CTimeslotDiagConfigDlg::UpdatePowerTexts()
{
    // Normalising may change the record, so it has to come before the texts are formatted. The
    // division is shown in its own unit from GetDivisionUnit, the other two values in the record's
    // unit.
    NormalizeDiagramPowers(m_entity);
    WriteField(m_minPower, FormatPower(m_entity.FocusPower, m_entity.GetUnit()));
    WriteField(m_powerDiv, FormatPower(m_entity.PowerDiv, GetDivisionUnit(m_entity.GetUnit())));
    WriteField(m_maxPower, FormatPower(m_entity.MaxPower, m_entity.GetUnit()));
}

// Loads all controls from the record and selects the given page. A page number out of range, such
// as -1, leaves the current page open.
void CTimeslotDiagConfigDlg::UpdateControls(int page)
{
    m_maxRadio->SetValue(m_entity.MaxPowEnabled);
    m_divRadio->SetValue(!m_entity.MaxPowEnabled);
    m_maxPower->Enable(m_entity.MaxPowEnabled);
    m_powerDiv->Enable(!m_entity.MaxPowEnabled);
    UpdatePowerTexts();
    m_grid->SetValue(m_entity.GridViewable);
    WriteField(m_name, m_entity.TSWinName);
    if (page >= 0 && static_cast<size_t>(page) < m_notebook->GetPageCount())
        m_notebook->SetSelection(page);
    // Must stay last: filling the fields and switching the page send events that enable Apply,
    // although the user has changed nothing.
    EnableApply(false);
}

// Takes over a new minimum. When it is accepted, the maximum and the division are written again as
// well, since the record may have adjusted them.
void CTimeslotDiagConfigDlg::OnMinPowerEnter(wxCommandEvent&)
{
    // Destroying the window can take the focus from a field and call this handler; the controls
    // must not be touched then.
    if (IsBeingDeleted())
        return;
    m_focus.Detach(m_minPower);
    double value = 0.0;
    const wxString unit = m_entity.GetUnit();
    // The entry reaches the record only if it can be read, because the second call is skipped
    // otherwise.
    if (ReadPower(m_minPower->GetValue(), unit, value) && ApplyMinimumPower(m_entity, value))
    {
        WriteField(m_maxPower, FormatPower(m_entity.MaxPower, unit));
        WriteField(m_powerDiv, FormatPower(m_entity.PowerDiv, GetDivisionUnit(unit)));
    }
    // The field is always rewritten from the record, so an unreadable entry is replaced by the
    // stored value and an accepted one appears in standard format.
    m_minPower->SetValue(FormatPower(m_entity.FocusPower, unit));
    m_focus.Attach(m_minPower);
    EnableApply(true);
}

void CTimeslotDiagConfigDlg::OnMaxPowerEnter(wxCommandEvent&)
{
    if (IsBeingDeleted())
        return;
    m_focus.Detach(m_maxPower);
    double value = 0.0;
    const wxString unit = m_entity.GetUnit();
    // A new maximum leaves the minimum alone and updates the division text instead.
    if (ReadPower(m_maxPower->GetValue(), unit, value) && ApplyMaximumPower(m_entity, value))
        WriteField(m_powerDiv, FormatPower(m_entity.PowerDiv, GetDivisionUnit(unit)));
    m_maxPower->SetValue(FormatPower(m_entity.MaxPower, unit));
    m_focus.Attach(m_maxPower);
    EnableApply(true);
}

void CTimeslotDiagConfigDlg::OnPowerDivEnter(wxCommandEvent&)
{
    if (IsBeingDeleted())
        return;
    m_focus.Detach(m_powerDiv);
    double value = 0.0;
    const wxString unit = m_entity.GetUnit();
    const wxString divisionUnit = GetDivisionUnit(unit);
    // The entry is read in the division unit, not the record's unit. An accepted division is
    // followed by a new text for the maximum.
    if (ReadPower(m_powerDiv->GetValue(), divisionUnit, value) && ApplyPowerPerDivision(m_entity, value))
        WriteField(m_maxPower, FormatPower(m_entity.MaxPower, unit));
    m_powerDiv->SetValue(FormatPower(m_entity.PowerDiv, divisionUnit));
    m_focus.Attach(m_powerDiv);
    EnableApply(true);
}

// Exactly one of the two fields is editable, depending on the mode. Comparing with the record
// first means that choosing the mode already in force does not enable Apply.
void CTimeslotDiagConfigDlg::OnScaleModeRadio(wxCommandEvent&)
{
    const bool maxMode = m_maxRadio->GetValue();
    const bool changed = maxMode != m_entity.MaxPowEnabled;
    m_entity.MaxPowEnabled = maxMode;
    m_maxPower->Enable(maxMode);
    m_powerDiv->Enable(!maxMode);
    if (changed)
        EnableApply(true);
}

void CTimeslotDiagConfigDlg::OnGridLinesCheck(wxCommandEvent&)
{
    m_entity.GridViewable = m_grid->GetValue();
    EnableApply(true);
}

void CTimeslotDiagConfigDlg::OnWindowNameEnter(wxCommandEvent&)
{
    if (IsBeingDeleted())
        return;
    m_focus.Detach(m_name);
    // Spaces at both ends are dropped, so "  Slot A " becomes "Slot A". If nothing remains, the
    // stored name is kept and written back to the field.
    const wxString name = wxString(m_name->GetValue()).Trim(true).Trim(false);
    if (!name.empty())
        m_entity.TSWinName = name;
    m_name->SetValue(m_entity.TSWinName);
    m_focus.Attach(m_name);
    EnableApply(true);
}

// Copies the mode, grid and name into the record and then tells the parent to fetch it. The power
// fields are not read here; their values reach the record through the Enter and focus handlers.
void CTimeslotDiagConfigDlg::UpdateEntity()
{
    m_entity.MaxPowEnabled = m_maxRadio->GetValue();
    m_entity.GridViewable = m_grid->GetValue();
    // A name typed but not confirmed counts; a blank one keeps the name.
    if (!wxString(m_name->GetValue()).Trim(true).Trim(false).empty())
        m_entity.TSWinName = m_name->GetValue();
    SetTitle(wxS("Diagram Configuration [") + m_entity.TSWinName + wxS("]"));
    if (wxWindow* parent = GetParent())
    {
        wxCommandEvent apply(wxEVT_BUTTON, TIMESLOT_DIAG_DIALOG_APPLY);
        // The parent's handler has finished when this returns, so OnOk may destroy the dialog
        // directly afterwards.
        parent->GetEventHandler()->ProcessEvent(apply);
    }
}

void CTimeslotDiagConfigDlg::OnOk(wxCommandEvent&)
{
    // The task is marked as modified before the parent applies the record.
    CUIMainFrame::MarkCurrentTaskModified();
    UpdateEntity();
    Destroy();
}

void CTimeslotDiagConfigDlg::OnCancel(wxCommandEvent&)
{
    // Drops the edits since the last Apply; settings already applied remain with the parent.
    Destroy();
}

void CTimeslotDiagConfigDlg::OnApply(wxCommandEvent&)
{
    CUIMainFrame::MarkCurrentTaskModified();
    UpdateEntity();
    // Comes after UpdateEntity, so Apply stays disabled until the next change.
    EnableApply(false);
}

void CTimeslotDiagConfigDlg::OnChanged(wxCommandEvent&)
{
    EnableApply(true);
}

void CTimeslotDiagConfigDlg::OnClose(wxCloseEvent&)
{
    // Closing by the window frame acts like Cancel: nothing is applied, and the destructor informs
    // the parent.
    Destroy();
}
