// The words of the command vocabulary that are chosen from lists, and the
// start sequences of a sensor that supports every optional command, read
// where the commands leave the program (the driver wrapper's interface).
#include "../Common/FakeSensorDriverPort.h"
#include "ChannelManagerTestSupport.h"
#include "LLSensorConfigure.h"
#include "StartSequenceGoldens.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr uint32_t VocabularyDriverHandle = 7;

// The tests here use a driver node alone. The fake port records each command, Sent cuts out those
// of one action, and Start runs a complete start sequence through it.
class SensorCommandVocabularyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_configure.SetDriver(&m_driver);
        m_configure.SetHost(&m_host);
        HvTest::SetUpGoldenNode(m_node, SENSOR_CONNECTION_DRIVER, VocabularyDriverHandle, 1);
    }

    // Runs the action and returns a copy of the commands it added to the port's growing list.
    // Later sends therefore cannot change a result that a test still holds.
    HvTest::CommandList Sent(const std::function<void()>& action)
    {
        const std::size_t before = m_driver.Sent().size();
        action();
        return HvTest::CommandList(m_driver.Sent().begin() + before, m_driver.Sent().end());
    }

    // A sensor with every optional command and the second external trigger
    // input.
    void SupportEverything()
    {
        HvTest::Support(m_node, {{2, 1}, {3, 17}, {4, 4}, {4, 5}, {5, 3}, {6, 2}, {7, 4}, {7, 18}, {16, 1}, {17, 1}});
        // The mask 1 | 2 | 32 sets bits 0, 1 and 5, the same numbers for which SetTriggerSource
        // sends INT, EXT and EXT2.
        m_node.ParamTable.SetEnum(9, 14, SENSOR_PARAM_ENUM, 0.0f, 1u | 2u | 32u);
    }

    // Sets the mode on the node first, since ConfigureForMeasurement takes it from there. Other
    // node settings stay as the test left them, so successive starts in one test build on each
    // other.
    HvTest::CommandList Start(int mode, const CMeasurementStartConfig& start)
    {
        m_node.RunState.MeasurementMode = mode;
        const CGlobalConfig timeslots = HvTest::GoldenTimeslots();
        // ConfigureForMeasurement takes a pointer it may write through. The copy keeps the
        // caller's configuration unchanged for the next mode.
        CMeasurementStartConfig copy = start;
        return Sent([&] { m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, &m_node, &copy); });
    }

    HvTest::CFakeSensorDriverPort m_driver;
    HvTest::CTestSensorConfigureHost m_host;
    CLLSensorConfigure m_configure;
    CChannelNode m_node;
};

// One call with a choice and the full list of commands it must send. An empty list means that the
// value has to be ignored without a command.
struct SChoiceCase
{
    const char* name;
    std::function<void(CLLSensorConfigure&, CChannelNode*)> send;
    HvTest::CommandList texts;
};
} // namespace

// The cases run one after another on the same node. Lists are tested at their edges and just
// outside, such as bandwidth 0 and 5 around the valid 1 to 4, and at gaps inside, such as trigger
// sources 3 and 4.
TEST_F(SensorCommandVocabularyTest, ChoicesSendTheirWordAndValuesOutsideTheListSendNothing)
{
    using C = CLLSensorConfigure;
    // Some mappings are easy to get wrong. The second external input is 5 for the trigger source
    // and the master port but 2 for the sync port. The master port falls back to EXT for 0,
    // whereas the sync port sends nothing for 0 or 5. CDF and CCDF share the word CCDF, and PDF
    // has its own. Arming with 2 sends three commands in a fixed order: the automatic trigger goes
    // off, continuous measurement goes off, then one measurement starts.
    const SChoiceCase cases[] = {
        {"bandwidth 0", [](C& c, CChannelNode* n) { c.SetVideoBandwidth(n, 0); }, {}},
        {"bandwidth 1", [](C& c, CChannelNode* n) { c.SetVideoBandwidth(n, 1); }, {"SENS:BWID:VID \"FULL\""}},
        {"bandwidth 2", [](C& c, CChannelNode* n) { c.SetVideoBandwidth(n, 2); }, {"SENS:BWID:VID \"5 MHz\""}},
        {"bandwidth 3", [](C& c, CChannelNode* n) { c.SetVideoBandwidth(n, 3); }, {"SENS:BWID:VID \"1.5 MHz\""}},
        {"bandwidth 4", [](C& c, CChannelNode* n) { c.SetVideoBandwidth(n, 4); }, {"SENS:BWID:VID \"300 kHz\""}},
        {"bandwidth 5", [](C& c, CChannelNode* n) { c.SetVideoBandwidth(n, 5); }, {}},
        {"source 0", [](C& c, CChannelNode* n) { c.SetTriggerSource(n, 0); }, {"TRIG:SOUR INT"}},
        {"source 1", [](C& c, CChannelNode* n) { c.SetTriggerSource(n, 1); }, {"TRIG:SOUR EXT"}},
        {"source 2", [](C& c, CChannelNode* n) { c.SetTriggerSource(n, 2); }, {"TRIG:SOUR IMM"}},
        {"source 3", [](C& c, CChannelNode* n) { c.SetTriggerSource(n, 3); }, {}},
        {"source 4", [](C& c, CChannelNode* n) { c.SetTriggerSource(n, 4); }, {}},
        {"source 5", [](C& c, CChannelNode* n) { c.SetTriggerSource(n, 5); }, {"TRIG:SOUR EXT2"}},
        {"source 6", [](C& c, CChannelNode* n) { c.SetTriggerSource(n, 6); }, {}},
        {"slope pos", [](C& c, CChannelNode* n) { c.SetTriggerSlope(n, true); }, {"TRIG:SLOP POS"}},
        {"slope neg", [](C& c, CChannelNode* n) { c.SetTriggerSlope(n, false); }, {"TRIG:SLOP NEG"}},
        {"master port 5", [](C& c, CChannelNode* n) { c.SetTriggerMasterPort(n, 5); }, {"TRIG:MAST:PORT EXT2"}},
        {"master port 1", [](C& c, CChannelNode* n) { c.SetTriggerMasterPort(n, 1); }, {"TRIG:MAST:PORT EXT"}},
        {"master port 0", [](C& c, CChannelNode* n) { c.SetTriggerMasterPort(n, 0); }, {"TRIG:MAST:PORT EXT"}},
        {"sync port 0", [](C& c, CChannelNode* n) { c.SetTriggerSyncPort(n, 0); }, {}},
        {"sync port 1", [](C& c, CChannelNode* n) { c.SetTriggerSyncPort(n, 1); }, {"TRIG:SYNC:PORT EXT"}},
        {"sync port 2", [](C& c, CChannelNode* n) { c.SetTriggerSyncPort(n, 2); }, {"TRIG:SYNC:PORT EXT2"}},
        {"sync port 5", [](C& c, CChannelNode* n) { c.SetTriggerSyncPort(n, 5); }, {}},
        {"aux -1", [](C& c, CChannelNode* n) { c.SetAuxMode(n, -1); }, {}},
        {"aux 0", [](C& c, CChannelNode* n) { c.SetAuxMode(n, 0); }, {"SENS:AUX NONE"}},
        {"aux 1", [](C& c, CChannelNode* n) { c.SetAuxMode(n, 1); }, {"SENS:AUX MINMAX"}},
        {"aux 2", [](C& c, CChannelNode* n) { c.SetAuxMode(n, 2); }, {"SENS:AUX RNDMAX"}},
        {"aux 3", [](C& c, CChannelNode* n) { c.SetAuxMode(n, 3); }, {}},
        {"range 0", [](C& c, CChannelNode* n) { c.SetRange(n, 0); }, {"SENS:RANG 0"}},
        {"range 2", [](C& c, CChannelNode* n) { c.SetRange(n, 2); }, {"SENS:RANG 2"}},
        {"range 3", [](C& c, CChannelNode* n) { c.SetRange(n, 3); }, {}},
        {"CCDF(Log)", [](C& c, CChannelNode* n) { c.SetStatisticsFunction(n, wxT("CCDF(Log)")); },
         {"SENS:FUNC \"XPOW:CCDF\""}},
        {"CCDF(Lin)", [](C& c, CChannelNode* n) { c.SetStatisticsFunction(n, wxT("CCDF(Lin)")); },
         {"SENS:FUNC \"XPOW:CCDF\""}},
        {"CDF(Log)", [](C& c, CChannelNode* n) { c.SetStatisticsFunction(n, wxT("CDF(Log)")); },
         {"SENS:FUNC \"XPOW:CCDF\""}},
        {"CDF(Lin)", [](C& c, CChannelNode* n) { c.SetStatisticsFunction(n, wxT("CDF(Lin)")); },
         {"SENS:FUNC \"XPOW:CCDF\""}},
        {"PDF(Lin)", [](C& c, CChannelNode* n) { c.SetStatisticsFunction(n, wxT("PDF(Lin)")); },
         {"SENS:FUNC \"XPOW:PDF\""}},
        {"auto type", [](C& c, CChannelNode* n) { c.SetAverageCountAutoType(n, false); },
         {"SENS:AVER:COUN:AUTO:TYPE RES"}},
        {"terminal control", [](C& c, CChannelNode* n) { c.SetAverageTerminalControl(n, false); },
         {"SENS:AVER:TCON REP"}},
        {"trace terminal control", [](C& c, CChannelNode* n) { c.SetTraceAverageTerminalControl(n, false); },
         {"SENS:TRAC:AVER:TCON REP"}},
        {"sampling", [](C& c, CChannelNode* n) { c.SetSamplingFrequency(n, false); }, {"SENS:SAMP FREQ1"}},
        {"arm 0", [](C& c, CChannelNode* n) { c.ArmTrigger(n, 0); }, {"TRIG:ATR:STAT ON"}},
        {"arm 1", [](C& c, CChannelNode* n) { c.ArmTrigger(n, 1); }, {"TRIG:ATR:STAT OFF"}},
        {"arm 2", [](C& c, CChannelNode* n) { c.ArmTrigger(n, 2); },
         {"TRIG:ATR:STAT OFF", "INIT:CONT OFF", "INIT:IMM"}},
        {"arm 3", [](C& c, CChannelNode* n) { c.ArmTrigger(n, 3); }, {}},
        {"stop", [](C& c, CChannelNode* n) { c.StopMeasurement(n, nullptr); }, {"INIT:CONT OFF", "ABOR"}},
        {"zero", [](C& c, CChannelNode* n) { c.ZeroSensor(n, nullptr); }, {"CAL:ZERO:AUTO ONCE"}},
        {"averaging reset", [](C& c, CChannelNode* n) { c.ResetAveraging(n); }, {"SENS:AVER:RES"}},
        {"trigger now", [](C& c, CChannelNode* n) { c.TriggerImmediate(n); }, {"TRIG:IMM"}},
        {"count query", [](C& c, CChannelNode* n) { c.QueryAverageCount(n); }, {"SENS:AVER:COUN?"}},
        {"level query", [](C& c, CChannelNode* n) { c.QueryTriggerLevel(n); }, {"TRIG:LEV?"}},
    };
    // Whole lists are compared, so an extra command or a wrong order fails too. EXPECT lets the
    // remaining cases run, and the name tells which one failed.
    for (const SChoiceCase& c : cases)
        EXPECT_EQ(Sent([&] { c.send(m_configure, &m_node); }), c.texts) << c.name;
}

TEST_F(SensorCommandVocabularyTest, TraceStartOfAFullySupportedSensorSendsEveryOptionalCommand)
{
    // Support has to be set before the start, because the sequence is built from what the node's
    // parameters allow.
    SupportEverything();
    CTriggerParams& trigger = m_node.Settings.Trigger;
    // With source 5 the expected list has "TRIG:SOUR EXT2" and leaves out TRIG:HYST.
    trigger.TriggerSource = 5;
    trigger.TriggerMasterPort = 5;
    trigger.TriggerMaster = true;
    // The sync port numbers the second input 2, unlike the source and the master port above, which
    // use 5. All three end up as EXT2.
    trigger.TriggerSync = 2;
    trigger.TriggerMode = true;
    // Choice 3 is sent as "1.5 MHz".
    m_node.Settings.RfPath.VideoBandwidth = 3;
    m_node.Settings.EquivalentSamplingMode = true;
    // Algorithm 2 shows up as "SENS:TRAC:MEAS:ALG INT", which is sent because pulse analysis is
    // switched on below.
    m_host.Config.m_pulseMeasParams.Algorithm = 2;

    CMeasurementStartConfig start;
    CUIStatisticMeasEntityContainer statistics;
    HvTest::SetUpGoldenStart(start, statistics, {"TraceSingleAveraged", 1, 2, true});
    start.PulseAnalysis = true;

    // The complete sequence in order. *RST has to come first, since it would undo settings sent
    // before it, and INIT:IMM last, so that the measurement begins with everything in place.
    HvTest::CommandList expected = {"*RST", "SYST:SUT 0.3", "SYST:RUT 0.3",
                                    // A second external input: no hysteresis, ports named.
                                    "TRIG:SOUR EXT2", "TRIG:SLOP POS", "TRIG:DTIM 2.5e-08", "TRIG:HOLD 1e-06",
                                    "TRIG:MAST:PORT EXT2", "TRIG:MAST:STAT ON", "TRIG:SYNC:PORT EXT2",
                                    "TRIG:SYNC:STAT ON", "TRIG:ATR:STAT OFF", "INIT:CONT OFF", "ABOR"};
    // The correction commands are the same block in the trace and the continuous start, so both
    // tests take it from one helper.
    HvTest::Append(expected, HvTest::GoldenCorrections(true));
    HvTest::Append(expected,
                   {"SENS:BWID:VID \"1.5 MHz\"", "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:TCON MOV",
                    "SENS:TRAC:REAL OFF", "SENS:TRAC:AVER:COUN 16", "SENS:FUNC \"XTIM:POW\"",
                    "SENS:TRAC:ESAM:AUTO ON", "SENS:TRAC:POIN 500", "SENS:TRAC:TIME 0.002",
                    "SENS:TRAC:OFFS:TIME 0.0001", "SENS:AUX RNDMAX", "TRIG:DEL 5e-06", "TRIG:ALEV:STAT OFF",
                    "TRIG:LEV 0.0002", "SENS:TRAC:MEAS:STAT ON", "SENS:TRAC:MEAS:AUTO ON",
                    "SENS:TRAC:MEAS:TRAN:ESAM:AUTO ON", "SENS:TRAC:MEAS:ALG INT", "SENS:TRAC:MEAS:DEF:DUR:REF 25",
                    "SENS:TRAC:MEAS:DEF:TRAN:LREF 1", "SENS:TRAC:MEAS:DEF:TRAN:HREF 81", "TRIG:LEV?", "INIT:IMM"});
    EXPECT_EQ(Start(1, start), expected);

    // Without averaging the trace runs in real time; without pulse analysis
    // only its state is sent.
    start.TraceAveraging = false;
    start.PulseAnalysis = false;
    // The normal trigger mode keeps measuring: the sequence now ends with INIT:CONT ON, where the
    // single one above ended with INIT:IMM.
    start.TriggerMode = CMeasurementStartConfig::TRACE_TRIGGER_NORMAL;
    const HvTest::CommandList unaveraged = Start(1, start);
    // The four commands must be neighbours. That also proves that "SENS:TRAC:AVER:COUN", which
    // stood between the real-time state and the function above, is left out without averaging,
    // while the terminal control is still sent.
    const HvTest::CommandList middle = {"SENS:TRAC:AVER:STAT OFF", "SENS:TRAC:AVER:TCON MOV", "SENS:TRAC:REAL ON",
                                        "SENS:FUNC \"XTIM:POW\""};
    EXPECT_NE(std::search(unaveraged.begin(), unaveraged.end(), middle.begin(), middle.end()), unaveraged.end());
    // TRIG:LEV? follows MEAS:STAT OFF directly, so none of the other pulse analysis commands is
    // sent.
    const HvTest::CommandList end = {"TRIG:LEV 0.0002", "SENS:TRAC:MEAS:STAT OFF", "TRIG:LEV?", "INIT:CONT ON"};
    // Compares the tails from the last command backwards. The sent list must be at least as long
    // as end, since its own length is not checked here.
    EXPECT_TRUE(std::equal(end.rbegin(), end.rend(), unaveraged.rbegin()));
}

TEST_F(SensorCommandVocabularyTest, AverageStartsOfAFullySupportedSensorSendTheirChoppersAndOptions)
{
    SupportEverything();
    m_node.Settings.RfPath.VideoBandwidth = 1;
    // True selects "SENS:SAMP FREQ2"; the choice table above shows FREQ1 for false.
    m_node.Settings.ContinuousAverage.SamplingFreq = true;
    m_node.Settings.ContinuousAverage.Smoothing = true;
    // Selects averaging by noise ratio, so the noise content 0.1 below is sent as
    // "SENS:AVER:COUN:AUTO:NSR 0.1".
    m_node.Settings.AveragingFilter.NormalOrFixed = true;
    m_node.Settings.AveragingFilter.FixedNoiseContent = 0.1;
    CMeasurementStartConfig start;
    CUIStatisticMeasEntityContainer statistics;
    HvTest::SetUpGoldenStart(start, statistics, {"Continuous", 2, 0, true});
    start.DutyCycleEnabled = true;
    start.DutyCycle = 12.5;

    // Here the function follows *RST directly, whereas a trace start sends it only after the
    // trigger and averaging commands.
    HvTest::CommandList expected = {"*RST", "SENS:FUNC \"POW:AVG\"", "SYST:SUT 0.3", "SYST:RUT 0.3"};
    HvTest::Append(expected, HvTest::GoldenCorrections(true));
    HvTest::Append(expected, {"SENS:BWID:VID \"FULL\"", "TRIG:SOUR IMM", "SENS:AUX RNDMAX", "SENS:POW:AVG:APER 0.02",
                              "SENS:SAMP FREQ2", "SENS:POW:AVG:SMO:STAT ON", "SENS:CORR:DCYC:STAT ON",
                              "SENS:CORR:DCYC 12.5", "SENS:POW:AVG:BUFF:STAT OFF", "SENS:POW:AVG:CHOP:STAT ON",
                              "SENS:AVER:STAT ON",
                              // Automatic averaging by noise ratio: never the resolution.
                              "SENS:AVER:COUN:AUTO ON", "SENS:AVER:TCON MOV", "SENS:AVER:COUN:AUTO:TYPE NSR",
                              "SENS:AVER:COUN:AUTO:MTIM 4", "SENS:AVER:COUN:AUTO:NSR 0.1", "TRIG:LEV?",
                              "INIT:CONT ON"});
    // The full comparison is what rules out a stray "TYPE RES", which a search for the expected
    // commands would miss.
    EXPECT_EQ(Start(2, start), expected);

    // Burst and time-slot starts reuse the same node and start configuration. Only the stretches
    // that differ by mode are checked: the chopper command carries the mode's own branch, BURS or
    // TSL, and sits right before SENS:AUX.
    const HvTest::CommandList burst = Start(3, start);
    const HvTest::CommandList burstChopper = {"SENS:POW:BURS:DTOL 1e-06", "SENS:POW:BURS:CHOP:STAT ON",
                                              "SENS:AUX RNDMAX", "SENS:AVER:STAT ON"};
    EXPECT_NE(std::search(burst.begin(), burst.end(), burstChopper.begin(), burstChopper.end()), burst.end());

    // The time-slot start names the master port of the second input, and
    // its chopper.
    m_node.Settings.Trigger.TriggerMasterPort = 5;
    const HvTest::CommandList timeslot = Start(5, start);
    // The port is named even though the master state is off, so the two do not depend on each
    // other.
    const HvTest::CommandList master = {"TRIG:HYST 0.5", "TRIG:MAST:PORT EXT2", "TRIG:MAST:STAT OFF"};
    EXPECT_NE(std::search(timeslot.begin(), timeslot.end(), master.begin(), master.end()), timeslot.end());
    const HvTest::CommandList slotChopper = {"SENS:POW:TSL:EXCL:MID:TIME 2e-06", "SENS:POW:TSL:AVG:CHOP:STAT ON",
                                             "SENS:AUX RNDMAX", "SENS:AVER:STAT ON"};
    EXPECT_NE(std::search(timeslot.begin(), timeslot.end(), slotChopper.begin(), slotChopper.end()),
              timeslot.end());
}

// The order matters here: the sensor must leave real time before trace averaging is switched on. A
// trace start sends the same commands the other way round, averaging first.
TEST_F(SensorCommandVocabularyTest, StatisticsStartOfAFullySupportedSensorLeavesRealTimeBeforeAveraging)
{
    SupportEverything();
    CMeasurementStartConfig start;
    CUIStatisticMeasEntityContainer statistics;
    HvTest::SetUpGoldenStart(start, statistics, {"Statistics", 6, 0, false});
    statistics.SensorParams.DistFunc = 4; // "PDF(Lin)"

    const HvTest::CommandList sent = Start(6, start);
    // Stops the test when the list is too short, since the next line reads its second entry.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1], "SENS:FUNC \"XPOW:PDF\"");
    // The run begins at the last timing command, which pins the averaging block directly behind
    // it. The 0 comes from a start without a gate fence.
    const HvTest::CommandList averaging = {"SENS:STAT:EXCL:MID:OFFS:TIME 0", "SENS:TRAC:REAL OFF",
                                           "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:TCON MOV"};
    EXPECT_NE(std::search(sent.begin(), sent.end(), averaging.begin(), averaging.end()), sent.end());
    // No range commands in a statistics start.
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "SENS:RANG:AUTO ON"), sent.end());
}
