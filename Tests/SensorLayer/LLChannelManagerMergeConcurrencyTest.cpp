// The channel manager's device merge against the simulated driver: the
// merger thread opens, sets up and names the sensors; the GUI side counts,
// closes and releases.
#include "ChannelList.h"
#include "ChannelManagerHost.h"
#include "DLSensorComm.h"
#include "DeviceMergerThread.h"
#include "GlobalConfig.h"
#include "GuiEvents.h"
#include "KylSimControl.h"
#include "LLChannelManager.h"
#include "SensorEventHandler.h"
#include "SensorText.h"
#include "TemporaryConfig.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The window's side of the manager: records what the merge queues and names
// new channels "A", "B", ... in the order they come.
class CTestHost : public wxEvtHandler, public IChannelManagerHost
{
public:
    explicit CTestHost(CDLSensorComm& comm) : m_comm(comm)
    {
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { m_messages.push_back(event.GetString()); },
             NOTIFY_MERGER_MESSAGES);
        Bind(wxEVT_BUTTON,
             [this](wxCommandEvent&) {
                 m_merger = nullptr;
                 ++m_mergesEnded;
             },
             NOTIFY_CHANNEL_LIST_REBUILT);
    }

    wxEvtHandler* GetHostEventHandler() override { return this; }
    CDLSensorComm* GetSensorComm() override { return &m_comm; }
    CGlobalConfig* GetGlobalConfig() override { return &m_config; }
    bool IsClosing() const override { return m_closing; }
    bool IsMeasuring() const override { return false; }
    CLLChannelManagerDeviceMergerThread* GetMergerThread() const override { return m_merger; }
    void SetMergerThread(CLLChannelManagerDeviceMergerThread* thread) override { m_merger = thread; }
    wxString MakeChannelNameUnique(CChannelNode*, const wxString& name) override
    {
        if (!name.empty())
            return name;
        return wxString(static_cast<wxChar>(wxT('A') + m_namesGiven++));
    }

    std::vector<wxString> m_messages;
    int m_mergesEnded = 0;
    bool m_closing = false;

private:
    CDLSensorComm& m_comm;
    CGlobalConfig m_config;
    CLLChannelManagerDeviceMergerThread* m_merger = nullptr;
    int m_namesGiven = 0;
};

// The driver wrapper, watched: the test sees every command as the merger
// sends it. The watch is set while no merge runs.
class CWatchedSensorComm : public CDLSensorComm
{
public:
    uint32_t SendCommand(int32_t sensorHandle, const char* command, wxEvent* completionEvent) override
    {
        if (Watch)
            Watch(command);
        return CDLSensorComm::SendCommand(sensorHandle, command, completionEvent);
    }

    std::function<void(const std::string&)> Watch;
};

// The configuration store, watched: counts its reads, and those made off the
// GUI thread.
class CThreadWatchedConfig : public wxFileConfig
{
public:
    explicit CThreadWatchedConfig(const wxString& path)
        : wxFileConfig(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE)
    {
    }

    mutable std::atomic<int> Reads{0};
    mutable std::atomic<int> ReadsOffGuiThread{0};

protected:
    bool DoReadString(const wxString& key, wxString* value) const override
    {
        ++Reads;
        if (!wxThread::IsMain())
            ++ReadsOffGuiThread;
        return wxFileConfig::DoReadString(key, value);
    }
};

const char* const RESOURCE_1 = "HVKYL::KYL-18P::100001";
const char* const RESOURCE_2 = "HVKYL::KYL-18P::100002";

class LLChannelManagerMergeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(KylSimReset("KYL-18P:100001,KYL-18P:100002"), KYL_SUCCESS);
        m_comm = std::make_unique<CWatchedSensorComm>();
        m_comm->OpenComm(&m_events);
        m_host = std::make_unique<CTestHost>(*m_comm);
        m_manager = std::make_unique<CLLChannelManagerHW>(m_host.get());
        m_manager->Initialize();
    }
    void TearDown() override
    {
        m_manager->DeleteChannelList();
        m_manager.reset();
        m_comm->CloseComm();
        m_comm.reset();
        HvTest::DispatchPendingEvents();
    }

    // One scan and merge, waited for until the host has released the merger.
    void Merge()
    {
        const int ended = m_host->m_mergesEnded;
        m_manager->MergeDeviceList(m_comm->GetDeviceList());
        ASSERT_TRUE(HvTest::WaitUntil([&] { return m_host->m_mergesEnded > ended; },
                                      std::chrono::seconds(20)));
        ASSERT_EQ(m_host->GetMergerThread(), nullptr);
    }
    CChannelNode* Node(const char* serial)
    {
        for (CChannelNode* node = m_manager->GetFirstListNode(); node; node = node->GetNext())
            if (std::string(node->SerialNumber) == serial)
                return node;
        return nullptr;
    }
    static std::string CommandLog(const char* serial)
    {
        std::vector<char> buffer(65536);
        KylSimGetCommandLog(serial, buffer.data(), static_cast<int32_t>(buffer.size()));
        return buffer.data();
    }

    // The wrapper reports to a handler that only drops what it gets.
    class CIgnoringEvents : public ISensorEventHandler
    {
    public:
        void OnSensorError(int32_t, uint32_t) override {}
        void OnSensorStateChanged(int32_t, int32_t) override {}
        void OnDeviceChanged() override {}
    } m_events;
    HvTest::CTemporaryConfig m_store; // no VISA sensors configured
    std::unique_ptr<CWatchedSensorComm> m_comm;
    std::unique_ptr<CTestHost> m_host;
    std::unique_ptr<CLLChannelManagerHW> m_manager;
};
} // namespace

TEST_F(LLChannelManagerMergeTest, DriverSensorsBecomeNamedConnectedChannelsWithTheirParameterTables)
{
    Merge();
    ASSERT_EQ(m_manager->GetChannelCount(), 2);
    const char* const names[] = {"A", "B"};
    const char* const serials[] = {"100001", "100002"};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(serials[i]);
        CChannelNode* node = m_manager->GetConnectedChannelNode(names[i]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node, Node(serials[i]));
        EXPECT_EQ(node->GetName(), wxString::FromUTF8(names[i]));
        EXPECT_NE(node->SensorHandle, 0u);
        EXPECT_EQ(m_manager->GetSensorHandle(names[i]), static_cast<int32_t>(node->SensorHandle));
        EXPECT_EQ(m_manager->GetConnectedChannelNodeByDriverHandle(node->GetDriverHandle()), node);
        char buffer[128] = "unchanged";
        m_manager->GetChannelNameByHandle(node->GetDriverHandle(), buffer);
        EXPECT_STREQ(buffer, names[i]);
        // The set-up read the sensor's parameter table.
        EXPECT_NE(CommandLog(serials[i]).find("SYST:INIT"), std::string::npos);
        EXPECT_TRUE(node->ParamTable.IsSupported(3, 10));
        EXPECT_FALSE(m_manager->CheckChannelNode(names[i]));
    }
    EXPECT_EQ(m_manager->GetConnectedChannelNode(wxS("a")), nullptr);
    EXPECT_TRUE(m_host->m_messages.empty());

    // The same devices again: nothing new, nothing removed, nothing changes.
    std::unique_ptr<CChannelList> same(m_comm->GetDeviceList());
    EXPECT_EQ(m_manager->CountNewDevices(same.get()), 0);
    EXPECT_EQ(m_manager->CountRemovedDevices(same.get()), 0);
    const uint32_t handle = Node("100001")->SensorHandle;
    m_manager->MergeDeviceList(same.release());
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_host->m_mergesEnded == 2; }));
    EXPECT_EQ(Node("100001")->SensorHandle, handle);
    EXPECT_EQ(m_manager->GetChannelCount(), 2);
}

TEST_F(LLChannelManagerMergeTest, ASensorInUseIsReportedAndStaysInTheListNotPresent)
{
    ASSERT_EQ(KylSimSetInUse("100002", 1), KYL_SUCCESS);
    Merge();
    ASSERT_EQ(m_host->m_messages.size(), 1u);
    EXPECT_EQ(m_host->m_messages[0], wxString(wxS("Sensor 'HVKYL::KYL-18P::100002' is in use!")));
    CChannelNode* inUse = Node("100002");
    ASSERT_NE(inUse, nullptr);
    EXPECT_FALSE(inUse->IsPresent());
    EXPECT_EQ(inUse->SensorHandle, 0u);
    EXPECT_EQ(m_manager->GetChannelCount(), 1);

    // Released by the other program, it is opened by the next merge.
    ASSERT_EQ(KylSimSetInUse("100002", 0), KYL_SUCCESS);
    Merge();
    EXPECT_TRUE(inUse->IsConnected());
    EXPECT_EQ(inUse->GetName(), wxString(wxS("B")));
}

TEST_F(LLChannelManagerMergeTest, AnUnpluggedSensorIsClosedKeepsItsNodeAndReturnsUnderItsName)
{
    Merge();
    CChannelNode* first = Node("100001");
    ASSERT_TRUE(first->IsConnected());
    for (int position = 0; position < MeasWindowPositionCount; ++position)
        first->GetMeasConfig(position).SetValid(true);
    first->RunState.Running = true;
    first->RunState.MeasurementMode = 2;

    ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
    std::unique_ptr<CChannelList> without(m_comm->GetDeviceList());
    EXPECT_EQ(m_manager->CountRemovedDevices(without.get()), 1);
    EXPECT_EQ(m_manager->CountNewDevices(without.get()), 0);
    m_manager->MergeDeviceList(without.release());
    // Closed on the GUI thread, before the merger runs.
    EXPECT_FALSE(first->IsPresent());
    EXPECT_EQ(first->SensorHandle, 0u);
    EXPECT_TRUE(first->Settings.ChannelName.IsEmpty());
    EXPECT_EQ(first->GetName(), wxString(wxS("A")));
    EXPECT_FALSE(first->RunState.Running);
    EXPECT_EQ(first->RunState.MeasurementMode.Get(), 0);
    for (int position = 0; position < MeasWindowPositionCount; ++position)
        EXPECT_FALSE(first->GetMeasConfig(position).IsValid()) << position;
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_host->GetMergerThread() == nullptr; }));
    EXPECT_EQ(m_manager->GetChannelCount(), 1);
    EXPECT_EQ(m_manager->GetConnectedChannelNode("A"), nullptr);

    // While the merger sets the returning sensor up again (handle, system
    // information, S-parameter sets), no other thread may take it for a
    // connected channel.
    std::atomic<int> setUpQueries{0};
    std::atomic<int> connectedDuringSetUp{0};
    m_comm->Watch = [&](const std::string& command)
    {
        if (command != "SYST:INIT" && command != "SYST:INFO?")
            return;
        ++setUpQueries;
        if (first->IsConnected())
            ++connectedDuringSetUp;
    };
    ASSERT_EQ(KylSimPlug("KYL-18P", "100001"), KYL_SUCCESS);
    std::unique_ptr<CChannelList> with(m_comm->GetDeviceList());
    EXPECT_EQ(m_manager->CountNewDevices(with.get()), 1);
    m_manager->MergeDeviceList(with.release());
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_host->GetMergerThread() == nullptr; }, std::chrono::seconds(20)));
    m_comm->Watch = nullptr;
    EXPECT_EQ(setUpQueries.load(), 2);
    EXPECT_EQ(connectedDuringSetUp.load(), 0);
    EXPECT_TRUE(first->IsConnected());
    EXPECT_FALSE(first->SystemInfo.empty());
    EXPECT_NE(first->SensorHandle, 0u);
    EXPECT_EQ(m_manager->GetConnectedChannelNode("A"), first);
    EXPECT_EQ(m_manager->GetChannelCount(), 2);
}

TEST_F(LLChannelManagerMergeTest, TheMergerIsHandedTheVisaListAndNeverReadsTheSettingsStore)
{
    // A VISA sensor is configured; no VISA library is there to reach it
    // (the library is looked for again: an earlier case may have loaded one).
    VisaSensorList::DestroyInstance();
    VisaLibrary::DestroyInstance();
    setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, "/nonexistent/libvisa-of-no-one.so", 1);
    const wxString path = wxFileName::CreateTempFileName(wxS("hvmeva-config"));
    {
        CThreadWatchedConfig store(path);
        wxConfigBase* previous = wxConfigBase::Set(&store);
        wxArrayString resources;
        resources.Add(wxS("TCPIP0::127.0.0.9::hislip0::INSTR"));
        WriteVisaResources({true}, resources);
        const int readsBefore = store.Reads;
        Merge();
        wxConfigBase::Set(previous);
        EXPECT_GT(store.Reads.load(), readsBefore);
        EXPECT_EQ(store.ReadsOffGuiThread.load(), 0);
    }
    // Without a VISA library the program runs on with its driver sensors
    // alone (a configured sensor that does not answer is a channel of its
    // own only where a VISA library could reach it).
    EXPECT_EQ(m_manager->GetChannelCount(), 2);
    unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
    VisaSensorList::DestroyInstance();
    VisaLibrary::DestroyInstance();
    wxRemoveFile(path);
}

TEST_F(LLChannelManagerMergeTest, AnEmptyDeviceListCountsEveryChannelRemovedAndClosesThem)
{
    Merge();
    auto empty = std::make_unique<CChannelList>();
    EXPECT_EQ(m_manager->CountRemovedDevices(empty.get()), 2);
    EXPECT_EQ(m_manager->CountNewDevices(empty.get()), 0);
    m_manager->MergeDeviceList(empty.release());
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_host->GetMergerThread() == nullptr; }));
    EXPECT_EQ(m_manager->GetChannelCount(), 0);
    EXPECT_FALSE(m_manager->IsAnySensorConnected());
    EXPECT_EQ(m_manager->GetFirstListNode(), Node("100001"));
    EXPECT_EQ(Node("100002")->SensorHandle, 0u);
}

TEST_F(LLChannelManagerMergeTest, AListArrivingWhileAMergeRunsIsDroppedUnmerged)
{
    m_manager->MergeDeviceList(m_comm->GetDeviceList());
    ASSERT_NE(m_host->GetMergerThread(), nullptr);
    // A third sensor seen by a scan during the merge is not merged by it.
    ASSERT_EQ(KylSimPlug("KYL-18P", "100003"), KYL_SUCCESS);
    m_manager->MergeDeviceList(m_comm->GetDeviceList());
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_host->m_mergesEnded == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(m_manager->GetChannelCount(), 2);
    EXPECT_EQ(Node("100003"), nullptr);

    // The frame's closing refuses a merge as well.
    m_host->m_closing = true;
    m_manager->MergeDeviceList(m_comm->GetDeviceList());
    EXPECT_EQ(m_host->GetMergerThread(), nullptr);
    EXPECT_FALSE(m_manager->IsMergerRunning());
}

TEST_F(LLChannelManagerMergeTest, DestroyingTheManagerStopsAndWaitsForARunningMerger)
{
    ASSERT_EQ(KylSimReset("KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004"), KYL_SUCCESS);
    m_comm->OpenComm(&m_events);
    m_manager->MergeDeviceList(m_comm->GetDeviceList());
    ASSERT_TRUE(m_manager->IsMergerRunning());
    // The channel list and the manager go while the merger opens sensors;
    // the merger must be gone first (AddressSanitizer watches the rest).
    m_manager->RequestMergerStop();
    ASSERT_TRUE(m_manager->WaitForMergerEnd(20000));
    m_manager->DeleteChannelList();
    m_manager.reset();
    // Its end event went with the manager.
    m_host->SetMergerThread(nullptr);
    m_manager = std::make_unique<CLLChannelManagerHW>(m_host.get());
    m_manager->Initialize();

    // Destruction alone waits as well.
    m_manager->MergeDeviceList(m_comm->GetDeviceList());
    ASSERT_TRUE(m_manager->IsMergerRunning());
    m_manager.reset();
    m_host->SetMergerThread(nullptr);
    m_manager = std::make_unique<CLLChannelManagerHW>(m_host.get());
}
