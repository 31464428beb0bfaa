// The processing thread in front of a window whose buffers are full: the
// block it has no room for waits for the reader instead of being dropped,
// a reader that stopped reading does not stall the channel for good, and a
// clear of the buffers takes the waiting block of the old settings along. The
// thread runs for real; the test plays the acquisition thread and the
// window's data thread.
#include "DataPathTestSupport.h"
#include "LLDataProcessing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;
using HvTest::SChannelBuffers;
using HvTest::WaitFor;

namespace
{
constexpr uint32_t kBlock = 4;
constexpr auto kPatience = 60000ms;

class FullWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { m_channel.UnitMode = 0; }
    void TearDown() override { cxStopAndJoinWorker(m_processing); }

    void StartProcessing(std::chrono::milliseconds patience)
    {
        m_processing = new CLLDataProcessing(&m_processingExit, &m_channel.ProcessingWake, &m_channel.Raw,
                                             &m_channel.Processed, &m_channel.Visualization,
                                             &m_channel.Consumer, m_channel.RawLock, m_channel.ProcessedLock,
                                             &m_channel.NewData, &m_channel.UnitMode);
        m_processing->SetRoomWaitPatience(patience);
        ASSERT_TRUE(cxRunJoinableWorker(m_processing));
    }

    // The window's backlog: both buffers hold blocks up to the last one
    // that fits.
    void FillWindowBuffers()
    {
        const std::vector<double> filler(SChannelBuffers::Capacity - kBlock, 0.5);
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, m_channel.ProcessedLock, "FullWindowTest::Fill", __LINE__);
        for (CBuffers* buffer : {&m_channel.Processed, &m_channel.Visualization})
        {
            ASSERT_TRUE(buffer->WriteWithLimit(filler.data(), static_cast<uint32_t>(filler.size())));
            buffer->SetBlockLength(kBlock);
        }
    }
    // A block from the acquisition thread, and its wake.
    void Acquire(const std::vector<double>& block)
    {
        {
            CCSLock lock(CS_CATEGORY_RAW_BUFFER, m_channel.RawLock, "FullWindowTest::Acquire", __LINE__);
            ASSERT_TRUE(m_channel.Raw.WriteWithLimit(block.data(), kBlock));
            m_channel.Raw.SetBlockLength(kBlock);
        }
        m_channel.ProcessingWake.Post();
    }
    // The window's data thread reads one block of both buffers.
    void ReadOneBlock()
    {
        ASSERT_EQ(m_channel.Take(m_channel.Processed, m_channel.ProcessedLock, kBlock).size(), kBlock);
        ASSERT_EQ(m_channel.Take(m_channel.Visualization, m_channel.ProcessedLock, kBlock).size(), kBlock);
    }
    uint32_t RawCount() { return m_channel.Count(m_channel.Raw, m_channel.RawLock); }
    uint32_t WindowCount(CBuffers& buffer) { return m_channel.Count(buffer, m_channel.ProcessedLock); }
    std::vector<double> Drain(CBuffers& buffer)
    {
        return m_channel.Take(buffer, m_channel.ProcessedLock, WindowCount(buffer));
    }
    // The last values of a buffer (all, when it holds fewer), all of it read.
    std::vector<double> ReadTail(CBuffers& buffer, uint32_t count)
    {
        const std::vector<double> all = Drain(buffer);
        if (all.size() < count)
            return all;
        return std::vector<double>(all.end() - count, all.end());
    }
    bool WindowWasWoken() { return m_channel.Consumer.WaitTimeout(30000) == wxSEMA_NO_ERROR; }

    SChannelBuffers m_channel;
    wxSemaphore m_processingExit;
    CLLDataProcessing* m_processing = nullptr;
};
} // namespace

TEST_F(FullWindowTest, ABlockTheWindowHasNoRoomForReachesItOnceItsReaderMakesRoom)
{
    FillWindowBuffers();
    StartProcessing(kPatience);
    Acquire({1, 2, 3, 4});
    Acquire({5, 6, 7, 8});
    // The thread found no room: both blocks wait in the raw buffer.
    ASSERT_TRUE(WaitFor([&] { return m_processing->GetRoomWaitCount() > 0; }, 30s));
    EXPECT_EQ(RawCount(), 2 * kBlock);
    EXPECT_EQ(WindowCount(m_channel.Processed), SChannelBuffers::Capacity - kBlock);
    EXPECT_EQ(m_processing->GetRefusedVisualizationCount(), 0u);
    EXPECT_EQ(m_processing->GetRefusedProcessedCount(), 0u);

    // Room for one block: the waiting one, and the window is told.
    ReadOneBlock();
    ASSERT_TRUE(WaitFor([&] { return m_processing->GetProcessedBlockCount() == 1; }, 30s));
    EXPECT_TRUE(WindowWasWoken());
    EXPECT_EQ(m_channel.NewData.load(), 1);
    EXPECT_EQ(RawCount(), kBlock); // the second waits on
    ReadOneBlock();
    ASSERT_TRUE(WaitFor([&] { return m_processing->GetProcessedBlockCount() == 2; }, 30s));
    EXPECT_TRUE(WindowWasWoken());

    // Both in order, behind the backlog, in both buffers; none refused.
    EXPECT_EQ(ReadTail(m_channel.Processed, 2 * kBlock), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ReadTail(m_channel.Visualization, 2 * kBlock), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(m_processing->GetRefusedVisualizationCount(), 0u);
    EXPECT_EQ(m_processing->GetRefusedProcessedCount(), 0u);
}

TEST_F(FullWindowTest, AReaderThatMakesNoRoomLetsTheBlocksGoAndTheChannelGoesOn)
{
    FillWindowBuffers();
    StartProcessing(20ms);
    Acquire({1, 2, 3, 4});
    Acquire({5, 6, 7, 8});
    // Nobody reads: after the patience both are dropped, none is kept back.
    ASSERT_TRUE(WaitFor([&] { return m_processing->GetRefusedVisualizationCount() == 2; }, 30s));
    EXPECT_EQ(RawCount(), 0u);
    EXPECT_EQ(m_processing->GetRefusedProcessedCount(), 2u);
    EXPECT_EQ(m_processing->GetProcessedBlockCount(), 2u);

    // The reader is back: the next block reaches it.
    Drain(m_channel.Processed);
    Drain(m_channel.Visualization);
    Acquire({9, 10, 11, 12});
    ASSERT_TRUE(WaitFor([&] { return m_processing->GetProcessedBlockCount() == 3; }, 30s));
    EXPECT_EQ(ReadTail(m_channel.Visualization, kBlock), (std::vector<double>{9, 10, 11, 12}));
    EXPECT_EQ(ReadTail(m_channel.Processed, kBlock), (std::vector<double>{9, 10, 11, 12}));
    EXPECT_EQ(m_processing->GetRefusedVisualizationCount(), 2u);
}

TEST_F(FullWindowTest, AClearOfTheBuffersDropsTheWaitingBlockOfTheOldSettings)
{
    FillWindowBuffers();
    StartProcessing(kPatience);
    Acquire({1, 2, 3, 4});
    ASSERT_TRUE(WaitFor([&] { return m_processing->GetRoomWaitCount() > 0; }, 30s));

    // New settings: the channel manager clears the buffers as it does.
    {
        CCSLock lock(CS_CATEGORY_RAW_BUFFER, m_channel.RawLock, "FullWindowTest::Clear", __LINE__);
        m_channel.Raw.Clear();
    }
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, m_channel.ProcessedLock, "FullWindowTest::Clear",
                     __LINE__);
        m_channel.Processed.Clear();
        m_channel.Visualization.Clear();
    }
    Acquire({5, 6, 7, 8});
    ASSERT_TRUE(WaitFor([&] { return m_processing->GetProcessedBlockCount() == 1; }, 30s));
    EXPECT_EQ(ReadTail(m_channel.Processed, kBlock + 1), (std::vector<double>{5, 6, 7, 8}));
    EXPECT_EQ(ReadTail(m_channel.Visualization, kBlock + 1), (std::vector<double>{5, 6, 7, 8}));
}
