// The acquisition and processing threads running for real: driver channels
// against the simulated driver library, VISA channels against a double of the
// channel manager's fetches. Every test ends its threads the way the channel
// manager does (CDataChannelRecord::Release) and checks that they are gone.
#include "ChannelList.h"
#include "DataChannelRecord.h"
#include "DataPathTestSupport.h"
#include "GuiEvents.h"
#include "HVLog.h"
#include "LLDataProcessing.h"
#include "SensorCommTestSupport.h"
#include "USBDataManager.h"
#include "UnitConversion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using HvTest::WaitFor;

namespace
{
constexpr unsigned long kDataPathPatienceMs = 10000;

// The acquisition thread with a count of the driver's notices.
class CCountingDataManager : public CUSBDataManager
{
public:
    using CUSBDataManager::CUSBDataManager;
    void OnDataAvailable(int32_t sensorHandle, int32_t value) override
    {
        ++m_notices;
        CUSBDataManager::OnDataAvailable(sensorHandle, value);
    }
    int Notices() const { return m_notices; }

private:
    std::atomic<int> m_notices{0};
};

// A started channel as the channel manager builds it, around one node.
class DataPathConcurrencyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(KylSimReset("KYL-18P:100001"), KYL_SUCCESS);
        m_comm.OpenComm(&m_events);
        m_list.reset(m_comm.GetDeviceList());
        ASSERT_NE(m_list, nullptr);
        m_node = m_list->GetFirstNode();
        ASSERT_NE(m_node, nullptr);
        int32_t handle = 0;
        ASSERT_EQ(m_comm.OpenSensor(&handle, m_node->ResourceName), 0u);
        m_node->SensorHandle = static_cast<uint32_t>(handle);
        m_node->Settings.ChannelName.Set("A");
        m_handle = handle;
        m_access.SetNode(m_node);
    }

    void TearDown() override
    {
        m_record.Release();
        m_comm.CloseComm();
    }

    // The record's signals, buffers and locks; processing unless statistics.
    void BuildChannel(bool statistics)
    {
        CCSRepository* repository = CCSRepository::GetInstance();
        m_record.SetSensorName("A");
        m_record.SensorHandle = m_node->SensorHandle;
        m_record.RawBufferLock = repository->CreateLock(CS_CATEGORY_RAW_BUFFER);
        m_record.ProcessedBufferLock = repository->CreateLock(CS_CATEGORY_PROCESSED_BUFFER);
        m_record.AcquisitionExitSignal = new wxSemaphore;
        if (statistics)
            return;
        m_record.ProcessingWakeSignal = new wxSemaphore;
        m_record.RawBuffer = new CBuffers(HvTest::SChannelBuffers::Capacity, "RawDataBuffer for A");
        m_record.ProcessedBuffer =
            new CBuffers(HvTest::SChannelBuffers::Capacity, "ProcessedDataBuffer for A");
        m_record.ProcessingExitSignal = new wxSemaphore;
        m_record.ProcessingThread = new CLLDataProcessing(
            m_record.ProcessingExitSignal, m_record.ProcessingWakeSignal, m_record.RawBuffer,
            m_record.ProcessedBuffer, m_node->VisualizationBuffer, &m_consumer, m_record.RawBufferLock,
            m_record.ProcessedBufferLock, &m_newData, &m_unitMode);
        ASSERT_TRUE(cxRunJoinableWorker(m_record.ProcessingThread));
    }

    CCountingDataManager* StartAcquisition(uint32_t expectedLength,
                                           IMeasurementResultClient* client = nullptr)
    {
        const bool statistics = m_record.ProcessingThread == nullptr;
        auto* acquisition =
            new CCountingDataManager(&m_comm, &m_access, m_record.AcquisitionExitSignal, m_node->SensorHandle,
                                     statistics ? &m_consumer : m_record.ProcessingWakeSignal,
                                     statistics ? m_node->VisualizationBuffer : m_record.RawBuffer,
                                     statistics ? m_record.ProcessedBufferLock : m_record.RawBufferLock,
                                     statistics ? CS_CATEGORY_PROCESSED_BUFFER : CS_CATEGORY_RAW_BUFFER,
                                     expectedLength, &m_unitMode, client, 7);
        m_record.AcquisitionThread = acquisition;
        EXPECT_TRUE(cxRunJoinableWorker(m_record.AcquisitionThread));
        return acquisition;
    }

    void Send(const char* command) { m_comm.SendCommand(m_handle, command, nullptr); }

    void StartTrace(int points, bool aux)
    {
        Send(aux ? "SENS:AUX MINMAX" : "SENS:AUX NONE");
        Send("SENS:FUNC \"XTIM:POW\"");
        Send(("SENS:TRAC:POIN " + std::to_string(points)).c_str());
        Send("SENS:TRAC:TIME 0.001");
        Send("INIT:CONT ON");
    }

    void StartScalar()
    {
        Send("SENS:FUNC \"POW:AVG\"");
        Send("SENS:POW:AVG:CHOP:STAT OFF");
        Send("SENS:POW:AVG:APER 0.001");
        Send("INIT:CONT ON");
    }

    uint32_t Count(CBuffers* buffer, wxCriticalSection* lock, int category)
    {
        CCSLock guard(category, lock, "DataPathConcurrencyTest::Count", __LINE__);
        return buffer->GetCount();
    }
    std::vector<double> Take(CBuffers* buffer, wxCriticalSection* lock, int category, uint32_t count)
    {
        std::vector<double> values(count);
        CCSLock guard(category, lock, "DataPathConcurrencyTest::Take", __LINE__);
        if (!buffer->Read(values.data(), count))
            values.clear();
        return values;
    }
    uint32_t BlockLength(CBuffers* buffer, wxCriticalSection* lock, int category)
    {
        CCSLock guard(category, lock, "DataPathConcurrencyTest::BlockLength", __LINE__);
        return buffer->GetBlockLength();
    }

    // Ends the channel's threads as the channel manager does; afterwards no
    // thread of the channel may exist.
    void StopChannelAndExpectItsThreadsGone(const HvTest::ThreadIds& threadsBefore)
    {
        m_record.Release();
        EXPECT_EQ(HvTest::ThreadsStartedSince(threadsBefore), 0);
    }

    HvTest::CRecordingSensorEventHandler m_events;
    CDLSensorComm m_comm;
    std::unique_ptr<CChannelList> m_list;
    CChannelNode* m_node = nullptr;
    int32_t m_handle = 0;
    HvTest::CFakeChannelAccess m_access;
    CDataChannelRecord m_record;
    wxSemaphore m_consumer;
    std::atomic<int> m_unitMode{2};
    std::atomic<unsigned char> m_newData{0};
};

using DriverChannelTest = DataPathConcurrencyTest;
} // namespace

namespace
{
// Each case on a sensor of its own: a trace still on its way from the case
// before would otherwise arrive in the next one with the old block length.
struct STraceUnitCase
{
    const char* name;
    bool aux;
    int unitMode;
    uint32_t blockLength;
};

class DriverChannelTraceTest : public DataPathConcurrencyTest,
                               public ::testing::WithParamInterface<STraceUnitCase>
{
};
} // namespace

TEST_P(DriverChannelTraceTest, ATraceReachesTheProcessedBufferInTheWindowsUnitAndTheVisualisationInWatts)
{
    const STraceUnitCase& c = GetParam();
    const HvTest::ThreadIds threadsBefore = HvTest::ProcessThreadIds();
    m_unitMode = c.unitMode;
    BuildChannel(false);
    CUSBDataManager* acquisition = StartAcquisition(256);
    StartTrace(256, c.aux);
    acquisition->SetAcquiring(true);

    ASSERT_EQ(m_consumer.WaitTimeout(kDataPathPatienceMs), wxSEMA_NO_ERROR);
    EXPECT_EQ(m_newData.load(), 1);
    const int processedCategory = CS_CATEGORY_PROCESSED_BUFFER;
    std::vector<double> watts, shown;
    {
        CCSLock guard(processedCategory, m_record.ProcessedBufferLock, "test", __LINE__);
        ASSERT_GE(m_node->VisualizationBuffer->GetCount(), c.blockLength);
        ASSERT_GE(m_record.ProcessedBuffer->GetCount(), c.blockLength);
        watts.resize(c.blockLength);
        shown.resize(c.blockLength);
        m_node->VisualizationBuffer->Read(watts.data(), c.blockLength);
        m_record.ProcessedBuffer->Read(shown.data(), c.blockLength);
    }
    for (uint32_t i = 0; i < c.blockLength; ++i)
    {
        const double want = c.unitMode == 2   ? ConvertWattToDbm(watts[i])
                            : c.unitMode == 3 ? ConvertWattToDbuv(watts[i])
                                              : watts[i];
        ASSERT_NEAR(shown[i], want, 1e-9) << i;
        if (c.unitMode != 0)
        {
            ASSERT_GE(watts[i], 1e-32) << i; // sanitised for the logarithm
        }
    }
    Send("INIT:CONT OFF");
    StopChannelAndExpectItsThreadsGone(threadsBefore);
}

INSTANTIATE_TEST_SUITE_P(Units, DriverChannelTraceTest,
                         ::testing::Values(STraceUnitCase{"DbmMainTrace", false, 2, 256},
                                           STraceUnitCase{"DbuvWithAuxTraces", true, 3, 3 * 256},
                                           STraceUnitCase{"WattsMainTrace", false, 0, 256}),
                         [](const ::testing::TestParamInfo<STraceUnitCase>& info) { return info.param.name; });

TEST_F(DriverChannelTest, ResultsBeforeTheWakeAreDroppedWhileParameterAnswersAreStored)
{
    BuildChannel(false);
    CCountingDataManager* acquisition = StartAcquisition(0);
    StartTrace(128, false);
    ASSERT_TRUE(WaitFor([&] { return acquisition->Notices() >= 10; }));
    Send("SENS:TRAC:TIME 0.002"); // answers with the new range of the trace offset (7,2)
    ASSERT_TRUE(WaitFor([&] { return m_node->ParamTable.GetEntry(7, 2).m_minimum == -0.002f; }));
    EXPECT_EQ(Count(m_record.RawBuffer, m_record.RawBufferLock, CS_CATEGORY_RAW_BUFFER), 0u);
    EXPECT_EQ(m_consumer.TryWait(), wxSEMA_BUSY);

    acquisition->SetAcquiring(true);
    ASSERT_EQ(m_consumer.WaitTimeout(kDataPathPatienceMs), wxSEMA_NO_ERROR);
}

TEST_F(DriverChannelTest, ArraysOfAnOldPointCountAreDroppedUntilTheSensorDeliversTheNewOne)
{
    BuildChannel(false);
    CCountingDataManager* acquisition = StartAcquisition(1000);
    StartTrace(1000, false);
    acquisition->SetAcquiring(true);
    ASSERT_EQ(m_consumer.WaitTimeout(kDataPathPatienceMs), wxSEMA_NO_ERROR);

    // The point count changes: the sensor still sends 1000 for a while.
    acquisition->SetExpectedBlockLength(500);
    const int noticesBefore = acquisition->Notices();
    ASSERT_TRUE(WaitFor([&] { return acquisition->Notices() >= noticesBefore + 5; }));
    EXPECT_EQ(BlockLength(m_record.RawBuffer, m_record.RawBufferLock, CS_CATEGORY_RAW_BUFFER), 1000u);

    Send("SENS:TRAC:POIN 500");
    ASSERT_TRUE(WaitFor(
        [&]
        { return BlockLength(m_record.RawBuffer, m_record.RawBufferLock, CS_CATEGORY_RAW_BUFFER) == 500u; }));
}

TEST_F(DriverChannelTest, AnEndingAcquisitionThreadLeavesTheNoticesToTheThreadThatReplacedIt)
{
    // The thread of an earlier start of the channel still runs when the
    // channel is started again; it ends only after its successor registered.
    BuildChannel(false);
    wxSemaphore earlierExit;
    CCountingDataManager* earlier = new CCountingDataManager(
        &m_comm, &m_access, &earlierExit, m_node->SensorHandle, nullptr, m_record.RawBuffer,
        m_record.RawBufferLock, CS_CATEGORY_RAW_BUFFER, 0, &m_unitMode, nullptr, 0);
    CUSBDataManager* running = earlier;
    ASSERT_TRUE(cxRunJoinableWorker(running));
    StartTrace(128, false);
    ASSERT_TRUE(WaitFor([&] { return earlier->Notices() > 0; }));
    CCountingDataManager* successor = StartAcquisition(0);
    ASSERT_TRUE(WaitFor([&] { return successor->Notices() > 0; }));

    cxStopAndJoinWorker(running);
    const int notices = successor->Notices();
    EXPECT_TRUE(WaitFor([&] { return successor->Notices() >= notices + 5; }));
    Send("INIT:CONT OFF");
}

TEST_F(DriverChannelTest, AStatisticsChannelWritesTheVisualisationBufferAndWakesTheWindow)
{
    const HvTest::ThreadIds threadsBefore = HvTest::ProcessThreadIds();
    m_node->VisualizationBuffer->Clear();
    BuildChannel(true);
    CUSBDataManager* acquisition = StartAcquisition(0);
    StartScalar();
    acquisition->SetAcquiring(true);

    ASSERT_EQ(m_consumer.WaitTimeout(kDataPathPatienceMs), wxSEMA_NO_ERROR);
    EXPECT_GE(Count(m_node->VisualizationBuffer, m_record.ProcessedBufferLock, CS_CATEGORY_PROCESSED_BUFFER),
              1u);
    // The sensor does not offer triples (3,30): one value per result.
    EXPECT_EQ(
        BlockLength(m_node->VisualizationBuffer, m_record.ProcessedBufferLock, CS_CATEGORY_PROCESSED_BUFFER),
        1u);
    StopChannelAndExpectItsThreadsGone(threadsBefore);
}

TEST_F(DriverChannelTest, WithAResultClientSingleResultsGoToTheClientInstead)
{
    HvTest::CRecordingResultClient client;
    m_node->VisualizationBuffer->Clear();
    BuildChannel(true);
    CUSBDataManager* acquisition = StartAcquisition(0, &client);
    StartScalar();
    acquisition->SetAcquiring(true);

    ASSERT_TRUE(WaitFor([&] { return client.Results().size() >= 3; }));
    const auto result = client.Results().front();
    EXPECT_EQ(result.clientValue, 7);
    EXPECT_GT(result.first, 0.0f);
    EXPECT_GE(result.third, result.first); // sanitised: the peak is the largest
    EXPECT_EQ(Count(m_node->VisualizationBuffer, m_record.ProcessedBufferLock, CS_CATEGORY_PROCESSED_BUFFER),
              0u);
    EXPECT_EQ(m_consumer.TryWait(), wxSEMA_BUSY);
    // The client lives in this scope: the threads end before it goes.
    m_record.Release();
}

TEST_F(DriverChannelTest, StopWhileWaitingForDataReturnsAtOnce)
{
    const HvTest::ThreadIds threadsBefore = HvTest::ProcessThreadIds();
    BuildChannel(false);
    StartAcquisition(0);
    const auto started = std::chrono::steady_clock::now();
    StopChannelAndExpectItsThreadsGone(threadsBefore);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

namespace
{
// A VISA channel: the node is reached through VISA, the fetches are the
// double's.
class VisaChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_node.ConnectionType = SENSOR_CONNECTION_VISA_LAN;
        m_node.SensorHandle = 77;
        m_node.RunState.MeasurementMode = 2;
        m_rawLock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_RAW_BUFFER);
    }
    void TearDown() override
    {
        cxStopAndJoinWorker(m_acquisition);
        CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_RAW_BUFFER, m_rawLock);
    }

    void Start()
    {
        m_acquisition =
            new CUSBDataManager(nullptr, &m_access, &m_exit, m_node.SensorHandle, &m_blocks, &m_raw,
                                m_rawLock, CS_CATEGORY_RAW_BUFFER, 0, &m_unitMode, nullptr, 0);
        ASSERT_TRUE(cxRunJoinableWorker(m_acquisition));
        m_acquisition->SetAcquiring(true);
    }
    // The next stored block, taken out of the raw buffer.
    std::vector<double> NextBlock()
    {
        if (m_blocks.WaitTimeout(kDataPathPatienceMs) != wxSEMA_NO_ERROR)
            return {};
        CCSLock guard(CS_CATEGORY_RAW_BUFFER, m_rawLock, "VisaChannelTest::NextBlock", __LINE__);
        std::vector<double> values(m_raw.GetBlockLength());
        if (!m_raw.Read(values.data(), static_cast<uint32_t>(values.size())))
            values.clear();
        return values;
    }

    CChannelNode m_node;
    HvTest::CFakeChannelAccess m_access{&m_node};
    CBuffers m_raw{HvTest::SChannelBuffers::Capacity, "RawDataBuffer for V"};
    wxCriticalSection* m_rawLock = nullptr;
    wxSemaphore m_exit;
    wxSemaphore m_blocks;
    std::atomic<int> m_unitMode{2};
    CUSBDataManager* m_acquisition = nullptr;
};
} // namespace

TEST_F(VisaChannelTest, ScalarPollsKeepTheLastValueUntilAFetchSucceeds)
{
    m_access.SetScalar(0.0f, false); // every fetch fails
    Start();
    EXPECT_EQ(NextBlock(), (std::vector<double>{static_cast<double>(1e-9f)}));
    m_access.SetScalar(-2e-3f);
    ASSERT_TRUE(WaitFor([&] { return NextBlock() == std::vector<double>{static_cast<double>(2e-3f)}; }));
    m_access.SetScalar(0.0f, false);
    EXPECT_EQ(NextBlock(), (std::vector<double>{static_cast<double>(2e-3f)}));
}

TEST_F(VisaChannelTest, ATraceIsStoredAsItsThreeArraysAndAnOversizedListIsDroppedWithOneReport)
{
    // The log entry of a worker reaches the GUI thread as an event.
    wxEvtHandler mainFrame;
    HVLog::SetMainFrame(&mainFrame);
    int reports = 0;
    mainFrame.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent& event)
        {
            EXPECT_TRUE(wxThread::IsMain());
            ++reports;
            event.Skip();
        },
        HVLogEventId);

    m_node.RunState.MeasurementMode = 1;
    m_access.SetList({1e-3f, 2e-3f, 0.5e-3f, 0.5e-3f, 4e-3f, 4e-3f});
    Start();
    const std::vector<double> trace = NextBlock();
    ASSERT_EQ(trace.size(), 6u);
    EXPECT_EQ(trace[0], static_cast<double>(1e-3f));
    EXPECT_EQ(trace[5], static_cast<double>(4e-3f)); // peak of the second point

    m_access.SetList(std::vector<float>(3 * CUSBDataManager::WorkArrayLength + 3, 1e-3f));
    const int fetches = m_access.FetchCount();
    ASSERT_TRUE(WaitFor([&] { return m_access.FetchCount() >= fetches + 3; }));
    EXPECT_GE(m_acquisition->GetOversizedResultCount(), 2u);
    EXPECT_TRUE(HvTest::WaitUntil([&] { return reports >= 1; }));
    HvTest::WaitUntil([] { return false; }, 100ms);
    EXPECT_EQ(reports, 1);
    HVLog::SetMainFrame(nullptr);
}

TEST_F(VisaChannelTest, StopDuringAFetchEndsOnceTheFetchGivesUp)
{
    const HvTest::ThreadIds threadsBefore = HvTest::ProcessThreadIds();
    m_access.HoldFetchesUntilStopped();
    Start();
    ASSERT_TRUE(WaitFor([&] { return m_access.WasHeld(); }));
    cxStopAndJoinWorker(m_acquisition);
    EXPECT_EQ(HvTest::ThreadsStartedSince(threadsBefore), 0);
    EXPECT_EQ(m_blocks.TryWait(), wxSEMA_BUSY); // nothing stored once stopping
}
