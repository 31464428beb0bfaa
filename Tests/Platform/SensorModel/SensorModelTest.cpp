// The simulated sensor on its own: what it answers, how its results look for
// a known signal, and the pace at which they come (sensor time, no threads).
#include "SensorModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace HvSim;

namespace
{
std::vector<int> RisingEdges(const std::vector<float>& trace, double threshold)
{
    std::vector<int> edges;
    for (std::size_t i = 1; i < trace.size(); ++i)
        if (trace[i - 1] < threshold && trace[i] >= threshold)
            edges.push_back(static_cast<int>(i));
    return edges;
}
} // namespace

TEST_F(SensorModelTest, TraceShowsThePulseAtItsPeriodAndDutyCycle)
{
    struct Case
    {
        double period;
        double duty;
    };
    for (const Case c : {Case{1e-3, 0.25}, Case{2e-4, 0.5}, Case{5e-4, 0.1}})
    {
        SCOPED_TRACE(testing::Message() << "period " << c.period << " duty " << c.duty);
        Make(Pulsed(1e-3, c.period, c.duty));
        const double traceTime = 5.0 * c.period;
        const int points = 1000;
        SendAll({"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME " + std::to_string(traceTime),
                 "SENS:TRAC:POIN " + std::to_string(points),
                 "SENS:TRAC:OFFS:TIME " + std::to_string(-0.5 * c.period), "TRIG:SOUR INT", "TRIG:LEV 1e-4",
                 "SENS:AUX RNDMAX", "INIT:CONT ON"});
        const auto results = RunUntil(1.0, 1);
        ASSERT_EQ(results.size(), 1u);
        const SensorAnswer& trace = results[0];
        ASSERT_EQ(trace.kind, AnswerKind::AuxArrays);
        ASSERT_EQ(trace.first.size(), static_cast<std::size_t>(points));
        ASSERT_EQ(trace.third.size(), static_cast<std::size_t>(points));

        const double pointsPerPeriod = points / 5.0;
        // The trigger (a rising edge) sits half a period into the trace.
        const auto edges = RisingEdges(trace.first, 0.5e-3);
        ASSERT_GE(edges.size(), 4u);
        EXPECT_NEAR(edges[0], pointsPerPeriod / 2.0, 1.0);
        for (std::size_t i = 1; i < edges.size(); ++i)
            EXPECT_NEAR(edges[i] - edges[i - 1], pointsPerPeriod, 1.0);
        const auto on =
            std::count_if(trace.first.begin(), trace.first.end(), [](float v) { return v > 0.5e-3; });
        EXPECT_NEAR(static_cast<double>(on) / points, c.duty, 0.01);
        // The peak row never lies below the average row.
        for (int i = 0; i < points; ++i)
            EXPECT_GE(trace.third[i], trace.first[i]);
    }
}

TEST_F(SensorModelTest, CcdfOfNoiseMatchesTheAwgnCurve)
{
    SignalSettings noise = Pulsed(0.0, 1e-3, 0.0, 1e-6); // -30 dBm of noise, no carrier
    Make(noise);
    SendAll({"SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:TIME 0.001", "SENS:TRAC:AVER:STAT ON",
             "SENS:TRAC:AVER:COUN 4", "SENS:STAT:SCAL:X:RLEV -40", "SENS:STAT:SCAL:X:RANG 20",
             "SENS:STAT:SCAL:X:POIN 201", "INIT:CONT ON"});
    const auto results = RunUntil(1.0, 1); // a distribution comes with its average power
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(results[0].kind, AnswerKind::FloatTriple);
    ASSERT_EQ(results[1].kind, AnswerKind::FloatArray);
    const double average = results[0].reals[0];
    EXPECT_NEAR(average, 1e-6, 0.02e-6);

    const std::vector<float>& ccdf = results[1].first;
    ASSERT_EQ(ccdf.size(), 201u);
    const double averageDbm = 10.0 * std::log10(average) + 30.0;
    for (double x : {0.0, 6.0})
    {
        // Curve point i lies at -40 dBm + i * 0.1 dB; interpolate at the average + x.
        const double position = (averageDbm + x + 40.0) / 0.1;
        const int i = static_cast<int>(position);
        const double fraction = position - i;
        const double measured = 100.0 * (ccdf[i] * (1.0 - fraction) + ccdf[i + 1] * fraction);
        const double expected = 100.0 * std::exp(-std::pow(10.0, x / 10.0));
        EXPECT_NEAR(measured, expected, 0.5) << "at " << x << " dB";
    }
    // A falling curve over the whole range: 10 dB below the average to 10 dB above it.
    EXPECT_NEAR(ccdf.front(), std::exp(-0.1), 0.01);
    EXPECT_LT(ccdf.back(), 0.001f);
    EXPECT_TRUE(std::is_sorted(ccdf.rbegin(), ccdf.rend()));
}

TEST_F(SensorModelTest, PdfOfNoiseFollowsTheExponentialDensity)
{
    Make(Pulsed(0.0, 1e-3, 0.0, 1e-6));
    SendAll({"SENS:FUNC \"XPOW:PDF\"", "SENS:STAT:TIME 0.001", "SENS:TRAC:AVER:STAT ON",
             "SENS:TRAC:AVER:COUN 4", "SENS:STAT:SCAL:X:RLEV -40", "SENS:STAT:SCAL:X:RANG 20",
             "SENS:STAT:SCAL:X:POIN 101", "INIT:CONT ON"});
    const auto results = RunUntil(1.0, 1);
    ASSERT_EQ(results.size(), 2u);
    const double averageDbm = 10.0 * std::log10(results[0].reals[0]) + 30.0;
    const std::vector<float>& pdf = results[1].first;
    for (int i : {30, 50, 60})
    {
        const double u = std::pow(10.0, (-40.0 + 0.2 * i - averageDbm) / 10.0);
        EXPECT_NEAR(pdf[i], std::exp(-u), 0.05) << "at point " << i;
    }
}

TEST_F(SensorModelTest, AveragesOfAPulsedSignal)
{
    for (double duty : {0.1, 0.25, 0.6})
    {
        SCOPED_TRACE(testing::Message() << "duty " << duty);
        Make(Pulsed(2e-3, 1e-3, duty, 1e-9));
        SendAll({"SENS:FUNC \"POW:BURS:AVG\"", "TRIG:SOUR INT", "TRIG:LEV 1e-4", "SENS:AUX RNDMAX",
                 "INIT:CONT ON"});
        auto results = RunUntil(0.1, 20);
        ASSERT_EQ(results.size(), 20u);
        for (const auto& burst : results)
        {
            ASSERT_EQ(burst.kind, AnswerKind::FloatTriple);
            EXPECT_NEAR(burst.reals[0], 2e-3, 0.01 * 2e-3); // the pulse power
            EXPECT_GE(burst.reals[2], burst.reals[0]);
        }

        SendAll({"*RST", "SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.01", "INIT:CONT ON"});
        results = RunUntil(0.5, 5);
        ASSERT_EQ(results.size(), 5u);
        for (const auto& average : results)
            EXPECT_NEAR(average.reals[0], duty * 2e-3, 0.01 * duty * 2e-3);
    }
}

TEST_F(SensorModelTest, TimeSlotsFollowThePulse)
{
    Make(Pulsed(1e-3, 1e-3, 0.25, 1e-9));
    SendAll({"SENS:FUNC \"POW:TSL:AVG\"", "SENS:POW:TSL:AVG:COUN 4", "SENS:POW:TSL:AVG:WIDT 0.00025",
             "TRIG:SOUR INT", "TRIG:LEV 1e-4", "SENS:AUX RNDMAX", "INIT:CONT ON"});
    const auto results = RunUntil(0.1, 1);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].kind, AnswerKind::AuxArrays);
    ASSERT_EQ(results[0].first.size(), 4u);
    EXPECT_NEAR(results[0].first[0], 1e-3, 1e-5);
    for (int slot = 1; slot < 4; ++slot)
        EXPECT_LT(results[0].first[slot], 1e-7);

    // One slot (the gated average) comes as a triple; a fence over the last
    // half of the pulse takes that half out of the average.
    SendAll({"SENS:POW:TSL:AVG:COUN 1", "SENS:POW:TSL:AVG:WIDT 0.0005"});
    auto gated = RunUntil(0.2, 1);
    ASSERT_EQ(gated.size(), 1u);
    EXPECT_EQ(gated[0].kind, AnswerKind::FloatTriple);
    EXPECT_NEAR(gated[0].reals[0], 0.5e-3, 0.02e-3);
    SendAll({"SENS:POW:TSL:EXCL:MID:OFFS:TIME 0.000125", "SENS:POW:TSL:EXCL:MID:TIME 0.000125"}, 0.2);
    gated = RunUntil(0.4, 1);
    ASSERT_EQ(gated.size(), 1u);
    EXPECT_NEAR(gated[0].reals[0], 1e-3 / 3.0, 0.02e-3);
}

TEST_F(SensorModelTest, SameSeedSameResultsOtherSeedOtherResults)
{
    auto run = [this](std::uint64_t seed)
    {
        Make(Pulsed(1e-3, 1e-3, 0.25, 1e-6), "KYL-18P", seed);
        SendAll({"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME 0.002", "SENS:TRAC:POIN 500", "TRIG:SOUR INT",
                 "TRIG:LEV 1e-4", "SENS:AUX RNDMAX", "INIT:CONT ON"});
        auto results = RunUntil(0.05, 3);
        SendAll({"*RST", "SENS:FUNC \"XPOW:CCDF\"", "SENS:STAT:SCAL:X:POIN 100", "INIT:CONT ON"}, 0.05);
        auto statistics = RunUntil(0.2, 1);
        results.insert(results.end(), statistics.begin(), statistics.end());
        return results;
    };
    const auto first = run(11);
    const auto second = run(11);
    const auto other = run(12);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].first, second[i].first);
        EXPECT_EQ(first[i].second, second[i].second);
        EXPECT_EQ(first[i].third, second[i].third);
        EXPECT_EQ(first[i].reals[0], second[i].reals[0]);
    }
    EXPECT_NE(first[0].first, other[0].first);
}

TEST_F(SensorModelTest, ResultsComeAtTheSensorsPace)
{
    Make(Pulsed(1e-3, 1e-3, 0.25));
    struct Case
    {
        std::vector<std::string> commands;
        double perSecond;
    };
    const std::vector<Case> cases = {
        // one result per aperture and chopper phase
        {{"SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.02"}, 25.0},
        // repeating averaging: one result per filter length
        {{"SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.02", "SENS:AVER:COUN 4", "SENS:AVER:TCON REP"}, 6.25},
        // the result update time slows the delivery down
        {{"SENS:FUNC \"POW:AVG\"", "SENS:POW:AVG:APER 0.001", "SYST:RUT 0.1"}, 10.0},
        // a 5 ms trace triggered by a 1 ms pulse train: the next edge after its end
        {{"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME 0.0045", "TRIG:SOUR INT", "TRIG:LEV 1e-4"}, 200.0},
        // trace averaging with repetition
        {{"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME 0.0045", "TRIG:SOUR INT", "TRIG:LEV 1e-4",
          "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:COUN 8", "SENS:TRAC:AVER:TCON REP"},
         25.0},
    };
    double start = 0.0;
    for (const Case& c : cases)
    {
        SendAll({"*RST"}, start);
        SendAll(c.commands, start);
        SendAll({"INIT:CONT ON"}, start);
        const auto results = RunUntil(start + 2.0);
        EXPECT_NEAR(results.size() / 2.0, c.perSecond, c.perSecond * 0.05 + 0.5) << c.commands.back();
        start += 3.0;
    }
}

TEST_F(SensorModelTest, TriggerWaitSingleAndForcedTrigger)
{
    Make(Pulsed(1e-5, 1e-3, 0.25)); // the pulse stays below the trigger level
    SendAll({"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:TIME 0.001", "TRIG:SOUR INT", "TRIG:LEV 1e-3"});
    SendAll({"INIT:IMM"});
    EXPECT_TRUE(RunUntil(1.0).empty());
    EXPECT_EQ(model->State(), SensorState::WaitingForTrigger);
    EXPECT_EQ(model->NextEventTime(), CSensorModel::kNever);

    SendAll({"TRIG:IMM"}, 1.0);
    const auto results = RunUntil(1.5);
    ASSERT_EQ(results.size(), 1u); // a single measurement
    EXPECT_EQ(model->State(), SensorState::Idle);

    // With the level in reach the next single measurement needs no help.
    SendAll({"TRIG:LEV 1e-6", "INIT:IMM"}, 2.0);
    EXPECT_EQ(RunUntil(2.5).size(), 1u);
    // The auto trigger fires when no trigger comes.
    SendAll({"TRIG:LEV 1e-3", "TRIG:ATR:STAT ON", "INIT:CONT ON"}, 3.0);
    EXPECT_NEAR(RunUntil(4.0).size(), 1.0 / 0.101, 1.0);
}

TEST_F(SensorModelTest, InitAnswersGroupMasksAndRangesOfTheFamily)
{
    struct Case
    {
        const char* type;
        std::uint32_t group3;
        std::uint32_t group16; // the pulse analysis of traces
        int groups;
        double apertureDefault;
        std::int64_t functions;
    };
    for (const Case c :
         {Case{"KYL-18P", 0x73FFFBFF, 0x3FFFB83, 20, 0.02, 0x3F},
          Case{"KYL-08C", 0x73FFFBFF, 0, 20, 0.02, 0x1}, Case{"KYL-33HN", 0x73FFFBFF, 0, 20, 0.005, 0x1},
          Case{"KYL-50HBD", 0x73FEC3FF, 0, 20, 0.005, 0x1}})
    {
        SCOPED_TRACE(c.type);
        Make(SignalSettings(), c.type);
        const CommandOutcome outcome = Send("SYST:INIT");
        ASSERT_TRUE(outcome.errors.empty());
        int masks = 0;
        bool sawAperture = false;
        bool sawFunctions = false;
        for (const auto& answer : outcome.answers)
        {
            if (answer.kind == AnswerKind::GroupMask)
            {
                ++masks;
                if (answer.group == 3)
                {
                    EXPECT_EQ(answer.integers[0], c.group3);
                }
                if (answer.group == 16)
                {
                    EXPECT_EQ(answer.integers[0], c.group16);
                }
            }
            if (answer.kind == AnswerKind::RealRange && answer.group == 4 && answer.param == 1)
            {
                sawAperture = true;
                EXPECT_DOUBLE_EQ(answer.reals[0], c.apertureDefault);
            }
            if (answer.kind == AnswerKind::Choice && answer.group == 3 && answer.param == 10)
            {
                sawFunctions = true;
                EXPECT_EQ(answer.integers[1], c.functions);
            }
        }
        EXPECT_EQ(masks, c.groups);
        EXPECT_TRUE(sawAperture);
        EXPECT_TRUE(sawFunctions);
    }
    // 102, the four statistics limits and the three switches of the pulse analysis.
    EXPECT_EQ(TableOfFamily(SensorFamily::P).rows.size(), 109u);
    EXPECT_EQ(TableOfFamily(SensorFamily::C).rows.size(), 93u);
    EXPECT_EQ(TableOfFamily(SensorFamily::H).rows.size(), 85u);
    EXPECT_EQ(TableOfFamily(SensorFamily::HD).rows.size(), 85u);
}

TEST_F(SensorModelTest, QueriesAnswerFromTheSettings)
{
    Make(SignalSettings());
    CommandOutcome info = Send("SYST:INFO?");
    ASSERT_EQ(info.answers.size(), 1u);
    EXPECT_NE(info.answers[0].text.find("Type:KYL-18P\n"), std::string::npos);
    EXPECT_NE(info.answers[0].text.find("Serial:123456\n"), std::string::npos);
    EXPECT_NE(info.answers[0].text.find("SW Build:15.12.0\n"), std::string::npos);
    EXPECT_LT(info.answers[0].text.find("MaxPower:"), info.answers[0].text.find("MinFreq:"));

    Send("SENS:AVER:COUN 16");
    CommandOutcome count = Send("SENS:AVER:COUN?");
    ASSERT_EQ(count.answers.size(), 1u);
    EXPECT_EQ(count.answers[0].kind, AnswerKind::IntegerValue);
    EXPECT_EQ(count.answers[0].group, 3);
    EXPECT_EQ(count.answers[0].param, 1);
    EXPECT_EQ(count.answers[0].integers[0], 16);

    Send("TRIG:LEV 2.5e-5");
    CommandOutcome level = Send("TRIG:LEV?");
    ASSERT_EQ(level.answers.size(), 1u);
    EXPECT_EQ(level.answers[0].kind, AnswerKind::RealValue);
    EXPECT_EQ(level.answers[0].group, 9);
    EXPECT_EQ(level.answers[0].param, 12);
    EXPECT_DOUBLE_EQ(level.answers[0].reals[0], 2.5e-5);

    CommandOutcome minimum = Send("SYST:MINP?");
    ASSERT_EQ(minimum.answers.size(), 1u);
    EXPECT_EQ(minimum.answers[0].group, 8);
    EXPECT_EQ(minimum.answers[0].param, 5);

    CommandOutcome sets = Send("SENS:CORR:SPD:LIST?");
    ASSERT_EQ(sets.answers.size(), 1u);
    EXPECT_EQ(sets.answers[0].text, "1001:Adapter 3.5 mm to N\n1002:Attenuator 20 dB\n");

    // A new trace length brings the offset and delay ranges it allows.
    CommandOutcome time = Send("SENS:TRAC:TIME 0.002");
    ASSERT_EQ(time.answers.size(), 2u);
    EXPECT_EQ(time.answers[0].group, 7);
    EXPECT_EQ(time.answers[0].param, 2);
    EXPECT_DOUBLE_EQ(time.answers[0].reals[2], -0.002);
    EXPECT_EQ(time.answers[1].group, 9);
    EXPECT_EQ(time.answers[1].param, 8);
}

TEST_F(SensorModelTest, RejectedCommandsFillTheErrorQueue)
{
    Make(SignalSettings());
    struct Case
    {
        const char* command;
        std::uint32_t code;
    };
    for (const Case c :
         {Case{"SENS:BOGUS 1", kUndefinedHeaderCode}, Case{"SENS:AVER:COUN abc", kIllegalParameterCode},
          Case{"SENS:TRAC:POIN 9000", kDataOutOfRangeCode}, Case{"TRIG:SOUR NOWHERE", kIllegalParameterCode},
          Case{"SENS:BWID:VID \"7 MHz\"", kIllegalParameterCode}})
    {
        const CommandOutcome outcome = Send(c.command);
        ASSERT_EQ(outcome.errors.size(), 1u) << c.command;
        EXPECT_EQ(outcome.errors[0].driverCode, c.code) << c.command;
    }
    EXPECT_EQ(model->Settings().tracePoints, 1024); // unchanged by the refused value
    EXPECT_EQ(Send("SYST:ERR?").answers[0].text, "-113,\"Undefined header;SENS:BOGUS 1\"");
    for (int i = 0; i < 4; ++i)
        Send("SYST:ERR?");
    EXPECT_EQ(Send("SYST:ERR?").answers[0].text, "0,\"No error\"");

    model->SetEndlessErrors(true);
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(Send("SYST:ERR?").answers[0].text.rfind("0,", 0), 0u);
}

TEST_F(SensorModelTest, ZeroingDelaysItsAcceptanceAndMayFail)
{
    Make(SignalSettings());
    CommandOutcome zero = Send("CAL:ZERO:AUTO ONCE", 1.0);
    EXPECT_DOUBLE_EQ(zero.acceptAt, 5.0);
    EXPECT_TRUE(zero.errors.empty());
    EXPECT_EQ(model->State(), SensorState::Zeroing);
    RunUntil(5.0);
    EXPECT_EQ(model->State(), SensorState::Idle);

    model->SetFailNextZeroing(true);
    zero = Send("CAL:ZERO:AUTO ONCE", 10.0);
    ASSERT_EQ(zero.errors.size(), 1u);
    EXPECT_EQ(zero.errors[0].driverCode, kZeroingFailedCode);
    EXPECT_TRUE(Send("CAL:ZERO:AUTO ONCE", 20.0).errors.empty()); // only the next one fails
}
