// The statistics window's control strip: Y start, "<Func>/Div", "Power/Div",
// the gate, the move/zoom and distribution choices, "Auto", and the view
// changes the display reports.
#include "UIStatisticalFrame.h"

#include "CSRepository.h"
#include "NumberText.h"
#include "StatisticsCurves.h"
#include "StatisticsFieldRules.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalMarkerDlg.h"
#include "UIValueFormatter.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cfloat>
#include <cmath>

namespace HvZOR
{
namespace
{
// The value as the field's format shows it, read back.
double ReadBack(const wxChar* format, double value)
{
    // The value makes the round trip through its own text, so what gets stored equals what the
    // field shows. With "%.3f", 1.23456 is stored as 1.235.
    return NumberText().ToDouble(FormattedWithPoint(format, value));
}

// Both kinds share CDFLinYAxes and its percent scale, while DIST_PDF_LIN has an axis of its own.
// For the other kinds the handlers below store no Y scale.
bool IsLinearCdf(int dist)
{
    return dist == DIST_CCDF_LIN || dist == DIST_CDF_LIN;
}

wxTextValidator CharacterFilter(const wxString& characters)
{
    // The validator looks at single characters, not at the number they form. With digits and a
    // point allowed, "1.2.3" still passes, so the entry handlers have to parse and limit the text
    // themselves.
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    wxArrayString list;
    for (wxUniChar c : characters)
        list.Add(wxString(c));
    // In this filter mode the validator compares each character of the text with the entries of
    // the list, which is why the loop splits the string into one-character entries.
    validator.SetIncludes(list);
    return validator;
}
} // namespace

double CUIStatisticalFrame::ParseFieldValue(const wxTextCtrl* field)
{
    // Reads the text as it stands, confirmed with Enter or not, so a spin or wheel step starts
    // from what was just typed. The decimal sign is normalised first because a comma is accepted
    // in these fields too.
    wxString text = field->GetValue();
    NormalizeDecimalPoint(text);
    return NumberText().ToDouble(text);
}

void CUIStatisticalFrame::SetTextValidators()
{
    m_pGateSpin->SetValidator(CharacterFilter(wxS("1234")));
    m_pYStart->SetValidator(CharacterFilter(wxS("0123456789.,%")));
    m_pProbSpin->SetValidator(CharacterFilter(wxS("0123456789.,%")));
    // The comparison is by exact character, so the letters of the unit are listed in both cases.
    // ShowXPowerPerDiv writes the value into this field with its unit.
    m_pPowerSpin->SetValidator(CharacterFilter(wxS("0123456789.,dBDb")));
}

// --- Scale rules over the connected sensors ---

void CUIStatisticalFrame::GetXPerDivLimits(double& lower, double& upper) const
{
    // The qualified name is needed here and in the next three methods. Unqualified, the name would
    // find the member itself, which hides the free function.
    HvZOR::GetXPerDivLimits(lower, upper, m_entity.Meas, GetLimitLookup());
}

double CUIStatisticalFrame::GetMaxSensorResolution() const
{
    return HvZOR::GetMaxSensorResolution(m_entity.Meas, GetLimitLookup());
}

bool CUIStatisticalFrame::FitXPowerPerDiv(double& value, const CUIStatisticalDiagramEntity& diagram) const
{
    // value goes in as the wish and comes back as what fits. The sensors are the window's own, but
    // the diagram is a parameter, so OnCheckPowerPerDiv can test the diagram still being edited in
    // the dialog.
    return HvZOR::FitXPowerPerDiv(value, m_entity.Meas, diagram, GetLimitLookup());
}

bool CUIStatisticalFrame::ClampXPowerPerDiv(double x, int points, double& adapted) const
{
    return HvZOR::ClampXPowerPerDiv(x, points, GetMaxSensorResolution(), adapted);
}

// --- Y start ---

void CUIStatisticalFrame::SetYStart(double value)
{
    const int dist = m_entity.Meas.SensorParams.DistFunc;
    if (IsLinearCdf(dist) || dist == DIST_PDF_LIN)
    {
        // Start, limit and text format all follow the same choice of axis: a density with a plain
        // number, or a percentage with its sign.
        const bool pdf = dist == DIST_PDF_LIN;
        CUIStatisticYAxes& axis = pdf ? m_entity.Diagram.Axes.PDFYAxes : m_entity.Diagram.Axes.CDFLinYAxes;
        // The limit takes the value per division of the same axis into account, so a start that is
        // accepted at one scale may be moved at another.
        const double minimum =
            ClampYStart(value, axis.ValuePerDiv, pdf ? StatisticsDensityTop : StatisticsPercentTop);
        // ChangeValue sends no text event, so writing the corrected start back is not taken for a
        // new entry.
        m_pYStart->ChangeValue(FormattedWithPoint(pdf ? wxS("%.3f") : wxS("%.3f %%"), minimum));
        {
            // The lock covers just the write to the entity. Clamping and the text field come
            // before it, and the refresh runs after it is released.
            CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::SetYStart", __LINE__);
            axis.Minimum = minimum;
        }
        MarkTaskModified();
    }
    // Runs for the other distribution kinds too, where nothing was stored and the task was not
    // marked as modified.
    RefreshAfterScaleChange();
}

void CUIStatisticalFrame::OnYStartEntered(wxCommandEvent&)
{
    // A text that is no number keeps the start the field showed (of the
    // axis it belongs to); one too small or too large for a double is the
    // lowest or the highest start.
    const int dist = m_entity.Meas.SensorParams.DistFunc;
    // The result of EntryValueToTake is not tested below, so value has to hold the present start
    // beforehand for a refused text to change nothing.
    double value = GetActiveYAxis().Minimum;
    EntryValueToTake(ReadPercentEntry(m_pYStart->GetValue()), 0.0,
                     dist == DIST_PDF_LIN ? StatisticsDensityTop : StatisticsPercentTop, value);
    SetYStart(value);
}

void CUIStatisticalFrame::OnDisplayPanned(wxCommandEvent&)
{
    // A pan takes the same path as a typed start, so it is limited in the same way and the field
    // follows the display.
    SetYStart(m_display->GetYAxis().GetStartValue());
}

// --- "<Func>/Div" ---

void CUIStatisticalFrame::OnFuncPerDivEntered(wxCommandEvent&)
{
    // The focus handling stays off while the field is rewritten and is attached again as the last
    // step. An early return added in between would leave the field without it.
    m_focusHandler.Detach(m_pProbSpin);
    wxString text = m_pProbSpin->GetValue();
    NormalizeDecimalPoint(text);
    const int dist = m_entity.Meas.SensorParams.DistFunc;
    const bool pdf = dist == DIST_PDF_LIN;
    CUIStatisticYAxes& axis = pdf ? m_entity.Diagram.Axes.PDFYAxes : m_entity.Diagram.Axes.CDFLinYAxes;
    double perDivision = axis.ValuePerDiv;
    // A text that is no number keeps the value per division in force; one
    // too small or too large for a double is the finest or the largest.
    double value = axis.ValuePerDiv;
    // The upper limit is 10 for the percent kinds and 1e100 for the density. The clamping below
    // also brings in the Y start of the axis.
    EntryValueToTake(ReadPercentEntry(text), StatisticsFinestPerDivision, pdf ? 1e100 : 10.0, value);
    if (std::fabs(value) > 1e-20)
    {
        if (IsLinearCdf(dist))
        {
            // One sign, as in "5 %", is a normal entry. Two or more, as in "5%%", make the text
            // count as unreadable and keep the value in force.
            if (CountPercentSigns(text) >= 2)
                value = axis.ValuePerDiv;
            value = ClampStripPerDivision(value, axis.Minimum, StatisticsPercentTop, 10.0);
            // The rounded value is the one stored: 0.12345 is shown as 0.123 and kept as 0.123, so
            // a later entry of the unchanged text does not shift the scale.
            perDivision = ReadBack(wxS("%.3f %%"), value);
            m_pProbSpin->ChangeValue(FormattedWithPoint(wxS("%.3f %%"), perDivision));
        }
        else if (pdf)
        {
            // The density is not a percentage, so a text with a percent sign is refused and the
            // value in force stays.
            if (text.Find(wxS('%')) != wxNOT_FOUND)
                value = axis.ValuePerDiv;
            value = ClampStripPerDivision(value, axis.Minimum, StatisticsDensityTop, 1e100);
            // At the upper limit "%.3f" would write more than a hundred digits, so the field gets
            // a short text for 1e100 instead. The comparison is set slightly lower to allow for
            // rounding.
            m_pProbSpin->ChangeValue(value >= 9.999999e99 ? wxString(wxS("10e99"))
                                                          : FormattedWithPoint(wxS("%.3f"), value));
            perDivision = ReadBack(wxS("%.3f"), value);
        }
        MarkTaskModified();
    }
    else if (IsLinearCdf(dist) || pdf)
    {
        // Text after which a "%" follows keeps the value; anything else falls
        // back to the finest step.
        const int percent = text.Find(wxS('%'));
        // Find gives -1 when there is no sign and 0 when the text starts with one, and both cases
        // take 0.001. In "0 %" the sign is at index 2, so the value per division is kept.
        value = percent > 0 ? axis.ValuePerDiv : 0.001;
        perDivision = ReadBack(wxS("%3.3f"), value);
        m_pProbSpin->ChangeValue(pdf ? FormattedWithPoint(wxS("%.3f"), perDivision)
                                     : FormattedWithPoint(wxS("%3.3f %%"), perDivision));
    }
    // For a kind that is neither linear nor a density, axis is still bound to CDFLinYAxes. This
    // test keeps such an entry from overwriting the scale of the linear kinds.
    if (IsLinearCdf(dist) || pdf)
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::OnFuncPerDivEntered", __LINE__);
        axis.ValuePerDiv = perDivision;
    }
    RefreshAfterScaleChange();
    m_focusHandler.Attach(m_pProbSpin);
}

void CUIStatisticalFrame::StepProbPerDivUp()
{
    // Steps end at 100 for the density, far below the 1e100 that a typed entry may reach. The
    // percent kinds have the limit of 10 in both cases.
    const double upper = m_entity.Meas.SensorParams.DistFunc == DIST_PDF_LIN ? 100.0 : 10.0;
    m_probPerDiv = m_axisSpread.GetNextSpread(ParseFieldValue(m_pProbSpin), 0.001, upper);
    m_pProbSpin->ChangeValue(FormattedWithPoint(wxS("%.3f"), m_probPerDiv));
    ApplyProbPerDiv();
    MarkTaskModified();
}

void CUIStatisticalFrame::StepProbPerDivDown()
{
    const double upper = m_entity.Meas.SensorParams.DistFunc == DIST_PDF_LIN ? 100.0 : 10.0;
    m_probPerDiv = m_axisSpread.GetPreviousSpread(ParseFieldValue(m_pProbSpin), 0.001, upper);
    m_pProbSpin->ChangeValue(FormattedWithPoint(wxS("%.3f"), m_probPerDiv));
    ApplyProbPerDiv();
    MarkTaskModified();
}

void CUIStatisticalFrame::ApplyProbPerDiv()
{
    // Stores m_probPerDiv as it is, so the step methods have to set it before they call this. For
    // other distribution kinds nothing is stored, but the sends and the refresh still run.
    const int dist = m_entity.Meas.SensorParams.DistFunc;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::ApplyProbPerDiv", __LINE__);
        if (IsLinearCdf(dist))
            m_entity.Diagram.Axes.CDFLinYAxes.ValuePerDiv = m_probPerDiv;
        else if (dist == DIST_PDF_LIN)
            m_entity.Diagram.Axes.PDFYAxes.ValuePerDiv = m_probPerDiv;
    }
    SendDistributionFunctionIfKindChanged();
    SendStatisticsTimingAll();
    RefreshAfterEntityChange();
}

void CUIStatisticalFrame::OnProbSpinUp(wxSpinEvent&)
{
    // The step writes its text without a percent sign and without regard to the Y start. Running
    // the entry handler next limits the value against that start and, for the linear kinds, puts
    // the sign back.
    StepProbPerDivUp();
    // The handler reads the field and not the event, so an event without a text is enough.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_STAT_PROB_FIELD);
    OnFuncPerDivEntered(enter);
}

void CUIStatisticalFrame::OnProbSpinDown(wxSpinEvent&)
{
    StepProbPerDivDown();
    wxCommandEvent enter(wxEVT_TEXT_ENTER, ID_STAT_PROB_FIELD);
    OnFuncPerDivEntered(enter);
}

void CUIStatisticalFrame::OnDisplayScaleChanged(wxCommandEvent&)
{
    // The comparison gives just a direction. With 5 stored and 7 shown, the scale moves one step
    // up from the value in the field, however large the difference is. Equal values do nothing.
    const double shown = m_display->GetYAxis().m_valuePerDivision;
    const double stored = GetActiveYAxis().ValuePerDiv;
    wxSpinEvent step;
    if (shown > stored)
        OnProbSpinUp(step);
    else if (shown < stored)
        OnProbSpinDown(step);
}

// --- "Power/Div" ---

void CUIStatisticalFrame::SetXPowerPerDiv(double value)
{
    const CUIStatisticalDiagramEntity copy = m_entity.Diagram;
    // The fit may change value, and it is the changed one that is stored. If it fails, the scale,
    // the sensors and the display stay as they are.
    if (FitXPowerPerDiv(value, copy))
    {
        {
            CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::SetXPowerPerDiv",
                         __LINE__);
            m_entity.Diagram.Axes.XAxes.XAxesPowPerDiv = value;
        }
        SendScaleRangeAll();
        RefreshAfterScaleChange();
        m_display->ChangeXSpreadValue();
        MarkTaskModified();
    }
    // Also runs after a failed fit, so the field goes back to the scale in force instead of
    // keeping the refused number.
    ShowXPowerPerDiv();
}

void CUIStatisticalFrame::ShowXPowerPerDiv()
{
    wxString text;
    CUIValueFormatter().FormatValueMilli(wxS("dB"), m_entity.Diagram.Axes.XAxes.XAxesPowPerDiv, text);
    m_pPowerSpin->ChangeValue(text);
}

void CUIStatisticalFrame::OnPowerPerDivEntered(wxCommandEvent&)
{
    m_focusHandler.Detach(m_pPowerSpin);
    double lower = 0.0;
    double upper = 0.0;
    GetXPerDivLimits(lower, upper);
    double value = 0.0;
    if (EntryValueToTake(CUIValueFormatter().ReadValue(m_pPowerSpin->GetValue()), lower, upper, value))
    {
        if (std::fabs(value) < DBL_EPSILON)
            value = DBL_EPSILON;
        // Going through "%f" limits the value to six decimals before it is fitted: 0.12345678
        // becomes 0.123457.
        SetXPowerPerDiv(NumberText().ToDouble(wxString::Format(wxS("%f"), value)));
    }
    else
    {
        // A refused text gives the field back the scale in force.
        ShowXPowerPerDiv();
    }
    m_focusHandler.Attach(m_pPowerSpin);
}

void CUIStatisticalFrame::StepPowerPerDivUp()
{
    double lower = 0.0;
    double upper = 0.0;
    GetXPerDivLimits(lower, upper);
    double first = 0.0;
    double last = 0.0;
    // Two ranges apply. lower and upper bound the steps themselves, while first and last also
    // depend on the diagram.
    GetPowPerDivLimits(first, last, m_entity.Meas, m_entity.Diagram, GetLimitLookup());
    double value = m_axisSpread.GetNextSpread(ParseFieldValue(m_pPowerSpin), lower, upper);
    // last may lie between two steps. Going one up and one down again lands on the highest step
    // that is not above it: with steps 1, 2 and 5 and a last of 3, next gives 5 and previous gives
    // 2. If last were 2 itself, previous alone would give 1.
    if (last < value)
        value = m_axisSpread.GetPreviousSpread(m_axisSpread.GetNextSpread(last, lower, upper), lower, upper);
    if (value != 0.0)
        SetXPowerPerDiv(value);
}

void CUIStatisticalFrame::StepPowerPerDivDown()
{
    double first = 0.0;
    double last = 0.0;
    GetPowPerDivLimits(first, last, m_entity.Meas, m_entity.Diagram, GetLimitLookup());
    double lower = 0.0;
    double upper = 0.0;
    GetXPerDivLimits(lower, upper);
    double value = m_axisSpread.GetPreviousSpread(ParseFieldValue(m_pPowerSpin), lower, upper);
    // One point of the curve is never finer than the coarsest sensor resolution.
    const int gaps = std::max(m_entity.Diagram.Plot.HorResolution - 1, 1);
    // HorResolution points have one gap fewer between them, and the lower bound of 1 for gaps
    // prevents a division by zero with one point or none.
    const double resolution = GetMaxSensorResolution();
    // The axis is StatisticsDivisions * value wide, and that width over gaps is the distance
    // between two points. With 101 points and a resolution of 0.01 the axis has to span 1 dB at
    // least, so first becomes 1 / StatisticsDivisions unless lower is greater.
    if (resolution > StatisticsDivisions * value / gaps)
        first = std::max(lower, gaps * resolution / StatisticsDivisions);
    // The counterpart of the step up: one down and one up again lands on the lowest step not below
    // first. With steps 1, 2 and 5 and a first of 3, previous gives 2 and next gives 5.
    if (value < first)
        value = m_axisSpread.GetNextSpread(m_axisSpread.GetPreviousSpread(first, lower, upper), lower, upper);
    // Cuts to three decimals, so 0.0056 becomes 0.005. The tiny addition keeps a thousandth that
    // is stored a hair too low from losing a whole unit in floor. Anything below 0.001 would be
    // cut to zero and is not applied.
    if (value >= 0.001)
        SetXPowerPerDiv(std::floor((value + std::ldexp(1.0, -51)) * 1000.0) / 1000.0);
}

void CUIStatisticalFrame::OnPowerSpinUp(wxSpinEvent&)
{
    StepPowerPerDivUp();
}

void CUIStatisticalFrame::OnPowerSpinDown(wxSpinEvent&)
{
    StepPowerPerDivDown();
}

// --- Gate ---

int CUIStatisticalFrame::GateFromText() const
{
    const wxString text = m_pGateSpin->GetValue();
    long gate = 0;
    size_t digits = 0;
    // Takes the leading digits and stops after nine, which still fit a 32-bit number. "2x" gives
    // 2, while an empty text or "x2" gives 0, which both step methods treat as unreadable.
    while (digits < text.length() && wxIsdigit(text[digits]) && digits < 9)
        ++digits;
    if (digits == 0 || !text.Left(digits).ToLong(&gate))
        return 0;
    return static_cast<int>(gate);
}

void CUIStatisticalFrame::ApplyGate(int gate)
{
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::ApplyGate", __LINE__);
        m_entity.Meas.SensorParams.Aquisition.GateNumber = gate;
    }
    // The gate has to be stored before this call, because the limit for the samples is worked out
    // from m_entity.Meas, which includes the gate. The clamp runs between the two locked writes
    // and not under the lock.
    const double samples = ClampTotalSamples(m_entity.Meas.SensorParams.Aquisition.TotalSamples, m_entity.Meas,
                                             GetLimitLookup());
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::ApplyGate", __LINE__);
        m_entity.Meas.SensorParams.Aquisition.TotalSamples = samples;
    }
    SendDistributionFunctionIfKindChanged();
    SendStatisticsTimingAll();
    RefreshAfterEntityChange();
}

void CUIStatisticalFrame::OnGateEntered(wxCommandEvent&)
{
    m_focusHandler.Detach(m_pGateSpin);
    // A text that is no number keeps the gate in force.
    const int gate =
        static_cast<int>(TakeEntry(ReadEntryWholeNumber(m_pGateSpin->GetValue()),
                                   m_entity.Meas.SensorParams.Aquisition.GateNumber, 1.0, StatisticsMaxGate));
    ApplyGate(gate);
    // Shows the gate that was taken, which can differ from the text, for instance when that was no
    // number.
    m_pGateSpin->ChangeValue(wxString::Format(wxS("%d"), gate));
    MarkTaskModified();
    m_focusHandler.Attach(m_pGateSpin);
}

void CUIStatisticalFrame::StepGateUp()
{
    const int gate = GateFromText();
    // Gates 1 to 3 can go up. At 4, or with an unreadable text, the field returns to the gate in
    // force and nothing is sent.
    if (gate >= 1 && gate <= 3)
    {
        m_pGateSpin->ChangeValue(wxString::Format(wxS("%d"), gate + 1));
        ApplyGate(gate + 1);
    }
    else
        m_pGateSpin->ChangeValue(wxString::Format(wxS("%d"), m_entity.Meas.SensorParams.Aquisition.GateNumber));
    MarkTaskModified();
}

void CUIStatisticalFrame::StepGateDown()
{
    const int gate = GateFromText();
    // Gates 2 to 4 can go down, so stepping ends at 1 and does not reach 0, the number for which
    // the printout leaves the gate out.
    if (gate >= 2 && gate <= 4)
    {
        m_pGateSpin->ChangeValue(wxString::Format(wxS("%d"), gate - 1));
        ApplyGate(gate - 1);
    }
    else
        m_pGateSpin->ChangeValue(wxString::Format(wxS("%d"), m_entity.Meas.SensorParams.Aquisition.GateNumber));
    MarkTaskModified();
}

void CUIStatisticalFrame::OnGateSpinUp(wxSpinEvent&)
{
    StepGateUp();
}

void CUIStatisticalFrame::OnGateSpinDown(wxSpinEvent&)
{
    StepGateDown();
}

void CUIStatisticalFrame::OnFieldMouseWheel(wxMouseEvent& event)
{
    const bool up = event.GetWheelRotation() > 0;
    wxObject* field = event.GetEventObject();
    // The wheel calls the step methods directly, without the entry handler that the spin buttons
    // run afterwards. Over a disabled probability or gate field the event is skipped, so it can
    // still be handled elsewhere.
    if (field == m_pProbSpin && m_pProbSpin->IsEnabled())
        up ? StepProbPerDivUp() : StepProbPerDivDown();
    else if (field == m_pPowerSpin)
        up ? StepPowerPerDivUp() : StepPowerPerDivDown();
    else if (field == m_pGateSpin && m_pGateSpin->IsEnabled())
        up ? StepGateUp() : StepGateDown();
    else
        event.Skip();
}

// --- Move/zoom and distribution function ---

void CUIStatisticalFrame::OnMoveZoomSelected(wxCommandEvent&)
{
    m_moveZoomMode = MoveZoomModeFromText(m_pMoveZoom->GetValue());
    m_display->SetInteractionMode(m_moveZoomMode);
    SelectMoveZoomChoice(m_moveZoomMode);
    MarkTaskModified();
}

void CUIStatisticalFrame::OnDistributionFunctionSelected(wxCommandEvent& event)
{
    // The text of the event comes first, and an event without one stands for what the field shows
    // now.
    const wxString text = event.GetString().empty() ? m_pDistFunc->GetValue() : event.GetString();
    const int dist = DistributionFunctionIndex(text);
    if (dist != m_entity.Meas.SensorParams.DistFunc)
    {
        // The curves on the display belong to the old function. They are marked as unavailable
        // before DistFunc changes, so they are not shown against the axes of the new one.
        for (int slot = 0; slot < SlotCount(); ++slot)
            m_display->SetDataAvailable(false, slot);
        m_display->InvalidateRefCurve();
        // The interaction goes back to fixed in three places that have to agree: the member, the
        // display and the choice field.
        m_moveZoomMode = MOVE_ZOOM_FIXED;
        m_display->SetInteractionMode(MOVE_ZOOM_FIXED);
        SelectMoveZoomChoice(MOVE_ZOOM_FIXED);
        {
            CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock,
                         "HvZOR::CUIStatisticalFrame::OnDistributionFunctionSelected", __LINE__);
            m_entity.Meas.SensorParams.DistFunc = dist;
        }
        SendDistributionFunctionIfKindChanged();
        SendStatisticsTimingAll();
        RefreshAfterEntityChange();
        MarkTaskModified();
    }
    FillMoveZoomChoices();
}

// --- Scales from "Auto" and the display ---

void CUIStatisticalFrame::OnAutoScaleButtonClick(wxCommandEvent&)
{
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::OnAutoScaleButtonClick",
                     __LINE__);
        ResetAxesToDefaults();
    }
    // Sent after the lock is released, so the sensors get the reset axes and not the ones from
    // before.
    SendScaleRangeAll();
    RefreshAfterScaleChange();
}

void CUIStatisticalFrame::OnDisplayUpdateForEntities(wxCommandEvent&)
{
    CPlotAxis& xAxis = m_display->GetXAxis();
    CUIStatisticXAxes& x = m_entity.Diagram.Axes.XAxes;
    if (xAxis.m_referencePosition != x.XAxesFocusPt)
    {
        int first = 0;
        int last = StatisticsDivisions;
        // The limits are worked out on a copy that holds the reported position, so m_entity does
        // not take on a position that has not been limited yet.
        CUIStatisticEntity proposed = m_entity;
        proposed.Diagram.Axes.XAxes.XAxesFocusPt = xAxis.m_referencePosition;
        GetFocusPointLimits(first, last, proposed, GetLimitLookup());
        const int division = ClampReferenceDivision(xAxis.m_referencePosition, first, last);
        {
            CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock,
                         "HvZOR::CUIStatisticalFrame::OnDisplayUpdateForEntities", __LINE__);
            x.XAxesFocusPt = division;
        }
        // The limited division goes back to the display too. Otherwise the two would still differ,
        // and the next report would go through this branch again.
        xAxis.m_referencePosition = division;
    }
    const CPlotAxis& yAxis = m_display->GetYAxis();
    const double bottom = yAxis.GetStartValue();
    const double perDivision = yAxis.m_valuePerDivision;
    const int dist = m_entity.Meas.SensorParams.DistFunc;
    {
        CCSLock lock(CS_CATEGORY_STATISTICS_FRAME, m_lock, "HvZOR::CUIStatisticalFrame::OnDisplayUpdateForEntities",
                     __LINE__);
        if (IsLinearCdf(dist) || dist == DIST_PDF_LIN)
        {
            // GetActiveYAxis is asked for a place to write just for these kinds. With the others
            // the Y view of the display is not kept in the entity.
            CUIStatisticYAxes& axis = GetActiveYAxis();
            axis.Minimum = bottom;
            axis.ValuePerDiv = perDivision;
        }
    }
    MarkTaskModified();
    SendScaleRangeAll();
    RefreshAfterScaleChange();
}

// --- Markers ---

void CUIStatisticalFrame::MoveMarkersToView()
{
    // Half a division inside the top and the right edge of the view; the X
    // axis is in dB relative to each channel's average power.
    const double y = m_display->GetYTopValue() - 0.5 * GetActiveYAxis().ValuePerDiv;
    const CPlotAxis& xAxis = m_display->GetXAxis();
    // The reference division is at 0 dB, so the left edge is minus its number times the scale. In
    // a view of 10 divisions with the reference at 6 and 2 dB per division, the axis runs from -12
    // to 8, and x becomes 7.
    const double right = -xAxis.m_referencePosition * xAxis.m_valuePerDivision +
                         StatisticsDivisions * xAxis.m_valuePerDivision;
    const double x = right - 0.5 * m_entity.Diagram.Axes.XAxes.XAxesPowPerDiv;
    // The markers move first, then an open marker dialog is given the same two positions, so that
    // its fields do not keep the old ones.
    MoveMarkersTo(x, y);
    if (m_markerDialog)
        m_markerDialog->SetMarkerPositions(x, y);
}

void CUIStatisticalFrame::OnMoveMarkersToView(wxCommandEvent&)
{
    MoveMarkersToView();
}
} // namespace HvZOR
