// The sensor-driver wrapper against the simulated driver library: device
// scan, set-up queries, the command path with its send thread, and the
// reports that reach the main frame.
#include "ChannelList.h"
#include "DLSensorComm.h"
#include "GuiEvents.h"
#include "SensorCommTestSupport.h"
#include "SensorZeroingEvent.h"

#include "../Common/FakeVisaQueryAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using HvTest::LogContains;

namespace
{
struct SListed
{
    std::string resource, type, serial;
};

// Records, when each completion is answered (on the thread that answers it),
// the commands the sensor had received by then and how long after the
// recorder was made it came.
class CAnswerSnapshots : public HvTest::CCompletionRecorder
{
public:
    struct SSnapshot
    {
        int id;
        std::string log;
        std::chrono::steady_clock::duration after;
    };
    void QueueEvent(wxEvent* event) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_snapshots.push_back(
                {event->GetId(), HvTest::CommandLog("100001"), std::chrono::steady_clock::now() - m_start});
        }
        CCompletionRecorder::QueueEvent(event);
    }
    std::vector<SSnapshot> Snapshots()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_snapshots;
    }

private:
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::mutex m_mutex;
    std::vector<SSnapshot> m_snapshots;
};

std::vector<SListed> Listed(CChannelList& list)
{
    std::vector<SListed> listed;
    for (CChannelNode* node = list.GetFirstNode(); node; node = node->GetNext())
    {
        EXPECT_TRUE(node->IsPresent());
        EXPECT_EQ(node->ConnectionType, SENSOR_CONNECTION_DRIVER);
        EXPECT_EQ(node->SensorHandle, 0u);
        listed.push_back({node->ResourceName, node->SensorType, node->SerialNumber});
    }
    return listed;
}

class DLSensorCommTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(KylSimReset("KYL-18P:100001,KYL-18P:100002"), KYL_SUCCESS);
        m_comm.OpenComm(&m_events);
    }

    int32_t Open(const char* resource)
    {
        int32_t handle = 0;
        EXPECT_EQ(m_comm.OpenSensor(&handle, resource), 0u);
        EXPECT_NE(handle, 0);
        return handle;
    }

    HvTest::CRecordingSensorEventHandler m_events;
    CDLSensorComm m_comm;
};

const char* const Resource1 = "HVKYL::KYL-18P::100001";
} // namespace

TEST_F(DLSensorCommTest, ScanListsOnlyTheMeasurementSensors)
{
    ASSERT_EQ(KylSimReset("KYL-18P:1\nBOOT-KYL:2\nUPD-KYLM:3\nKYL-18FU:4\nKYLX-40C:5\nKYL-18P:6 inuse=1\n"
                          "KYL-8H:7 unplugged=1\n"),
              KYL_SUCCESS);
    m_comm.OpenComm(&m_events);
    HvTest::CFakeVisaQueryAccess visa; // the driver's own sensors stay listed while VISA is loaded

    std::unique_ptr<CChannelList> list(m_comm.GetDeviceList());
    ASSERT_NE(list, nullptr);
    const std::vector<SListed> listed = Listed(*list);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].resource, "HVKYL::KYL-18P::1");
    EXPECT_EQ(listed[0].type, "KYL-18P");
    EXPECT_EQ(listed[0].serial, "1");
    EXPECT_EQ(listed[1].type, "KYLX-40C"); // begins with "KYL" only
    EXPECT_EQ(listed[2].serial, "6");      // held elsewhere: listed, the open tells
}

TEST_F(DLSensorCommTest, AnEmptyDeviceListIsAnEmptyChannelList)
{
    ASSERT_EQ(KylSimReset(""), KYL_SUCCESS);
    m_comm.OpenComm(&m_events);
    std::unique_ptr<CChannelList> list(m_comm.GetDeviceList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetFirstNode(), nullptr);
}

TEST_F(DLSensorCommTest, SetupQueriesFillTheNodeFromTheSensor)
{
    std::unique_ptr<CChannelList> list(m_comm.GetDeviceList());
    CChannelNode* node = list->GetFirstNode();
    ASSERT_NE(node, nullptr);
    node->SensorHandle = Open(node->ResourceName);

    HvTest::RunOnWorker(
        [&]
        {
            list->StopAllMeasurements(m_comm, node->GetDriverHandle());
            list->InitSensorParameters(m_comm, node->GetDriverHandle());
            list->QuerySystemInfo(m_comm, node->GetDriverHandle());
            if (node->ParamTable.IsSupported(2, 7))
                list->QuerySParameterSets(m_comm, node->GetDriverHandle());
        });

    EXPECT_EQ(HvTest::CommandLog("100001"),
              "INIT:CONT OFF\nABOR\n*RST\nSYST:INIT\nSYST:INFO?\nSYST:MINP?\nSENS:CORR:SPD:LIST?\n");
    // Family P: its group masks, and every measurement function.
    EXPECT_EQ(node->ParamTable.GetGroupMask(2), 0x940u);
    EXPECT_EQ(node->ParamTable.GetGroupMask(3), 0x73FFFBFFu);
    EXPECT_EQ(node->ParamTable.GetGroupMask(9), 0xFFFE7u);
    EXPECT_TRUE(node->ParamTable.IsSupported(3, 1));
    EXPECT_FALSE(node->ParamTable.IsSupported(3, 11));
    for (int i = 0; i < MEAS_FUNCTION_COUNT; ++i)
        EXPECT_TRUE(node->MeasFunctionFlags[i]) << i;

    EXPECT_EQ(node->FirmwareVersion, 151200);
    EXPECT_TRUE(node->SystemInfo.Contains(wxT("SW Build: 15.12.0\n")));
    EXPECT_FALSE(node->SystemInfo.Contains(wxT("\r")));
    EXPECT_DOUBLE_EQ(node->MaxPower, 0.2);
    EXPECT_FLOAT_EQ(static_cast<float>(node->ParamTable.GetEntry(8, 5).m_currentValue), 1e-10f);

    ASSERT_EQ(node->SParameterSetCount, 2);
    EXPECT_EQ(node->SParameterSetNames[0], wxString(wxT("Adapter 3.5 mm to N")));
    EXPECT_EQ(node->SParameterSetNames[1], wxString(wxT("Attenuator 20 dB")));
    EXPECT_TRUE(node->HasSParameterDataSets());
    EXPECT_TRUE(m_events.Errors().empty());
}

TEST_F(DLSensorCommTest, GuiCommandsGoInOrderEachAfterTheAcceptanceOfThePrevious)
{
    const int32_t handle = Open(Resource1);
    // Zeroing takes 4 s of sensor time, 2 s at this speed; the sensor accepts
    // it when it ends.
    ASSERT_EQ(KylSimSetSpeedUp(2.0), KYL_SUCCESS);
    CAnswerSnapshots completions;
    wxCommandEvent first = completions.Event(1), second = completions.Event(2);
    m_comm.SendCommand(handle, "CAL:ZERO:AUTO ONCE", &first);
    m_comm.SendCommand(handle, "SENS:AVER:COUN 8", &second);

    ASSERT_TRUE(HvTest::WaitUntil([&] { return completions.Ids().size() == 2; }, 10s));
    EXPECT_EQ(completions.Ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(HvTest::CommandLog("100001"), "CAL:ZERO:AUTO ONCE\nSENS:AVER:COUN 8\n");
    // The zeroing was answered once the sensor had ended it, and the next
    // command had not been sent before.
    const std::vector<CAnswerSnapshots::SSnapshot> answers = completions.Snapshots();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].id, 1);
    EXPECT_EQ(answers[0].log, "CAL:ZERO:AUTO ONCE\n");
    EXPECT_GE(answers[0].after, 1900ms);
    EXPECT_EQ(answers[1].log, "CAL:ZERO:AUTO ONCE\nSENS:AVER:COUN 8\n");
}

TEST_F(DLSensorCommTest, ClosingTheSensorReleasesTheSenderAndAnswersWhatItDropsUnsent)
{
    const int32_t handle = Open(Resource1);
    ASSERT_EQ(KylSimSetSpeedUp(0.1), KYL_SUCCESS); // zeroing would outlast the acceptance wait
    HvTest::CCompletionRecorder completions;
    wxCommandEvent events[3] = {completions.Event(1), completions.Event(2), completions.Event(3)};
    m_comm.SendCommand(handle, "CAL:ZERO:AUTO ONCE", &events[0]);
    m_comm.SendCommand(handle, "SENS:AVER:COUN 8", &events[1]);
    m_comm.SendCommand(handle, "SENS:AVER:COUN 16", &events[2]);
    // A zeroing dialog's request behind them.
    wxEvtHandler zeroDialog;
    std::vector<bool> zeroingFailed;
    zeroDialog.Bind(EVT_SENSOR_ZEROING,
                    [&](wxCommandEvent& answer) { zeroingFailed.push_back(IsZeroingMarkedFailed(answer)); });
    wxCommandEvent zeroing(EVT_SENSOR_ZEROING, wxID_ANY);
    zeroing.SetEventObject(&zeroDialog);
    m_comm.SendCommand(handle, "CAL:ZERO:AUTO ONCE", &zeroing);
    ASSERT_TRUE(HvTest::WaitUntil([] { return LogContains("100001", "CAL:ZERO:AUTO ONCE"); }));

    const auto closedAt = std::chrono::steady_clock::now();
    EXPECT_EQ(m_comm.CloseSensor(handle), 0u);
    // Whoever waits for a command hears of it, sent or not; a zeroing that
    // was never sent did not succeed.
    ASSERT_TRUE(
        HvTest::WaitUntil([&] { return completions.Ids().size() == 3 && !zeroingFailed.empty(); }, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - closedAt, 5s);
    std::vector<int> answered = completions.Ids();
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(zeroingFailed, std::vector<bool>{true});
    EXPECT_EQ(HvTest::CommandLog("100001"), "CAL:ZERO:AUTO ONCE\n");
}

TEST_F(DLSensorCommTest, AReopenedResourceReusesItsItemWithoutTheOldCommands)
{
    int32_t handle = Open(Resource1);
    HvTest::CCompletionRecorder completions;
    wxCommandEvent zero = completions.Event(1), stale = completions.Event(2), fresh = completions.Event(3);
    m_comm.SendCommand(handle, "CAL:ZERO:AUTO ONCE", &zero);
    m_comm.SendCommand(handle, "SENS:AVER:COUN 8", &stale);
    ASSERT_TRUE(HvTest::WaitUntil([] { return LogContains("100001", "CAL:ZERO:AUTO ONCE"); }));

    m_comm.CloseSensor(handle);
    const int32_t oldHandle = handle;
    handle = Open(Resource1);
    EXPECT_NE(handle, oldHandle);
    EXPECT_EQ(m_comm.GetCommItemCount(), 1u);
    KylSimClearCommandLog("100001");

    m_comm.SendCommand(handle, "SENS:AVER:COUN 4", &fresh);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return completions.Ids().size() == 3; }, 15s));
    HvTest::WaitUntil([] { return false; }, 200ms);
    // The stale command was answered when the close dropped it, unsent.
    std::vector<int> answered = completions.Ids();
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(answered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(HvTest::CommandLog("100001"), "SENS:AVER:COUN 4\n");
    // Nothing reaches a handle that is no longer bound.
    m_comm.SendCommand(oldHandle, "SENS:AVER:COUN 2", nullptr);
    EXPECT_EQ(m_comm.GetQueuedCommandCount(oldHandle), -1);
}

TEST_F(DLSensorCommTest, ClosingTheDriverReleasesAWaitingSenderAtOnce)
{
    const int32_t handle = Open(Resource1);
    ASSERT_EQ(KylSimSetSpeedUp(0.1), KYL_SUCCESS);
    std::chrono::steady_clock::duration waited{};
    std::thread sender(
        [&]
        {
            const auto start = std::chrono::steady_clock::now();
            m_comm.SendCommand(handle, "CAL:ZERO:AUTO ONCE", nullptr);
            waited = std::chrono::steady_clock::now() - start;
        });
    ASSERT_TRUE(HvTest::WaitUntil([] { return LogContains("100001", "CAL:ZERO:AUTO ONCE"); }));
    m_comm.CloseComm();
    sender.join();
    EXPECT_LT(waited, 5s);
}

TEST_F(DLSensorCommTest, CommandsThroughTheSendThreadAreSevenBitText)
{
    const int32_t handle = Open(Resource1);
    HvTest::CCompletionRecorder completions;
    wxCommandEvent done = completions.Event(1);
    m_comm.SendCommand(handle, "SENS:FREQ 1e9 \xB5", &done);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return !completions.Ids().empty(); }));
    const std::string log = HvTest::CommandLog("100001");
    EXPECT_EQ(log.rfind("SENS:FREQ 1e9 _", 0), 0u) << log;
    for (char c : log)
        EXPECT_LT(static_cast<unsigned char>(c), 128u);
}

TEST_F(DLSensorCommTest, ResultStatusesReachTheMainFrameButAnEmptyQueueDoesNot)
{
    const int32_t handle = Open(Resource1);
    int32_t kind = 0, group = 0, param = 0;
    EXPECT_EQ(m_comm.GetData(handle, &kind, &group, &param), KYL_STATUS_NO_RESULT);
    EXPECT_TRUE(m_events.Errors().empty());

    float values[3];
    const uint32_t status = m_comm.GetFloatResult(handle, &values[0], &values[1], &values[2]);
    EXPECT_NE(status, 0u);
    EXPECT_NE(m_comm.GetData(12345, &kind, &group, &param), 0u);
    const auto errors = m_events.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], std::make_pair(handle, status));
    EXPECT_EQ(errors[1].first, 12345);
}

TEST_F(DLSensorCommTest, SensorErrorsStatesAndDeviceChangesReachTheMainFrame)
{
    const int32_t handle = Open(Resource1);
    KylSimInjectError("100001", KYL_ERROR_DATA_OUT_OF_RANGE);
    KylSimInjectState("100001", KYL_STATE_WAITING_FOR_TRIGGER);
    KylSimPlug("KYL-40C", "200001");
    ASSERT_TRUE(HvTest::WaitUntil(
        [&] {
            return !m_events.Errors().empty() && !m_events.States().empty() && m_events.DeviceChanges() > 0;
        }));
    EXPECT_EQ(m_events.Errors()[0], std::make_pair(handle, KYL_ERROR_DATA_OUT_OF_RANGE));
    EXPECT_EQ(m_events.States()[0], std::make_pair(handle, KYL_STATE_WAITING_FOR_TRIGGER));
}

TEST_F(DLSensorCommTest, DataNoticesReachTheRegisteredHandlerWhileItIsSet)
{
    const int32_t handle = Open(Resource1);
    HvTest::CCountingDataHandler handler;
    m_comm.SetDataAvailableHandler(handle, &handler);
    HvTest::RunOnWorker([&] { m_comm.SendCommand(handle, "SYST:INFO?", nullptr); });
    EXPECT_GE(handler.Count(), 1); // answers are queued before the acceptance

    m_comm.SetDataAvailableHandler(handle, nullptr);
    const int before = handler.Count();
    HvTest::RunOnWorker([&] { m_comm.SendCommand(handle, "SYST:INFO?", nullptr); });
    EXPECT_EQ(handler.Count(), before);
}
