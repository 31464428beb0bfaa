// A device merge while a LAN sensor's zeroing runs and fails: our VISA
// library from the program's folder, the simulated LAN sensor over HiSLIP,
// the channel manager's merger thread and the VISA zeroing thread. The merge
// must neither reset nor query the zeroing sensor, so the zeroing runs to its
// end and its failure record is always written.
#include "../StartSequenceGoldens.h"
#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "GlobalConfig.h"
#include "GuiEvents.h"
#include "HvKylSimProcess.h"
#include "LLChannelManager.h"
#include "MessageStore.h"
#include "SensorZeroingEvent.h"
#include "TemporaryConfig.h"
#include "VisaLibrary.h"
#include "VisaQueryAdapter.h"
#include "VisaSensorList.h"
#include "VisaSensorZeroCalExecutor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// The main window's side of the manager and of the sensor configuration:
// keeps the merges that ended and the zeroing outcomes that arrived.
class CHost : public wxEvtHandler, public IChannelManagerHost
{
public:
    CHost()
    {
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&)
            {
                m_merger = nullptr;
                ++MergesEnded;
            },
            NOTIFY_CHANNEL_LIST_REBUILT);
        Bind(EVT_SENSOR_ZEROING, [this](wxCommandEvent&) { ++ZeroingsEnded; });
        Configure.Store = &ErrorStore;
        Configure.Measuring = false;
    }

    wxEvtHandler* GetHostEventHandler() override { return this; }
    CDLSensorComm* GetSensorComm() override { return nullptr; } // VISA sensors only
    CGlobalConfig* GetGlobalConfig() override { return &m_config; }
    ISensorConfigureHost* GetSensorConfigureHost() override { return &Configure; }
    bool IsClosing() const override { return false; }
    bool IsMeasuring() const override { return false; }
    CLLChannelManagerDeviceMergerThread* GetMergerThread() const override { return m_merger; }
    void SetMergerThread(CLLChannelManagerDeviceMergerThread* thread) override { m_merger = thread; }
    wxString MakeChannelNameUnique(CChannelNode*, const wxString& name) override
    {
        return name.empty() ? wxString(wxT("V")) : name;
    }

    HvZOR::CMessageStorage ErrorStore;
    HvTest::CTestSensorConfigureHost Configure;
    int MergesEnded = 0;
    int ZeroingsEnded = 0;

private:
    CGlobalConfig m_config;
    CLLChannelManagerDeviceMergerThread* m_merger = nullptr;
};

class VisaMergeDuringZeroingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Our library, as the program takes it from its folder. It stays
        // loaded: it keeps its objects for the life of the process.
        const std::string library(GetVisaLibraryCandidates().back().utf8_str());
        setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, library.c_str(), 1);
        char file[] = "/tmp/hvkylsim-log-XXXXXX";
        const int fd = mkstemp(file);
        ASSERT_GE(fd, 0);
        close(fd);
        m_logPath = file;
        ASSERT_TRUE(m_sensor.Start("127.0.0.2", {"--serial", "300001", "--fail-zeroing", "--zeroing-seconds",
                                                 "0", "--command-log", m_logPath}));
        ASSERT_TRUE(VisaLibrary::GetInstance()->IsInitialized());
        InstallVisaLibraryQueryAccess();
        wxArrayString resources;
        resources.Add(wxString::FromUTF8(m_sensor.Resource()));
        WriteVisaResources({true}, resources);
        m_manager = std::make_unique<CLLChannelManagerHW>(&m_host);
        m_manager->Initialize();
    }

    void TearDown() override
    {
        EXPECT_TRUE(
            HvTest::WaitUntil([] { return CVisaSensorZeroCalExecutor::GetRunningCount() == 0; }, 30s));
        if (m_manager)
        {
            for (CChannelNode* node = m_manager->GetFirstListNode(); node; node = node->GetNext())
            {
                VisaSession session = node->GetVisaSession();
                if (session != 0)
                    VisaLibrary::GetInstance()->Close(session);
                node->SensorHandle = 0;
            }
            m_manager->DeleteChannelList();
            m_manager.reset();
        }
        VisaSensorList::DestroyInstance();
        m_sensor.Stop();
        std::remove(m_logPath.c_str());
    }

    void StartMerge() { m_manager->MergeDeviceList(new CChannelList()); }
    void StartZeroing(CChannelNode* node)
    {
        wxCommandEvent request(EVT_SENSOR_ZEROING);
        request.SetEventObject(&m_host);
        m_manager->ZeroChannel(&request, node);
    }

    HvTest::CommandList Log()
    {
        std::ifstream in(m_logPath);
        std::stringstream text;
        text << in.rdbuf();
        return HvTest::SplitLines(text.str());
    }

    HvTest::CTemporaryConfig m_store;
    HvTest::CHvKylSimProcess m_sensor;
    std::string m_logPath;
    CHost m_host;
    std::unique_ptr<CLLChannelManagerHW> m_manager;
};
} // namespace

TEST_F(VisaMergeDuringZeroingTest, TheMergeLeavesAZeroingSensorAloneAndItsFailureIsAlwaysRecorded)
{
    StartMerge();
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_host.MergesEnded == 1; }, 20s));
    CChannelNode* node = m_manager->GetConnectedChannelNode("V");
    ASSERT_NE(node, nullptr);
    const VisaSession session = node->GetVisaSession();
    ASSERT_NE(session, 0u);

    constexpr int Rounds = 6;
    for (int round = 0; round < Rounds; ++round)
    {
        SCOPED_TRACE(round);
        const std::size_t logBefore = Log().size();
        // Either order: the zeroing starts before the merge reaches the
        // sensor, or while the merge talks to it.
        if (round % 2 == 0)
        {
            StartZeroing(node);
            StartMerge();
        }
        else
        {
            StartMerge();
            StartZeroing(node);
        }
        ASSERT_TRUE(HvTest::WaitUntil(
            [&] { return m_host.MergesEnded == round + 2 && m_host.ZeroingsEnded == round + 1; }, 30s));

        EXPECT_TRUE(
            m_host.ErrorStore.IsMessageAvailable(SENSOR_MESSAGE_ZEROING_FAILED, VisaSensorId(session)));
        m_host.ErrorStore.RemoveMessage(SENSOR_MESSAGE_ZEROING_FAILED, VisaSensorId(session));
        // The sensor stays the channel it was, on its session.
        EXPECT_EQ(m_manager->GetConnectedChannelNode("V"), node);
        EXPECT_EQ(node->GetVisaSession(), session);

        // From the zeroing command on, the sensor heard the zeroing thread only.
        const HvTest::CommandList log = Log();
        std::size_t zeroing = logBefore;
        while (zeroing < log.size() && log[zeroing] != "CAL:ZERO:AUTO ONCE")
            ++zeroing;
        ASSERT_LT(zeroing, log.size());
        for (std::size_t i = zeroing + 1; i < log.size(); ++i)
            EXPECT_TRUE(log[i] == ":CAL:ZERO:AUTO?" || log[i] == ":SYST:ERR?") << log[i];
    }
}
