/*
 * Sets the default plot colours, translates marker corners to and from text, and forces statistics
 * settings into ranges the diagram can work with. The KeepStatisticsRanges overload for a whole
 * entity passes its measurement part and its diagram part to the other two. Values are corrected
 * in place and nothing is reported to the caller.
 */
#include "StatisticWindowEntities.h"

#include "ColourScheme.h"

#include <algorithm>

namespace
{
const wxChar* const MarkerCornerNames[] = {wxS("Top Left"), wxS("Top Right"), wxS("Bottom Left"),
                                           wxS("Bottom Right")};

// A per-division value that can scale an axis: above 0 and finite.
void KeepPerDivision(double& value, double fallback)
{
    // The negated comparison also catches NaN, which would pass a plain "value <= 0.0" test. The
    // upper limit catches infinity.
    if (!(value > 0.0) || value > 1e300)
        value = fallback;
}
} // namespace

CUIPlotEntity::CUIPlotEntity()
    : BkgndColor(CColourScheme::ActiveColour(ZORCOL_TRCBG)),
      GridColor(CColourScheme::ActiveColour(ZORCOL_GRID)),
      FocusColor(CColourScheme::ActiveColour(ZORCOL_FOCUS)),
      PrimaryColor(CColourScheme::ActiveColour(ZORCOL_GATES)),
      SecondryColor(CColourScheme::ActiveColour(ZORCOL_FENCEBAR))
{
    for (wxColour& custom : CustomColours)
        custom = CColourScheme::ActiveColour(ZORCOL_AWGN);
}

wxString CUIMarkerEntity::GetMarkerPositionName(int index)
{
    // The corner constants index the name table directly, so their order must match it. An index
    // outside them gives "Top Right".
    return (index >= TOP_LEFT && index <= BOTTOM_RIGHT) ? MarkerCornerNames[index] : MarkerCornerNames[TOP_RIGHT];
}

int CUIMarkerEntity::GetMarkerPositionIndex(const wxString& text)
{
    for (int index = TOP_LEFT; index <= BOTTOM_RIGHT; ++index)
        if (text == MarkerCornerNames[index])
            return index;
    return TOP_LEFT;
}

void KeepStatisticsRanges(CUIStatisticMeasEntityContainer& container)
{
    CStatisticsSensorParams& params = container.SensorParams;
    if (params.DistFunc < 0 || params.DistFunc >= DistributionFunctionCount)
        params.DistFunc = 0;
    CStatisticsAquisition& acquisition = params.Aquisition;
    // Gate 0 is valid and stands for measuring without a gate; StatisticsMaxGate itself is still
    // allowed.
    if (acquisition.GateNumber < 0 || acquisition.GateNumber > StatisticsMaxGate)
        acquisition.GateNumber = 0;
}

void KeepStatisticsRanges(CUIStatisticalDiagramEntity& diagram)
{
    CUIPlotEntity& plot = diagram.Plot;
    // A resolution out of range moves to the nearer limit, while the per-division values below
    // fall back to their defaults.
    plot.HorResolution = std::clamp(plot.HorResolution, StatisticsMinPoints, StatisticsMaxPoints);
    // A freshly constructed entity supplies the fallbacks, so they follow the defaults of
    // CUIAxesEntity without being repeated here.
    const CUIAxesEntity defaults;
    CUIAxesEntity& axes = diagram.Axes;
    axes.XAxes.XAxesFocusPt = std::clamp(axes.XAxes.XAxesFocusPt, 0, StatisticsDivisions);
    KeepPerDivision(axes.XAxes.XAxesPowPerDiv, defaults.XAxes.XAxesPowPerDiv);
    KeepPerDivision(axes.CDFLinYAxes.ValuePerDiv, defaults.CDFLinYAxes.ValuePerDiv);
    // A ratio: 1 or less would give no decades (or negative ones) a division.
    if (!(axes.LogYAxes.ValuePerDiv > 1.0) || axes.LogYAxes.ValuePerDiv > 1e300)
        axes.LogYAxes.ValuePerDiv = defaults.LogYAxes.ValuePerDiv;
    KeepPerDivision(axes.PDFYAxes.ValuePerDiv, defaults.PDFYAxes.ValuePerDiv);
    // The log axis's bottom is a percentage whose logarithm is taken.
    KeepPerDivision(axes.LogYAxes.Minimum, defaults.LogYAxes.Minimum);
}

void KeepStatisticsRanges(CUIStatisticEntity& entity)
{
    KeepStatisticsRanges(entity.Meas);
    KeepStatisticsRanges(entity.Diagram);
}
