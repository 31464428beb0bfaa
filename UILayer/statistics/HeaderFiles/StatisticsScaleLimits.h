// The limits that keep a statistics window's power axis and sample count
// inside what the sensors of its channel slots can measure. The sensors are
// reached through a look-up by channel name (the window's goes to the
// channel manager's connected channels; tests give their own), so the
// computations are plain functions.
#pragma once

#include "StatisticWindowEntities.h"

#include <functional>

class CLLChannelManager;

namespace HvZOR
{
// What one connected sensor allows.
struct SStatisticsChannelLimits
{
    // Range start of the statistics scale (reference level), dBm.
    double ReferenceMin = 0.0;
    double ReferenceMax = 0.0;
    // Range width, dB.
    double WidthMin = 0.0;
    double WidthMax = 0.0;
    // Finest X resolution, dB between two points.
    double FinestResolution = 0.0;
    // Total sample counts for the sensor parameters' gate.
    double SamplesMin = 1.0;
    double SamplesMax = 1e300;
};

// Fills the limits of the connected channel of that name and answers true;
// false when there is none.
using StatisticsLimitLookup = std::function<bool(const wxString& channelName, const CStatisticsSensorParams& params,
                                                 SStatisticsChannelLimits& limits)>;

// The look-up over the channel manager's connected channels (entries (14,5),
// (14,6), (14,8) and the sample range of the gate). A null manager finds
// nothing.
StatisticsLimitLookup MakeChannelManagerLookup(CLLChannelManager* manager);

// The reference levels all found channels accept: the largest minimum and
// the smallest maximum. Outputs unchanged when no channel is found.
void GetCommonReferenceLevelRange(double& lower, double& upper, const CUIStatisticMeasEntityContainer& container,
                                  const StatisticsLimitLookup& lookup);

// The divisions 0..10 at which the power axis reference may stand so that
// every found channel's range start (its average power minus focus x power
// per division) stays within the common reference-level range: the
// intersection of the channels' allowed divisions; 0..10 without a found
// channel.
void GetFocusPointLimits(int& first, int& last, const CUIStatisticEntity& entity,
                         const StatisticsLimitLookup& lookup);

// The dB per division that keep every found channel's range start within
// its reference-level range, held within 0.001..10 (0.001..10 without a
// found channel, and with the reference at division 0, which any value
// meets).
void GetPowPerDivLimits(double& minimum, double& maximum, const CUIStatisticMeasEntityContainer& container,
                        const CUIStatisticalDiagramEntity& diagram, const StatisticsLimitLookup& lookup);

// The sample count limited to what every found channel with a name accepts;
// 10^8 when there is none.
double ClampTotalSamples(double samples, const CUIStatisticMeasEntityContainer& container,
                         const StatisticsLimitLookup& lookup);

// dB per division that the found channels' range widths allow (0.01/n to
// 100/n without one), n the number of divisions.
void GetXPerDivLimits(double& lower, double& upper, const CUIStatisticMeasEntityContainer& container,
                      const StatisticsLimitLookup& lookup);

// The coarsest finest-resolution of the found channels (0 without one).
double GetMaxSensorResolution(const CUIStatisticMeasEntityContainer& container, const StatisticsLimitLookup& lookup);

// Whether x dB per division spreads `points` points at least `resolution`
// apart; `adapted` is x, or the smallest value that does.
bool ClampXPowerPerDiv(double x, int points, double resolution, double& adapted);

// Adapts a proposed dB per division to the sensors (reference-level limits,
// resolution, 1-1.5-2-3-5-7 steps); true when the width it gives is within
// every sensor's width limits. `diagram` gives HorResolution.
bool FitXPowerPerDiv(double& value, const CUIStatisticMeasEntityContainer& container,
                     const CUIStatisticalDiagramEntity& diagram, const StatisticsLimitLookup& lookup);
} // namespace HvZOR
