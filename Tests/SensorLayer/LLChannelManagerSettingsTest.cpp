// The channel manager's settings: ids stored into the channel's settings or
// the frame-wide configuration, and the commands that reach a measuring
// sensor through the dispatcher.
#include "ChannelManagerTestSupport.h"
#include "GuiEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using HvTest::AddDriverChannel;
using HvTest::Support;

namespace
{
using Commands = std::vector<std::string>;

// Each test starts with a newly built manager holding one idle channel "A". The recording comm
// object stands in for the driver, so a test checks both ends of a setting: the field it was
// stored in and the commands that went out.
class ChannelManagerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.Initialize();
        m_node = AddDriverChannel(m_manager, "100001", "A", 7);
    }
    // The two frequency fields are static and so outlive the fixture. Without this reset, a common
    // frequency set by one test would still be in force for the channels of the next.
    void TearDown() override
    {
        CFrequencySettings::FrequencyIsGlobal = false;
        CFrequencySettings::FrequencyGlobal = 0.0;
        m_manager.DeleteChannelList();
    }

    // The channel measures in the mode (0: idle).
    void Measure(int mode)
    {
        // The two fields are set together, so Measure(0) clears both and leaves the channel idle.
        // This changes only the node's state; no measurement is started.
        m_node->RunState.Running = mode != 0;
        m_node->RunState.MeasurementMode = mode;
    }

    // The order of these members matters. The host takes the address of the comm object and the
    // manager that of the host, so they are built in this order and destroyed in reverse, the
    // manager first.
    HvTest::CRecordingSensorComm m_comm;
    HvTest::CTestChannelManagerHost m_host{&m_comm};
    CLLChannelManager m_manager{&m_host};
    // Points to the node that SetUp adds to the manager's list. The fixture does not delete it;
    // TearDown leaves that to DeleteChannelList.
    CChannelNode* m_node = nullptr;
};

// One row of the table: the id and value go to ApplyChannelConfiguration while the channel is in
// the given mode. Storing and sending are judged separately, because a setting may be kept without
// the sensor hearing of it.
struct SChannelSettingCase
{
    int id;
    double value;
    int mode; // 0: idle
    // Gets the settings after the call and looks at the one field that the id should have changed.
    std::function<bool(const CChannelSettings&)> stored;
    // Compared as a whole and in order, so one command too many fails the row as well. An empty
    // list demands that nothing is sent.
    Commands sent;
};

TEST_F(ChannelManagerSettingsTest, ChannelSettingsAreStoredAndSentOnlyWhereTheyApply)
{
    // Rows that repeat an id show where the mode or the value decides. The level 8103 goes out in
    // modes 1 and 5 but is only stored in 2 and 6; 8091 sends for 3 but not for 0. Integer and
    // flag settings drop the fraction: 2.9 for 8080 is stored and sent as 2, and 0.7 for 8085
    // counts as 0, which gives "AUTO OFF".
    const std::vector<SChannelSettingCase> cases = {
        {8075, 3.5, 2, [](const CChannelSettings& s) { return s.RfPath.Attenuation.GlobalAtt == 3.5; }, {}},
        {8077,
         1,
         2,
         [](const CChannelSettings& s) { return s.RfPath.SParameter.ApplySparam; },
         {"SENS:CORR:SPD:STAT ON"}},
        {8077, 1, 0, [](const CChannelSettings& s) { return s.RfPath.SParameter.ApplySparam; }, {}},
        {8080,
         2.9,
         2,
         [](const CChannelSettings& s) { return s.RfPath.Range.RangeManual == 2; },
         {"SENS:RANG 2"}},
        {8085,
         0.7,
         2,
         [](const CChannelSettings& s) { return !s.RfPath.Range.RangingAutoManual; },
         {"SENS:RANG:AUTO OFF"}},
        {8086,
         12.5,
         2,
         [](const CChannelSettings& s) { return s.RfPath.Range.RangeAutocross == 12.5; },
         {"SENS:RANG:CLEV 12.5"}},
        {8091, 0, 2, [](const CChannelSettings& s) { return s.RfPath.SParameter.SParamCorr == 0; }, {}},
        {8091,
         3,
         2,
         [](const CChannelSettings& s) { return s.RfPath.SParameter.SParamCorr == 3; },
         {"SENS:CORR:SPD:SEL 3"}},
        // (2,1) is not supported by the sensor.
        {8092, 3, 2, [](const CChannelSettings& s) { return s.RfPath.VideoBandwidth == 3; }, {}},
        {8094, 1e9, 2, [](const CChannelSettings& s) { return s.RfPath.FrequencyLocal == 1e9; }, {}},
        // Trigger source, slope and delay are not for continuous or burst averages.
        {8098, 1, 2, [](const CChannelSettings& s) { return s.Trigger.TriggerSource == 1; }, {}},
        {8098, 1, 3, [](const CChannelSettings& s) { return s.Trigger.TriggerSource == 1; }, {}},
        {8099, 0, 4, [](const CChannelSettings& s) { return !s.Trigger.TriggerSlope; }, {"TRIG:SLOP NEG"}},
        {8101,
         2e-6,
         1,
         [](const CChannelSettings& s) { return s.Trigger.TriggerDelay == 2e-6; },
         {"TRIG:DEL 2e-06"}},
        // The mode flag means a fixed level: the automatic level goes off.
        {8102, 1, 2, [](const CChannelSettings& s) { return s.Trigger.TriggerMode; }, {"TRIG:ALEV:STAT OFF"}},
        {8102, 0, 2, [](const CChannelSettings& s) { return !s.Trigger.TriggerMode; }, {"TRIG:ALEV:STAT ON"}},
        {8103,
         1e-3,
         1,
         [](const CChannelSettings& s) { return s.Trigger.TriggerLevel == 1e-3; },
         {"TRIG:LEV 0.001"}},
        {8103, 1e-3, 2, [](const CChannelSettings& s) { return s.Trigger.TriggerLevel == 1e-3; }, {}},
        {8103, 1e-3, 6, [](const CChannelSettings& s) { return s.Trigger.TriggerLevel == 1e-3; }, {}},
        {8103,
         1e-3,
         5,
         [](const CChannelSettings& s) { return s.Trigger.TriggerLevel == 1e-3; },
         {"TRIG:LEV 0.001"}},
        {8104, 1e-4, 2, [](const CChannelSettings& s) { return s.Trigger.TriggerHoldoff == 1e-4; }, {}},
        {8104,
         1e-4,
         3,
         [](const CChannelSettings& s) { return s.Trigger.TriggerHoldoff == 1e-4; },
         {"TRIG:HOLD 0.0001"}},
        {8105,
         1e-6,
         6,
         [](const CChannelSettings& s) { return s.Trigger.TriggerDropout == 1e-6; },
         {"TRIG:DTIM 1e-06"}},
        {8106,
         0.8,
         3,
         [](const CChannelSettings& s) { return s.Trigger.TriggerHysteresis == 0.8; },
         {"TRIG:HYST 0.8"}},
        {8108, 1, 1, [](const CChannelSettings& s) { return s.Trigger.TriggerLock; }, {}},
        {8109,
         0.02,
         2,
         [](const CChannelSettings& s) { return s.ContinuousAverage.SamplingWindowLen == 0.02; },
         {"SENS:POW:AVG:APER 0.02"}},
        {8110,
         1,
         2,
         [](const CChannelSettings& s) { return s.ContinuousAverage.SamplingFreq; },
         {"SENS:SAMP FREQ2"}},
        // (4,4) is not supported: smoothing stays off and nothing is sent.
        {8111, 1, 2, [](const CChannelSettings& s) { return !s.ContinuousAverage.Smoothing; }, {}},
        {8113,
         1,
         5,
         [](const CChannelSettings& s) { return s.AveragingFilter.NormalOrFixed; },
         {"SENS:AVER:COUN:AUTO:TYPE NSR"}},
        {8113, 1, 1, [](const CChannelSettings& s) { return s.AveragingFilter.NormalOrFixed; }, {}},
        {8114,
         4,
         2,
         [](const CChannelSettings& s) { return s.AveragingFilter.MaxTime == 4; },
         {"SENS:AVER:COUN:AUTO:MTIM 4"}},
        {8115,
         0.1,
         4,
         [](const CChannelSettings& s) { return s.AveragingFilter.FixedNoiseContent == 0.1; },
         {"SENS:AVER:COUN:AUTO:NSR 0.1"}},
        {8118, 0.5, 6, [](const CChannelSettings& s) { return s.Statistics.SampWinLen == 0.5; }, {}},
        {8119,
         1e-6,
         3,
         [](const CChannelSettings& s) { return s.BurstAverage.ExcludeFromStart == 1e-6; },
         {"SENS:TIM:EXCL:STAR 1e-06"}},
        {8120, 2e-6, 6, [](const CChannelSettings& s) { return s.BurstAverage.ExcludeFromEnd == 2e-6; }, {}},
        {8121,
         3e-6,
         3,
         [](const CChannelSettings& s) { return s.BurstAverage.TriggerDropout == 3e-6; },
         {"SENS:POW:BURS:DTOL 3e-06"}},
    };
    for (const SChannelSettingCase& test : cases)
    {
        // The id alone does not identify a row: 8103 occurs four times, and 8102 twice in the same
        // mode. The trace therefore names the value and the mode too.
        SCOPED_TRACE(testing::Message()
                     << "id " << test.id << " value " << test.value << " mode " << test.mode);
        // A node of its own for the row keeps settings stored by earlier rows out of the check.
        // Its number is the id times ten plus the mode, so 8103 in mode 5 gives 81035; rows that
        // differ only in their value, such as the two for 8091, get the same number.
        CChannelNode* node =
            AddDriverChannel(m_manager, std::to_string(test.id * 10 + test.mode).c_str(), "B", 9);
        node->RunState.Running = test.mode != 0;
        node->RunState.MeasurementMode = test.mode;
        // Empties the record just before the call under test, so the comparison below sees only
        // what this row sends.
        m_comm.Clear();

        EXPECT_EQ(m_manager.ApplyChannelConfiguration("B", test.id, test.value), 0);
        EXPECT_TRUE(test.stored(node->Settings));
        EXPECT_EQ(m_comm.Commands(), test.sent);
        // The rows share the channel name "B", and the manager is asked by name. Taking the name
        // off the finished node leaves "B" to the node of the next row. The EXPECT checks above do
        // not leave the loop, so this also happens after a failed row.
        node->Settings.ChannelName.Clear();
    }
}

TEST_F(ChannelManagerSettingsTest, OptionalCommandsFollowTheSensorsSupport)
{
    // Marks as supported the parameters that the optional commands depend on. In the table test
    // above, 8092 and 8111 send nothing because this support is absent, and smoothing is not even
    // stored.
    Support(*m_node, {{2, 1}, {4, 4}, {7, 18}});
    Measure(1);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8092, 2), 0);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8111, 1), 0);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8095, 0), 0);
    EXPECT_TRUE(m_node->Settings.ContinuousAverage.Smoothing);
    EXPECT_FALSE(m_node->Settings.EquivalentSamplingMode);
    const Commands sent = m_comm.Commands();
    // An ASSERT, because the lines below index into the list: with fewer than three commands the
    // test has to end here.
    ASSERT_EQ(sent.size(), 3u);
    // rfind with position 0 tests for a prefix. Only the command is fixed here, not the argument
    // it carries for the value 2.
    EXPECT_EQ(sent[0].rfind("SENS:BWID:VID ", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1], "SENS:POW:AVG:SMO:STAT ON");
    EXPECT_EQ(sent[2], "SENS:TRAC:ESAM:AUTO OFF");

    // Equivalent sampling belongs to trace measurements only.
    Measure(2);
    // Drops the three commands from mode 1; otherwise the check for an empty list below would fail
    // on them.
    m_comm.Clear();
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8095, 1), 0);
    EXPECT_TRUE(m_node->Settings.EquivalentSamplingMode);
    EXPECT_TRUE(m_comm.Commands().empty());
}

TEST_F(ChannelManagerSettingsTest, OffsetIdResendsTheOffsetInForceAndIgnoresItsValue)
{
    // Puts an offset of 1.5 in force. The 99.0 passed with id 8076 below must show up neither in
    // the command nor in the settings: the id only triggers sending. Its counterpart is 8075,
    // which the table test expects to store a value and send nothing.
    m_node->Settings.RfPath.Attenuation.SetValue(1.5);
    Measure(2);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8076, 99.0), 0);
    EXPECT_EQ(m_comm.Commands(), (Commands{"SENS:CORR:OFFS:STAT ON", "SENS:CORR:OFFS 1.5"}));
    EXPECT_DOUBLE_EQ(m_node->Settings.RfPath.Attenuation.SensorAtt, 1.5);
}

TEST_F(ChannelManagerSettingsTest, GammaCorrectionComputesTheCurrentPairAlsoWhileIdle)
{
    CGammaCorrection& gamma = m_node->Settings.RfPath.GammaCorrection;
    // With this flag set, the test expects the current pair to be taken from the local magnitude
    // and phase given here, with no correction file involved.
    gamma.GammaCorrAllFreqs = true;
    gamma.GammaCorrMagnitudeLocal = 0.2;
    gamma.GammaCorrPhaseLocal = 10.0;

    // The channel is still idle. The current pair must be worked out all the same, so that it is
    // ready when a measurement starts, but no command may go out.
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8078, 1), 0);
    EXPECT_DOUBLE_EQ(gamma.GammaCorrMagnitudeCurrent, 0.2);
    EXPECT_DOUBLE_EQ(gamma.GammaCorrPhaseCurrent, 10.0);
    EXPECT_TRUE(m_comm.Commands().empty());

    Measure(1);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8078, 1), 0);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8084, 20.0), 0);
    // The first call gives three commands: the state, then magnitude 0.2 and phase 10. Setting the
    // phase to 20 through 8084 sends the pair again, with the unchanged magnitude, but does not
    // repeat the state.
    EXPECT_EQ(m_comm.Commands(), (Commands{"SENS:SGAM:CORR:STAT ON", "SENS:SGAM:MAGN 0.2",
                                           "SENS:SGAM:PHAS 10", "SENS:SGAM:MAGN 0.2", "SENS:SGAM:PHAS 20"}));
}

TEST_F(ChannelManagerSettingsTest, CommonFrequencySwitchSendsTheFrequencyInForce)
{
    // The local and the common frequency differ, so each command shows which one was in force.
    // Three calls lead to two commands: 2e+09 for the common frequency, then 1e+09 once the switch
    // is back at 0.
    m_node->Settings.RfPath.FrequencyLocal = 1e9;
    Measure(2);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8074, 2e9), 0);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8093, 1), 0);
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", 8093, 0), 0);
    EXPECT_EQ(m_comm.Commands(), (Commands{"SENS:FREQ 2e+09", "SENS:FREQ 1e+09"}));
}

TEST_F(ChannelManagerSettingsTest, UnknownIdsAndNamesChangeNothing)
{
    Measure(1);
    // Some of these ids are known elsewhere: 8073 and 8122 belong to SetGlobalSetting, 8088 and
    // 8090 to SetChannelStringSetting. Here they have to be refused with 1 like the rest.
    for (int id : {8073, 8088, 8090, 8096, 8097, 8100, 8107, 8112, 8116, 8117, 8122})
        EXPECT_EQ(m_manager.ApplyChannelConfiguration("A", id, 1.0), 1) << id;
    // The result speaks of the id, not of the channel: a known id for a name that does not exist
    // still answers 0, and nothing is stored or sent.
    EXPECT_EQ(m_manager.ApplyChannelConfiguration("Z", 8080, 2.0), 0);
    // Compared with a newly built CRangeSettings instead of a literal, so the test keeps working
    // if the default changes.
    EXPECT_EQ(m_node->Settings.RfPath.Range.RangeManual, CRangeSettings().RangeManual.Get());
    EXPECT_TRUE(m_comm.Commands().empty());
}

TEST_F(ChannelManagerSettingsTest, TextSettingsStoreThePathsAndSendNothing)
{
    EXPECT_FALSE(m_manager.SetChannelStringSetting("A", 8088, wxT("/data/gamma.csv")));
    EXPECT_FALSE(m_manager.SetChannelStringSetting("A", 8090, wxT("/data/offset.csv")));
    // True marks an id that is not a text setting. False is the answer for the known ids, and also
    // for the unknown channel "Z" in the next call, so it does not prove that a path was stored.
    EXPECT_TRUE(m_manager.SetChannelStringSetting("A", 8089, wxT("x")));
    EXPECT_FALSE(m_manager.SetChannelStringSetting("Z", 8088, wxT("y")));
    // This also shows that the "y" meant for channel "Z" did not end up in channel "A".
    EXPECT_EQ(m_node->Settings.RfPath.GammaCorrection.GammaCorrFilePath, wxT("/data/gamma.csv"));
    EXPECT_EQ(m_node->Settings.RfPath.Attenuation.LocalAttFilePath, wxT("/data/offset.csv"));
    EXPECT_TRUE(m_comm.Commands().empty());
}

// Has neither mode nor commands, unlike the channel rows: these settings go into the configuration
// that the host hands out, not into a channel.
struct SGlobalSettingCase
{
    int id;
    double value;
    std::function<bool(const CGlobalConfig&)> stored;
};

TEST_F(ChannelManagerSettingsTest, GlobalSettingsReachTheirFieldsWithTheirOwnFlagRules)
{
    // Flags follow different rules. 8045 takes any value but 0, so 0.4 switches it on; 8049 goes
    // by the integer part, so 0.9 is off; 8123 is off at 0.4 but on at -0.5. Gates 1 to 3 use six
    // ids each in the same order, starting at 8056, 8062 and 8068: the fence length of gate 3 is
    // 8068 + 4 = 8072. Gate 0 starts at 8049 and skips 8052.
    const std::vector<SGlobalSettingCase> cases = {
        {8041, 5.9, [](const CGlobalConfig& c) { return c.m_timeslotParams.NumOfTimeslots == 5; }},
        {8042, 2e-5, [](const CGlobalConfig& c) { return c.m_timeslotParams.NominalWidth == 2e-5; }},
        {8043, 1e-6, [](const CGlobalConfig& c) { return c.m_timeslotParams.ExcludeFromStart == 1e-6; }},
        {8044, 2e-6, [](const CGlobalConfig& c) { return c.m_timeslotParams.ExcludeFromEnd == 2e-6; }},
        {8045, 0.4, [](const CGlobalConfig& c) { return c.m_timeslotParams.FenceActive; }}, // not 0
        {8046, 3e-6, [](const CGlobalConfig& c) { return c.m_timeslotParams.FenceStart == 3e-6; }},
        {8047, 4e-6, [](const CGlobalConfig& c) { return c.m_timeslotParams.FenceLength == 4e-6; }},
        {8048, 1, [](const CGlobalConfig& c) { return c.m_timeslotParams.Locked; }},
        {8049, 0.9, [](const CGlobalConfig& c) { return !c.m_gateParams[0].Locked; }}, // integer part 0
        {8050, 1e-6, [](const CGlobalConfig& c) { return c.m_gateParams[0].GateStart == 1e-6; }},
        {8051, 2e-6, [](const CGlobalConfig& c) { return c.m_gateParams[0].GateLength == 2e-6; }},
        {8053, 3e-6, [](const CGlobalConfig& c) { return c.m_gateParams[0].FenceStart == 3e-6; }},
        {8054, 4e-6, [](const CGlobalConfig& c) { return c.m_gateParams[0].FenceLength == 4e-6; }},
        {8055, -1.2, [](const CGlobalConfig& c) { return c.m_gateParams[0].FenceActive; }},
        {8056, 1, [](const CGlobalConfig& c) { return c.m_gateParams[1].Locked; }},
        {8057, 5e-6, [](const CGlobalConfig& c) { return c.m_gateParams[1].GateStart == 5e-6; }},
        {8058, 6e-6, [](const CGlobalConfig& c) { return c.m_gateParams[1].GateLength == 6e-6; }},
        {8059, 7e-6, [](const CGlobalConfig& c) { return c.m_gateParams[1].FenceStart == 7e-6; }},
        {8060, 8e-6, [](const CGlobalConfig& c) { return c.m_gateParams[1].FenceLength == 8e-6; }},
        {8061, 1, [](const CGlobalConfig& c) { return c.m_gateParams[1].FenceActive; }},
        {8062, 1, [](const CGlobalConfig& c) { return c.m_gateParams[2].Locked; }},
        {8065, 9e-6, [](const CGlobalConfig& c) { return c.m_gateParams[2].FenceStart == 9e-6; }},
        {8067, 1, [](const CGlobalConfig& c) { return c.m_gateParams[2].FenceActive; }},
        {8068, 1, [](const CGlobalConfig& c) { return c.m_gateParams[3].Locked; }},
        {8072, 1e-5, [](const CGlobalConfig& c) { return c.m_gateParams[3].FenceLength == 1e-5; }},
        {8073, 1, [](const CGlobalConfig& c) { return c.m_gateParams[3].FenceActive; }},
        {8122, 2.7, [](const CGlobalConfig& c) { return c.m_pulseMeasParams.Algorithm == 2; }},
        {8123, 0.4, [](const CGlobalConfig& c) { return !c.m_pulseMeasParams.ThresholdRel; }},
        {8123, -0.5, [](const CGlobalConfig& c) { return c.m_pulseMeasParams.ThresholdRel; }},
        {8124, 90, [](const CGlobalConfig& c) { return c.m_pulseMeasParams.Distal == 90; }},
        {8125, 50, [](const CGlobalConfig& c) { return c.m_pulseMeasParams.Mesial == 50; }},
        {8126, 10, [](const CGlobalConfig& c) { return c.m_pulseMeasParams.Proximal == 10; }},
        {8127, 0.3, [](const CGlobalConfig& c) { return !c.m_pulseMeasParams.EquivalentSamplingMode; }},
    };
    for (const SGlobalSettingCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "id " << test.id << " value " << test.value);
        // Starts the row from the defaults, so a field set by an earlier row cannot make this one
        // pass. The two rows for 8123 need this in particular.
        m_host.m_globalConfig = CGlobalConfig();
        EXPECT_EQ(m_manager.SetGlobalSetting(test.id, test.value), 0);
        EXPECT_TRUE(test.stored(m_host.m_globalConfig));
    }
}

TEST_F(ChannelManagerSettingsTest, GlobalIdsOutsideTheTableAnswerOneAndChangeNothing)
{
    // The ids lie at the edges of the accepted ranges: just below 8041, the gap at 8052, both ends
    // of the channel ids 8074 to 8121, and just above 8127.
    for (int id : {8040, 8052, 8074, 8121, 8128})
    {
        EXPECT_EQ(m_manager.SetGlobalSetting(id, 1.0), 1) << id;
        // The gate length belongs to 8051, the neighbour of the gap at 8052, so an id taken for
        // the one before it would show here.
        EXPECT_EQ(m_host.m_globalConfig.m_gateParams[0].GateLength, CGateParams().GateLength);
        EXPECT_EQ(m_host.m_globalConfig.m_timeslotParams.NumOfTimeslots, CTimeslotParams().NumOfTimeslots);
    }
}

TEST_F(ChannelManagerSettingsTest, CapabilitiesFillTheSettingsFromTheParameterTable)
{
    // In these calls the fourth argument is the sensor's present value, the one the settings
    // should take over. For the average count that is 16, followed by the limits 1024 and 1.
    CSensorParamTable& table = m_node->ParamTable;
    table.SetNumericRange(3, 17, 5, 2, 2, 1);      // "FREQ2": even
    table.SetNumericRange(3, 8, 5, 1, 2, 1);       // odd: duty cycle off
    table.SetNumericRange(3, 1, 8, 16, 1024, 1);   // average count
    table.SetNumericRange(3, 6, 5, 2.5f, 10, -10); // offset
    table.SetNumericRange(3, 12, 8, 2, 2, 0);
    table.SetNumericRange(9, 12, 5, 1e-3f, 1, 0);
    table.SetEnum(2, 1, 1, 4, 15);   // video bandwidth choice 4
    table.SetEnum(9, 14, 1, 16, 63); // "EXTernal"
    table.SetEnum(9, 13, 1, 1, 3);
    table.SetEnum(7, 18, 1, 2, 3);
    table.SetEnum(4, 4, 1, 2, 3); // smoothing "ON", but not supported
    table.SetEnum(3, 30, 1, 1, 7);
    // Set to something other than the expected 0, so the check below proves that the call writes
    // this field and does not just leave it alone.
    m_node->Settings.ContinuousAverage.MeasType = 2;

    m_manager.CopyCapabilitiesToSettings("KYL-18P", "100001", "ignored");

    const CChannelSettings& settings = m_node->Settings;
    EXPECT_TRUE(m_node->HasSettings());
    EXPECT_TRUE(settings.ContinuousAverage.SamplingFreq);
    EXPECT_FALSE(settings.ContinuousAverage.DutyCycleEnable);
    EXPECT_EQ(settings.ContinuousAverage.AverageCount, 16);
    // The table does hold "ON" for smoothing, but an entry counts only if the sensor supports the
    // parameter. The second call at the end repeats the copy with support added and the same
    // entry, and smoothing comes on.
    EXPECT_FALSE(settings.ContinuousAverage.Smoothing);
    EXPECT_EQ(settings.ContinuousAverage.MeasTypeChoice, 0);
    EXPECT_EQ(settings.ContinuousAverage.MeasType, 0);
    EXPECT_DOUBLE_EQ(settings.RfPath.Attenuation.GlobalAtt, 2.5);
    // The one offset in the table fills both attenuation fields and also makes it apply to all
    // frequencies.
    EXPECT_DOUBLE_EQ(settings.RfPath.Attenuation.SensorAtt, 2.5);
    EXPECT_TRUE(settings.RfPath.Attenuation.AttenuationAllFreqs);
    EXPECT_TRUE(settings.RfPath.GammaCorrection.GammaCorrAllFreqs);
    EXPECT_EQ(settings.RfPath.Range.RangeManual, 2);
    EXPECT_EQ(settings.RfPath.VideoBandwidth, 3);
    EXPECT_EQ(settings.Trigger.TriggerSource, 1);
    EXPECT_TRUE(settings.Trigger.TriggerSlope);
    // The table delivers a float, and 1e-3f widened to double is not equal to 1e-3. The comparison
    // is therefore made in float.
    EXPECT_FLOAT_EQ(static_cast<float>(settings.Trigger.TriggerLevel), 1e-3f);
    EXPECT_TRUE(settings.EquivalentSamplingMode);

    Support(*m_node, {{4, 4}});
    m_manager.CopyCapabilitiesToSettings("KYL-18P", "100001", nullptr);
    EXPECT_TRUE(m_node->Settings.ContinuousAverage.Smoothing);
}

// The channel takes over a source it can trigger from; a sensor left on its
// immediate trigger (a continuous measurement or a reset puts it there), on
// hold or on the bus leaves the channel's source as it was.
TEST_F(ChannelManagerSettingsTest, CapabilitiesTakeOverOnlyASourceTheChannelTriggersFrom)
{
    // One row: the choice the sensor reports in its table, the source the channel had before, and
    // the source expected after the copy.
    struct SCase
    {
        int choice;
        int stored;
        int expected;
    };
    // Where the source is taken over, the stored value differs from the expected one: 4 turns 1
    // into 0, 16 turns 0 into 1, 32 turns 0 into 5. Choices 1, 2 and 8 must leave the source
    // alone; 2 is tried with both 0 and 1 stored, to tell keeping a value from setting a fixed
    // one.
    const SCase cases[] = {{4, 1, 0}, {16, 0, 1}, {32, 0, 5}, {2, 0, 0}, {2, 1, 1}, {1, 5, 5}, {8, 0, 0}};
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "choice " << test.choice << " stored " << test.stored);
        m_node->ParamTable.SetEnum(9, 14, 1, static_cast<float>(test.choice), 63);
        // Has to be set before each copy, because the rows share one node and it still carries the
        // source left by the row before.
        m_node->Settings.Trigger.TriggerSource = test.stored;
        m_manager.CopyCapabilitiesToSettings("KYL-18P", "100001", nullptr);
        EXPECT_EQ(m_node->Settings.Trigger.TriggerSource.Get(), test.expected);
    }
}

TEST_F(ChannelManagerSettingsTest, BitCodeMaps)
{
    // The three tables below run parallel to these codes. Code 4, for instance, gives 3 in A, 0 in
    // B and 2 in C. Codes without an entry of their own fall back to 1 in A and to 0 in B and C;
    // in B, code 4 gives 0 too, so that result is not unique.
    const int codes[] = {0, 1, 2, 4, 8, 16, 32};
    const int a[] = {1, 1, 2, 3, 4, 1, 1};
    const int b[] = {0, 3, 2, 0, 4, 1, 0};
    const int c[] = {0, 0, 1, 2, 0, 0, 0};
    // The length comes from codes alone, while a, b and c are read with the same index. A code
    // added above needs an entry in each of them, or the loop reads past their end.
    for (size_t i = 0; i < sizeof(codes) / sizeof(codes[0]); ++i)
    {
        EXPECT_EQ(m_manager.MapBitCodeA(codes[i]), a[i]) << codes[i];
        EXPECT_EQ(m_manager.MapBitCodeB(codes[i]), b[i]) << codes[i];
        EXPECT_EQ(m_manager.MapBitCodeC(codes[i]), c[i]) << codes[i];
    }
}
} // namespace
