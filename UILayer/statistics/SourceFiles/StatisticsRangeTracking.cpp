#include "StatisticsRangeTracking.h"

#include "UnitConversion.h"

#include <algorithm>
#include <cmath>

namespace HvZOR
{
SStatisticsXRange GetChannelXRange(const CUIStatisticalDiagramEntity& diagram, int slot)
{
    const CUIStatisticXAxes& axis = diagram.Axes.XAxes;
    const double average = axis.AveragePower[(slot >= 0 && slot < StatisticChannelCount) ? slot : 0];
    const double d = axis.XAxesPowPerDiv;
    SStatisticsXRange range;
    range.Start = average - axis.XAxesFocusPt * d;
    // In this order, as the sensor gets it: equal to 10 d up to rounding.
    range.Width = (StatisticsDivisions * d + range.Start) - range.Start;
    range.Points = diagram.Plot.HorResolution;
    range.Scale = {average, d, axis.XAxesFocusPt};
    return range;
}

bool TrackAveragePower(double referenceWatt, double averageWatt, double& averageDbm)
{
    const double reference = ConvertWattToDbm(referenceWatt);
    const double threshold = 0.2 * reference;
    averageDbm = ConvertWattToDbm(averageWatt);
    return std::fabs(averageDbm - reference) >= std::fabs(threshold);
}

bool HasAveragePowerMoved(double referenceWatt, double averageDbm, double powPerDiv, int graphWidth)
{
    // Whole pixels a division; a graph narrower than ten pixels counts one.
    const int pixels = std::max(graphWidth / StatisticsDivisions, 1);
    return std::fabs(ConvertWattToDbm(referenceWatt) - averageDbm) > powPerDiv / pixels;
}
} // namespace HvZOR
