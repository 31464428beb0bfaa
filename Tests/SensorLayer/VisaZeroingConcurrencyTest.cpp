// The VISA zeroing thread against the scripted VISA library, while the GUI
// thread keeps talking to the same sensor: each query's write and read stay
// together, the failure record is written from the zeroing thread, and the
// outcome reaches the GUI thread as an event.
#include "ChannelNode.h"
#include "FakeVisaControl.h"
#include "GuiEvents.h"
#include "LLSensorConfigure.h"
#include "MessageStore.h"
#include "RecordingMessageBoxes.h"
#include "SensorConfigureHost.h"
#include "SensorZeroingEvent.h"
#include "VisaSensorZeroCalExecutor.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
const char* const ZeroingResource = "TCPIP::127.0.0.2::hislip0::INSTR";

class CZeroingHost : public ISensorConfigureHost
{
public:
    const CGlobalConfig* GetGlobalConfig() override { return nullptr; }
    int GetActiveGatedWindowGate() override { return 0; }
    bool IsMeasuring() override { return false; }
    bool IsLeftMouseButtonDown() override { return false; }
    bool IsTriggerDialogOpen() override { return false; }
    HvZOR::CMessageStorage* GetSensorErrorStore() override { return &Store; }

    HvZOR::CMessageStorage Store;
};

// The zeroing dialog's side: keeps the outcome and the thread it came on.
class CZeroingDialog : public wxEvtHandler
{
public:
    CZeroingDialog()
    {
        Bind(EVT_SENSOR_ZEROING,
             [this](wxCommandEvent& event)
             {
                 Handles.push_back(event.GetInt());
                 OnGuiThread = OnGuiThread && wxThread::IsMain();
             });
    }
    std::vector<int> Handles;
    bool OnGuiThread = true;
};

class VisaZeroingConcurrencyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fake.AddDevice(ZeroingResource);
        m_fake.SetReply(ZeroingResource, ":CAL:ZERO:AUTO?", "0\n");
        m_fake.SetReply(ZeroingResource, "SENS:AVER:COUN?", "16\n");
        VisaLibrary* visa = VisaLibrary::GetInstance();
        ASSERT_TRUE(visa->IsInitialized());
        VisaSession session = 0;
        ASSERT_EQ(visa->Open(wxString(ZeroingResource), 2000, &session), VISA_SUCCESS);
        m_node.ConnectionType = SENSOR_CONNECTION_VISA_LAN;
        m_node.SensorHandle = session;
        m_configure.SetHost(&m_host);
    }

    // The zeroing thread ends before the VISA layer it uses goes away.
    void TearDown() override
    {
        EXPECT_TRUE(
            HvTest::WaitUntil([] { return CVisaSensorZeroCalExecutor::GetRunningCount() == 0; }, 30s));
    }

    // Zeroes the sensor and, until the outcome is back, sends settings and
    // reads the average count on the GUI thread.
    void ZeroWhileTheGuiThreadSends()
    {
        wxCommandEvent request(EVT_SENSOR_ZEROING);
        request.SetEventObject(&m_dialog);
        request.SetInt(m_node.GetSensorId());
        m_configure.ZeroSensor(&m_node, &request);
        double time = 0.001;
        ASSERT_TRUE(HvTest::WaitUntil(
            [&]
            {
                m_configure.SetTraceTime(&m_node, time += 0.001);
                m_configure.QueryAverageCount(&m_node);
                return !m_dialog.Handles.empty();
            },
            30s));
        ASSERT_EQ(m_dialog.Handles, std::vector<int>{m_node.GetSensorId()});
        EXPECT_TRUE(m_dialog.OnGuiThread);
        EXPECT_EQ(m_node.ParamTable.GetEntry(3, 1).m_currentValue, 16.0f);
    }

    // Every query's read directly follows its write on the session.
    void ExpectQueriesKeptWhole()
    {
        const std::vector<std::string> log = m_fake.Log();
        const std::string write = std::string("viWrite ") + ZeroingResource + " ";
        const std::string read = std::string("viRead ") + ZeroingResource + " ";
        std::size_t queries = 0;
        for (std::size_t i = 0; i < log.size(); ++i)
        {
            if (log[i].rfind(write, 0) != 0 || log[i].find("?\\n") == std::string::npos)
                continue;
            ++queries;
            std::size_t next = i + 1;
            while (next < log.size() && log[next].rfind(write, 0) != 0 && log[next].rfind(read, 0) != 0)
                ++next;
            ASSERT_LT(next, log.size()) << log[i];
            EXPECT_EQ(log[next].rfind(read, 0), 0u) << log[i] << " is followed by " << log[next];
        }
        EXPECT_GT(queries, 2u);
    }

    HvTest::CRecordingMessageBoxes m_boxes;
    HvTest::CFakeVisa m_fake;
    CZeroingHost m_host;
    CLLSensorConfigure m_configure;
    CChannelNode m_node;
    CZeroingDialog m_dialog;
};
} // namespace

TEST_F(VisaZeroingConcurrencyTest, SuccessfulZeroingBesideGuiTrafficLeavesNoRecord)
{
    m_fake.SetReply(ZeroingResource, ":SYST:ERR?", "0,\"No error\"\n");

    ZeroWhileTheGuiThreadSends();

    EXPECT_FALSE(m_host.Store.IsMessageAvailable(SENSOR_MESSAGE_ZEROING_FAILED, m_node.GetSensorId()));
    ExpectQueriesKeptWhole();
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(VisaZeroingConcurrencyTest, FailedZeroingWritesTheRecordFromTheZeroingThread)
{
    // A queue that never reports "no error" is read a bounded number of times.
    m_fake.SetReply(ZeroingResource, ":SYST:ERR?", "-240,\"CAL ZERO FAIL\"\n");

    ZeroWhileTheGuiThreadSends();

    EXPECT_TRUE(m_host.Store.IsMessageAvailable(SENSOR_MESSAGE_ZEROING_FAILED, m_node.GetSensorId()));
    const std::vector<std::string> log = m_fake.Log();
    const std::string errorQuery = std::string("viWrite ") + ZeroingResource + " :SYST:ERR?\\n";
    EXPECT_EQ(std::count(log.begin(), log.end(), errorQuery), CVisaSensorZeroCalExecutor::MaxErrorQueueReads);
    ExpectQueriesKeptWhole();
}
