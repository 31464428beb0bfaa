#include "UIContinuousNumericalMathDlg.h"

#include "CSRepository.h"
#include "ContinuousNumericalDisplay.h"
#include "NumericalConfigRules.h"
#include "NumericalDialogControls.h"
#include "NumericalEntitySet.h"
#include "UIContinuousNumericalFrame.h"
#include "UnitTexts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <cmath>
using namespace NumericalConfigRules;
using namespace NumericalDialogControls;

namespace
{
constexpr int HELP_MATH_CONFIGURATION = 6650;
const wxChar* const MATH_TITLE_TEXT = wxS("Math Configuration");
constexpr int MATH_COLUMN_STEP = 97;
constexpr int FIELD_X = 86;
constexpr int BOX_X = 128;

double* ReferenceOfUnit(CUIContinuousNumericalMathDlgEntity& entity, const wxString& unit)
{
    if (unit == UNIT_WATT)
        return &entity.AbsMathChRef;
    if (unit == UNIT_DBM)
        return &entity.AbsMathDBMChRef;
    if (unit == UNIT_DBUV)
        return &entity.AbsMathDBUVChRef;
    if (unit == UNIT_DB)
        return &entity.dBMathChRef;
    if (unit == UNIT_LINEAR)
        return &entity.NOUNITMathChRef;
    if (unit == UNIT_DELTA_PERCENT)
        return &entity.DELPERMathChRef;
    return nullptr;
}

int AbsoluteUnitIndex(const wxString& unit, int previous)
{
    const wxChar* const units[] = {UNIT_WATT, UNIT_DB, UNIT_DBM, UNIT_DBUV, UNIT_LINEAR, UNIT_DELTA_PERCENT};
    for (int k = 0; k < 6; ++k)
        if (unit == units[k])
            return k;
    return previous;
}

void CopyLoadedFields(CUIContinuousNumericalMathDlgEntity& to,
                      const CUIContinuousNumericalMathDlgEntity& from)
{
    // Everything but the custom colours.
    wxColour custom[CustomColourCount];
    std::copy(std::begin(to.CustomColours), std::end(to.CustomColours), custom);
    to = from;
    to.AppliedUnit = from.AbsMathUnit;
    std::copy(std::begin(custom), std::end(custom), to.CustomColours);
}
} // namespace

CUIContinuousNumericalMathDlg::CUIContinuousNumericalMathDlg(CUIContinuousNumericalFrame* window,
                                                             wxWindowID id, const wxString& title,
                                                             const wxPoint& position, const wxSize& size,
                                                             long style)
    : CNumericalConfigDialog(window, id, title, position, size, style, MATH_TITLE_TEXT,
                             HELP_MATH_CONFIGURATION, &ClampToMathLimitRange)
{
    CreateControls();
    EnableDialogControl(this, wxID_APPLY, false);
    FillFeedNames();
    LoadEntities();
    {
        wxWindowUpdateLocker frozen(this);
        for (int i = 0; i < COLUMNS; ++i)
            FillColumn(i);
    }
    FillUnitChoices();
    FillLimitControls();
    InitColumnStates();
    for (SColumn& column : m_columns)
        for (wxTextCtrl* field : {column.reference, column.upperValue, column.lowerValue})
            m_focusHandler.Attach(field);
    SetValueFilters();
    ShowWindowName();
    RestorePage(m_window ? m_window->GetMathDialogPage() : 0);
    BindHandlers();
    FocusCancel();
}

CUIContinuousNumericalMathDlg::~CUIContinuousNumericalMathDlg()
{
    // The toolkit's focus loss while the window goes reaches no feed.
    for (int i = 0; i < COLUMNS; ++i)
        for (int which = 0; which < 2; ++which)
            FeedBox(i, which)->Unbind(wxEVT_KILL_FOCUS, &CUIContinuousNumericalMathDlg::OnFeedFocusLost, this);
    for (SColumn& column : m_columns)
        for (wxTextCtrl* field : {column.reference, column.upperValue, column.lowerValue})
            m_focusHandler.Detach(field);
    if (m_window && !m_window->IsClosing())
        m_window->MathConfigDialogClosed();
}

// --- Controls ---

void CUIContinuousNumericalMathDlg::CreateControls()
{
    wxPanel* panel = NewDialogPanel(490, 340);
    ApplySchemeFont(new wxStaticBox(panel, 8129, wxString(), GridPoint(2, 2), GridSize(486, 302)));
    new wxStaticBox(panel, 11521, wxString(), GridPoint(6, 49), GridSize(476, 89));
    NewGridLabel(panel, 11533, wxS("Math"), 9, 12, FIELD_X);
    NewGridLabel(panel, 11528, wxS("View"), 9, 32, FIELD_X);
    NewGridLabel(panel, 11520, wxS("Feed 1"), 13, 61, FIELD_X);
    NewGridLabel(panel, 11515, wxS("Operation"), 13, 86, FIELD_X);
    NewGridLabel(panel, 11510, wxS("Feed 2"), 13, 112, FIELD_X);
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        const int dx = MATH_COLUMN_STEP * i;
        ApplySchemeFont(new wxStaticText(panel, 11532 - i, wxString::Format(wxS("M%d"), i + 1),
                                         GridPoint(BOX_X + dx, 12), GridSize(30, 17)));
        column.view = NewGridBox(panel, ID_VIEW - i, BOX_X + dx, 32);
        ApplySchemeFont(column.view);
        column.feed1 =
            new wxComboBox(panel, ID_FEED1 - i, wxString(), GridPoint(FIELD_X + dx, 61), GridSize(94, 20));
        column.operation = NewGridChoice(panel, ID_OPERATION - i, FIELD_X + dx, 86, 94,
                                         {wxS("Ratio"), wxS("Diff"), wxS("SWR")});
        column.operation->SetSelection(0);
        column.feed2 =
            new wxComboBox(panel, ID_FEED2 - i, wxString(), GridPoint(FIELD_X + dx, 112), GridSize(94, 20));
    }

    m_notebook = new wxNotebook(panel, ID_NOTEBOOK, GridPoint(4, 140), GridSize(481, 154));
    auto* unit = new wxPanel(m_notebook, 11495);
    auto* relative = new wxPanel(m_notebook, 11419);
    auto* aux = new wxPanel(m_notebook, 11478);
    auto* limits = new wxPanel(m_notebook, 11446);
    NewValuePageLabels(unit, relative, aux, FIELD_X);
    NewLimitPageLabels(limits, FIELD_X);
    const SColumnLayout layout = {FIELD_X,
                                  BOX_X,
                                  MATH_COLUMN_STEP,
                                  94,
                                  ID_RELATIVE,
                                  {UNIT_LINEAR, UNIT_DB, UNIT_DELTA_PERCENT},
                                  {wxS("Min"), wxS("Max"), wxS("Mean"), wxS("StDev"), wxS("Freq (Feed 1)"),
                                   wxS("Freq (Feed 2)"), wxS("Count"), wxS("None")},
                                  {wxS("Mean"), wxS("StDev"), wxS("Count")}};
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        NewValueControls(column, i, layout, unit, relative, aux);
        NewLimitControls(column, i, layout, limits);
        for (wxWindow* control :
             {static_cast<wxWindow*>(column.reset), static_cast<wxWindow*>(column.auxReset),
              static_cast<wxWindow*>(column.upper), static_cast<wxWindow*>(column.lower),
              static_cast<wxWindow*>(column.beep)})
            ApplySchemeFont(control);
    }
    m_notebook->AddPage(unit, wxS("Unit"));
    m_notebook->AddPage(relative, wxS("Relative"));
    m_notebook->AddPage(aux, wxS("Auxiliaries"));
    m_notebook->AddPage(limits, wxS("Limits"));
    m_notebook->SetSelection(0);
    NewButtonRow(panel, 246, 80, 309);
    SetClientSize(GridSize(490, 340));
}

void CUIContinuousNumericalMathDlg::BindHandlers()
{
    BindSharedHandlers();
    for (int i = 0; i < COLUMNS; ++i)
    {
        for (int id : {ID_FEED1 - i, ID_FEED2 - i})
        {
            Bind(
                wxEVT_COMBOBOX, [this, i](wxCommandEvent&) { OnFeed(i); }, id);
            Bind(
                wxEVT_TEXT, [this, i](wxCommandEvent&) { OnFeed(i); }, id);
        }
        for (int which = 0; which < 2; ++which)
            FeedBox(i, which)->Bind(wxEVT_KILL_FOCUS, &CUIContinuousNumericalMathDlg::OnFeedFocusLost, this);
        Bind(
            wxEVT_CHOICE, [this, i](wxCommandEvent&) { OnOperation(i); }, ID_OPERATION - i);
    }
}

void CUIContinuousNumericalMathDlg::SetFeedText(wxComboBox* box, const wxString& text)
{
    // The dialog's own writes are no feed edits.
    m_fillingFeeds = true;
    box->ChangeValue(text);
    m_fillingFeeds = false;
}

// --- Filling ---

void CUIContinuousNumericalMathDlg::FillFeedNames()
{
    wxArrayString names;
    if (m_window && m_window->GetEntitySet())
        for (int i = 0; i < COLUMNS; ++i)
            if (m_window->GetEntitySet()->MeasEntities[i].IsSelected)
                names.Add(wxString::Format(wxS("Meas %d"), i + 1));
    m_rules.SetFeedNames(names);
}

void CUIContinuousNumericalMathDlg::LoadEntities()
{
    if (!m_window || !m_window->GetEntitySet())
        return;
    for (int i = 0; i < COLUMNS; ++i)
        CopyLoadedFields(m_copies[i], m_window->GetEntitySet()->MathEntities[i]);
}

void CUIContinuousNumericalMathDlg::RefreshColumns()
{
    wxWindowUpdateLocker frozen(this);
    for (int i = 0; i < COLUMNS; ++i)
        FillColumn(i);
}

void CUIContinuousNumericalMathDlg::FillColumn(int i)
{
    SColumn& column = m_columns[i];
    const CUIContinuousNumericalMathDlgEntity& copy = m_copies[i];
    RefreshFeedChoices();
    column.view->SetValue(copy.View);
    column.operation->SetSelection(copy.Operation >= 0 && copy.Operation <= 2 ? copy.Operation : 0);
    const double* reference = ReferenceOfUnit(m_copies[i], copy.AbsMathUnit);
    wxString text;
    m_formatter.FormatValueMilli(copy.AbsMathUnit, reference ? *reference : 0.0, text);
    WriteField(column.reference, text);
    column.resolution->SetSelection(std::min(std::max(copy.MathResolution - 1, 0), 3));
    column.relative->SetValue(copy.RelativeChecked);
    SelectChoiceText(column.aux[0], copy.FirstAux);
    SelectChoiceText(column.aux[1], copy.SecondAux);
    SelectChoiceText(column.aux[2], copy.ThirdAux);
    SelectChoiceText(column.absUnit, copy.AbsMathUnit);
    SelectChoiceText(column.relUnit, copy.RelMathUnit);
    column.reset->Enable(copy.RelativeChecked);
    SetColumnUsable(i, copy.Enabled);
}

void CUIContinuousNumericalMathDlg::FillUnitChoices()
{
    for (int i = 0; i < COLUMNS; ++i)
    {
        SelectChoiceText(m_columns[i].absUnit, m_copies[i].AbsMathUnit);
        SelectChoiceText(m_columns[i].relUnit, m_copies[i].RelMathUnit);
        SetUnitChoicesForOperation(i);
    }
    for (int i = 0; i < COLUMNS; ++i)
        if (m_copies[i].Operation == CUIBaseMathDlgEntity::OPERATION_SWR)
            ApplySwrRule(i);
    for (int i = 0; i < COLUMNS; ++i)
        ShowReference(i);
}

void CUIContinuousNumericalMathDlg::FillLimitControls()
{
    for (int i = 0; i < COLUMNS; ++i)
    {
        m_columns[i].resolution->SetSelection(std::min(std::max(m_copies[i].MathResolution - 1, 0), 3));
        m_columns[i].upper->SetValue(m_copies[i].Limits.LimitUpperCheck);
        m_columns[i].lower->SetValue(m_copies[i].Limits.LimitLowerCheck);
        m_columns[i].beep->SetValue(m_copies[i].Limits.LimitAudible);
    }
    for (int i = 0; i < COLUMNS; ++i)
        ShowLimits(i);
}

void CUIContinuousNumericalMathDlg::InitColumnStates()
{
    for (int i = 0; i < COLUMNS; ++i)
    {
        const wxString feed1 = m_rules.DisplayedFeedText(m_copies[i].Feed1);
        const wxString feed2 = m_rules.DisplayedFeedText(m_copies[i].Feed2);
        const bool usable = EvaluateFeeds(feed1, feed2, i);
        EnableColumn(i, usable && !(feed1 == NoneText && feed2 == NoneText));
    }
}

bool CUIContinuousNumericalMathDlg::IsRatio(int i) const
{
    return m_columns[i].operation->GetStringSelection() == wxS("Ratio");
}

void CUIContinuousNumericalMathDlg::EnableColumn(int i, bool on)
{
    SColumn& column = m_columns[i];
    column.reset->Enable(m_copies[i].RelativeChecked && m_copies[i].Enabled);
    for (wxWindow* control :
         {static_cast<wxWindow*>(column.relative), static_cast<wxWindow*>(column.reference),
          static_cast<wxWindow*>(column.absUnit), static_cast<wxWindow*>(column.relUnit),
          static_cast<wxWindow*>(column.auxReset), static_cast<wxWindow*>(column.resolution),
          static_cast<wxWindow*>(column.aux[0]), static_cast<wxWindow*>(column.aux[1]),
          static_cast<wxWindow*>(column.aux[2]), static_cast<wxWindow*>(column.upper),
          static_cast<wxWindow*>(column.lower), static_cast<wxWindow*>(column.upperValue),
          static_cast<wxWindow*>(column.lowerValue), static_cast<wxWindow*>(column.beep)})
        control->Enable(on);
    if (m_copies[i].Operation == CUIBaseMathDlgEntity::OPERATION_SWR)
        ApplySwrRule(i);
}

void CUIContinuousNumericalMathDlg::SetColumnUsable(int i, bool on)
{
    m_columns[i].view->Enable(on);
    if (!on)
        m_columns[i].view->SetValue(false);
    EnableColumn(i, on);
}

void CUIContinuousNumericalMathDlg::ApplySwrRule(int i)
{
    SColumn& column = m_columns[i];
    if (!column.view->IsEnabled())
        return;
    const bool notSwr = m_copies[i].Operation != CUIBaseMathDlgEntity::OPERATION_SWR;
    // Only an SWR result loses its relative display.
    if (!notSwr)
        m_copies[i].RelativeChecked = false;
    column.absUnit->Enable(notSwr);
    column.relative->Enable(notSwr);
    column.relUnit->Enable(notSwr);
    column.reference->Enable(notSwr);
    column.reset->Enable(notSwr && column.relative->GetValue());
}

void CUIContinuousNumericalMathDlg::SetUnitChoicesForOperation(int i)
{
    SColumn& column = m_columns[i];
    CUIContinuousNumericalMathDlgEntity& copy = m_copies[i];
    if (copy.Operation == CUIBaseMathDlgEntity::OPERATION_RATIO ||
        copy.Operation == CUIBaseMathDlgEntity::OPERATION_DIFF)
    {
        const bool ratio = copy.Operation == CUIBaseMathDlgEntity::OPERATION_RATIO;
        if (ratio)
            SetChoiceEntries(column.absUnit, {UNIT_LINEAR, UNIT_DB, UNIT_DELTA_PERCENT});
        else
            SetChoiceEntries(column.absUnit, {UNIT_WATT, UNIT_DBM, UNIT_DBUV});
        SelectChoiceText(column.absUnit, copy.AbsMathUnit);
        if (column.absUnit->GetSelection() == wxNOT_FOUND)
            SelectChoiceText(column.absUnit, ratio ? UNIT_DB : UNIT_DBM);
        SelectChoiceText(column.absUnit, copy.AppliedUnit);
        SetChoiceEntries(column.relUnit, {UNIT_LINEAR, UNIT_DB, UNIT_DELTA_PERCENT});
        SelectChoiceText(column.relUnit, copy.RelMathUnit);
        copy.AbsMathUnit = column.absUnit->GetStringSelection();
        for (int j = 0; j < COLUMNS; ++j)
            ShowReference(j);
        copy.RelMathUnit = column.relUnit->GetStringSelection();
    }
    else
    {
        SetChoiceEntries(column.absUnit, {UNIT_LINEAR});
        column.absUnit->SetSelection(0);
        SetChoiceEntries(column.relUnit, {wxS("")});
        column.relUnit->SetSelection(0);
    }
    copy.AbsMathUnit = column.absUnit->GetStringSelection();
}

void CUIContinuousNumericalMathDlg::ShowReference(int i)
{
    CUIContinuousNumericalMathDlgEntity& copy = m_copies[i];
    copy.AbsMathUnit = m_columns[i].absUnit->GetStringSelection();
    const double* reference = ReferenceOfUnit(copy, copy.AbsMathUnit);
    wxString text;
    if (reference)
        m_formatter.FormatValueMilli(copy.AbsMathUnit, *reference, text);
    WriteField(m_columns[i].reference, text);
}

// --- Feeds ---

void CUIContinuousNumericalMathDlg::RefreshFeedChoices()
{
    const wxArrayString& names = m_rules.GetFeedNames();
    for (int i = 0; i < COLUMNS; ++i)
    {
        for (wxComboBox* box : {m_columns[i].feed1, m_columns[i].feed2})
        {
            m_fillingFeeds = true;
            box->Clear();
            for (const wxString& name : names)
                box->Append(name);
            box->Append(NoneText);
            m_fillingFeeds = false;
        }
    }
    for (int i = 0; i < COLUMNS; ++i)
        SetFeedText(m_columns[i].feed1, m_rules.DisplayedFeedText(m_copies[i].Feed1));
    for (int i = 0; i < COLUMNS; ++i)
        SetFeedText(m_columns[i].feed2, m_rules.DisplayedFeedText(m_copies[i].Feed2));
    ValidateAllFeeds();
    FocusCancel();
}

void CUIContinuousNumericalMathDlg::ResetFeedBox(wxComboBox* box)
{
    SetFeedText(box, NoneText);
    box->SetFocus();
    box->SelectAll();
}

void CUIContinuousNumericalMathDlg::OnFeedFocusLost(wxFocusEvent& event)
{
    event.Skip();
    for (int i = 0; i < COLUMNS; ++i)
        for (int which = 0; which < 2; ++which)
            if (FeedBox(i, which)->GetId() == event.GetId())
                CommitFeedBox(i, which);
}

wxString CUIContinuousNumericalMathDlg::FeedInForce(int i, int which)
{
    wxString stored;
    if (m_rules.EnteredFeed(FeedBox(i, which)->GetValue(), stored))
        return stored;
    return which == 0 ? m_copies[i].Feed1 : m_copies[i].Feed2;
}

void CUIContinuousNumericalMathDlg::CommitFeedBox(int i, int which)
{
    const wxString stored = FeedInForce(i, which);
    (which == 0 ? m_copies[i].Feed1 : m_copies[i].Feed2) = stored;
    wxComboBox* box = FeedBox(i, which);
    const wxString shown = m_rules.DisplayedFeedText(stored);
    // A measurement or "None" stays as it is; a constant shows its value.
    if (box->GetValue() != stored && box->GetValue() != shown)
        SetFeedText(box, shown);
}

void CUIContinuousNumericalMathDlg::SwitchColumnOff(int i)
{
    m_columns[i].view->Disable();
    m_columns[i].view->SetValue(false);
    EnableColumn(i, false);
    m_copies[i].Enabled = false;
    m_columns[i].relative->SetValue(false);
}

bool CUIContinuousNumericalMathDlg::ValidateAllFeeds()
{
    int first[COLUMNS] = {};
    int second[COLUMNS] = {};
    bool errors = false;
    for (int i = 0; i < COLUMNS; ++i)
        for (int which = 0; which < 2; ++which)
            CommitFeedBox(i, which);
    for (int i = 0; i < COLUMNS; ++i)
    {
        first[i] = m_rules.CheckFeedPair(m_columns[i].feed1->GetValue(), m_columns[i].feed2->GetValue());
        second[i] = m_rules.CheckFeedPair(m_columns[i].feed2->GetValue(), m_columns[i].feed1->GetValue());
        if (first[i] != FEED_PAIR_USABLE && first[i] != FEED_PAIR_BOTH_NONE)
        {
            ResetFeedBox(m_columns[i].feed2);
            errors = true;
        }
        if (second[i] != FEED_PAIR_USABLE && second[i] != FEED_PAIR_BOTH_NONE)
        {
            ResetFeedBox(m_columns[i].feed1);
            errors = true;
        }
    }
    for (int i = 0; i < COLUMNS; ++i)
    {
        if (first[i] == FEED_PAIR_USABLE && second[i] == FEED_PAIR_USABLE && !errors)
        {
            m_columns[i].view->Enable();
            EnableColumn(i, true);
            m_copies[i].Enabled = true;
        }
        else if (first[i] != FEED_PAIR_USABLE && second[i] != FEED_PAIR_USABLE && errors)
        {
            SwitchColumnOff(i);
        }
        if (m_columns[i].feed1->GetValue() == NoneText || m_columns[i].feed2->GetValue() == NoneText)
            SwitchColumnOff(i);
        if (m_rules.CheckConstantDivisor(m_columns[i].feed2->GetValue(), IsRatio(i)) ==
            FEED_PAIR_ZERO_DIVISOR)
            ResetFeedBox(m_columns[i].feed2);
    }
    return errors;
}

bool CUIContinuousNumericalMathDlg::EvaluateFeeds(const wxString& feed1, const wxString& feed2, int i)
{
    const bool usable = m_rules.CheckFeedPair(feed1, feed2) == FEED_PAIR_USABLE &&
                        m_rules.CheckFeedPair(feed2, feed1) == FEED_PAIR_USABLE &&
                        m_rules.CheckConstantDivisor(feed2, IsRatio(i)) != FEED_PAIR_ZERO_DIVISOR;
    SetColumnUsable(i, usable);
    for (int j = 0; j < COLUMNS; ++j)
        m_copies[j].View = m_columns[j].view->GetValue();
    return usable;
}

// --- Handlers ---

void CUIContinuousNumericalMathDlg::OnFeed(int i)
{
    if (m_fillingFeeds)
        return;
    EvaluateFeeds(FeedInForce(i, 0), FeedInForce(i, 1), i);
    EnableApply();
}

bool CUIContinuousNumericalMathDlg::TooManyViewed() const
{
    int viewed = 0;
    for (const auto& copy : m_copies)
        viewed += copy.View ? 1 : 0;
    const int measurements =
        m_window && m_window->GetEntitySet()
            ? CUIContinuousNumericalMeasDlgEntity::CountActiveFeeds(*m_window->GetEntitySet())
            : 0;
    return NumericalConfigRules::TooManyViewed(measurements, viewed);
}

void CUIContinuousNumericalMathDlg::OnOperation(int i)
{
    m_copies[i].Operation = m_columns[i].operation->GetSelection();
    SetUnitChoicesForOperation(i);
    ApplySwrRule(i);
    if (m_copies[i].Operation != CUIBaseMathDlgEntity::OPERATION_SWR)
        EnableColumn(i, m_columns[i].view->IsEnabled());
    EnableApply();
}

bool CUIContinuousNumericalMathDlg::StoreReference(int i, double value)
{
    CUIContinuousNumericalMathDlgEntity& copy = m_copies[i];
    double* reference = ReferenceOfUnit(copy, copy.AbsMathUnit);
    if (!reference || !std::isfinite(value) || !ClampToReferenceRange(copy.AbsMathUnit, value))
        return false;
    *reference = value;
    return true;
}

void CUIContinuousNumericalMathDlg::ReadReferenceEntry(int i)
{
    double value = 0.0;
    if (ReadUnitEntry(m_formatter, m_copies[i].AbsMathUnit, m_columns[i].reference->GetValue(), value))
        StoreReference(i, value);
    ShowReference(i);
}

void CUIContinuousNumericalMathDlg::TakeReferenceFromResult(int i)
{
    CUIContinuousNumericalMathDlgEntity& copy = m_copies[i];
    if (!copy.Enabled || !m_window || !m_window->GetDisplay())
        return;
    double value = m_window->GetDisplay()->GetCurrentValue(4 + i);
    if (copy.AbsMathUnit == UNIT_DBM || copy.AbsMathUnit == UNIT_DBUV || copy.AbsMathUnit == UNIT_DB)
        value = CUIValueFormatter::ConvertUnit(copy.AbsMathUnit, UNIT_WATT, value);
    if (!StoreReference(i, value))
        return;
    ShowReference(i);
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_window->GetDisplayLock(),
                      "CUIContinuousNumericalMathDlg::TakeReferenceFromResult", __LINE__);
        CUIContinuousNumericalMathDlgEntity& target = m_window->GetNumericMathEntity(i);
        target.AbsMathDBMChRef = copy.AbsMathDBMChRef;
        target.AbsMathChRef = copy.AbsMathChRef;
        target.AbsMathDBUVChRef = copy.AbsMathDBUVChRef;
        target.dBMathChRef = copy.dBMathChRef;
        target.DELPERMathChRef = copy.DELPERMathChRef;
        target.NOUNITMathChRef = copy.NOUNITMathChRef;
    }
    m_window->Refresh();
}

void CUIContinuousNumericalMathDlg::OnReset(int i)
{
    TakeReferenceFromResult(i);
    Finish(false);
}

void CUIContinuousNumericalMathDlg::OnAuxReset(int i)
{
    if (m_copies[i].Enabled && m_window && m_window->GetDisplay())
        m_window->GetDisplay()->ResetDisplay(4 + i);
}

// --- Apply ---

bool CUIContinuousNumericalMathDlg::ApplyChanges()
{
    if (!m_window || m_window->IsClosing() || !m_window->GetEntitySet())
        return true;
    ValidateAllFeeds();
    for (int i = 0; i < COLUMNS; ++i)
    {
        m_copies[i].View = m_columns[i].view->GetValue();
        m_copies[i].RelativeChecked = m_columns[i].relative->GetValue();
    }
    if (TooManyViewed())
    {
        ShowConfigMessage(TooManyViewedText);
        return true;
    }
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        CUIContinuousNumericalMathDlgEntity& copy = m_copies[i];
        TakeAuxNames(i);
        if (copy.Operation != CUIBaseMathDlgEntity::OPERATION_SWR)
        {
            copy.AbsMathUnit = column.absUnit->GetStringSelection();
            copy.RelMathUnit = column.relUnit->GetStringSelection();
        }
        copy.MathResolution = column.resolution->GetSelection() + 1;
        copy.AppliedUnit = column.absUnit->GetStringSelection();
    }
    for (int i = 0; i < COLUMNS; ++i)
        ReadReferenceEntry(i);
    for (int i = 0; i < COLUMNS; ++i)
    {
        CUIContinuousNumericalMathDlgEntity& copy = m_copies[i];
        copy.AbsUnitIndex = AbsoluteUnitIndex(m_columns[i].absUnit->GetStringSelection(), copy.AbsUnitIndex);
        copy.RelUnitIndex = RelativeUnitIndex(m_columns[i].relUnit->GetStringSelection(), copy.RelUnitIndex);
        copy.Feed1 = m_rules.StoredFeedText(m_columns[i].feed1->GetValue());
        copy.Feed2 = m_rules.StoredFeedText(m_columns[i].feed2->GetValue());
        copy.Operation = m_columns[i].operation->GetSelection();
        copy.Enabled = copy.Feed1 != NoneText && copy.Feed2 != NoneText;
        if (!copy.Enabled)
        {
            m_columns[i].view->SetValue(false);
            copy.View = false;
        }
        TakeLimitSwitches(i);
    }
    for (int i = 0; i < COLUMNS; ++i)
        ReadLimitEntry(i, true);
    for (int i = 0; i < COLUMNS; ++i)
        ReadLimitEntry(i, false);
    const std::vector<CUIContinuousNumericalMathDlgEntity> sources(m_copies, m_copies + COLUMNS);
    m_window->GetEntitySet()->ApplyMathEntities(sources.data());
    for (int i = 0; i < COLUMNS; ++i)
        m_columns[i].reset->Enable(m_copies[i].RelativeChecked);
    return false;
}

void CUIContinuousNumericalMathDlg::RememberPage(int page)
{
    m_window->SetMathDialogPage(page);
}

CNumericalConfigDialog::SCopyFields CUIContinuousNumericalMathDlg::CopyFields(int i)
{
    CUIContinuousNumericalMathDlgEntity& copy = m_copies[i];
    return {copy.View,       copy.RelativeChecked, {&copy.FirstAux, &copy.SecondAux, &copy.ThirdAux},
            copy.Limits,     copy.AbsMathUnit,     copy.RelMathUnit,
            copy.MathResolution};
}

void CUIContinuousNumericalMathDlg::ResetMathsUsingMeasurement(int index)
{
    const wxString name = wxString::Format(wxS("Meas %d"), index + 1);
    const CUIContinuousNumericalMathDlgEntity defaults;
    for (int i = 0; i < COLUMNS; ++i)
    {
        SColumn& column = m_columns[i];
        if (column.feed1->GetValue() != name && column.feed2->GetValue() != name)
            continue;
        SetFeedText(column.feed1, NoneText);
        SetFeedText(column.feed2, NoneText);
        EvaluateFeeds(NoneText, NoneText, i);
        const wxColour colour = m_copies[i].Color;
        m_copies[i] = defaults;
        m_copies[i].Color = colour;
        if (m_window && m_window->GetEntitySet())
        {
            CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, m_window->GetDisplayLock(),
                          "CUIContinuousNumericalMathDlg::ResetMathsUsingMeasurement", __LINE__);
            CUIContinuousNumericalMathDlgEntity& target = m_window->GetNumericMathEntity(i);
            const wxColour windowColour = target.Color;
            target = defaults;
            target.Color = windowColour;
        }
    }
    FillUnitChoices();
    FillLimitControls();
    InitColumnStates();
}
