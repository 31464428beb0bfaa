/*
 * Derives capture times, the averaging count and the permitted sample range for a statistics
 * measurement. Gate number 0 uses the channel's own sampling window, and higher numbers refer to
 * the global gates. Sample counts and averaging counts are converted into each other through the
 * capture time and the sample period that belongs to the video bandwidth.
 */
#include "StatisticsTiming.h"

#include "GlobalConfig.h"
#include "GlobalGateTimes.h"
#include "VideoBandwidth.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int MaxGateNumber = CGlobalConfig::GATE_COUNT;
// Largest power of two an int holds.
constexpr double LargestIntPowerOfTwo = 1073741824.0;

double SamplePeriod(const IMeasConfigChannel& node)
{
    return VideoBandwidthScaleRecordForSetting(node.GetSettings().RfPath.VideoBandwidth).timeValue;
}

// Capture time of the gate number; -1 for a gate that cannot be read.
double CaptureTime(const IMeasConfigChannel& node, int gateNumber)
{
    if (gateNumber == 0)
        return node.GetSettings().Statistics.SampWinLen;
    // Gate numbers start at 1 but GetGlobalGate counts from 0, hence the range check before
    // subtracting.
    const CGateParams* gate =
        (gateNumber >= 1 && gateNumber <= MaxGateNumber) ? GetGlobalGate(gateNumber - 1) : nullptr;
    return gate ? gate->GateLength : -1.0;
}
} // namespace

bool GetStatisticsTimes(const IMeasConfigChannel& node, const CUIStatisticMeasEntityContainer& container,
                        double& time, double& offset, double& exclusionTime, double& exclusionOffset)
{
    const int gateNumber = container.GetSensorParams().Aquisition.GetGateNumber();
    if (gateNumber == 0)
    {
        // Without a gate only the time is written; offset and the exclusion values keep what the
        // caller put in them. A false result below leaves all four untouched.
        time = node.GetSettings().Statistics.SampWinLen;
        return true;
    }
    if (gateNumber < 1 || gateNumber > MaxGateNumber)
        return false;
    const CGateParams* gate = GetGlobalGate(gateNumber - 1);
    if (!gate)
        return false;
    time = gate->GateLength;
    offset = gate->GateStart;
    // The fence start is relative to the gate start, so a gate at 10 with a fence at 3 excludes
    // from 13.
    exclusionOffset = gate->GateStart + gate->FenceStart;
    exclusionTime = gate->FenceLength;
    return true;
}

int StatisticsAveragingCount(const IMeasConfigChannel& node, const CUIStatisticMeasEntityContainer& container,
                             double time)
{
    // Guards the division below against a time of practically zero.
    if (std::fabs(time) < 1e-20)
        return 1;
    // In double throughout: sample counts and times from a task file may
    // give any magnitude.
    const double samples =
        std::floor(container.GetSensorParams().Aquisition.GetTotalSamples() * SamplePeriod(node) / time);
    double lowest = 1.0;
    double highest = LargestIntPowerOfTwo;
    double minimum = 0.0;
    double maximum = 0.0;
    if (node.GetParamRange(3, 1, minimum, maximum) && std::isfinite(minimum) && std::isfinite(maximum) &&
        minimum <= maximum)
    {
        lowest = std::fmax(1.0, std::fmin(minimum, LargestIntPowerOfTwo));
        highest = std::fmax(lowest, std::fmin(maximum, LargestIntPowerOfTwo));
    }
    // Negated so that NaN also ends here, before the conversion to int.
    if (!(samples >= 1.0))
        return 1;
    double count = 1.0;
    // Rounds up to a power of two: 1000 samples give 1024. If highest is 1000, the loop still
    // reaches 1024 and the clamp below brings it back to 1000.
    while (count < samples && count < highest)
        count *= 2.0;
    count = std::fmin(std::fmax(count, lowest), highest);
    return static_cast<int>(count);
}

void StatisticsSampleRange(const IMeasConfigChannel& node, const CStatisticsSensorParams& sensorParams,
                           double& lowest, double& highest)
{
    const double time = CaptureTime(node, sensorParams.Aquisition.GetGateNumber());
    double minimum = 0.0;
    double maximum = 0.0;
    node.GetParamRange(7, 6, minimum, maximum);
    const double period = SamplePeriod(node);
    // Rounded inwards so that whole sample counts stay in range: with time / period = 2.5,
    // averages from 1 to 5 give 3 to 12 samples.
    lowest = std::ceil(std::trunc(minimum) * time / period);
    highest = std::floor(std::trunc(maximum) * time / period);
}
