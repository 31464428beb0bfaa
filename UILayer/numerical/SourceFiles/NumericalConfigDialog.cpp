/*
 * Common part of a notebook dialog that edits numeric display settings column by column. The
 * building helpers create a column's controls with ids derived from its index, and
 * BindSharedHandlers repeats that arithmetic to connect them, so the controls must exist before it
 * runs. Handlers carry input from the controls into the fields that CopyFields refers to, rewrite
 * texts that depend on a changed unit and enable Apply. OK and Apply both go through Finish, which
 * calls ApplyChanges, while Cancel only destroys the dialog.
 */
#include "NumericalConfigDialog.h"

#include "ColourScheme.h"
#include "HelpTopic.h"
#include "NumericalDialogControls.h"
#include "NumericalEntities.h"
#include "NumericalEntitySet.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"
#include "UnitTexts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <functional>

using namespace NumericalConfigRules;
using namespace NumericalDialogControls;

namespace
{
constexpr int MAX_VALUE_LENGTH = 13;

wxTextCtrl* NewValueField(wxWindow* parent, int id, int x, int y, int width)
{
    // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and Enter would not
    // trigger the reading of the entry.
    auto* field =
        new wxTextCtrl(parent, id, wxString(), GridPoint(x, y), GridSize(width, 20), wxTE_PROCESS_ENTER);
    field->SetMaxLength(MAX_VALUE_LENGTH);
    return field;
}

wxButton* NewGridButton(wxWindow* parent, int id, int x, int y, int width)
{
    return new wxButton(parent, id, wxString(), GridPoint(x, y), GridSize(width, 20));
}
} // namespace

// Maps the three relative units to their indices; any other text returns the previous index, so an
// unknown unit changes nothing.
int RelativeUnitIndex(const wxString& unit, int previous)
{
    if (unit == UNIT_DB)
        return 1;
    if (unit == UNIT_LINEAR)
        return 4;
    if (unit == UNIT_DELTA_PERCENT)
        return 5;
    return previous;
}

CNumericalConfigDialog::CNumericalConfigDialog(CUIContinuousNumericalFrame* window, wxWindowID id,
                                               const wxString& title, const wxPoint& position,
                                               const wxSize& size, long style, const wxChar* titleText,
                                               int helpTopic, LimitRangeClamp limitClamp)
    : CProgramDialog(window, id, title, position, size, style), m_window(window), m_titleText(titleText),
      m_helpTopic(helpTopic), m_limitClamp(limitClamp)
{
}

// --- Building ---

void CNumericalConfigDialog::ApplySchemeFont(wxWindow* control)
{
    // Without a colour scheme the control simply keeps its default font.
    if (CColourScheme* scheme = CColourScheme::GetScheme())
        control->SetFont(scheme->GetFont(1));
}

wxPanel* CNumericalConfigDialog::NewDialogPanel(int width, int height)
{
    auto* panel = new wxPanel(this, ID_PANEL, wxPoint(0, 0), GridSize(width, height),
                              wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel"));
    ApplySchemeFont(panel);
    return panel;
}

void CNumericalConfigDialog::NewValuePageLabels(wxWindow* unit, wxWindow* relative, wxWindow* aux, int right)
{
    // The vertical positions repeat those in NewValueControls, for example 77 for the resolution
    // row, so a row has to be moved in both places.
    NewGridLabel(unit, 11493, wxS("Absolute"), 6, 12, right);
    NewGridLabel(unit, 11488, wxS("Relative"), 6, 44, right);
    NewGridLabel(unit, 11483, wxS("Resolution (dB)"), 6, 77, right);
    NewGridLabel(relative, 11505, wxS("Relative"), 5, 10, right);
    NewGridLabel(relative, 11450, wxS("Reset"), 5, 32, right);
    NewGridLabel(relative, 11500, wxS("Ref. Value"), 5, 62, right);
    NewGridLabel(aux, 11476, wxS("1st"), 8, 11, right);
    NewGridLabel(aux, 11471, wxS("2nd"), 8, 37, right);
    NewGridLabel(aux, 11466, wxS("3rd"), 8, 63, right);
    NewGridLabel(aux, 11447, wxS("Aux. Reset"), 8, 89, right);
}

void CNumericalConfigDialog::NewLimitPageLabels(wxWindow* limits, int right)
{
    // These rows pair with the ones in NewLimitControls, which uses the same vertical positions.
    NewGridLabel(limits, 11444, wxS("Upper"), 6, 12, right);
    NewGridLabel(limits, 11439, wxS("Upper Value"), 6, 34, right);
    NewGridLabel(limits, 11434, wxS("Lower"), 6, 59, right);
    NewGridLabel(limits, 11429, wxS("Lower Value"), 6, 80, right);
    NewGridLabel(limits, 11424, wxS("Warning Beep"), 6, 104, right);
}

void CNumericalConfigDialog::NewValueControls(SValueColumn& column, int i, const SColumnLayout& layout,
                                              wxWindow* unit, wxWindow* relative, wxWindow* aux)
{
    // Columns lie side by side, one step apart: with fieldX 60 and step 80, column 2 would start
    // at 220. Boxes have their own offset because they are placed apart from the wider fields.
    const int fieldX = layout.fieldX + layout.step * i;
    const int boxX = layout.boxX + layout.step * i;
    const int width = layout.width;
    // Most ids count down from their base as the column index grows. BindSharedHandlers computes
    // them the same way, so a changed sign here would leave a control without its handler.
    column.absUnit = NewGridChoice(unit, ID_ABS_UNIT - i, fieldX, 12, width, layout.absoluteUnits);
    column.absUnit->SetSelection(1);
    column.relUnit =
        NewGridChoice(unit, ID_REL_UNIT - i, fieldX, 44, width, {UNIT_LINEAR, UNIT_DB, UNIT_DELTA_PERCENT});
    // Entry 1 is UNIT_DB in the list just above.
    column.relUnit->SetSelection(1);
    column.resolution = NewGridChoice(unit, ID_RESOLUTION - i, fieldX, 77, width,
                                      {wxS("1"), wxS("0.1"), wxS("0.01"), wxS("0.001")});
    column.resolution->SetSelection(2);
    column.relative = NewGridBox(relative, layout.relativeId - i, boxX, 10);
    column.reset = NewGridButton(relative, ID_RESET - i, fieldX, 32, width);
    column.reference = NewValueField(relative, ID_REFERENCE - i, fieldX, 62, width);
    const int auxIds[3] = {ID_AUX1, ID_AUX2, ID_AUX3};
    for (int k = 0; k < 3; ++k)
    {
        // Rows are 26 units apart, giving 11, 37 and 63, which match the labels 1st, 2nd and 3rd.
        column.aux[k] = NewGridChoice(aux, auxIds[k] - i, fieldX, 11 + 26 * k, width, layout.auxChoices);
        SelectChoiceText(column.aux[k], layout.auxInitial[k]);
    }
    column.auxReset = NewGridButton(aux, ID_AUX_RESET - i, fieldX, 89, width);
}

void CNumericalConfigDialog::NewLimitControls(SValueColumn& column, int i, const SColumnLayout& layout,
                                              wxWindow* limits)
{
    const int fieldX = layout.fieldX + layout.step * i;
    const int boxX = layout.boxX + layout.step * i;
    column.upper = NewGridBox(limits, ID_UPPER - i, boxX, 12);
    // The two limit value fields count their ids upwards, unlike the boxes around them; the
    // handlers rely on that difference.
    column.upperValue = NewValueField(limits, ID_UPPER_VALUE + i, fieldX, 34, layout.width);
    column.lower = NewGridBox(limits, ID_LOWER - i, boxX, 59);
    column.lowerValue = NewValueField(limits, ID_LOWER_VALUE + i, fieldX, 80, layout.width);
    column.beep = NewGridBox(limits, ID_BEEP - i, boxX, 104);
}

void CNumericalConfigDialog::NewButtonRow(wxWindow* panel, int x, int step, int y)
{
    // The standard ids let BindSharedHandlers, FocusCancel and EnableApply reach these buttons
    // without stored pointers.
    const struct
    {
        int id;
        const wxChar* label;
    } buttons[] = {{wxID_OK, wxS("OK")}, {wxID_CANCEL, wxS("Cancel")}, {wxID_APPLY, wxS("Apply")}};
    for (const auto& b : buttons)
    {
        auto* button = new wxButton(panel, b.id, b.label, GridPoint(x, y), GridSize(68, 22));
        ApplySchemeFont(button);
        x += step;
    }
}

// --- Setting up ---

void CNumericalConfigDialog::SetWindowName(const wxString& name)
{
    SetTitle(wxString(m_titleText) + wxS(" [") + name + wxS("]"));
}

void CNumericalConfigDialog::ShowWindowName()
{
    if (m_window && m_window->GetEntitySet())
        SetWindowName(m_window->GetEntitySet()->DisplayEntity.WindowName);
}

void CNumericalConfigDialog::RestorePage(int page)
{
    // ChangeSelection sends no page event, so OnPageChanged does not run and m_page has to be read
    // back below. A page out of range leaves the current one selected.
    if (page >= 0 && page < static_cast<int>(m_notebook->GetPageCount()))
        m_notebook->ChangeSelection(page);
    m_page = m_notebook->GetSelection();
}

void CNumericalConfigDialog::SetValueFilters()
{
    wxTextValidator valueFilter(wxFILTER_INCLUDE_CHAR_LIST);
    valueFilter.SetIncludes(m_formatter.GetAcceptedCharacters());
    for (int i = 0; i < COLUMNS; ++i)
    {
        SValueColumn& column = ValueColumn(i);
        // SetValidator stores a clone, so the one local filter can serve every field and may go
        // out of scope afterwards.
        for (wxTextCtrl* field : {column.reference, column.upperValue, column.lowerValue})
            field->SetValidator(valueFilter);
    }
}

void CNumericalConfigDialog::FocusCancel()
{
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetFocus();
}

void CNumericalConfigDialog::BindSharedHandlers()
{
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(true); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); }, wxID_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(false); }, wxID_APPLY);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { ShowHelpTopic(m_helpTopic); });
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CNumericalConfigDialog::OnPageChanged, this, ID_NOTEBOOK);
    // An entry is read on Enter and when the field loses the focus.
    auto onEntry = [this](int id, std::function<void()> read)
    {
        auto run = [this, read](wxCommandEvent&)
        {
            read();
            EnableApply();
        };
        Bind(wxEVT_TEXT_ENTER, run, id);
        Bind(wxEVT_COMMAND_KILL_FOCUS, run, id);
    };
    for (int i = 0; i < COLUMNS; ++i)
    {
        // The base of this id comes from the layout and not from a constant, so it is taken from
        // the control itself.
        const int relativeId = ValueColumn(i).relative->GetId();
        Bind(
            wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnView(i); }, ID_VIEW - i);
        Bind(
            wxEVT_CHOICE,
            [this, i](wxCommandEvent&)
            {
                ShowReference(i);
                ShowLimits(i);
                EnableApply();
            },
            ID_ABS_UNIT - i);
        Bind(
            wxEVT_CHOICE,
            [this, i](wxCommandEvent&)
            {
                // The unit is stored before ShowLimits runs, because ShowLimits takes the unit
                // from the copy and not from the choice control.
                CopyFields(i).relUnit = ValueColumn(i).relUnit->GetStringSelection();
                ShowLimits(i);
                EnableApply();
            },
            ID_REL_UNIT - i);
        Bind(
            wxEVT_CHOICE,
            [this, i](wxCommandEvent&)
            {
                // Stored counting from 1: the entry "1" at index 0 becomes 1, and "0.01" at index
                // 2 becomes 3.
                CopyFields(i).resolution = ValueColumn(i).resolution->GetSelection() + 1;
                EnableApply();
            },
            ID_RESOLUTION - i);
        Bind(
            wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnRelative(i); }, relativeId);
        Bind(
            wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnReset(i); }, ID_RESET - i);
        onEntry(ID_REFERENCE - i, [this, i] { ReadReferenceEntry(i); });
        Bind(
            wxEVT_CHOICE, [this, i](wxCommandEvent&) { OnAux(i, 0); }, ID_AUX1 - i);
        Bind(
            wxEVT_CHOICE, [this, i](wxCommandEvent&) { OnAux(i, 1); }, ID_AUX2 - i);
        Bind(
            wxEVT_CHOICE, [this, i](wxCommandEvent&) { OnAux(i, 2); }, ID_AUX3 - i);
        Bind(
            wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnAuxReset(i); }, ID_AUX_RESET - i);
        for (int id : {ID_UPPER - i, ID_LOWER - i, ID_BEEP - i})
            Bind(
                wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnLimitSwitch(i); }, id);
        onEntry(ID_UPPER_VALUE + i, [this, i] { ReadLimitEntry(i, true); });
        onEntry(ID_LOWER_VALUE + i, [this, i] { ReadLimitEntry(i, false); });
        for (int id : {ID_REFERENCE - i, ID_UPPER_VALUE + i, ID_LOWER_VALUE + i})
            Bind(
                wxEVT_TEXT, [this](wxCommandEvent&) { EnableApply(); }, id);
    }
}

// --- Working ---

void CNumericalConfigDialog::EnableApply()
{
    EnableDialogControl(this, wxID_APPLY, true);
}

// Puts text into a field without it counting as user input. The focus handler is detached during
// the write and attached again afterwards, and ChangeValue, unlike SetValue, sends no wxEVT_TEXT,
// so Apply is not enabled by the program's own writing.
void CNumericalConfigDialog::WriteField(wxTextCtrl* field, const wxString& text)
{
    m_focusHandler.Detach(field);
    field->ChangeValue(text);
    m_focusHandler.Attach(field);
}

void CNumericalConfigDialog::TakeAuxNames(int i)
{
    SValueColumn& column = ValueColumn(i);
    // The struct is local, but its members refer to the edited settings, so assigning through them
    // changes those settings and not a temporary.
    SCopyFields copy = CopyFields(i);
    for (int k = 0; k < 3; ++k)
        *copy.aux[k] = column.aux[k]->GetStringSelection();
}

void CNumericalConfigDialog::TakeLimitSwitches(int i)
{
    SValueColumn& column = ValueColumn(i);
    CUILimitEntity& limits = CopyFields(i).limits;
    limits.SetUpperLimitOn(column.upper->GetValue());
    limits.SetLowerLimitOn(column.lower->GetValue());
    limits.SetWarningBeep(column.beep->GetValue());
}

void CNumericalConfigDialog::ShowLimits(int i)
{
    const SCopyFields copy = CopyFields(i);
    // Limits are shown in the relative unit while the column is relative, otherwise in the
    // absolute one. ReadLimitEntry picks the unit by the same rule, so an entry is read in the
    // unit it was shown in.
    const wxString unit = copy.relativeChecked ? copy.relUnit : copy.absUnit;
    WriteField(ValueColumn(i).upperValue, copy.limits.GetUpperLimitText(unit));
    WriteField(ValueColumn(i).lowerValue, copy.limits.GetLowerLimitText(unit));
}

void CNumericalConfigDialog::ReadLimitEntry(int i, bool upper)
{
    const SCopyFields copy = CopyFields(i);
    const wxString unit = copy.relativeChecked ? copy.relUnit : copy.absUnit;
    wxTextCtrl* field = upper ? ValueColumn(i).upperValue : ValueColumn(i).lowerValue;
    // The text that the rule returns goes back into the field, replacing what was typed. The
    // namespace must be spelled out, since this method's own name hides the function.
    WriteField(field,
               NumericalConfigRules::ReadLimitEntry(m_formatter, copy.limits, unit, copy.relativeChecked,
                                                    upper, field->GetValue(), m_limitClamp));
}

void CNumericalConfigDialog::OnView(int i)
{
    bool& view = CopyFields(i).view;
    view = ValueColumn(i).view->GetValue();
    // The new state is already in the copy when the check runs, so a refusal has to undo both the
    // box and the copy. SetValue sends no checkbox event, so this handler is not entered again.
    if (TooManyViewed())
    {
        ShowConfigMessage(TooManyViewedText);
        ValueColumn(i).view->SetValue(false);
        view = false;
    }
    EnableApply();
}

void CNumericalConfigDialog::OnRelative(int i)
{
    // Must come before ShowLimits, which chooses the unit by this flag.
    CopyFields(i).relativeChecked = ValueColumn(i).relative->GetValue();
    ShowLimits(i);
    for (int j = 0; j < COLUMNS; ++j)
        ValueColumn(j).reset->Enable(ValueColumn(j).relative->GetValue());
    EnableApply();
}

void CNumericalConfigDialog::OnAux(int i, int k)
{
    // Apply is enabled only when the choice was reported as taken.
    if (TakeAuxChoice(ValueColumn(i).aux, k, CopyFields(i).aux))
        EnableApply();
}

void CNumericalConfigDialog::OnLimitSwitch(int i)
{
    // Any one of the three boxes stores all three switches of the column, so a single handler
    // serves them.
    TakeLimitSwitches(i);
    EnableApply();
}

void CNumericalConfigDialog::OnPageChanged(wxBookCtrlEvent& event)
{
    m_page = event.GetSelection();
    // Skip lets other handlers, including the notebook's own, see the page change too.
    event.Skip();
}

// ApplyChanges returns true when it stopped, so in that case the page is not remembered, the task
// is not marked as modified and the dialog stays open.
void CNumericalConfigDialog::Finish(bool close)
{
    // An apply that stopped keeps the dialog and its edits.
    if (ApplyChanges())
        return;
    if (m_window)
        RememberPage(m_page);
    if (CUIMainFrame* frame = CUIMainFrame::GetMainFrame())
        frame->SetTaskModified(true);
    if (close)
        Destroy();
    else
        EnableDialogControl(this, wxID_APPLY, false);
}
