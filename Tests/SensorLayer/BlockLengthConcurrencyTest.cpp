// Blocks of two lengths on a channel's road: a change of the point count, the
// auxiliary arrays switched on or off, VISA traces of an earlier setting. The
// acquisition and processing threads run for real, fed by a scripted driver
// or by scripted VISA fetches; every result carries a value of its own, so a
// block cut across two results shows.
#include "DataPathTestSupport.h"
#include "LLDataProcessing.h"
#include "USBDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using HvTest::WaitFor;

namespace
{
constexpr unsigned long kPatienceMs = 10000;

class BlockLengthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_node.SensorHandle = 5;
        m_node.ConnectionType = SENSOR_CONNECTION_DRIVER;
        m_channel.UnitMode = 0;
    }
    void TearDown() override
    {
        cxStopAndJoinWorker(m_acquisition);
        cxStopAndJoinWorker(m_processing);
    }

    void StartAcquisition(uint32_t expectedLength, bool visa)
    {
        m_acquisition = new CUSBDataManager(visa ? nullptr : &m_driver, &m_access, &m_acquisitionExit,
                                            m_node.SensorHandle, &m_channel.ProcessingWake, &m_channel.Raw,
                                            m_channel.RawLock, CS_CATEGORY_RAW_BUFFER, expectedLength,
                                            &m_channel.UnitMode, nullptr, 0);
        ASSERT_TRUE(cxRunJoinableWorker(m_acquisition));
        m_acquisition->SetAcquiring(true);
    }
    void StartProcessing()
    {
        m_processing = new CLLDataProcessing(&m_processingExit, &m_channel.ProcessingWake, &m_channel.Raw,
                                             &m_channel.Processed, &m_channel.Visualization,
                                             &m_channel.Consumer, m_channel.RawLock, m_channel.ProcessedLock,
                                             &m_channel.NewData, &m_channel.UnitMode);
        ASSERT_TRUE(cxRunJoinableWorker(m_processing));
    }
    void Deliver() { m_acquisition->OnDataAvailable(static_cast<int32_t>(m_node.SensorHandle), 0); }

    // Takes every whole block the window could read now, by the length the
    // processing recorded; each must hold one result's value only, and both
    // buffers must hold whole blocks.
    void TakeBlocks(std::vector<uint32_t>& lengths, std::vector<double>& values)
    {
        CCSLock guard(CS_CATEGORY_PROCESSED_BUFFER, m_channel.ProcessedLock, "BlockLengthTest", __LINE__);
        CBuffers* buffers[] = {&m_channel.Processed, &m_channel.Visualization};
        const uint32_t length = m_channel.Visualization.GetBlockLength();
        ASSERT_EQ(m_channel.Processed.GetBlockLength(), length);
        ASSERT_EQ(m_channel.Processed.GetCount(), m_channel.Visualization.GetCount());
        if (length == 0)
            return;
        ASSERT_EQ(m_channel.Visualization.GetCount() % length, 0u) << length;
        std::vector<double> block(length);
        while (m_channel.Visualization.GetCount() >= length)
        {
            for (CBuffers* buffer : buffers)
            {
                ASSERT_TRUE(buffer->Read(block.data(), length));
                for (double value : block)
                    ASSERT_EQ(value, block.front()) << "a block of " << length << " values joins two results";
            }
            lengths.push_back(length);
            values.push_back(block.front());
        }
    }

    // Lets the processing thread move what waits in the raw buffer, then,
    // once it has handed on the whole blocks expected (a block leaves the raw
    // buffer before it reaches the window's), takes every block it handed on.
    void ProcessWaitingBlocks(uint64_t expectedBlocks)
    {
        StartProcessing();
        m_channel.ProcessingWake.Post();
        ASSERT_TRUE(WaitFor([&] { return m_channel.Count(m_channel.Raw, m_channel.RawLock) == 0; }));
        ASSERT_TRUE(WaitFor([&] { return m_processing->GetProcessedBlockCount() >= expectedBlocks; }));
        TakeBlocks(m_lengths, m_values);
    }

    CChannelNode m_node;
    HvTest::CFakeChannelAccess m_access{&m_node};
    HvTest::CScriptedSensorComm m_driver;
    HvTest::SChannelBuffers m_channel;
    wxSemaphore m_acquisitionExit;
    wxSemaphore m_processingExit;
    CUSBDataManager* m_acquisition = nullptr;
    CLLDataProcessing* m_processing = nullptr;
    // Length and value of each block handed on.
    std::vector<uint32_t> m_lengths;
    std::vector<double> m_values;
};
} // namespace

TEST_F(BlockLengthTest, AfterABlockOf1500ValuesOnlyWholeBlocksOf3000AreHandedOnOverTheDriver)
{
    StartAcquisition(0, false);
    m_driver.Queue(HvTest::CScriptedSensorComm::FloatArray, 1500, 1e-3f);
    for (int i = 0; i < 3; ++i)
        m_driver.Queue(HvTest::CScriptedSensorComm::FloatArray, 3000, 2e-3f);
    Deliver();
    // All four stored before the processing thread looks at the raw buffer.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(m_channel.ProcessingWake.WaitTimeout(kPatienceMs), wxSEMA_NO_ERROR);
    ASSERT_NO_FATAL_FAILURE(ProcessWaitingBlocks(3));
    EXPECT_EQ(m_lengths, (std::vector<uint32_t>{3000, 3000, 3000}));
    EXPECT_EQ(m_values, (std::vector<double>(3, static_cast<double>(2e-3f))));
}

TEST_F(BlockLengthTest, AfterAVisaTraceOf1500ValuesOnlyWholeTracesOf3000AreHandedOn)
{
    m_node.ConnectionType = SENSOR_CONNECTION_VISA_LAN;
    m_node.RunState.MeasurementMode = 1;
    m_access.SetList(std::vector<float>(1500, 1e-3f));
    StartAcquisition(0, true); // no point count: every trace length passes
    ASSERT_EQ(m_channel.ProcessingWake.WaitTimeout(kPatienceMs), wxSEMA_NO_ERROR);
    m_access.SetList(std::vector<float>(3000, 2e-3f));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            CCSLock guard(CS_CATEGORY_RAW_BUFFER, m_channel.RawLock, "BlockLengthTest", __LINE__);
            return m_channel.Raw.GetBlockLength() == 3000 && m_channel.Raw.GetCount() >= 6000;
        }));
    cxStopAndJoinWorker(m_acquisition);
    const uint32_t waiting = m_channel.Count(m_channel.Raw, m_channel.RawLock);
    ASSERT_NO_FATAL_FAILURE(ProcessWaitingBlocks(waiting / 3000));
    EXPECT_EQ(m_lengths, std::vector<uint32_t>(waiting / 3000, 3000));
    EXPECT_EQ(m_values, std::vector<double>(waiting / 3000, static_cast<double>(2e-3f)));
}

TEST_F(BlockLengthTest, AVisaTraceIsKeptOnlyAtThePointCountAndSanitisedAsTheArraysItHolds)
{
    m_node.ConnectionType = SENSOR_CONNECTION_VISA_LAN;
    m_node.RunState.MeasurementMode = 1;
    m_channel.UnitMode = 2; // dBm: values are made fit for the logarithm
    m_access.SetList(std::vector<float>(8, 1e-3f));
    StartAcquisition(4, true);
    const int fetches = m_access.FetchCount();
    ASSERT_TRUE(WaitFor([&] { return m_access.FetchCount() >= fetches + 3; }));
    EXPECT_EQ(m_channel.Count(m_channel.Raw, m_channel.RawLock), 0u); // an earlier setting's trace
    EXPECT_EQ(m_channel.ProcessingWake.TryWait(), wxSEMA_BUSY);

    struct
    {
        std::vector<float> list;
        std::vector<double> stored;
    } cases[] = {
        // The trace alone: a sample of no power is the floor, not its
        // neighbour's value.
        {{1e-3f, 0.0f, 3e-3f, 4e-3f}, {1e-3f, 1e-32f, 3e-3f, 4e-3f}},
        // Trace, minimum and maximum: the maximum is at least the trace.
        {{1e-3f, 2e-3f, 3e-3f, 4e-3f, 1e-3f, 1e-3f, 1e-3f, 1e-3f, 0.0f, 0.0f, 5e-3f, 5e-3f},
         {1e-3f, 2e-3f, 3e-3f, 4e-3f, 1e-3f, 1e-3f, 1e-3f, 1e-3f, 1e-3f, 2e-3f, 5e-3f, 5e-3f}},
    };
    for (const auto& c : cases)
    {
        m_access.SetList(c.list);
        ASSERT_TRUE(WaitFor(
            [&]
            {
                CCSLock guard(CS_CATEGORY_RAW_BUFFER, m_channel.RawLock, "BlockLengthTest", __LINE__);
                return m_channel.Raw.GetBlockLength() == c.list.size();
            }));
        EXPECT_EQ(m_channel.Take(m_channel.Raw, m_channel.RawLock, static_cast<uint32_t>(c.list.size())),
                  c.stored);
    }
}

TEST_F(BlockLengthTest, SwitchingTheAuxiliaryArraysDuringATraceNeverHandsOnAGarbledTrace)
{
    constexpr size_t Points = 100;
    constexpr int Results = 240;
    StartProcessing();
    StartAcquisition(Points, false);
    // Runs of single traces and of traces with minimum and maximum, in
    // bursts of several results, while the window keeps reading.
    for (int i = 0; i < Results; ++i)
    {
        const bool aux = (i / 7) % 2 == 1;
        m_driver.Queue(aux ? HvTest::CScriptedSensorComm::AuxArrays : HvTest::CScriptedSensorComm::FloatArray,
                       Points, static_cast<float>(i + 1) * 1e-6f);
        if (i % 5 == 4)
        {
            Deliver();
            ASSERT_NO_FATAL_FAILURE(TakeBlocks(m_lengths, m_values));
        }
    }
    Deliver();
    ASSERT_TRUE(WaitFor(
        [&]
        { return m_driver.Taken() == Results && m_channel.Count(m_channel.Raw, m_channel.RawLock) == 0; }));
    ASSERT_NO_FATAL_FAILURE(TakeBlocks(m_lengths, m_values));

    ASSERT_FALSE(m_lengths.empty());
    for (size_t i = 0; i < m_lengths.size(); ++i)
    {
        EXPECT_TRUE(m_lengths[i] == Points || m_lengths[i] == 3 * Points) << m_lengths[i];
        // In the order the sensor measured them, each result at most once.
        if (i > 0)
        {
            EXPECT_GT(m_values[i], m_values[i - 1]);
        }
    }
}

TEST_F(BlockLengthTest, AnArrayDeliveredShorterThanAnnouncedIsNotStored)
{
    for (int32_t type : {HvTest::CScriptedSensorComm::FloatArray, HvTest::CScriptedSensorComm::AuxArrays})
    {
        SCOPED_TRACE(type);
        m_channel.Raw.Clear();
        StartAcquisition(0, false);
        const uint32_t arrays = type == HvTest::CScriptedSensorComm::AuxArrays ? 3 : 1;
        const int taken = m_driver.Taken();
        m_driver.Queue(type, 100, 1e-3f);
        // Only 60 values arrive: the rest of the work arrays still holds the
        // previous trace.
        m_driver.Queue(type, 100, 2e-3f, 60);
        m_driver.Queue(type, 100, 3e-3f);
        Deliver();
        ASSERT_TRUE(WaitFor([&] { return m_driver.Taken() == taken + 3; }));
        cxStopAndJoinWorker(m_acquisition);

        const std::vector<double> stored = m_channel.Take(m_channel.Raw, m_channel.RawLock, 2 * 100 * arrays);
        ASSERT_EQ(stored.size(), 2 * 100 * arrays);
        EXPECT_EQ(stored.front(), static_cast<double>(1e-3f));
        EXPECT_EQ(stored.back(), static_cast<double>(3e-3f));
        EXPECT_EQ(std::count(stored.begin(), stored.end(), static_cast<double>(2e-3f)), 0);
        EXPECT_EQ(m_channel.Raw.GetCount(), 0u);
        while (m_channel.ProcessingWake.TryWait() == wxSEMA_NO_ERROR)
        {
        }
    }
}
