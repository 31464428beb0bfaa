// The pulse analysis on synthetic traces whose state levels and reference
// level instants are known (IEEE 181): piecewise linear power waveforms,
// each sample the mean power over its interval, as a detector delivers it.
#include "SensorModel/PulseAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace HvSim;

namespace
{
// Times are in trace samples of 1 us each; sample i covers [i, i + 1).
constexpr double kSpacing = 1e-6;
constexpr int kPoints = 400;
constexpr double kTop = 1e-3; // 0 dBm

// Power against time through the given corners, held flat before the first
// and after the last.
class CWaveform
{
public:
    explicit CWaveform(std::vector<std::pair<double, double>> corners) : m_corners(std::move(corners)) {}

    double At(double t) const
    {
        if (t <= m_corners.front().first)
            return m_corners.front().second;
        for (std::size_t i = 1; i < m_corners.size(); ++i)
        {
            const auto& [t0, p0] = m_corners[i - 1];
            const auto& [t1, p1] = m_corners[i];
            if (t <= t1)
                return t1 > t0 ? p0 + (p1 - p0) * (t - t0) / (t1 - t0) : p1;
        }
        return m_corners.back().second;
    }

    // Mean power over [a, b]: the waveform is linear between its corners.
    double Mean(double a, double b) const
    {
        std::vector<double> cuts = {a, b};
        for (const auto& corner : m_corners)
            if (corner.first > a && corner.first < b)
                cuts.push_back(corner.first);
        std::sort(cuts.begin(), cuts.end());
        double energy = 0.0;
        for (std::size_t i = 1; i < cuts.size(); ++i)
        {
            // Just inside each piece, so that a step takes the right side.
            const double from = cuts[i - 1];
            const double to = cuts[i];
            const double inset = 1e-9 * (to - from);
            energy += 0.5 * (At(from + inset) + At(to - inset)) * (to - from);
        }
        return energy / (b - a);
    }

    std::vector<float> Samples(double from, double spacing, int count) const
    {
        std::vector<float> samples(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            samples[i] = static_cast<float>(Mean(from + i * spacing, from + (i + 1) * spacing));
        return samples;
    }

    // The first instant after from at which the waveform reaches level.
    double Crossing(double level, double from) const
    {
        for (std::size_t i = 1; i < m_corners.size(); ++i)
        {
            const auto& [t0, p0] = m_corners[i - 1];
            const auto& [t1, p1] = m_corners[i];
            if (t1 <= from || (p0 - level) * (p1 - level) > 0.0 || p0 == p1)
                continue;
            const double t = t0 + (level - p0) / (p1 - p0) * (t1 - t0);
            if (t >= from)
                return t;
        }
        return -1.0;
    }

private:
    std::vector<std::pair<double, double>> m_corners;
};

// A trapezoid's corners from a base through a rise starting at riseAt, a
// flat top and a fall, each ramp linear in power.
std::vector<std::pair<double, double>> Trapezoid(double base, double riseAt, double rise, double fallAt,
                                                 double fall)
{
    return {{riseAt, base}, {riseAt + rise, kTop}, {fallAt, kTop}, {fallAt + fall, base}};
}

std::vector<std::pair<double, double>> Join(std::vector<std::pair<double, double>> a,
                                            const std::vector<std::pair<double, double>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::map<int, double> Measure(const CWaveform& waveform, const PulseSettings& settings,
                              bool equivalentSampling, int edgeSamplesPerSample = 256)
{
    const std::vector<float> average = waveform.Samples(0.0, 1.0, kPoints);
    PulseTrace trace;
    trace.average = &average;
    trace.start = 0.0;
    trace.sampleSpacing = kSpacing;
    if (equivalentSampling)
    {
        trace.edgeSpacing = kSpacing / edgeSamplesPerSample;
        trace.edgeSampler = [&waveform](double from, double spacing, int count)
        { return waveform.Samples(from / kSpacing, spacing / kSpacing, count); };
    }
    std::map<int, double> values;
    for (const PulseValue& value : MeasurePulse(trace, settings))
        values[value.number] = value.value;
    return values;
}

// Instants in samples become seconds from the trigger, and the sample i
// stands at its interval's centre.
double Seconds(double samples)
{
    return samples * kSpacing;
}

struct SyntheticCase
{
    const char* what;
    std::vector<std::pair<double, double>> corners;
    double low, high;
    // Expected values; times in samples, powers in W, overshoots in %.
    double base;
    double start, stop, riseTime, fallTime, period; // period < 0: none in the trace
    double riseOvershoot, fallOvershoot;
};
} // namespace

TEST(PulseSyntheticTracesTest, HistogramLevelsAndInstantsAreThoseOfTheWaveform)
{
    const double dbm60 = 1e-9;
    const double amplitude = kTop - 1e-4;
    const SyntheticCase cases[] = {
        // Rise over 20 samples, fall over 10; the next pulse 200 samples on.
        {"linear ramps 10/90, base -60 dBm",
         Join(Trapezoid(dbm60, 100, 20, 200, 10), Trapezoid(dbm60, 300, 20, 390, 10)), 10, 90, dbm60, 110,
         205, 16, 8, 200, 0, 0},
        {"linear ramps 20/80, base 0 W",
         Join(Trapezoid(0.0, 100, 20, 200, 10), Trapezoid(0.0, 300, 20, 390, 10)), 20, 80, 0.0, 110, 205, 12,
         6, 200, 0, 0},
        // The rise goes 10 % of the amplitude beyond the top and stays there
        // for five samples; the fall 5 % below the base.
        {"known overshoot",
         {{100, 1e-4},
          {122, 1e-4 + 1.1 * amplitude},
          {127, 1e-4 + 1.1 * amplitude},
          {127, kTop},
          {200, kTop},
          {220, 1e-4 - 0.05 * amplitude},
          {225, 1e-4 - 0.05 * amplitude},
          {225, 1e-4}},
         10,
         90,
         1e-4,
         100 + 22 * 0.5 / 1.1,
         200 + 20 * 0.5 / 1.05,
         22 * 0.8 / 1.1,
         20 * 0.8 / 1.05,
         -1,
         10,
         5},
        // High from the first sample: the falling edge before the first
        // rise is not the pulse's.
        {"trace that starts high", Join({{50, kTop}, {60, dbm60}}, Trapezoid(dbm60, 150, 20, 300, 10)), 10,
         90, dbm60, 160, 305, 16, 8, -1, 0, 0},
        // Between two pulses a runt that stops short of three quarters of
        // the amplitude is no edge ...
        {"runt below the edge hysteresis",
         Join(Join(Trapezoid(dbm60, 50, 20, 120, 20), {{180, dbm60}, {190, 0.70 * kTop}, {200, dbm60}}),
              Trapezoid(dbm60, 250, 20, 320, 20)),
         10, 90, dbm60, 60, 130, 16, 16, 200, 0, 0},
        // ... one that reaches beyond it is the next pulse.
        {"runt above the edge hysteresis",
         Join(Join(Trapezoid(dbm60, 50, 20, 120, 20), {{180, dbm60}, {190, 0.80 * kTop}, {200, dbm60}}),
              Trapezoid(dbm60, 250, 20, 320, 20)),
         10, 90, dbm60, 60, 130, 16, 16, 180 + 10 * 0.5 / 0.8 - 60, 0, 0},
    };
    for (const SyntheticCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const CWaveform waveform(c.corners);
        PulseSettings settings;
        settings.lowPercent = c.low;
        settings.highPercent = c.high;
        std::map<int, double> values = Measure(waveform, settings, false);

        const double top = kTop;
        EXPECT_NEAR(values[kPulseTopPower], top, 1e-6 * top);
        EXPECT_NEAR(values[kPulseBasePower], c.base, 1e-5 * c.base + 1e-15);
        const auto level = [&](double percent) { return c.base + percent / 100.0 * (top - c.base); };
        EXPECT_NEAR(values[kPulseProximalPower], level(c.low), 1e-6 * top);
        EXPECT_NEAR(values[kPulseMesialPower], level(50), 1e-6 * top);
        EXPECT_NEAR(values[kPulseDistalPower], level(c.high), 1e-6 * top);

        const double time = Seconds(1e-3);
        EXPECT_NEAR(values[kPulseStartTime], Seconds(c.start), time);
        EXPECT_NEAR(values[kPulseStopTime], Seconds(c.stop), time);
        EXPECT_NEAR(values[kPulseRiseTime], Seconds(c.riseTime), time);
        EXPECT_NEAR(values[kPulseFallTime], Seconds(c.fallTime), time);
        EXPECT_NEAR(values[kPulseDuration], Seconds(c.stop - c.start), time);
        if (c.period > 0.0)
        {
            EXPECT_NEAR(values[kPulsePeriod], Seconds(c.period), time);
            EXPECT_NEAR(values[kPulseDutyCycle], 100.0 * (c.stop - c.start) / c.period, 1e-3);
        }
        else
        {
            EXPECT_EQ(values.count(kPulsePeriod), 0u);
            EXPECT_EQ(values.count(kPulseDutyCycle), 0u);
        }
        EXPECT_NEAR(values[kPulseRiseOvershoot], c.riseOvershoot, 1e-3);
        EXPECT_NEAR(values[kPulseFallOvershoot], c.fallOvershoot, 1e-3);
    }
}

// The integration algorithm moves the top by the pulse's energy, and with it
// the thresholds of the edge search: here the sample centred 0.8 samples
// into the rise lies above a quarter of the histogram's amplitude and below
// a quarter of the integrated one, so the edge's last sample moves while its
// first stays. The edge times on the finer samples must still be where the
// waveform crosses the reported levels.
TEST(PulseSyntheticTracesTest, IntegrationWithEquivalentTimeSamplingFindsTheCrossingsFinely)
{
    const double base = 1e-6;
    const double amplitude = kTop - base;
    // A rise of 0.33 of the amplitude per sample up to 1.5 times it, held for
    // 12 samples, then the top for 80 and a fall over 10.
    const double riseAt = 99.7;
    const double peak = base + 1.5 * amplitude;
    const double riseEnd = riseAt + 1.5 / 0.33;
    const CWaveform waveform({{riseAt, base},
                              {riseEnd, peak},
                              {riseEnd + 12, peak},
                              {riseEnd + 12, kTop},
                              {riseEnd + 92, kTop},
                              {riseEnd + 102, base}});
    PulseSettings settings;
    settings.algorithm = PulseAlgorithm::Integration;
    settings.lowPercent = 20.0;
    settings.highPercent = 80.0;
    std::map<int, double> values = Measure(waveform, settings, true);
    ASSERT_EQ(values.count(kPulseDuration), 1u);

    const double fine = kSpacing / 256.0;
    EXPECT_DOUBLE_EQ(values[kPulseSamplingPeriod], fine);
    // The energy lifts the top above the histogram's.
    EXPECT_GT(values[kPulseTopPower], base + 1.05 * amplitude);
    const double mesial = values[kPulseMesialPower];
    const double proximal = values[kPulseProximalPower];
    const double distal = values[kPulseDistalPower];
    const double rise = waveform.Crossing(mesial, 0.0);
    const double fall = waveform.Crossing(mesial, riseEnd + 12);
    EXPECT_NEAR(values[kPulseStartTime], Seconds(rise), 2 * fine);
    EXPECT_NEAR(values[kPulseStopTime], Seconds(fall), 2 * fine);
    EXPECT_NEAR(values[kPulseDuration], Seconds(fall - rise), 2 * fine);
    EXPECT_NEAR(values[kPulseRiseTime],
                Seconds(waveform.Crossing(distal, 0.0) - waveform.Crossing(proximal, 0.0)), 2 * fine);
    EXPECT_NEAR(values[kPulseFallTime],
                Seconds(waveform.Crossing(proximal, riseEnd + 12) - waveform.Crossing(distal, riseEnd + 12)),
                2 * fine);
}
