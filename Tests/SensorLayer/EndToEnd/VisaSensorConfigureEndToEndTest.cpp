// The sensor configuration on a simulated LAN sensor through our VISA
// library: start sequences read back from the sensor's command log, the
// zeroing thread, the measurement wait and the trace block.
#include "GuiEvents.h"
#include "HvKylSimProcess.h"
#include "LLSensorConfigure.h"
#include "MessageStore.h"
#include "SensorZeroingEvent.h"
#include "VisaLibrary.h"
#include "VisaSensorZeroCalExecutor.h"

#include "../StartSequenceGoldens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

namespace
{
class CZeroingRecorder : public wxEvtHandler
{
public:
    CZeroingRecorder() { Bind(EVT_SENSOR_ZEROING, [this](wxCommandEvent& event) { Ints.push_back(event.GetInt()); }); }
    std::vector<int> Ints;
};

class VisaSensorConfigureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string path(GetVisaLibraryCandidates().back().utf8_str());
        setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, path.c_str(), 1);
        char file[] = "/tmp/hvkylsim-log-XXXXXX";
        const int fd = mkstemp(file);
        ASSERT_GE(fd, 0);
        close(fd);
        m_logPath = file;
        m_host.Store = &m_store;
        m_configure.SetHost(&m_host);
    }
    void TearDown() override
    {
        if (m_session != 0)
            VisaLibrary::GetInstance()->Close(m_session);
        m_sensor.Stop();
        std::remove(m_logPath.c_str());
    }

    void Start(std::vector<std::string> options = {})
    {
        options.insert(options.end(), {"--command-log", m_logPath, "--exit-with-parent"});
        ASSERT_TRUE(m_sensor.Start("127.0.0.2", options));
        ASSERT_TRUE(VisaLibrary::GetInstance()->IsInitialized());
        ASSERT_TRUE(IsVisaSuccess(
            VisaLibrary::GetInstance()->Open(wxString::FromUTF8(m_sensor.Resource()), 2000, &m_session)));
        m_node.ConnectionType = SENSOR_CONNECTION_VISA_LAN;
        m_node.SensorHandle = m_session;
    }

    HvTest::CommandList Log()
    {
        std::ifstream in(m_logPath);
        std::stringstream text;
        text << in.rdbuf();
        return HvTest::SplitLines(text.str());
    }
    void ClearLog() { std::ofstream(m_logPath, std::ios::trunc).close(); }

    // Runs a measurement so that a trace result exists.
    void StartTrace()
    {
        HvTest::SetUpGoldenNode(m_node, SENSOR_CONNECTION_VISA_LAN, m_session, 1);
        CMeasurementStartConfig start;
        CUIStatisticMeasEntityContainer statistics;
        HvTest::SetUpGoldenStart(start, statistics, HvTest::StartCases()[0]);
        const CGlobalConfig timeslots = HvTest::GoldenTimeslots();
        m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, &m_node, &start);
    }

    HvTest::CHvKylSimProcess m_sensor;
    std::string m_logPath;
    VisaSession m_session = 0;
    CChannelNode m_node;
    HvZOR::CMessageStorage m_store;
    HvTest::CTestSensorConfigureHost m_host;
    CLLSensorConfigure m_configure;
};
} // namespace

TEST_F(VisaSensorConfigureTest, EveryStartModeSendsItsCommandList)
{
    Start();
    for (const HvTest::SStartCase& startCase : HvTest::StartCases())
    {
        SCOPED_TRACE(startCase.name);
        ClearLog();
        HvTest::SetUpGoldenNode(m_node, SENSOR_CONNECTION_VISA_LAN, m_session, startCase.mode);
        CMeasurementStartConfig start;
        CUIStatisticMeasEntityContainer statistics;
        HvTest::SetUpGoldenStart(start, statistics, startCase);
        const CGlobalConfig timeslots = HvTest::GoldenTimeslots();

        m_configure.ConfigureForMeasurement(&timeslots.m_timeslotParams, &m_node, &start);

        const HvTest::CommandList expected = HvTest::VisaGolden(HvTest::GoldenStartCommands(startCase));
        HvTest::WaitUntil([&] { return Log().size() >= expected.size(); }, 5s);
        EXPECT_EQ(Log(), expected);
    }
}

TEST_F(VisaSensorConfigureTest, ZeroingThatEndsQueuesTheEventWithoutFailureRecord)
{
    Start({"--zeroing-seconds", "1"});
    CZeroingRecorder dialog;
    wxCommandEvent request(EVT_SENSOR_ZEROING);
    request.SetEventObject(&dialog);
    request.SetInt(static_cast<int>(m_session));

    m_configure.ZeroSensor(&m_node, &request);

    ASSERT_TRUE(HvTest::WaitUntil([&] { return dialog.Ints.size() == 1; }, 10s));
    EXPECT_EQ(dialog.Ints[0], static_cast<int>(m_session));
    EXPECT_FALSE(m_store.IsMessageAvailable(SENSOR_MESSAGE_ZEROING_FAILED, VisaSensorId(m_session)));
    const HvTest::CommandList log = Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "CAL:ZERO:AUTO ONCE");
    EXPECT_EQ(log.back(), ":SYST:ERR?");
}

TEST_F(VisaSensorConfigureTest, FailedZeroingLeavesTheFailureRecord)
{
    Start({"--zeroing-seconds", "1", "--fail-zeroing"});
    CZeroingRecorder dialog;
    wxCommandEvent request(EVT_SENSOR_ZEROING);
    request.SetEventObject(&dialog);

    m_configure.ZeroSensor(&m_node, &request);

    ASSERT_TRUE(HvTest::WaitUntil([&] { return dialog.Ints.size() == 1; }, 10s));
    const HvZOR::SMessageInfo record = m_store.GetMessageInfo(SENSOR_MESSAGE_ZEROING_FAILED, VisaSensorId(m_session));
    EXPECT_EQ(record.m_code, SENSOR_MESSAGE_ZEROING_FAILED);
    EXPECT_EQ(record.m_title, wxT("Calibration failed"));
}

TEST_F(VisaSensorConfigureTest, ZeroingThatNeverEndsStopsAfterTwelvePollsAndAnEndlessErrorQueueIsBounded)
{
    Start({"--zeroing-seconds", "60", "--endless-errors"});
    CZeroingRecorder dialog;
    wxCommandEvent request(EVT_SENSOR_ZEROING);
    request.SetEventObject(&dialog);

    m_configure.ZeroSensor(&m_node, &request);

    ASSERT_TRUE(HvTest::WaitUntil([&] { return dialog.Ints.size() == 1; }, 40s));
    const HvTest::CommandList log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), ":CAL:ZERO:AUTO?"), 12);
    EXPECT_EQ(std::count(log.begin(), log.end(), ":SYST:ERR?"), CVisaSensorZeroCalExecutor::MaxErrorQueueReads);
    EXPECT_FALSE(m_store.IsMessageAvailable(SENSOR_MESSAGE_ZEROING_FAILED, VisaSensorId(m_session)));
}

TEST_F(VisaSensorConfigureTest, TraceArrivingInPartsIsReassembled)
{
    Start({"--split-replies", "1000"});
    StartTrace();
    std::atomic<bool> stop{false};
    std::vector<float> values;

    m_configure.FetchTrace(&m_node, stop, values);

    // Three records (trace, minimum, maximum) of 500 values each.
    EXPECT_EQ(values.size(), 1500u);
    const HvTest::CommandList log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "STAT:OPER:MEAS:NTR 2"), log.end());
    EXPECT_EQ(log.back(), "TRAC:DATA?");
}

TEST_F(VisaSensorConfigureTest, MalformedTraceBlockGivesNoValues)
{
    Start({"--malformed-block"});
    StartTrace();
    std::atomic<bool> stop{false};
    std::vector<float> values{1.0f};

    m_configure.FetchTrace(&m_node, stop, values);

    EXPECT_TRUE(values.empty());
}

TEST_F(VisaSensorConfigureTest, WaitEndsWhenTheMeasurementStopsAndSkipsTheLevelWhileTheMouseIsDown)
{
    // The main window's measuring flag clears after a few looks.
    class CStoppingHost : public HvTest::CTestSensorConfigureHost
    {
    public:
        bool IsMeasuring() override { return ++Looks < 20; }
        int Looks = 0;
    } host;
    host.MouseDown = true;
    m_configure.SetHost(&host);
    Start();
    HvTest::SetUpGoldenNode(m_node, SENSOR_CONNECTION_VISA_LAN, m_session, 2);
    std::atomic<bool> stop{false};

    // No measurement runs on the sensor: only the cleared flag ends the wait.
    EXPECT_FALSE(m_configure.WaitForVisaMeasurement(&m_node, stop));

    m_configure.SetHost(&m_host);
    const HvTest::CommandList log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "TRIG:LEV?"), 0);
    EXPECT_GT(std::count(log.begin(), log.end(), "SENS:AVER:COUN?"), 0);
}
