// The statistics results against the distribution of the signal they
// sample: a steady carrier puts every sample at its own level on any x axis,
// and for a carrier plus noise, pulsed or not, the CCDF at a level is the
// share of the signal's power samples at or above it (the Rice distribution
// of the level trigger's odds; exp(-level / noise) for noise alone).
#include "SensorModel/LevelTrigger.h"
#include "SensorModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace HvSim;

namespace
{
class StatisticsDistributionTest : public SensorModelTest
{
protected:
    static double DbmToWatt(double dbm) { return std::pow(10.0, (dbm - 30.0) / 10.0); }

    static std::string Exactly(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }

    // The distributions of the first `count` results, in measured order.
    std::vector<std::vector<float>> Curves(std::size_t count)
    {
        const auto results = RunUntil(10.0, count);
        std::vector<std::vector<float>> curves;
        for (const SensorAnswer& result : results)
            if (result.kind == AnswerKind::FloatArray)
                curves.push_back(result.first);
        EXPECT_EQ(curves.size(), count);
        return curves;
    }
};
} // namespace

// Without noise every sample is the carrier's power: the CCDF is 1 at the
// points below it and 0 at and above it, and the PDF has all samples at the
// nearest point, on fine, coarse and long axes alike.
TEST_F(StatisticsDistributionTest, SteadyCarrierLiesAtItsLevelOnEveryAxis)
{
    struct Case
    {
        double referenceDbm;
        double rangeDb;
        int points;
        double carrierDbm;
    };
    const Case cases[] = {
        {-30.0, 50.0, 1024, -7.123},   {-20.0, 40.0, 1000, 0.01}, {-20.0, 40.0, 1000, -20.01},
        {-20.0, 40.0, 1000, 20.3},     {-80.0, 100.0, 2, -30.2},  {-80.0, 100.0, 8192, 13.777},
        {-10.0, 0.01, 8192, -9.99631}, {5.0, 0.01, 2, 5.00499},   {-40.0, 20.0, 201, -33.333},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "axis from " << c.referenceDbm << " dBm over " << c.rangeDb << " dB in " << c.points
                     << " points, carrier " << c.carrierDbm << " dBm");
        const double step = c.rangeDb / (c.points - 1);
        const double position = (c.carrierDbm - c.referenceDbm) / step;
        for (const char* function : {"XPOW:CCDF", "XPOW:PDF"})
        {
            SCOPED_TRACE(function);
            Make(Pulsed(DbmToWatt(c.carrierDbm), 1e-3, 1.0, 0.0));
            SendAll({std::string("SENS:FUNC \"") + function + "\"", "SENS:STAT:TIME 0.0001",
                     "SENS:STAT:SCAL:X:RLEV " + Exactly(c.referenceDbm),
                     "SENS:STAT:SCAL:X:RANG " + Exactly(c.rangeDb),
                     "SENS:STAT:SCAL:X:POIN " + std::to_string(c.points), "INIT:CONT ON"});
            const auto curves = Curves(1);
            ASSERT_EQ(curves.size(), 1u);
            const std::vector<float>& curve = curves[0];
            ASSERT_EQ(curve.size(), static_cast<std::size_t>(c.points));
            const bool ccdf = std::string(function) == "XPOW:CCDF";
            const long nearest = std::lround(position);
            int wrong = 0;
            for (int j = 0; j < c.points; ++j)
            {
                const bool expected = ccdf ? j < position : j == nearest;
                wrong += (curve[j] > 0.0f) != expected;
                if (ccdf && expected)
                {
                    EXPECT_EQ(curve[j], 1.0f) << "at point " << j;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The CCDF at levels around a steady carrier in noise of several strengths,
// and around the pulse and in the gaps of a pulsed one, free running or
// triggered by the pulse (the mid exclusion taking half of each pulse out
// of one of them).
TEST_F(StatisticsDistributionTest, CcdfIsTheShareOfTheSignalsSamplesAboveEachLevel)
{
    struct Case
    {
        const char* what;
        SignalSettings signal;
        std::vector<std::string> commands;
        double pulseShare; // of the samples that see the carrier on
        std::vector<double> levelsDbm;
        double startS = 0.0; // sensor time of the start
    };
    const std::vector<std::string> freeRunning = {"TRIG:SOUR IMM"};
    const Case cases[] = {
        {"carrier as strong as the noise",
         Pulsed(DbmToWatt(-30.0), 1e-3, 1.0, DbmToWatt(-30.0)),
         freeRunning,
         1.0,
         {-40.0, -33.0, -30.0, -27.0, -25.0}},
        {"carrier 10 dB above the noise",
         Pulsed(DbmToWatt(-30.0), 1e-3, 1.0, DbmToWatt(-40.0)),
         freeRunning,
         1.0,
         {-33.0, -31.0, -30.0, -29.0, -28.0}},
        {"carrier 30 dB above the noise",
         Pulsed(DbmToWatt(-30.0), 1e-3, 1.0, DbmToWatt(-60.0)),
         freeRunning,
         1.0,
         {-30.3, -30.1, -30.0, -29.9, -29.7}},
        {"pulses of a quarter duty cycle",
         Pulsed(DbmToWatt(0.0), 1e-4, 0.25, DbmToWatt(-70.0)),
         freeRunning,
         0.25,
         {-75.0, -70.0, -30.0, -0.2, 0.0, 0.1}},
        {"the first half of each pulse left out",
         Pulsed(DbmToWatt(0.0), 1e-3, 0.25, DbmToWatt(-70.0)),
         {"TRIG:SOUR INT", "TRIG:LEV 1e-4", "SENS:STAT:EXCL:MID:OFFS:TIME 0",
          "SENS:STAT:EXCL:MID:TIME 0.000125"},
         0.125 / 0.875,
         {-70.0, -30.0, 0.0}},
        // Windows from one rising edge to the next, at a time where the
        // edges' times are rounded.
        {"a period from each trigger",
         Pulsed(DbmToWatt(0.0), 1e-3, 0.25, DbmToWatt(-70.0)),
         {"TRIG:SOUR INT", "TRIG:LEV 1e-4"},
         0.25,
         {-30.0, 0.0},
         0.6371},
        // 262,144 samples 1 us apart, each at its own moment of a period.
        {"pulses as fast as the samples come",
         Pulsed(DbmToWatt(0.0), 1e-6, 0.25, DbmToWatt(-70.0)),
         {"TRIG:SOUR IMM", "SENS:STAT:TIME 0.262144", "SENS:TRAC:AVER:STAT OFF"},
         0.25,
         {-30.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(c.signal);
        // 0.1 dB from -80 dBm: every level above is a point of the curve.
        SendAll({"SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:TIME 0.001", "SENS:TRAC:AVER:STAT ON",
                 "SENS:TRAC:AVER:COUN 3", "SENS:STAT:SCAL:X:RLEV -80", "SENS:STAT:SCAL:X:RANG 100",
                 "SENS:STAT:SCAL:X:POIN 1001"},
                c.startS);
        SendAll(c.commands, c.startS);
        SendAll({"INIT:CONT ON"}, c.startS);
        const auto curves = Curves(4);
        ASSERT_EQ(curves.size(), 4u);
        for (double level : c.levelsDbm)
        {
            const auto point = static_cast<std::size_t>(std::lround((level + 80.0) / 0.1));
            double measured = 0.0;
            for (const auto& curve : curves)
                measured += curve[point] / 4.0;
            const double levelW = DbmToWatt(level);
            const double noise = c.signal.noisePowerW;
            const double expected =
                c.pulseShare * SharesAroundLevel(c.signal.pulsePowerW, noise, levelW).above +
                (1.0 - c.pulseShare) * SharesAroundLevel(c.signal.offPowerW, noise, levelW).above;
            // Four results of 240,000 samples or more: a share's deviation is at most 0.0005.
            EXPECT_NEAR(measured, expected, 0.003) << "at " << level << " dBm";
        }
    }
}

// Noise alone far into its tail, where the samples come from the rare draws
// of large noise: the CCDF keeps to exp(-level / noise) over 2.4 million
// samples.
TEST_F(StatisticsDistributionTest, CcdfOfNoiseHoldsDeepInTheTail)
{
    Make(Pulsed(0.0, 1e-3, 0.0, DbmToWatt(-50.0)));
    SendAll({"SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:TIME 0.003", "SENS:STAT:SCAL:X:RLEV -60",
             "SENS:STAT:SCAL:X:RANG 20", "SENS:STAT:SCAL:X:POIN 201", "INIT:CONT ON"});
    const std::size_t results = 10;
    const auto curves = Curves(results);
    ASSERT_EQ(curves.size(), results);
    struct Case
    {
        double aboveNoiseDb;
        double relativeTolerance; // about four of the count's deviations
    };
    for (const Case c : {Case{0.0, 0.01}, Case{5.0, 0.02}, Case{8.0, 0.07}, Case{9.0, 0.14}, Case{10.0, 0.4}})
    {
        const auto point = static_cast<std::size_t>(std::lround((c.aboveNoiseDb + 10.0) / 0.1));
        double measured = 0.0;
        for (const auto& curve : curves)
            measured += curve[point] / static_cast<double>(results);
        const double expected = std::exp(-std::pow(10.0, c.aboveNoiseDb / 10.0));
        EXPECT_NEAR(measured / expected, 1.0, c.relativeTolerance) << c.aboveNoiseDb << " dB above the noise";
    }
}
