// The pulse results a peak sensor reports after each trace, held against the
// signal it simulates: its pulse's timing and levels, and what it leaves out
// when a trace holds no whole pulse.
#include "SensorModelFixture.h"

#include "SensorModel/PulseAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace HvSim;

namespace
{
constexpr int kTracePoints = 1000;

std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Where an ideal step at edge is measured to cross the given share of its
// transition, on samples of spacing from gridStart that each hold the mean
// power of their interval: the crossing interpolated between the samples'
// centres, through the one sample the step falls in.
double SampledStepCrossing(double edge, double share, double gridStart, double spacing)
{
    const double at = (edge - gridStart) / spacing;
    const double k = std::floor(at);
    const double inStep = k + 1.0 - at; // the share of sample k after the step
    const double position =
        share <= inStep ? (k - 1.0) + share / inStep : k + (share - inStep) / (1.0 - inStep);
    return gridStart + (position + 0.5) * spacing;
}

class PulseAnalysisTest : public SensorModelTest
{
protected:
    // One trace of traceTime from offset after a rising edge of the pulse
    // (the external trigger input fires on them), with its pulse results.
    void MeasureOnce(const SignalSettings& signal, double traceTime, double offset,
                     const std::vector<std::string>& pulseCommands)
    {
        Make(signal);
        std::vector<std::string> commands = {"SENS:FUNC \"XTIM:POW\"",
                                             "SENS:TRAC:TIME " + Number(traceTime),
                                             "SENS:TRAC:POIN " + std::to_string(kTracePoints),
                                             "SENS:TRAC:OFFS:TIME " + Number(offset),
                                             "TRIG:SOUR EXT",
                                             "TRIG:SLOP POS"};
        commands.insert(commands.end(), pulseCommands.begin(), pulseCommands.end());
        commands.push_back("INIT:CONT ON");
        SendAll(commands);
        answers = RunUntil(1.0, 1);
        ASSERT_FALSE(answers.empty());
        ASSERT_EQ(answers.front().kind, AnswerKind::FloatArray);
        values.clear();
        order.clear();
        for (std::size_t i = 1; i < answers.size(); ++i)
        {
            ASSERT_EQ(answers[i].kind, AnswerKind::RealValue);
            ASSERT_EQ(answers[i].group, kPulseResultGroup);
            values[answers[i].param] = answers[i].reals[0];
            order.push_back(answers[i].param);
        }
    }

    std::set<int> Reported() const
    {
        std::set<int> numbers;
        for (const auto& entry : values)
            numbers.insert(entry.first);
        return numbers;
    }

    std::vector<SensorAnswer> answers;
    std::map<int, double> values;
    std::vector<int> order;
};
} // namespace

TEST_F(PulseAnalysisTest, ResultsMatchTheSimulatedPulse)
{
    struct Case
    {
        double duty, period, off; // off: -60 dBm or none
        const char* algorithm;
        double low, mid, high;
        bool equivalentSampling;
    };
    std::vector<Case> cases;
    for (double duty : {0.1, 0.5})
        for (double period : {1e-3, 1e-4})
            for (double off : {1e-9, 0.0})
                for (const char* algorithm : {"HIST", "INT"})
                    for (double low : {10.0, 20.0})
                        for (bool equivalentSampling : {false, true})
                            cases.push_back(
                                {duty, period, off, algorithm, low, 50.0, 100.0 - low, equivalentSampling});
    const double pulse = 1e-3;
    const double noise = 1e-10;
    const double detectorSamplePeriod = 1.25e-8; // full video bandwidth
    const std::set<int> all = {8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "duty " << c.duty << " period " << c.period << " off " << c.off
                                        << " " << c.algorithm << " " << c.low << "/" << c.mid << "/" << c.high
                                        << (c.equivalentSampling ? " equivalent-time sampling" : ""));
        SignalSettings signal = Pulsed(pulse, c.period, c.duty, noise);
        signal.offPowerW = c.off;
        // Three periods, the first rising edge a quarter period in.
        const double traceTime = 3.0 * c.period;
        MeasureOnce(signal, traceTime, -0.25 * c.period,
                    {"SENS:TRAC:MEAS:STAT ON", std::string("SENS:TRAC:MEAS:ALG ") + c.algorithm,
                     "SENS:TRAC:MEAS:DEF:TRAN:LREF " + Number(c.low),
                     "SENS:TRAC:MEAS:DEF:DUR:REF " + Number(c.mid),
                     "SENS:TRAC:MEAS:DEF:TRAN:HREF " + Number(c.high),
                     std::string("SENS:TRAC:MEAS:TRAN:ESAM:AUTO ") + (c.equivalentSampling ? "ON" : "OFF")});
        ASSERT_EQ(Reported(), all);
        ASSERT_EQ(order.back(), kPulseDistalPower);

        // Levels: the carrier plus the noise it rides on; the histogram finds
        // the top exactly, the integration within what the edges' sampling
        // leaves of the duration.
        const double top = pulse + noise;
        const double base = c.off + noise;
        const bool histogram = std::string(c.algorithm) == "HIST";
        const double topTolerance = histogram ? 1e-4 : c.equivalentSampling ? 2e-3 : 1e-2;
        const double reportedTop = values[kPulseTopPower];
        const double reportedBase = values[kPulseBasePower];
        EXPECT_NEAR(reportedTop, top, topTolerance * top);
        EXPECT_NEAR(Dbm(reportedBase), Dbm(base), c.off > 0.0 ? 0.2 : 0.5);
        const auto level = [&](double percent)
        { return reportedBase + percent / 100.0 * (reportedTop - reportedBase); };
        EXPECT_NEAR(values[kPulseProximalPower], level(c.low), 1e-6 * top);
        EXPECT_NEAR(values[kPulseMesialPower], level(c.mid), 1e-6 * top);
        EXPECT_NEAR(values[kPulseDistalPower], level(c.high), 1e-6 * top);

        // The edges are ideal steps, each sample the mean over its interval,
        // the edges' samples on a grid of the resolution from the trace's
        // start; each reference level is crossed where the samples,
        // interpolated, pass it.
        const double step = traceTime / kTracePoints;
        const double resolution = c.equivalentSampling ? std::max(detectorSamplePeriod, step / 256.0) : step;
        EXPECT_DOUBLE_EQ(values[kPulseSamplingPeriod], resolution);
        const double gridStart = -0.25 * c.period;
        const auto share = [&](double percent) { return (level(percent) - base) / (top - base); };
        const auto rising = [&](double edge, double percent)
        { return SampledStepCrossing(edge, share(percent), gridStart, resolution); };
        const auto falling = [&](double edge, double percent)
        { return SampledStepCrossing(edge, 1.0 - share(percent), gridStart, resolution); };
        const double fallEdge = c.duty * c.period;
        const double start = rising(0.0, c.mid);
        const double stop = falling(fallEdge, c.mid);
        const double period = rising(c.period, c.mid) - start;
        const double tolerance = 0.01 * resolution;
        EXPECT_NEAR(values[kPulseStartTime], start, tolerance);
        EXPECT_NEAR(values[kPulseStopTime], stop, tolerance);
        EXPECT_NEAR(values[kPulseDuration], stop - start, tolerance);
        EXPECT_NEAR(values[kPulsePeriod], period, tolerance);
        EXPECT_NEAR(values[kPulseDutyCycle], 100.0 * (stop - start) / period, 100.0 * tolerance / c.period);
        EXPECT_NEAR(values[kPulseRiseTime], rising(0.0, c.high) - rising(0.0, c.low), tolerance);
        EXPECT_NEAR(values[kPulseFallTime], falling(fallEdge, c.low) - falling(fallEdge, c.high), tolerance);
        // Flat between the edges but for the noise: beyond the top only as
        // far as the top found lies below the carrier's.
        const double expectedOvershoot =
            std::max(0.0, 100.0 * (top - reportedTop) / (reportedTop - reportedBase));
        EXPECT_NEAR(values[kPulseRiseOvershoot], expectedOvershoot, 0.1);
        EXPECT_NEAR(values[kPulseFallOvershoot], 0.0, 0.1);

        // The whole trace: three whole periods.
        const double mean = c.off + c.duty * (pulse - c.off) + noise;
        EXPECT_NEAR(values[kPulseAveragePower], mean, 0.01 * mean);
        EXPECT_GE(values[kPulsePeakPower], 0.99 * top);
        EXPECT_LE(values[kPulseMinimumPower], 1.5 * base);
    }
}

TEST_F(PulseAnalysisTest, TraceWithoutAWholePulseReportsWhatItHolds)
{
    const double period = 1e-3;
    const std::set<int> signalOnly = {18, 19, 20, 26};
    const std::set<int> levels = {18, 19, 20, 21, 22, 23, 24, 25, 26};
    struct Case
    {
        const char* what;
        double duty;
        double traceTime;
        double offset; // from a rising edge
        const char* trigger;
        std::set<int> reported;
    };
    std::set<int> riseOnly = levels;
    riseOnly.insert({15, 16, 17});
    std::set<int> fallOnly = levels;
    fallOnly.insert({12, 13, 14});
    std::set<int> onePulse = levels;
    onePulse.insert({9, 12, 13, 14, 15, 16, 17});
    const Case cases[] = {
        {"pulse measurement off", 0.5, 2e-3, -2e-4, "TRIG:SOUR EXT", {}},
        {"within the pulse", 0.5, 2e-4, 1e-4, "TRIG:SOUR EXT", signalOnly},
        {"carrier always on", 1.0, 2e-3, -2e-4, "TRIG:SOUR IMM", signalOnly},
        {"only a rising edge", 0.5, 4e-4, -2e-4, "TRIG:SOUR EXT", riseOnly},
        {"only a falling edge", 0.5, 4e-4, 3e-4, "TRIG:SOUR EXT", fallOnly},
        {"one pulse, no second rise", 0.5, 1e-3, -2e-4, "TRIG:SOUR EXT", onePulse},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MeasureOnce(Pulsed(1e-3, period, c.duty), c.traceTime, c.offset,
                    {c.trigger, std::string("SENS:TRAC:MEAS:STAT ") + (c.reported.empty() ? "OFF" : "ON")});
        EXPECT_EQ(Reported(), c.reported);
        if (!order.empty() && c.reported.count(kPulseDistalPower))
        {
            EXPECT_EQ(order.back(), kPulseDistalPower);
        }
    }
}
