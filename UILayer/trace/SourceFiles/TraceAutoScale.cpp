#include "TraceAutoScale.h"

#include "ConfigEntities.h"
#include "TraceDisplayData.h"
#include "TraceScaleSteps.h"
#include "UITraceDiagDlgEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double ClipLimit = 1e9;
constexpr double ClippedValue = 9.9e8;
// A sensor sample of no power reaches the dB units at the floor (-290 dBm,
// -183 dBuV), raised by the channel's offset (at most 100 dB): it tells
// nothing of the signal's level, and the automatic scale leaves it out.
// A measured level stays above this even with the lowest offset.
constexpr double NoPowerBelowDbm = -180.0;
constexpr double NoPowerBelowDbuv = NoPowerBelowDbm + 106.99;

int PointCount(const ITraceDisplayData& data)
{
    return std::min(data.GetPointCount(), TraceMaxPoints);
}

// Lowest and highest finite sample not below floor; false when there is none.
bool FiniteExtremes(const double* values, int n, double& lowest, double& highest,
                    double floor = -std::numeric_limits<double>::infinity())
{
    bool found = false;
    for (int k = 0; k < n; ++k)
    {
        const double v = values[k];
        if (!std::isfinite(v) || v < floor)
            continue;
        if (!found || v < lowest)
            lowest = v;
        if (!found || v > highest)
            highest = v;
        found = true;
    }
    return found;
}

// The extremes over the shown sensor traces (their samples below
// sensorFloor left out) and over the shown math traces that takeMath
// accepts; 0 and 0 when nothing was collected.
template <typename MathFilter>
void CollectExtremes(const ITraceDisplayData& data, MathFilter takeMath, double& bottom, double& top,
                     bool& withMath, double sensorFloor = -std::numeric_limits<double>::infinity())
{
    const int n = PointCount(data);
    bool found = false;
    withMath = false;
    bottom = 0.0;
    top = 0.0;
    for (int trace = 0; trace < TraceDisplayTraceCount; ++trace)
    {
        const bool math = trace >= TraceFirstMathTrace;
        if (!data.IsTraceViewed(trace) || !data.HasData(trace))
            continue;
        if (math ? !takeMath(data.GetMathOperation(trace - TraceFirstMathTrace))
                 : !data.IsTraceSelected(trace))
            continue;
        double lowest = 0.0;
        double highest = 0.0;
        if (!FiniteExtremes(data.GetSamples(trace), n, lowest, highest,
                            math ? -std::numeric_limits<double>::infinity() : sensorFloor))
            continue;
        withMath = withMath || math;
        bottom = found ? std::min(bottom, lowest) : lowest;
        top = found ? std::max(top, highest) : highest;
        found = true;
    }
}

bool AllFinite(double a, double b, double c)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

wxString ClipWarning(const wxChar* which, double value)
{
    wxString number = wxString::Format(wxS("%e"), value);
    number.Replace(wxS(","), wxS("."));
    return wxString(wxS("A ")) + which + wxS(" (math) value of ") + number + wxS(" W occured,\n") +
           wxS("which will be clipped for Autoscaling");
}

void LinearScale(double bottom, double top, bool withMath, double& outBottom, double& outTop,
                 double& perDivision)
{
    double perDiv = 0.0;
    if (withMath)
    {
        top = RoundToScaleStep(top);
        perDiv = NextScaleStepUp((top - bottom) * 0.1);
    }
    else
    {
        top = RoundToScaleStep((top - bottom) * 1.12);
        perDiv = NextScaleStepUp((top - bottom) * 0.1);
        top = 9.0 * perDiv;
    }
    if (std::fabs(perDiv) < 1e-15)
        perDiv = 1e-15;
    outTop = top;
    outBottom = top - 10.0 * perDiv;
    perDivision = perDiv;
}

void LogScale(double bottom, double top, const wxString& unit, double& outBottom, double& outTop,
              double& perDivision)
{
    double g = (top - bottom) / 10.0;
    // A flat or empty display has no spread: one dB per step.
    if (!(g >= 1e-12) || !std::isfinite(g))
        g = 1.0;
    top = RoundUpToScaleStep((std::trunc(top / g) + 1.0) * g);
    if (unit == DiagramUnitDbm)
        top = std::min(top, 140.0);
    else if (unit == DiagramUnitDbuv)
        top = std::min(top, 247.0);
    double perDiv = RoundUpToScaleStep((top - bottom) / 10.0);
    if (std::fabs(perDiv) < 1e-23)
        perDiv = 1e-23;
    outTop = top;
    outBottom = top - 10.0 * perDiv;
    perDivision = perDiv;
}

void SwrScale(double top, double& outBottom, double& outTop, double& perDivision)
{
    top = RoundToScaleStep(top * 1.12);
    if (top > 1000.0)
        top = 1000.0;
    perDivision = top / 10.0;
    outTop = 9.0 * perDivision;
    outBottom = outTop - 10.0 * perDivision;
}
} // namespace

void CTraceAutoScale::LinearRange(const ITraceDisplayData& data, double& bottom, double& top,
                                  double& perDivision) const
{
    double low = 0.0;
    double high = 0.0;
    bool withMath = false;
    CollectExtremes(
        data,
        [](int operation)
        {
            return operation == CUIBaseMathDlgEntity::OPERATION_RATIO ||
                   operation == CUIBaseMathDlgEntity::OPERATION_DIFF;
        },
        low, high, withMath);
    if (std::fabs(high) >= ClipLimit)
    {
        if (m_hints)
            m_hints->PostHint(ClipWarning(wxS("maximum"), high));
        high = high > 0.0 ? ClippedValue : -ClippedValue;
    }
    else if (std::fabs(low) >= ClipLimit)
    {
        if (m_hints)
            m_hints->PostHint(ClipWarning(wxS("minimum"), low));
        low = low > 0.0 ? ClippedValue : -ClippedValue;
    }
    LinearScale(low, high, withMath, bottom, top, perDivision);
    if (!AllFinite(bottom, top, perDivision))
        LinearScale(0.0, 0.0, false, bottom, top, perDivision);
}

void CTraceAutoScale::LogRange(const ITraceDisplayData& data, double& bottom, double& top,
                               double& perDivision) const
{
    double low = 0.0;
    double high = 0.0;
    bool withMath = false;
    const double noPowerBelow = data.GetYUnit() == DiagramUnitDbuv ? NoPowerBelowDbuv : NoPowerBelowDbm;
    CollectExtremes(
        data, [](int) { return true; }, low, high, withMath, noPowerBelow);
    LogScale(low, high, data.GetYUnit(), bottom, top, perDivision);
    if (!AllFinite(bottom, top, perDivision) || !(perDivision > 0.0))
        LogScale(0.0, 0.0, data.GetYUnit(), bottom, top, perDivision);
}

void CTraceAutoScale::SwrRange(const ITraceDisplayData& data, double& bottom, double& top,
                               double& perDivision) const
{
    const int n = PointCount(data);
    double highest = 1.1;
    for (int trace = TraceFirstMathTrace; trace < TraceDisplayTraceCount; ++trace)
    {
        double low = 0.0;
        double high = 0.0;
        if (data.IsTraceViewed(trace) && FiniteExtremes(data.GetSamples(trace), n, low, high))
            highest = std::max(highest, high);
    }
    SwrScale(highest, bottom, top, perDivision);
}
