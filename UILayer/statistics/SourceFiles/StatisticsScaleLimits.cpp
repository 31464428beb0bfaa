/*
 * Works out which scale settings the channels in use allow together. ForEachFoundChannel asks the
 * look-up for each slot's limits, and the functions narrow a common range to what suits every
 * channel found. Without such a channel they fall back to defaults or leave the caller's values
 * alone. FitXPowerPerDiv combines these limits with the sensor's resolution to turn a wished power
 * per division into a usable one.
 */
#include "StatisticsScaleLimits.h"

#include "AxisSpread.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace HvZOR
{
namespace
{
// Calls `visit` with the limits of every slot whose channel is found.
template <typename Visit>
void ForEachFoundChannel(const CUIStatisticMeasEntityContainer& container, const StatisticsLimitLookup& lookup,
                         Visit visit, bool skipNone = false)
{
    // An empty look-up counts as no channel found.
    if (!lookup)
        return;
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        const wxString& name = container.ChannelEntities[slot].SelectedChannel;
        if (skipNone && name == wxS("None"))
            continue;
        // Built anew for each slot, so that no limits carry over from the channel before.
        SStatisticsChannelLimits limits;
        if (lookup(name, container.SensorParams, limits))
            visit(slot, limits);
    }
}
} // namespace

void GetCommonReferenceLevelRange(double& lower, double& upper, const CUIStatisticMeasEntityContainer& container,
                                  const StatisticsLimitLookup& lookup)
{
    bool first = true;
    ForEachFoundChannel(container, lookup, [&](int, const SStatisticsChannelLimits& limits) {
        // The first channel replaces the caller's values and later ones narrow them: -60 to 20 and
        // -40 to 10 leave -40 to 10. If no channel is found, both keep what the caller put in.
        lower = first ? limits.ReferenceMin : std::max(lower, limits.ReferenceMin);
        upper = first ? limits.ReferenceMax : std::min(upper, limits.ReferenceMax);
        first = false;
    });
}

void GetFocusPointLimits(int& first, int& last, const CUIStatisticEntity& entity, const StatisticsLimitLookup& lookup)
{
    const CUIStatisticXAxes& axis = entity.Diagram.Axes.XAxes;
    const double p = axis.XAxesPowPerDiv;
    first = 0;
    last = StatisticsDivisions;
    // Without a positive spread the position cannot be worked out by division, so the full 0 to 10
    // stays allowed.
    if (!(p > 0.0))
        return;
    double lower = 0.0;
    double upper = 0.0;
    GetCommonReferenceLevelRange(lower, upper, entity.Meas, lookup);
    // Each channel allows the divisions f with L <= d - f p <= U.
    bool found = false;
    double from = -DBL_MAX;
    double to = DBL_MAX;
    ForEachFoundChannel(entity.Meas, lookup, [&](int slot, const SStatisticsChannelLimits&) {
        const double d = axis.AveragePower[slot];
        // Solving for f turns the bounds round: U gives the lowest division and L the highest.
        // With d = 0, p = 5, L = -40 and U = -12, f runs from 2.4 to 8.
        from = std::max(from, (d - upper) / p);
        to = std::min(to, (d - lower) / p);
        found = true;
    });
    if (!found)
        return;
    // Rounded inwards, up for the first and down for the last, so that 2.4 to 8 becomes 3 to 8 and
    // both ends still meet the limits.
    first = std::max(0, static_cast<int>(std::ceil(std::min<double>(from, StatisticsDivisions))));
    last = std::min(StatisticsDivisions, static_cast<int>(std::floor(std::max(to, 0.0))));
}

void GetPowPerDivLimits(double& minimum, double& maximum, const CUIStatisticMeasEntityContainer& container,
                        const CUIStatisticalDiagramEntity& diagram, const StatisticsLimitLookup& lookup)
{
    const CUIStatisticXAxes& axis = diagram.Axes.XAxes;
    const double f = axis.XAxesFocusPt;
    minimum = 0.001;
    maximum = 10.0;
    if (!(f > 0.0))
        return; // the range start is the average power whatever the spread
    bool first = true;
    ForEachFoundChannel(container, lookup, [&](int slot, const SStatisticsChannelLimits& limits) {
        const double d = axis.AveragePower[slot];
        // The same condition as in GetFocusPointLimits, solved for the spread: with d = 0, f = 5
        // and references from -40 to -12, it lies between 2.4 and 8.
        const double low = (d - limits.ReferenceMax) / f;
        const double high = (d - limits.ReferenceMin) / f;
        minimum = first ? low : std::max(minimum, low);
        maximum = first ? high : std::min(maximum, high);
        first = false;
    });
    // An average below ReferenceMax makes low negative, which sets no real bound, so the general
    // minimum takes over.
    if (minimum <= 0.001)
        minimum = 0.001;
    if (maximum >= 10.0)
        maximum = 10.0;
}

double ClampTotalSamples(double samples, const CUIStatisticMeasEntityContainer& container,
                         const StatisticsLimitLookup& lookup)
{
    double low = 1.0;
    double high = DBL_MAX;
    bool found = false;
    ForEachFoundChannel(
        container, lookup,
        [&](int, const SStatisticsChannelLimits& limits) {
            low = std::max(low, limits.SamplesMin);
            high = std::min(high, limits.SamplesMax);
            found = true;
        },
        true);
    // With no channel to ask, the given count is ignored and the default of 100 million returned.
    if (!found)
        return 1e8;
    // The lower bound is applied last and wins if the channels' ranges do not overlap.
    return std::max(low, std::min(high, samples));
}

void GetXPerDivLimits(double& lower, double& upper, const CUIStatisticMeasEntityContainer& container,
                      const StatisticsLimitLookup& lookup)
{
    // The limits apply to the whole width, here 0.01 to 100, and are divided by the ten divisions
    // to give 0.001 to 10.
    lower = 0.01 / StatisticsDivisions;
    upper = 100.0 / StatisticsDivisions;
    bool first = true;
    ForEachFoundChannel(container, lookup,
                        [&](int, const SStatisticsChannelLimits& limits)
                        {
                            lower = first ? limits.WidthMin / StatisticsDivisions
                                          : std::max(lower, limits.WidthMin / StatisticsDivisions);
                            upper = first ? limits.WidthMax / StatisticsDivisions
                                          : std::min(upper, limits.WidthMax / StatisticsDivisions);
                            first = false;
                        });
}

double GetMaxSensorResolution(const CUIStatisticMeasEntityContainer& container, const StatisticsLimitLookup& lookup)
{
    double resolution = 0.0;
    ForEachFoundChannel(container, lookup, [&](int, const SStatisticsChannelLimits& limits) {
        // The largest value wins, since the points must not lie closer together than the coarsest
        // channel can resolve. Zero, when no channel is found, sets no bound.
        resolution = std::max(resolution, limits.FinestResolution);
    });
    return resolution;
}

bool ClampXPowerPerDiv(double x, int points, double resolution, double& adapted)
{
    // n points have n - 1 gaps; at least one is assumed to avoid dividing by zero.
    const int gaps = std::max(points - 1, 1);
    if (x * StatisticsDivisions / gaps >= resolution)
    {
        adapted = x;
        return true;
    }
    // With 501 points and a resolution of 0.01, 0.1 per division puts the points 0.002 apart, so
    // it is raised to 500 * 0.01 / 10 = 0.5.
    adapted = gaps * resolution / StatisticsDivisions;
    return false;
}

bool FitXPowerPerDiv(double& value, const CUIStatisticMeasEntityContainer& container,
                     const CUIStatisticalDiagramEntity& diagram, const StatisticsLimitLookup& lookup)
{
    double a = 0.0;
    double b = 0.0;
    GetXPerDivLimits(a, b, container, lookup);
    double c = 0.0;
    double e = 0.0;
    GetPowPerDivLimits(c, e, container, diagram, lookup);
    // Should the channels' limits cross, the upper one wins.
    double v = std::min(std::max(value, c), e);
    const int gaps = std::max(diagram.Plot.HorResolution - 1, 1);
    const double r = GetMaxSensorResolution(container, lookup);
    double adapted = StatisticsDivisions * v / gaps < r ? gaps * r / StatisticsDivisions : v;
    if (adapted > v)
    {
        const CAxisSpread spread;
        // One step down and one up rounds to the ladder without falling below the needed spread:
        // 0.42 goes to 0.3 and then 0.5, while 0.5 goes to 0.3 and back to 0.5. A value above e
        // ends at e.
        adapted = spread.GetNextSpread(spread.GetPreviousSpread(adapted, c, e), c, e);
    }
    value = adapted;
    // The value has been replaced by now, whatever the result. The result only tells whether the
    // width also suits the channels' width limits, which were not used for the fitting.
    return StatisticsDivisions * a <= StatisticsDivisions * adapted &&
           StatisticsDivisions * adapted <= StatisticsDivisions * b;
}
} // namespace HvZOR
