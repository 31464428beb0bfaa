// The simulated sensor's level trigger: the odds of power samples around a
// level, and how often a normal-mode trace triggers on known signals
// (crossings in the set slope, hysteresis, hold-off from the trigger).
#include "SensorModel/LevelTrigger.h"
#include "SensorModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace HvSim;

namespace
{
// The Rice distribution's values worked out by hand: Q1(1,1) = (1 + e^-1 I0(1)) / 2,
// a carrier far above the noise as a Gaussian amplitude around it.
TEST(LevelSharesTest, SharesOfCarrierPlusNoiseAroundALevel)
{
    struct Case
    {
        const char* what;
        double carrier;
        double noise;
        double level;
        double above;
        double relativeTolerance;
    };
    const double eMinus15 = 3.059023205018258e-7;
    const Case cases[] = {
        {"noise at its mean power", 0.0, 1e-6, 1e-6, std::exp(-1.0), 1e-9},
        {"noise 15 times its mean", 0.0, 1e-6, 15e-6, eMinus15, 1e-6},
        {"carrier without noise above", 1e-3, 0.0, 1e-6, 1.0, 0.0},
        {"carrier without noise below", 1e-6, 0.0, 1e-3, 0.0, 0.0},
        // a = b = 1 in noise deviations per quadrature: Q1(1, 1)
        {"weak carrier at its own level", 0.5e-9, 1e-9, 0.5e-9, 0.7328798037968202, 1e-4},
        // a = 100: half the samples and a little more, 0.5 + phi(0) / (2a)
        {"strong carrier at its own level", 5e-6, 1e-9, 5e-6, 0.5 + 0.3989422804 / 200.0, 1e-3},
        // a = 1000, level 3 deviations below: 1 - Phi(-3)
        {"strong carrier 3 deviations above", 5e-4, 1e-9, 4.970045e-4, 1.0 - 0.0013499, 1e-5},
        {"strong carrier 72 deviations above", 1e-3, 1e-9, 0.9e-3, 1.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const LevelShares shares = SharesAroundLevel(c.carrier, c.noise, c.level);
        EXPECT_NEAR(shares.above, c.above, c.above * c.relativeTolerance + 1e-300);
        EXPECT_NEAR(shares.above + shares.below, 1.0, 1e-9);
    }
    // The small share keeps its precision: 3 deviations below the carrier.
    EXPECT_NEAR(SharesAroundLevel(5e-4, 1e-9, 4.970045e-4).below, 0.0013499, 0.02 * 0.0013499);
    EXPECT_EQ(SharesAroundLevel(1e-3, 1e-9, 0.9e-3).below, 0.0);
}

struct RateCase
{
    const char* what;
    SignalSettings signal;
    std::vector<std::string> commands; // after the trace and trigger basics
    double traceTime;
    double seconds;
    double perSecond;
    double tolerance; // results per second
};

class TriggerRateTest : public SensorModelTest
{
protected:
    std::vector<SensorAnswer> RunNormalTrace(const RateCase& c)
    {
        Make(c.signal);
        SendAll({"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:POIN 8",
                 "SENS:TRAC:TIME " + std::to_string(c.traceTime), "TRIG:SOUR INT", "TRIG:ATR:STAT OFF"});
        SendAll(c.commands);
        SendAll({"INIT:CONT ON"});
        return RunUntil(c.seconds, 1000000);
    }
};

SignalSettings Carrier(double power, double noise = 1e-9)
{
    SignalSettings signal = Pulsed(power, 1e-3, 1.0, noise);
    return signal;
}

SignalSettings NoiseOnly(double noise)
{
    return Pulsed(0.0, 1e-3, 0.0, noise);
}

SignalSettings OnOff(double on, double off)
{
    SignalSettings signal = Pulsed(on, 1e-3, 0.25, 1e-9);
    signal.offPowerW = off;
    return signal;
}
} // namespace

// Rates worked out by hand. Noise of mean power N crosses a level L upwards
// in a sample with odds q (1 - q), q = e^(-L/N), samples 12.5 ns apart (full
// video bandwidth) or 400 ns (300 kHz); each trigger then takes a 1 ms trace.
TEST_F(TriggerRateTest, NormalModeTracesComeAsOftenAsTheLevelIsCrossed)
{
    const SignalSettings pulse = Pulsed(1e-3, 1e-3, 0.25, 1e-9);
    const RateCase cases[] = {
        {"carrier above the level never crosses it", Carrier(1e-3), {"TRIG:LEV 1e-6"}, 1e-3, 5.0, 0.0, 0.0},
        {"carrier below the level never reaches it", Carrier(1e-6), {"TRIG:LEV 1e-3"}, 1e-3, 5.0, 0.0, 0.0},
        {"pulse: every rising edge", pulse, {"TRIG:LEV 1e-6"}, 3e-4, 1.0, 1000.0, 2.0},
        {"pulse: every falling edge", pulse, {"TRIG:LEV 1e-6", "TRIG:SLOP NEG"}, 3e-4, 1.0, 1000.0, 2.0},
        // 2.9 ms of hold-off from each trigger: the third edge after it
        // (from the end of the 0.3 ms trace it would be the fourth)
        {"hold-off from the trigger",
         pulse,
         {"TRIG:LEV 1e-6", "TRIG:HOLD 0.0029"},
         3e-4,
         3.0,
         1000.0 / 3.0,
         1.0},
        // off at 0.5 mW, level 0.75 mW: 1 dB of hysteresis arms below 0.596 mW
        {"hysteresis the gap goes below",
         OnOff(1e-3, 0.5e-3),
         {"TRIG:LEV 7.5e-4", "TRIG:HYST 1"},
         3e-4,
         1.0,
         1000.0,
         2.0},
        // 3 dB of hysteresis would arm only below 0.376 mW
        {"hysteresis the gap never goes below",
         OnOff(1e-3, 0.5e-3),
         {"TRIG:LEV 7.5e-4", "TRIG:HYST 3"},
         3e-4,
         1.0,
         0.0,
         0.0},
        // q = e^-15: 24.47 crossings a second, 1 / (1 / 24.47 + 1 ms) with the traces
        {"noise crossing 15 times its mean power",
         NoiseOnly(1e-6),
         {"TRIG:LEV 1.5e-5"},
         1e-3,
         200.0,
         23.89,
         1.5},
        // q = e^-12 at 300 kHz: 15.36 a second, 15.13 with the traces
        {"noise crossing 12 times its mean at 300 kHz",
         NoiseOnly(1e-6),
         {"TRIG:LEV 1.2e-5", "SENS:BWID:VID \"300 kHz\""},
         1e-3,
         200.0,
         15.13,
         1.0},
        // An offset of 10 dB puts the 1 mW pulse at 10 mW and the level of
        // 5 mW between gap and pulse: the level is set in the corrected
        // power (at the input it would lie above the pulse).
        {"a level in the offset-corrected power",
         OnOff(1e-3, 1e-5),
         {"SENS:CORR:OFFS:STAT ON", "SENS:CORR:OFFS 10", "TRIG:LEV 5e-3"},
         3e-4,
         1.0,
         1000.0,
         2.0},
        // the auto trigger fires 0.1 s into each wait
        {"auto trigger without a crossing",
         Carrier(1e-3),
         {"TRIG:LEV 1e-6", "TRIG:ATR:STAT ON"},
         1e-3,
         10.0,
         1.0 / (0.1 + 1e-3),
         0.2},
    };
    for (const RateCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto results = RunNormalTrace(c);
        EXPECT_NEAR(results.size() / c.seconds, c.perSecond, c.tolerance);
        if (c.perSecond == 0.0)
        {
            EXPECT_EQ(model->State(), SensorState::WaitingForTrigger);
            EXPECT_EQ(model->NextEventTime(), CSensorModel::kNever);
        }
    }
}

TEST_F(TriggerRateTest, TraceStartsAtTheEdgeOfTheSetSlope)
{
    for (const bool positive : {true, false})
    {
        SCOPED_TRACE(positive ? "positive" : "negative");
        Make(Pulsed(1e-3, 1e-3, 0.25, 1e-9));
        // 10 points of 0.1 ms over one period from the trigger.
        SendAll({"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:POIN 10", "SENS:TRAC:TIME 0.001", "TRIG:SOUR INT",
                 "TRIG:LEV 1e-4", positive ? "TRIG:SLOP POS" : "TRIG:SLOP NEG", "INIT:CONT ON"});
        const auto results = RunUntil(0.05);
        ASSERT_FALSE(results.empty());
        for (const SensorAnswer& trace : results)
        {
            const std::vector<float>& v = trace.first;
            ASSERT_EQ(v.size(), 10u);
            if (positive) // on for the first 0.25 ms, then off
                EXPECT_TRUE(v[0] > 0.9e-3f && v[1] > 0.9e-3f && v[3] < 1e-6f && v[9] < 1e-6f);
            else // off for 0.75 ms, then on
                EXPECT_TRUE(v[0] < 1e-6f && v[6] < 1e-6f && v[8] > 0.9e-3f && v[9] > 0.9e-3f);
        }
    }
}

TEST_F(TriggerRateTest, CarrierAboveTheLevelTriggersOnceItDropsAndReturns)
{
    // A steady carrier waits; switching it off and on again is a crossing.
    Make(Carrier(1e-3));
    SendAll({"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:POIN 8", "SENS:TRAC:TIME 0.001", "TRIG:SOUR INT",
             "TRIG:LEV 1e-6", "INIT:CONT ON"});
    EXPECT_TRUE(RunUntil(1.0).empty());
    EXPECT_EQ(model->State(), SensorState::WaitingForTrigger);
    model->SetSignal(Carrier(0.0), 1.0);
    EXPECT_TRUE(RunUntil(2.0).empty());
    model->SetSignal(Carrier(1e-3), 2.0);
    EXPECT_EQ(RunUntil(3.0).size(), 1u);
    EXPECT_EQ(model->State(), SensorState::WaitingForTrigger);
}

// 0 dBm pulses of 250 us every millisecond over a -20 dBm gap: eight 10 us
// slots from the rising edge lie in the pulse, and a burst is the pulse.
// The trigger level is given in the power the results show, offset
// included; a level 5 dB below the shown pulse never re-arms inside it.
TEST_F(TriggerRateTest, SlotsAndBurstsFromALevelBelowTheShownPulseReadThePulse)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> commands;
        double pulse; // as shown, W
    };
    const Case cases[] = {
        {"no offset, level -5 dBm", {"TRIG:LEV 3.1623e-4"}, 1e-3},
        {"5 dB offset, level 0 dBm",
         {"SENS:CORR:OFFS:STAT ON", "SENS:CORR:OFFS 5", "TRIG:LEV 1e-3"},
         3.1623e-3},
        {"10 dB offset, level 0 dBm", {"SENS:CORR:OFFS:STAT ON", "SENS:CORR:OFFS 10", "TRIG:LEV 1e-3"}, 1e-2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Make(OnOff(1e-3, 1e-5));
        SendAll({"SENS:FUNC \"POW:TSL:AVG\"", "SENS:POW:TSL:AVG:COUN 8", "SENS:POW:TSL:AVG:WIDT 1e-05",
                 "TRIG:SOUR INT", "TRIG:HYST 0", "SENS:AVER:STAT ON", "SENS:AVER:COUN 16",
                 "SENS:AVER:TCON MOV"});
        SendAll(c.commands);
        SendAll({"INIT:CONT ON"});
        const auto slots = RunUntil(0.5, 200);
        ASSERT_EQ(slots.size(), 200u);
        for (const SensorAnswer& frame : slots)
        {
            ASSERT_EQ(frame.first.size(), 8u);
            for (float slot : frame.first)
                ASSERT_NEAR(Dbm(slot), Dbm(c.pulse), 0.05);
        }

        SendAll({"INIT:CONT OFF", "SENS:FUNC \"POW:BURS:AVG\"", "INIT:CONT ON"}, 0.5);
        const auto bursts = RunUntil(1.0, 200);
        ASSERT_EQ(bursts.size(), 200u);
        for (const SensorAnswer& burst : bursts)
            ASSERT_NEAR(Dbm(burst.reals[0]), Dbm(c.pulse), 0.05);
    }
}

// A level at the top of the pulse re-arms and fires anywhere inside it, at
// its very last sample too; the burst that trigger starts is still the rest
// of that pulse, never the gap and the next pulse.
TEST_F(TriggerRateTest, ABurstTriggeredAtTheEndOfItsPulseIsNoLongerThanThePulse)
{
    Make(OnOff(1e-3, 1e-5));
    SendAll({"SENS:FUNC \"POW:BURS:AVG\"", "TRIG:SOUR INT", "TRIG:HYST 0", "TRIG:LEV 1e-3", "INIT:CONT ON"});
    const auto bursts = RunUntil(5.0, 4000);
    ASSERT_EQ(bursts.size(), 4000u);
    for (const SensorAnswer& burst : bursts)
        ASSERT_NEAR(Dbm(burst.reals[0]), 0.0, 0.05);
}

// The level a sensor reports is the one it is set to, in the corrected
// power; its automatic level is the middle of pulse and gap in that power.
TEST_F(TriggerRateTest, TheReportedLevelIsInTheCorrectedPower)
{
    Make(OnOff(1e-3, 1e-5));
    SendAll({"SENS:CORR:OFFS:STAT ON", "SENS:CORR:OFFS 10", "TRIG:LEV 2.5e-3"});
    CommandOutcome level = Send("TRIG:LEV?");
    ASSERT_EQ(level.answers.size(), 1u);
    EXPECT_DOUBLE_EQ(level.answers[0].reals[0], 2.5e-3);
    SendAll({"TRIG:ALEV:STAT ON"});
    level = Send("TRIG:LEV?");
    ASSERT_EQ(level.answers.size(), 1u);
    EXPECT_NEAR(level.answers[0].reals[0], 10.0 * (0.5 * (1e-3 + 1e-5) + 1e-9), 1e-12);
}
