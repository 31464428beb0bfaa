/*
 * The dialog edits the measurement columns of a continuous numerical window on private copies of
 * that window's entities. Opening it copies the entities in, fills the controls from the copies
 * and binds the handlers last. Averaging changes go to the window and the connected channel node
 * at once, while units, limits, duty cycle and channel choice wait for ApplyChanges, which reads
 * the controls back into the copies and hands them over together. Columns bound to the same
 * channel share averaging and duty-cycle settings, so a change in one is carried to the others.
 * Two sources answer what a column is bound to: IsBound asks the copy, ConnectedNode asks the
 * channel list, so both have to be up to date before the enabling code runs.
 */
#include "UIContinuousNumericalMeasurementConfigDlg.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "ContinuousNumericalDisplay.h"
#include "LLChannelManager.h"
#include "NumericalConfigRules.h"
#include "NumericalDialogControls.h"
#include "NumericalEntitySet.h"
#include "PowerOfTwo.h"
#include "UIContinuousNumericalFrame.h"
#include "UnitTexts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cmath>
#include <functional>

using namespace NumericalConfigRules;
using namespace NumericalDialogControls;

namespace
{
constexpr int HELP_MEAS_CONFIGURATION = 6560;
const wxChar* const MEAS_TITLE_TEXT = wxS("Configuration");
// Limits the characters in a duty-cycle field; the value itself is checked in ReadDutyCycle.
constexpr int MAX_DUTY_CYCLE_LENGTH = 8;
// Columns: 80 pixels apart on the grid.
constexpr int COLUMN_STEP = 80;
// Positions of column 0 in grid units, before GridPoint scales them. Column i adds COLUMN_STEP *
// i, so the channel list of column 2 starts at 92 + 160 = 252.
constexpr int HEADER_LIST_X = 92;
constexpr int HEADER_BOX_X = 115;
constexpr int TITLE_X = 119;
// These two are relative to a notebook page, not to the dialog panel, which is why they differ
// from the header positions.
constexpr int PAGE_FIELD_X = 82;
constexpr int PAGE_BOX_X = 112;
constexpr int FIELD_WIDTH = 72;

// Gives the index that ApplyChanges passes to SetMeasurementOption. The values have a gap: watt is
// 0, dBm is 2, dBµV is 3. An unknown or empty unit returns the previous index, so a list without a
// selection does not change the option.
int UnitIndexOfAbsolute(const wxString& unit, int previous)
{
    if (unit == UNIT_WATT)
        return 0;
    if (unit == UNIT_DBM)
        return 2;
    if (unit == UNIT_DBUV)
        return 3;
    return previous;
}

// An entity holds a separate reference for each of the three units, so switching the unit brings
// up another stored number instead of converting the current one. The result points into the
// entity and lives no longer than it does; it is null for any other unit, which callers have to
// test.
double* ReferenceOfUnit(CUIContinuousNumericalMeasDlgEntity& entity, const wxString& unit)
{
    if (unit == UNIT_WATT)
        return &entity.AbsChRef;
    if (unit == UNIT_DBM)
        return &entity.AbsDBMChRef;
    if (unit == UNIT_DBUV)
        return &entity.AbsDBUVChRef;
    return nullptr;
}

} // namespace

// The order of the steps matters. Controls must exist before they are filled, the copies must be
// loaded before FillControls reads them, and the handlers come last so that events raised while
// filling cannot enable Apply or send settings to a channel.
CUIContinuousNumericalMeasurementConfigDlg::CUIContinuousNumericalMeasurementConfigDlg(
    CUIContinuousNumericalFrame* window, bool continuousAverage, const wxString& title)
    : CNumericalConfigDialog(window, 1, title, wxDefaultPosition, wxDefaultSize,
                             wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, MEAS_TITLE_TEXT,
                             HELP_MEAS_CONFIGURATION, &ClampToReferenceRange),
      m_continuousAverage(continuousAverage), m_refreshTimer(this, ID_REFRESH_TIMER)
{
    CreateControls();
    EnableDialogControl(this, wxID_APPLY, false);
    LoadEntities();
    FillControls();
    ShowWindowName();
    RestorePage(m_window ? m_window->GetMeasDialogPage() : 0);
    // The destructor detaches this same set of fields. A field added to one list has to be added
    // to the other.
    for (SColumn& column : m_columns)
        for (wxWindow* field :
             {static_cast<wxWindow*>(column.count), static_cast<wxWindow*>(column.reference),
              static_cast<wxWindow*>(column.dutyCycle), static_cast<wxWindow*>(column.upperValue),
              static_cast<wxWindow*>(column.lowerValue)})
            m_focusHandler.Attach(field);
    // The validators restrict which characters can be typed, not the resulting number. A text such
    // as "1.2.3" passes the filter and is left to the entry methods to judge.
    SetValueFilters();
    wxTextValidator dutyFilter(wxFILTER_INCLUDE_CHAR_LIST);
    dutyFilter.SetIncludes(m_unitless.GetUnsignedDecimalCharacters());
    for (SColumn& column : m_columns)
        column.dutyCycle->SetValidator(dutyFilter);
    BindHandlers();
    FocusCancel();
}

CUIContinuousNumericalMeasurementConfigDlg::~CUIContinuousNumericalMeasurementConfigDlg()
{
    // Stopping the timer first keeps OnTimer from running on a dialog that is being taken down.
    // The child controls still exist here, since wxWidgets destroys them in the base class
    // destructor, so the fields can be detached.
    m_refreshTimer.Stop();
    for (SColumn& column : m_columns)
        for (wxWindow* field :
             {static_cast<wxWindow*>(column.count), static_cast<wxWindow*>(column.reference),
              static_cast<wxWindow*>(column.dutyCycle), static_cast<wxWindow*>(column.upperValue),
              static_cast<wxWindow*>(column.lowerValue)})
            m_focusHandler.Detach(field);
    // A closing window is left alone: its controls may be gone already.
    if (m_window && !m_window->IsClosing())
        m_window->MeasConfigDialogClosed();
}

// --- Controls ---

void CUIContinuousNumericalMeasurementConfigDlg::CreateControls()
{
    // Per-column control ids count down from a base: column 0 has ID_VIEW, column 1 has ID_VIEW -
    // 1. BindHandlers uses the same arithmetic, so both places must change together.
    wxPanel* panel = NewDialogPanel(421, 345);
    new wxStaticBox(panel, 8129, wxString(), GridPoint(2, 2), GridSize(417, 110));
    new wxStaticBox(panel, 11451, wxString(), GridPoint(5, 52), GridSize(411, 57));
    NewGridLabel(panel, 11572, wxS("Measurement"), 9, 12, HEADER_LIST_X);
    NewGridLabel(panel, 11528, wxS("View"), 9, 32, HEADER_LIST_X);
    NewGridLabel(panel, 11565, wxS("Channel"), 9, 58, HEADER_LIST_X);
    NewGridLabel(panel, 11564, wxS("Measurand"), 9, 85, HEADER_LIST_X);
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        const int dx = COLUMN_STEP * i;
        new wxStaticText(panel, 11532 - i, wxString::Format(wxS("%d"), i + 1), GridPoint(TITLE_X + dx, 12),
                         GridSize(30, 17));
        column.view = NewGridBox(panel, ID_VIEW - i, HEADER_BOX_X + dx, 32);
        // "None" is a placeholder entry that makes the selection valid until FillChannelChoices
        // rebuilds the list with the window's channels.
        column.channel =
            NewGridChoice(panel, ID_CHANNEL - i, HEADER_LIST_X + dx, 58, FIELD_WIDTH, {NoneText});
        column.channel->SetSelection(0);
        column.measurand = NewGridChoice(panel, ID_MEASURAND - i, HEADER_LIST_X + dx, 85, FIELD_WIDTH,
                                         {AverageText, PeakText});
        column.measurand->SetSelection(0);
    }

    // Pages are created as children of the notebook first and added as tabs further down, so the
    // tab order follows the AddPage calls and not the order of creation.
    m_notebook = new wxNotebook(panel, ID_NOTEBOOK, GridPoint(6, 116), GridSize(410, 160));
    auto newPage = [this](int id, int frameId)
    {
        auto* page = new wxPanel(m_notebook, id);
        new wxStaticBox(page, frameId, wxString(), GridPoint(2, 0), GridSize(402, 130));
        return page;
    };
    wxPanel* averaging = newPage(11571, 11570);
    wxPanel* unit = newPage(11495, 11494);
    wxPanel* relative = newPage(11419, 11449);
    wxPanel* aux = newPage(11478, 11477);
    // Its controls are needed in every window, because FillColumn and EnableColumn use the
    // correction box and duty-cycle field without asking m_continuousAverage.
    m_dutyCyclePage = newPage(11555, 11554);
    wxPanel* limits = newPage(11446, 11445);

    NewGridLabel(averaging, wxID_ANY, wxS("Auto"), 6, 12, PAGE_FIELD_X);
    NewGridLabel(averaging, 11548, wxS("Count"), 6, 40, PAGE_FIELD_X);
    NewValuePageLabels(unit, relative, aux, PAGE_FIELD_X);
    NewGridLabel(m_dutyCyclePage, 11543, wxS("Correction"), 6, 12, PAGE_FIELD_X);
    NewGridLabel(m_dutyCyclePage, 11538, wxS("DutyCycle (%)"), 6, 40, PAGE_FIELD_X);
    NewLimitPageLabels(limits, PAGE_FIELD_X);

    // One layout serves all columns; NewValueControls gets the column index along with it. The
    // three units offered are the ones ReferenceOfUnit and UnitIndexOfAbsolute know, so a new unit
    // needs an entry in both functions as well.
    const SColumnLayout layout = {PAGE_FIELD_X,
                                  PAGE_BOX_X,
                                  COLUMN_STEP,
                                  FIELD_WIDTH,
                                  ID_RELATIVE,
                                  {UNIT_WATT, UNIT_DBM, UNIT_DBUV},
                                  {wxS("Min"), wxS("Max"), wxS("Mean"), wxS("StDev"), wxS("Freq"),
                                   wxS("Count"), wxS("Avg Count"), wxS("None")},
                                  {wxS("Freq"), wxS("StDev"), wxS("Count")}};
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        const int dx = COLUMN_STEP * i;
        const int fieldX = PAGE_FIELD_X + dx;
        const int boxX = PAGE_BOX_X + dx;
        column.autoBox = NewGridBox(averaging, ID_AUTO - i, boxX, 12);
        // A text field with arrows beside it: the arrows only report a
        // step, the dialog decides the new count. GTK lays the two arrows
        // side by side, so the spin button takes its own width.
        column.countSpin = new wxSpinButton(averaging, wxID_ANY, wxDefaultPosition,
                                            wxSize(-1, GridPixels(20)), wxSP_HORIZONTAL | wxSP_ARROW_KEYS);
        // The arrows get their preferred width and the text field the rest, less a gap of 2
        // pixels. With a scaled field of 72 pixels and arrows of 40, the text is 30 wide and the
        // arrows start 32 pixels in.
        const int spinWidth = column.countSpin->GetBestSize().x;
        const wxPoint fieldAt = GridPoint(fieldX, 40);
        const wxSize fieldSize = GridSize(FIELD_WIDTH, 20);
        column.count = new wxTextCtrl(averaging, ID_COUNT - i, wxS("0"), fieldAt,
                                      wxSize(fieldSize.x - spinWidth - 2, fieldSize.y), wxTE_PROCESS_ENTER);
        column.countSpin->SetSize(fieldAt.x + fieldSize.x - spinWidth, fieldAt.y, spinWidth, fieldSize.y);
        // The range is wide on both sides of 0 and the position stays at 0, because OnCountStep
        // vetoes each move. Neither arrow can therefore run into an end stop; the real limits are
        // in m_countMinimum and m_countMaximum.
        column.countSpin->SetRange(-1000000, 1000000);
        column.countSpin->SetValue(0);
        NewValueControls(column, i, layout, unit, relative, aux);
        column.correction = NewGridBox(m_dutyCyclePage, ID_CORRECTION - i, boxX, 12);
        column.dutyCycle =
            new wxTextCtrl(m_dutyCyclePage, ID_DUTY_CYCLE - i, wxString(), GridPoint(fieldX, 40),
                           GridSize(FIELD_WIDTH, 20), wxTE_PROCESS_ENTER);
        column.dutyCycle->SetMaxLength(MAX_DUTY_CYCLE_LENGTH);
        NewLimitControls(column, i, layout, limits);
    }

    m_notebook->AddPage(averaging, wxS("Averaging"));
    m_notebook->AddPage(unit, wxS("Unit"));
    m_notebook->AddPage(relative, wxS("Relative"));
    m_notebook->AddPage(aux, wxS("Auxiliaries"));
    // The duty-cycle page exists in every window but only the
    // continuous-average window shows it.
    if (m_continuousAverage)
        m_notebook->AddPage(m_dutyCyclePage, wxS("Duty Cycle"));
    else
        m_dutyCyclePage->Hide();
    m_notebook->AddPage(limits, wxS("Limits"));
    m_notebook->SetSelection(0);

    NewButtonRow(panel, 196, 75, 288);
    SetClientSize(GridSize(421, 345));
}

// The lambdas take i by value, since they run long after the loop has ended.
void CUIContinuousNumericalMeasurementConfigDlg::BindHandlers()
{
    BindSharedHandlers();
    Bind(wxEVT_TIMER, &CUIContinuousNumericalMeasurementConfigDlg::OnTimer, this, ID_REFRESH_TIMER);
    // Enter and loss of focus run the same handler. One typed value can be processed twice, first
    // on Enter and again on leaving the field, so these handlers have to give the same result when
    // repeated.
    auto onEntry = [this](int id, std::function<void()> handler)
    {
        auto run = [handler](wxCommandEvent&) { handler(); };
        Bind(wxEVT_TEXT_ENTER, run, id);
        Bind(wxEVT_COMMAND_KILL_FOCUS, run, id);
    };
    for (int i = 0; i < COLUMNS; ++i)
    {
        Bind(
            wxEVT_CHOICE, [this, i](wxCommandEvent&) { OnChannel(i); }, ID_CHANNEL - i);
        Bind(
            wxEVT_CHOICE, [this, i](wxCommandEvent&) { OnMeasurand(i); }, ID_MEASURAND - i);
        Bind(
            wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnAuto(i); }, ID_AUTO - i);
        onEntry(ID_COUNT - i, [this, i] { OnCountEntry(i); });
        // Bound on the button itself, because it was created with wxID_ANY and has no fixed id the
        // dialog could bind to.
        m_columns[i].countSpin->Bind(wxEVT_SPIN_UP, [this, i](wxSpinEvent& e) { OnCountStep(i, 1, e); });
        m_columns[i].countSpin->Bind(wxEVT_SPIN_DOWN, [this, i](wxSpinEvent& e) { OnCountStep(i, -1, e); });
        Bind(
            wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnCorrection(i); }, ID_CORRECTION - i);
        // Unlike the count, an entered duty cycle is only stored and shared here; the channel gets
        // it from ApplyChanges.
        onEntry(ID_DUTY_CYCLE - i,
                [this, i]
                {
                    ReadDutyCycle(i);
                    PushToSharedChannel(SHARE_DUTY_CYCLE, i);
                    EnableApply();
                });
        // Enables Apply while the user is still typing, before the entry has been parsed.
        Bind(
            wxEVT_TEXT, [this](wxCommandEvent&) { EnableApply(); }, ID_DUTY_CYCLE - i);
    }
}

void CUIContinuousNumericalMeasurementConfigDlg::ShowCount(int i, int count)
{
    WriteField(m_columns[i].count, wxString::Format(wxS("%d"), count));
}

// Reads a leading integer and ignores what follows: "16 x" gives 16, "1-2" gives 1 and "-3" gives
// -3, since a minus sign counts at the first position only. An empty field, a lone "-" or a number
// too large for long gives 0. The result is not limited to the sensor's range.
long CUIContinuousNumericalMeasurementConfigDlg::CountFieldValue(int i) const
{
    // The integer the field's text starts with; 0 for none.
    long value = 0;
    wxString text = m_columns[i].count->GetValue();
    text.Trim(true).Trim(false);
    size_t end = 0;
    while (end < text.size() && (wxIsdigit(text[end]) || (end == 0 && text[end] == '-')))
        ++end;
    if (!text.Left(end).ToLong(&value))
        value = 0;
    return value;
}

// --- Filling ---

void CUIContinuousNumericalMeasurementConfigDlg::LoadEntities()
{
    // Without a window the copies keep their initial state and the dialog still opens.
    if (!m_window)
        return;
    // Assigning to m_copies copies the entity, so edits in the dialog do not reach the window
    // until they are written back.
    for (int i = 0; i < COLUMNS; ++i)
        m_copies[i] = m_window->GetNumericMeasEntity(i);
}

void CUIContinuousNumericalMeasurementConfigDlg::FillControls()
{
    // Has to run first. It selects the channels that ConnectedNode looks up, and through
    // FillColumn it writes the duty-cycle text that ReadDutyCycle parses further down.
    FillChannelChoices();
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        const CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
        column.autoBox->SetValue(copy.AveragingEnabled);
        // The unit must be selected before ShowReference runs, because that method takes the unit
        // from the list back into the copy.
        SelectChoiceText(column.absUnit, copy.AbsUnit);
        SelectChoiceText(column.relUnit, copy.RelUnit);
        ShowReference(i);
        SelectChoiceText(column.aux[0], copy.FirstAux);
        SelectChoiceText(column.aux[1], copy.SecondAux);
        SelectChoiceText(column.aux[2], copy.ThirdAux);
        UpdateMeasurandChoice(i);
        column.relative->SetValue(copy.RelativeChecked);
        column.count->Enable(!copy.AveragingEnabled);
    }
    // Needs the channel selections made above, since the limits come from the connected node.
    SetWindowSpinRanges();
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        const CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
        ShowCount(i, copy.AveragingCount);
        if (m_continuousAverage)
        {
            column.correction->SetValue(copy.DutyCycleEnabled);
            column.dutyCycle->Enable(copy.DutyCycleEnabled);
            // Parses the text FillColumn has just written, which brings the copy to three decimals
            // and, for a connected channel, applies the sensor's range to it.
            ReadDutyCycle(i);
        }
        // The entity counts resolutions from 1 to 4, the list from 0 to 3. Resolution 3 selects
        // entry 2, while 0 selects entry 0 and 9 selects entry 3, so an odd stored value still
        // gives a valid selection.
        column.resolution->SetSelection(std::min(std::max(copy.Resolution - 1, 0), 3));
        column.upper->SetValue(copy.Limits.LimitUpperCheck);
        column.lower->SetValue(copy.Limits.LimitLowerCheck);
        column.beep->SetValue(copy.Limits.LimitAudible);
        ShowLimits(i);
        column.reset->Enable(column.relative->GetValue());
        // Comes last because it overrides the enabled states set earlier: an unbound column ends
        // up greyed out whatever its averaging or duty-cycle flags say.
        EnableColumn(i, IsBound(i));
    }
}

// The copy decides, not the channel list. Code that changes a column's channel has to update
// SelectedChannel before it calls anything that asks this.
bool CUIContinuousNumericalMeasurementConfigDlg::IsBound(int i) const
{
    return m_copies[i].SelectedChannel != NoneText && !m_copies[i].SelectedChannel.empty();
}

// Rebuilds the lists from the window's channel table, with "None" as the last entry, and then
// refreshes all columns from the copies.
void CUIContinuousNumericalMeasurementConfigDlg::FillChannelChoices()
{
    for (int i = 0; i < COLUMNS; ++i)
    {
        wxChoice* list = m_columns[i].channel;
        list->Clear();
        if (m_window)
            for (int c = 0; c < m_window->GetChannelCount(); ++c)
                list->Append(m_window->GetChannelTableEntry(c));
        list->Append(NoneText);
        // The second argument makes the search case-sensitive, so names differing only in case
        // stay distinct channels.
        const int at = list->FindString(m_copies[i].SelectedChannel, true);
        // A channel the window no longer offers shows "None".
        list->SetSelection(at != wxNOT_FOUND ? at : static_cast<int>(list->GetCount()) - 1);
        CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
        if (IsBound(i))
        {
            copy.IsSelected = true;
            m_columns[i].view->Enable();
            m_columns[i].view->SetValue(copy.View);
        }
        else
        {
            // An unbound column loses its view flag in the copy as well as in the box; otherwise
            // TooManyViewed would still count it.
            copy.View = false;
            copy.IsSelected = false;
            m_columns[i].view->SetValue(false);
            m_columns[i].view->Disable();
        }
    }
    RefreshColumns();
}

void CUIContinuousNumericalMeasurementConfigDlg::RefreshColumns()
{
    for (int i = 0; i < COLUMNS; ++i)
    {
        const bool bound = IsBound(i);
        if (bound)
            UpdateResetButton(i, true);
        // EnableColumn must precede FillColumn, because it decides whether the measurand list is
        // enabled and FillColumn restores the stored measurand only in an enabled list.
        // ShowReference follows FillColumn because it needs the unit selected there.
        EnableColumn(i, bound);
        for (int j = 0; j < COLUMNS; ++j)
            ShowLimits(j);
        FillColumn(i);
        ShowReference(i);
    }
}

// Copies stored values to the controls and leaves enabled states, channel, view and reference text
// to its callers.
void CUIContinuousNumericalMeasurementConfigDlg::FillColumn(int i)
{
    SColumn& column = m_columns[i];
    const CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    column.relative->SetValue(copy.RelativeChecked);
    SelectChoiceText(column.aux[0], copy.FirstAux);
    SelectChoiceText(column.aux[1], copy.SecondAux);
    SelectChoiceText(column.aux[2], copy.ThirdAux);
    SelectChoiceText(column.absUnit, copy.AbsUnit);
    SelectChoiceText(column.relUnit, copy.RelUnit);
    // A disabled list already shows the fixed "Average" text from UpdateMeasurandChoice, which
    // must not be replaced by the stored measurand.
    if (column.measurand->IsEnabled())
        SelectChoiceText(column.measurand, copy.Measurand);
    column.correction->SetValue(copy.DutyCycleEnabled);
    WriteField(column.dutyCycle, FormatThreeDecimals(copy.DutyCycle));
    column.resolution->SetSelection(std::min(std::max(copy.Resolution - 1, 0), 3));
    column.autoBox->SetValue(copy.AveragingEnabled);
    ShowCount(i, copy.AveragingCount);
    column.lower->SetValue(copy.Limits.LimitLowerCheck);
    column.upper->SetValue(copy.Limits.LimitUpperCheck);
    column.beep->SetValue(copy.Limits.LimitAudible);
}

// Reset takes the current result as the new reference, so it is offered only when the column has a
// channel and shows relative values.
void CUIContinuousNumericalMeasurementConfigDlg::UpdateResetButton(int i, bool bound)
{
    m_columns[i].reset->Enable(bound && m_columns[i].relative->GetValue());
}

// The channel list is left out on purpose of the rule: an unbound column must stay assignable. The
// view box is also left alone, and callers that bind or unbind a column set it themselves.
void CUIContinuousNumericalMeasurementConfigDlg::EnableColumn(int i, bool bound)
{
    SColumn& column = m_columns[i];
    UpdateMeasurandChoice(i);
    for (wxWindow* control :
         {static_cast<wxWindow*>(column.relative), static_cast<wxWindow*>(column.autoBox),
          static_cast<wxWindow*>(column.absUnit), static_cast<wxWindow*>(column.relUnit),
          static_cast<wxWindow*>(column.reference), static_cast<wxWindow*>(column.auxReset),
          static_cast<wxWindow*>(column.resolution), static_cast<wxWindow*>(column.aux[0]),
          static_cast<wxWindow*>(column.aux[1]), static_cast<wxWindow*>(column.aux[2]),
          static_cast<wxWindow*>(column.upper), static_cast<wxWindow*>(column.lower),
          static_cast<wxWindow*>(column.upperValue), static_cast<wxWindow*>(column.lowerValue),
          static_cast<wxWindow*>(column.beep)})
        control->Enable(bound);
    // With automatic averaging the count is not the user's to edit, so both the field and its
    // arrows are locked.
    column.count->Enable(bound && !column.autoBox->GetValue());
    column.countSpin->Enable(bound && !column.autoBox->GetValue());
    // Correction is offered for measurand type 0 only, so MeasurandType has to be current before
    // this runs. The duty-cycle field then follows the tick in the correction box.
    column.correction->Enable(bound && m_copies[i].MeasurandType == 0);
    column.dutyCycle->Enable(bound && column.correction->GetValue());
    UpdateResetButton(i, bound);
}

// The measurand can be chosen only if the column is bound, its node is connected and supports
// parameter (3, 30), and the window is not a burst window. In the other cases the list is fixed to
// "Average". The copy is not changed here; ReadMeasurand carries the list's text into it.
void CUIContinuousNumericalMeasurementConfigDlg::UpdateMeasurandChoice(int i)
{
    wxChoice* list = m_columns[i].measurand;
    if (!IsBound(i))
    {
        SelectChoiceText(list, AverageText);
        list->Disable();
        return;
    }
    CChannelNode* node = ConnectedNode(i);
    const bool choosable = node && node->ParamTable.IsSupported(3, 30) && m_window &&
                           m_window->GetWindowType() != MEAS_WINDOW_BURST;
    if (choosable)
    {
        SelectChoiceText(list, m_copies[i].Measurand);
        list->Enable();
    }
    else
    {
        SelectChoiceText(list, AverageText);
        list->Disable();
    }
}

// Looks up the channel currently selected in the list, which may not have been applied yet.
// Returns null for "None", for an empty selection or without a window or manager, so callers have
// to check the result.
CChannelNode* CUIContinuousNumericalMeasurementConfigDlg::ConnectedNode(int i) const
{
    CLLChannelManager* manager = m_window ? m_window->GetWindowChannelManager() : nullptr;
    const wxString name = m_columns[i].channel->GetStringSelection();
    if (!manager || name.empty() || name == NoneText)
        return nullptr;
    return manager->GetConnectedChannelNode(name);
}

// Sets the limits used by OnCountEntry and OnCountStep, not the range of the spin buttons. Columns
// without a connected node get 0 for both, so this has to run again when a column's channel
// changes.
void CUIContinuousNumericalMeasurementConfigDlg::SetWindowSpinRanges()
{
    for (int i = 0; i < COLUMNS; ++i)
    {
        m_countMinimum[i] = 0;
        m_countMaximum[i] = 0;
        CChannelNode* node = IsBound(i) ? ConnectedNode(i) : nullptr;
        if (!node)
            continue;
        const CSensorParamEntry entry = node->ParamTable.GetEntry(3, 1);
        m_countMinimum[i] = static_cast<int>(entry.m_minimum);
        // The smaller value is picked as a double before the cast, so a sensor maximum beyond the
        // range of int is cut to MaxAveragingCount instead of overflowing.
        m_countMaximum[i] = static_cast<int>(std::min<double>(entry.m_maximum, MaxAveragingCount));
    }
}

// Besides writing the field this updates the copy: AbsUnit comes from the list and AbsUnitIndex
// follows it. For a unit without a reference the field and the index stay as they are.
void CUIContinuousNumericalMeasurementConfigDlg::ShowReference(int i)
{
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    copy.AbsUnit = m_columns[i].absUnit->GetStringSelection();
    const double* reference = ReferenceOfUnit(copy, copy.AbsUnit);
    if (!reference)
        return;
    wxString text;
    m_formatter.FormatValueMilli(copy.AbsUnit, *reference, text);
    WriteField(m_columns[i].reference, text);
    copy.AbsUnitIndex = UnitIndexOfAbsolute(copy.AbsUnit, copy.AbsUnitIndex);
}

// --- Channel settings and sharing ---

void CUIContinuousNumericalMeasurementConfigDlg::TakeChannelSettings(CChannelNode* node, int i)
{
    SColumn& column = m_columns[i];
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    // The node's settings replace those in the copy, so a column that switches channel shows what
    // the channel is using.
    const CMeasTimingSettings& timing = node->Settings.ContinuousAverage;
    copy.DutyCycle = timing.DutyCycleVal;
    copy.AveragingCount = timing.AverageCount;
    copy.AveragingEnabled = timing.AutoAverage;
    copy.Resolution = timing.AverageRes;
    ShowCount(i, copy.AveragingCount);
    column.autoBox->SetValue(copy.AveragingEnabled);
    column.count->Enable(!copy.AveragingEnabled);
    column.countSpin->Enable(!copy.AveragingEnabled);
    if (m_continuousAverage && node->ParamTable.IsSupported(3, 3))
    {
        WriteField(column.dutyCycle, FormatThreeDecimals(copy.DutyCycle));
    }
    else
    {
        // Reached when the window has no duty-cycle page or the sensor lacks parameter (3, 3).
        // Clearing the flag matters as much as disabling the controls, because ApplyChanges sends
        // duty-cycle settings for bound columns.
        copy.DutyCycleEnabled = false;
        column.dutyCycle->Disable();
        column.correction->Disable();
    }
    column.resolution->SetSelection(std::min(std::max(copy.Resolution - 1, 0), 3));
}

// With pull, column i takes the settings of the columns on its channel; without it, column i gives
// its own to them. For i = 0 and a match at j = 1, pull copies 1 to 0 and otherwise 0 goes to 1.
// If several columns match on a pull, the last one wins.
void CUIContinuousNumericalMeasurementConfigDlg::PullSharedSettings(int i, bool pull)
{
    for (int j = 0; j < COLUMNS; ++j)
    {
        // The IsBound test keeps columns set to "None" from counting as sharing a channel just
        // because their names are equal.
        if (j == i || m_copies[j].SelectedChannel != m_copies[i].SelectedChannel || !IsBound(i))
            continue;
        const int source = pull ? j : i;
        const int target = pull ? i : j;
        CUIContinuousNumericalMeasDlgEntity& to = m_copies[target];
        const CUIContinuousNumericalMeasDlgEntity& from = m_copies[source];
        SColumn& column = m_columns[target];
        to.AveragingEnabled = from.AveragingEnabled;
        column.autoBox->SetValue(to.AveragingEnabled);
        column.count->Enable(!to.AveragingEnabled);
        column.countSpin->Enable(!to.AveragingEnabled);
        to.AveragingCount = from.AveragingCount;
        to.AveragingCountUser = from.AveragingCountUser;
        // The number shown is taken from the source's text field, not from its copy, so the caller
        // has to bring that field up to date first.
        WriteField(column.count, wxString::Format(wxS("%ld"), CountFieldValue(source)));
        if (m_continuousAverage)
        {
            to.DutyCycleEnabled = from.DutyCycleEnabled;
            column.correction->SetValue(to.DutyCycleEnabled);
            column.dutyCycle->Enable(to.DutyCycleEnabled);
            to.DutyCycle = from.DutyCycle;
            WriteField(column.dutyCycle, FormatThreeDecimals(to.DutyCycle));
        }
    }
}

// Carries one value to the other columns on the channel, leaving the automatic and correction
// flags alone; PullSharedSettings handles those.
void CUIContinuousNumericalMeasurementConfigDlg::PushToSharedChannel(EShareKind kind, int i)
{
    for (int j = 0; j < COLUMNS; ++j)
    {
        if (j == i || m_copies[j].SelectedChannel != m_copies[i].SelectedChannel || !IsBound(i))
            continue;
        if (kind == SHARE_AVERAGING)
        {
            m_copies[j].AveragingCount = m_copies[i].AveragingCount;
            m_copies[j].AveragingCountUser = m_copies[i].AveragingCountUser;
            // Copies the text of column i, which is why the callers run ShowCount before this.
            WriteField(m_columns[j].count, wxString::Format(wxS("%ld"), CountFieldValue(i)));
        }
        else
        {
            m_copies[j].DutyCycle = m_copies[i].DutyCycle;
            WriteField(m_columns[j].dutyCycle, FormatThreeDecimals(m_copies[j].DutyCycle));
        }
    }
}

// Puts averaging into force without waiting for Apply. The window's entity and the channel node
// are changed together so that the display and the channel agree; without a connected node nothing
// happens.
void CUIContinuousNumericalMeasurementConfigDlg::ApplyAveragingNow(int i)
{
    const wxString channel = m_columns[i].channel->GetStringSelection();
    CChannelNode* node = ConnectedNode(i);
    if (!m_window || channel == NoneText || !node)
        return;
    const CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    {
        // The lock covers just the writes to the entity and the node. The block ends before the
        // display update, the repaint and the sending, so the lock is not held during those calls.
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_window->GetDisplayLock(),
                      "CUIContinuousNumericalMeasurementConfigDlg::ApplyAveragingNow", __LINE__);
        CUIContinuousNumericalMeasDlgEntity& entity = m_window->GetNumericMeasEntity(i);
        entity.AveragingEnabled = copy.AveragingEnabled;
        node->Settings.ContinuousAverage.AutoAverage = copy.AveragingEnabled;
        // With automatic averaging on, the counts in the entity and the node are left as they are
        // and only the flag changes.
        if (!copy.AveragingEnabled)
        {
            entity.AveragingCount = copy.AveragingCount;
            node->Settings.ContinuousAverage.AverageCount = copy.AveragingCount;
        }
    }
    if (CUIContinuousNumericalDisplay* display = m_window->GetDisplay())
        display->UpdateAverageCount(channel);
    m_window->Refresh();
    // A channel that is not running gets no command here, but its node settings are already
    // stored. The resolution comes straight from the list, converted from index 0 to 3 into 1 to
    // 4.
    if (node->RunState.Running)
        m_window->SendAveragingSettings(channel, copy.AveragingEnabled, copy.AveragingCount,
                                        m_columns[i].resolution->GetSelection() + 1);
}

// --- Entries ---

void CUIContinuousNumericalMeasurementConfigDlg::ReadReferenceEntry(int i)
{
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    double value = 0.0;
    // The text is read in the unit held by the copy, so copy.AbsUnit must match the list by now.
    // Text that cannot be read leaves the stored reference alone, and ShowReference then puts the
    // old value back in the field.
    if (ReadUnitEntry(m_formatter, copy.AbsUnit, m_columns[i].reference->GetValue(), value))
    {
        if (double* reference = ReferenceOfUnit(copy, copy.AbsUnit))
        {
            ClampToReferenceRange(copy.AbsUnit, value);
            *reference = value;
        }
    }
    ShowReference(i);
}

void CUIContinuousNumericalMeasurementConfigDlg::TakeReferenceFromResult(int i)
{
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    if (!copy.IsSelected || !m_window || !m_window->GetDisplay())
        return;
    double value = m_window->GetDisplay()->GetCurrentValue(i);
    // The display's value needs a conversion for the two logarithmic units; for watt it is used as
    // it comes.
    if (copy.AbsUnit == UNIT_DBM || copy.AbsUnit == UNIT_DBUV)
        value = CUIValueFormatter::ConvertUnit(copy.AbsUnit, UNIT_WATT, value);
    double* reference = ReferenceOfUnit(copy, copy.AbsUnit);
    // An infinite or undefined result is dropped here, before clamping, so the previous reference
    // stays in force.
    if (!reference || !std::isfinite(value))
        return;
    ClampToReferenceRange(copy.AbsUnit, value);
    *reference = value;
    ShowReference(i);
    {
        // The reference also goes into the window's entity under the display lock, so the repaint
        // below already uses it, ahead of the Apply that OnReset queues.
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_window->GetDisplayLock(),
                      "CUIContinuousNumericalMeasurementConfigDlg::TakeReferenceFromResult", __LINE__);
        if (double* target = ReferenceOfUnit(m_window->GetNumericMeasEntity(i), copy.AbsUnit))
            *target = value;
    }
    m_window->Refresh();
}

// Takes the duty cycle from the field into the copy and rewrites the field with three decimals,
// which also replaces unreadable text by the value in force. It does nothing in windows without
// duty-cycle correction.
void CUIContinuousNumericalMeasurementConfigDlg::ReadDutyCycle(int i)
{
    if (!m_continuousAverage)
        return;
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    const SEntryReading reading = m_unitless.ReadNumber(m_columns[i].dutyCycle->GetValue());
    CChannelNode* node = IsBound(i) ? ConnectedNode(i) : nullptr;
    if (node)
    {
        // A connected sensor supplies the permitted range. Without a node there is no range to
        // check against, so any readable number is accepted.
        const CSensorParamEntry range = node->ParamTable.GetEntry(3, 3);
        copy.DutyCycle = TakeEntry(reading, copy.DutyCycle, range.m_minimum, range.m_maximum);
    }
    else if (reading.IsNumber())
    {
        copy.DutyCycle = reading.Value;
    }
    WriteField(m_columns[i].dutyCycle, FormatThreeDecimals(copy.DutyCycle));
}

// Sets the text and the type index together, since EnableColumn and ApplyChanges decide by the
// index. It then pulls averaging and duty cycle from other columns on the same channel, so calling
// it can change more than the measurand.
void CUIContinuousNumericalMeasurementConfigDlg::ReadMeasurand(int i)
{
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    copy.SetMeasurand(m_columns[i].measurand->GetStringSelection());
    copy.MeasurandType = copy.GetMeasurandIndex();
    PullSharedSettings(i, true);
}

// --- Handlers ---

void CUIContinuousNumericalMeasurementConfigDlg::OnChannel(int i)
{
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    // Kept before the copy changes, so that picking the same channel again does not enable Apply.
    const wxString old = copy.SelectedChannel;
    const wxString chosen = m_columns[i].channel->GetStringSelection();
    if (chosen != NoneText)
    {
        // Must be set before EnableColumn and SetWindowSpinRanges, which ask IsBound and would
        // otherwise treat the column as unbound.
        copy.SelectedChannel = chosen;
        copy.IsSelected = true;
        EnableColumn(i, true);
        m_columns[i].view->Enable();
        SetWindowSpinRanges();
        PullSharedSettings(i, true);
        // Writes the pulled averaging into the node before TakeChannelSettings reads the node
        // back. The automatic flag therefore survives the round trip; with automatic averaging on,
        // the node's own count is what ends up in the column.
        ApplyAveragingNow(i);
        if (CChannelNode* node = ConnectedNode(i))
            TakeChannelSettings(node, i);
    }
    else
    {
        copy.View = false;
        m_columns[i].view->SetValue(false);
        copy.IsSelected = false;
        m_columns[i].view->Disable();
        copy.SelectedChannel = NoneText;
        // Runs after SelectedChannel is "None", so that the measurand list falls back to "Average"
        // too.
        EnableColumn(i, false);
    }
    if (chosen != old)
        EnableApply();
}

void CUIContinuousNumericalMeasurementConfigDlg::OnMeasurand(int i)
{
    // The copy has to be updated first: EnableColumn selects the stored measurand in the list
    // again and would undo the user's choice. It also needs the new type to decide on the
    // correction box.
    ReadMeasurand(i);
    EnableColumn(i, IsBound(i));
    EnableApply();
}

void CUIContinuousNumericalMeasurementConfigDlg::OnAuto(int i)
{
    SColumn& column = m_columns[i];
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    const bool ticked = column.autoBox->GetValue();
    // The user's own count is parked in AveragingCountUser while automatic averaging runs. Ticking
    // the box with 16 in the field stores 16; if the channel then reports 64, clearing the box
    // brings 16 back. Comparing the old flag with the new one makes this happen only on a real
    // change.
    if (copy.AveragingEnabled && !ticked)
    {
        copy.AveragingCount = copy.AveragingCountUser;
        ShowCount(i, copy.AveragingCount);
    }
    else if (!copy.AveragingEnabled && ticked)
    {
        copy.AveragingCountUser = RoundToPowerOfTwo(static_cast<int32_t>(CountFieldValue(i)));
    }
    copy.AveragingEnabled = ticked;
    // Follows the updates of the copy and the field, because both are passed on to the columns
    // sharing the channel.
    PullSharedSettings(i, false);
    column.count->Enable(!ticked);
    column.countSpin->Enable(!ticked);
    ApplyAveragingNow(i);
}

void CUIContinuousNumericalMeasurementConfigDlg::OnCountEntry(int i)
{
    // A text that is no whole number keeps the count in force.
    double typed = m_copies[i].AveragingCount;
    EntryValueToTake(ReadEntryWholeNumber(m_columns[i].count->GetValue()), m_countMinimum[i],
                     m_countMaximum[i], typed);
    // EnteredAveragingCount has the final say on the count within the sensor's limits, so the
    // number stored may differ from the one typed. ShowCount then puts the stored number in the
    // field.
    m_copies[i].AveragingCount =
        EnteredAveragingCount(static_cast<long>(typed), m_countMinimum[i], m_countMaximum[i]);
    ShowCount(i, m_copies[i].AveragingCount);
    PushToSharedChannel(SHARE_AVERAGING, i);
    ApplyAveragingNow(i);
}

void CUIContinuousNumericalMeasurementConfigDlg::OnCountStep(int i, int direction, wxSpinEvent& event)
{
    // The spin button only reports the step; the field holds the value.
    event.Veto();
    const int previous = m_copies[i].AveragingCount;
    // The step starts from the number in the field, so a typed but not yet entered number counts.
    // With 16 shown, the up arrow passes 17 along with the previous count, and
    // SteppedAveragingCount settles the new one.
    const int stepped = static_cast<int>(CountFieldValue(i)) + direction;
    const int count = SteppedAveragingCount(previous, stepped, m_countMinimum[i], m_countMaximum[i]);
    // No change, for instance at a limit: the field is restored and neither the sharing columns
    // nor the channel are touched.
    if (count == previous)
    {
        ShowCount(i, previous);
        return;
    }
    m_copies[i].AveragingCount = count;
    ShowCount(i, count);
    PushToSharedChannel(SHARE_AVERAGING, i);
    ApplyAveragingNow(i);
}

void CUIContinuousNumericalMeasurementConfigDlg::OnReset(int i)
{
    TakeReferenceFromResult(i);
    // Apply is queued instead of called, so it runs after this handler has returned. The event
    // loop takes ownership of the event object.
    GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_BUTTON, wxID_APPLY));
}

void CUIContinuousNumericalMeasurementConfigDlg::OnAuxReset(int i)
{
    // Acts on the display alone; no copy changes, so there is nothing to apply.
    if (m_copies[i].IsSelected && m_window && m_window->GetDisplay())
        m_window->GetDisplay()->ResetDisplay(i);
}

void CUIContinuousNumericalMeasurementConfigDlg::OnCorrection(int i)
{
    // The copy is set before PullSharedSettings passes it to the columns on the same channel. The
    // channel itself learns of the change through Apply.
    m_copies[i].DutyCycleEnabled = m_columns[i].correction->GetValue();
    PullSharedSettings(i, false);
    m_columns[i].dutyCycle->Enable(m_columns[i].correction->GetValue());
    EnableApply();
}

// Shows the count and restarts the one-shot timer. Calls in quick succession push the check back,
// so OnTimer runs once, after REFRESH_DELAY_MS without a further call.
void CUIContinuousNumericalMeasurementConfigDlg::ShowAveragingCount(int index)
{
    if (index < 0 || index >= COLUMNS)
        return;
    ShowCount(index, m_copies[index].AveragingCount);
    m_refreshTimer.Stop();
    m_refreshTimer.StartOnce(REFRESH_DELAY_MS);
}

void CUIContinuousNumericalMeasurementConfigDlg::TakeChannelAveragingCount(int index, int count)
{
    // An unchanged count returns early, so repeated reports of the same number neither rewrite the
    // field nor restart the timer.
    if (index < 0 || index >= COLUMNS || m_copies[index].AveragingCount == count)
        return;
    m_copies[index].AveragingCount = count;
    ShowAveragingCount(index);
}

void CUIContinuousNumericalMeasurementConfigDlg::OnTimer(wxTimerEvent&)
{
    // Brings fields that differ from their copy back in line. A number still being typed and not
    // yet entered is replaced as well.
    for (int i = 0; i < COLUMNS; ++i)
        if (CountFieldValue(i) != m_copies[i].AveragingCount)
            ShowCount(i, m_copies[i].AveragingCount);
}

void CUIContinuousNumericalMeasurementConfigDlg::ResetMeasurement(int index)
{
    if (index < 0 || index >= COLUMNS)
        return;
    // The colour is saved across Reset so that the column keeps it.
    const wxColour colour = m_copies[index].Color;
    m_copies[index].Reset();
    m_copies[index].Color = colour;
    // Rebuilds the controls of all columns from the copies, not just those of the reset one.
    FillChannelChoices();
}

// --- Validation and apply ---

bool CUIContinuousNumericalMeasurementConfigDlg::TooManyViewed() const
{
    // Viewed measurement columns and active math feeds count against one common limit, so both are
    // added up before the rule is asked. Without a window or entity set the math part is 0.
    int viewed = 0;
    for (const auto& copy : m_copies)
        viewed += copy.View ? 1 : 0;
    const int maths = m_window && m_window->GetEntitySet()
                          ? CUIContinuousNumericalMathDlgEntity::CountActiveFeeds(*m_window->GetEntitySet())
                          : 0;
    // The namespace has to be spelled out, because the plain name would find this member function,
    // which takes no arguments.
    return NumericalConfigRules::TooManyViewed(viewed, maths);
}

// Two columns are duplicates when channel and measurand both match. If columns 0 and 1 both show
// channel A with "Average", column 1 is set to "None"; A with "Average" next to A with "Peak" is
// allowed. The earlier column keeps its channel. Returns whether anything was cleared.
bool CUIContinuousNumericalMeasurementConfigDlg::ResolveDuplicates()
{
    wxString channels[COLUMNS];
    wxString measurands[COLUMNS];
    for (int i = 0; i < COLUMNS; ++i)
    {
        channels[i] = m_columns[i].channel->GetStringSelection();
        measurands[i] = m_columns[i].measurand->GetStringSelection();
    }
    bool found = false;
    for (int i = 0; i < COLUMNS - 1; ++i)
    {
        for (int j = i + 1; j < COLUMNS; ++j)
        {
            if (channels[i].empty() || channels[i] == NoneText || channels[j] == NoneText ||
                channels[i] != channels[j] || measurands[i] != measurands[j])
                continue;
            found = true;
            SColumn& column = m_columns[j];
            SelectChoiceText(column.channel, NoneText);
            // Updates the local list too, so that a column just cleared is skipped in later
            // comparisons.
            channels[j] = NoneText;
            column.view->SetValue(false);
            column.view->Disable();
            column.measurand->Disable();
            // The copy must say "None" before EnableColumn is called, as for a channel deselected
            // by hand.
            m_copies[j].SelectedChannel = NoneText;
            m_copies[j].IsSelected = false;
            m_copies[j].View = false;
            EnableColumn(j, false);
        }
    }
    if (found)
        ShowConfigMessage(DuplicateChannelsText);
    return found;
}

// Returns true when applying must stop. Duplicates are resolved first because clearing a column
// also clears its view flag, which changes the count TooManyViewed works with.
bool CUIContinuousNumericalMeasurementConfigDlg::ValidateSelection()
{
    if (ResolveDuplicates())
        return true;
    if (TooManyViewed())
    {
        ShowConfigMessage(TooManyViewedText);
        return true;
    }
    return false;
}

// Returns true if nothing was applied and false after a complete run. The work goes in phases:
// validate, read the controls into the copies, stop channels being replaced, hand the copies over,
// then start channels or send settings.
bool CUIContinuousNumericalMeasurementConfigDlg::ApplyChanges()
{
    if (!m_window || m_window->IsClosing())
        return true;
    // Taken before validation. If validation changes a channel the method returns, so further down
    // these names still match the lists.
    wxString chosen[COLUMNS];
    for (int i = 0; i < COLUMNS; ++i)
        chosen[i] = m_columns[i].channel->GetStringSelection();
    if (ValidateSelection())
        return true;
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
        copy.RelativeChecked = column.relative->GetValue();
        copy.IsAnalogMeter = false;
        TakeAuxNames(i);
        // Must be done before ReadReferenceEntry below, which reads the field's text in the unit
        // stored in the copy.
        copy.AbsUnit = column.absUnit->GetStringSelection();
        copy.RelUnit = column.relUnit->GetStringSelection();
    }
    for (int i = 0; i < COLUMNS; ++i)
        ReadReferenceEntry(i);
    for (int i = 0; i < COLUMNS; ++i)
    {
        m_copies[i].Resolution = m_columns[i].resolution->GetSelection() + 1;
        m_copies[i].AveragingEnabled = m_columns[i].autoBox->GetValue();
        m_copies[i].AveragingCount = static_cast<int>(CountFieldValue(i));
    }
    if (m_continuousAverage)
    {
        // Sets the measurand types the next loop tests. Columns sharing a channel also become
        // equal here: column 0 pulls from column 1, then column 1 pulls the same values back.
        for (int i = 0; i < COLUMNS; ++i)
            ReadMeasurand(i);
        for (int i = 0; i < COLUMNS; ++i)
        {
            // No duty-cycle correction of a peak value.
            if (m_copies[i].MeasurandType == 2)
                m_columns[i].correction->SetValue(false);
            // Read from the box after it may have been cleared, so the copy and the control agree.
            m_copies[i].DutyCycleEnabled = m_columns[i].correction->GetValue();
        }
        for (int i = 0; i < COLUMNS; ++i)
            ReadDutyCycle(i);
    }
    for (int i = 0; i < COLUMNS; ++i)
        TakeLimitSwitches(i);
    for (int i = 0; i < COLUMNS; ++i)
        ReadLimitEntry(i, true);
    for (int i = 0; i < COLUMNS; ++i)
        ReadLimitEntry(i, false);
    for (int i = 0; i < COLUMNS; ++i)
        ReadMeasurand(i);
    for (int i = 0; i < COLUMNS; ++i)
    {
        CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
        // The units are read again and their indexes brought in line; dBm, for example, gives the
        // window option 2.
        copy.AbsUnit = m_columns[i].absUnit->GetStringSelection();
        copy.AbsUnitIndex = UnitIndexOfAbsolute(copy.AbsUnit, copy.AbsUnitIndex);
        m_window->SetMeasurementOption(i, copy.AbsUnitIndex);
        copy.RelUnit = m_columns[i].relUnit->GetStringSelection();
        copy.RelUnitIndex = RelativeUnitIndex(copy.RelUnit, copy.RelUnitIndex);
    }
    // The window's entities still hold the channels applied before. They have to be noted now,
    // since ApplyMeasEntities overwrites them.
    wxString old[COLUMNS];
    for (int i = 0; i < COLUMNS; ++i)
        old[i] = m_window->GetNumericMeasEntity(i).SelectedChannel;
    if (m_window->GetWindowType() == MEAS_WINDOW_GATED)
        for (int i = 0; i < COLUMNS; ++i)
            m_window->CheckGateRange(i, false);
    // Stopping comes before the handover because the call names just the column, and its entity
    // still holds the old channel at this point. Changing column 0 from A to B stops A here and,
    // during an acquisition, starts B below.
    for (int i = 0; i < COLUMNS; ++i)
        if (chosen[i] != old[i] && old[i] != NoneText)
            m_window->StopMeasurementChannel(i, true);
    // The copies go to the window as they are now; the window refills this
    // dialog from its entities when it takes them.
    const std::vector<CUIContinuousNumericalMeasDlgEntity> sources(m_copies, m_copies + COLUMNS);
    m_window->GetEntitySet()->ApplyMeasEntities(sources.data());
    for (int i = 0; i < COLUMNS; ++i)
        UpdateResetButton(i, IsBound(i));
    for (int i = 0; i < COLUMNS; ++i)
    {
        const CUIContinuousNumericalMeasDlgEntity& copy = sources[i];
        if (chosen[i] == NoneText)
            continue;
        // A channel newly assigned during an acquisition is started and skips the two sends below.
        // Unchanged channels, and new ones while no acquisition runs, get their settings sent
        // directly. The values come from sources, as m_copies may have been refilled in between.
        if (chosen[i] != old[i] && m_window->IsAcquisitionRunning())
        {
            m_window->StartMeasurementChannel(i);
            continue;
        }
        m_window->SendAveragingSettings(chosen[i], copy.AveragingEnabled, copy.AveragingCount,
                                        copy.Resolution);
        m_window->SendDutyCycleSettings(chosen[i], copy.DutyCycleEnabled, copy.DutyCycle);
    }
    return false;
}

void CUIContinuousNumericalMeasurementConfigDlg::RememberPage(int page)
{
    // The window keeps the page number, so the constructor can restore it when the dialog is
    // opened again.
    m_window->SetMeasDialogPage(page);
}

// Gives the base class the parts of a column's copy that it handles. The auxiliary names are
// passed as pointers into m_copies[i], so writing through them changes the copy, and they must not
// be used after the dialog is gone.
CNumericalConfigDialog::SCopyFields CUIContinuousNumericalMeasurementConfigDlg::CopyFields(int i)
{
    CUIContinuousNumericalMeasDlgEntity& copy = m_copies[i];
    return {copy.View,   copy.RelativeChecked, {&copy.FirstAux, &copy.SecondAux, &copy.ThirdAux},
            copy.Limits, copy.AbsUnit,         copy.RelUnit,
            copy.Resolution};
}
