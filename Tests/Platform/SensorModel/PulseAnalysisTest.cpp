// The pulse results a peak sensor reports after each trace, held against the
// signal it simulates: its pulse's timing and levels, and what it leaves out
// when a trace holds no whole pulse.
#include "SensorModelFixture.h"

#include "SensorModel/PulseAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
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

        // The edges are ideal steps, each sample the mean over its interval:
        // between the reference levels the samples rise within one interval,
        // and each edge is placed within a fifth of one.
        const double step = traceTime / kTracePoints;
        const double resolution = c.equivalentSampling ? std::max(detectorSamplePeriod, step / 256.0) : step;
        EXPECT_DOUBLE_EQ(values[kPulseSamplingPeriod], resolution);
        EXPECT_NEAR(values[kPulseStartTime], 0.0, 0.2 * resolution);
        EXPECT_NEAR(values[kPulseStopTime], c.duty * c.period, 0.2 * resolution);
        EXPECT_NEAR(values[kPulseDuration], c.duty * c.period, 0.3 * resolution);
        EXPECT_NEAR(values[kPulsePeriod], c.period, 0.3 * resolution);
        EXPECT_NEAR(values[kPulseDutyCycle], 100.0 * c.duty, 100.0 * 0.6 * resolution / c.period);
        const double share = (c.high - c.low) / 100.0;
        for (int edge : {kPulseRiseTime, kPulseFallTime})
        {
            EXPECT_GE(values[edge], 0.99 * share * resolution) << edge;
            EXPECT_LE(values[edge], 2.01 * share * resolution) << edge;
        }
        for (int overshoot : {kPulseRiseOvershoot, kPulseFallOvershoot})
        {
            EXPECT_GE(values[overshoot], 0.0) << overshoot;
            EXPECT_LT(values[overshoot], 2.0) << overshoot;
        }

        // Levels: the carrier plus the noise it rides on.
        const double top = pulse + noise;
        const double base = c.off + noise;
        EXPECT_NEAR(values[kPulseTopPower], top, 0.01 * top);
        EXPECT_NEAR(Dbm(values[kPulseBasePower]), Dbm(base), c.off > 0.0 ? 0.2 : 1.0);
        EXPECT_NEAR(values[kPulseProximalPower], base + c.low / 100.0 * (top - base), 0.01 * top);
        EXPECT_NEAR(values[kPulseMesialPower], base + c.mid / 100.0 * (top - base), 0.01 * top);
        EXPECT_NEAR(values[kPulseDistalPower], base + c.high / 100.0 * (top - base), 0.01 * top);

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
