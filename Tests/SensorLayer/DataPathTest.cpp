// The data path's rules without running its threads: sanitising of results,
// unit conversion, the processing step on prepared buffers, and the
// data-channel record.
#include "ChannelNode.h"
#include "DataChannelRecord.h"
#include "DataPathTestSupport.h"
#include "LLDataProcessing.h"
#include "USBDataManager.h"
#include "UnitConversion.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using HvTest::SChannelBuffers;

namespace
{
// Keeps what reaches the toolkit's log while it lives.
class CLogCapture
{
public:
    // SetActiveTarget returns the target it replaces. That pointer is kept so that the destructor
    // can put it back.
    CLogCapture() : m_previous(wxLog::SetActiveTarget(&m_log)) {}
    // The destructor body runs before the members are destroyed, so the toolkit stops using m_log
    // while it still exists.
    ~CLogCapture() { wxLog::SetActiveTarget(m_previous); }
    wxString Text() const { return m_log.GetBuffer(); }

private:
    // Must stay declared before m_previous. Members are initialised in declaration order, and the
    // initialiser of m_previous already hands the address of m_log to the toolkit.
    wxLogBuffer m_log;
    wxLog* m_previous;
};

// One row of the table: three arrays of equal length as input and what each must hold after the
// call. Outside watts the third array is expected to come back as the peak of the three, so
// wantThird can differ from third even where third held nothing usable.
struct SSanitizeCase
{
    const char* name;
    int unitMode;
    std::vector<float> first, second, third;
    std::vector<float> wantFirst, wantSecond, wantThird;
};

// 1e-32f is the smallest value expected to remain when the window shows a logarithmic unit. A
// logarithm of it is finite (-290 dBm), while that of zero is not.
std::vector<float> Floors(size_t count)
{
    return std::vector<float>(count, 1e-32f);
}
} // namespace

TEST(SanitizeBlockTest, MakesValuesFitForALogarithmicDisplayUnlessTheWindowShowsWatts)
{
    const std::vector<SSanitizeCase> cases = {
        // A pulse with nothing between: its off samples stay at the floor,
        // before, between and after the pulse, never a neighbour's value.
        {"samples of no power stay at the floor wherever they lie",
         2,
         {0, 0, 5e-3f, 1e-3f, 0, -0.0f},
         Floors(6),
         {0, 0, 0, 0, 0, 0},
         {1e-32f, 1e-32f, 5e-3f, 1e-3f, 1e-32f, 1e-32f},
         Floors(6),
         {1e-32f, 1e-32f, 5e-3f, 1e-3f, 1e-32f, 1e-32f}},
        {"negative values become positive", 2, {-2e-3f}, {-1e-3f}, {0}, {2e-3f}, {1e-3f}, {2e-3f}},
        {"a sample below the floor becomes the floor in dBuV too",
         3,
         {1e-3f, 1e-40f, 4e-3f},
         {1, 1, 1},
         {0, 0, 0},
         {1e-3f, 1e-32f, 4e-3f},
         {1, 1, 1},
         {1, 1, 1}},
        {"nothing usable becomes the floor", 2, {0, -0.0f}, {0, 0}, {0, 0}, Floors(2), Floors(2), Floors(2)},
        {"the peak is the largest of the three", 2, {1e-3f}, {5e-3f}, {2e-3f}, {1e-3f}, {5e-3f}, {5e-3f}},
        {"watts stay as the sensor sent them",
         0,
         {-2e-3f, 0},
         {-1, 0},
         {0, -3},
         {-2e-3f, 0},
         {-1, 0},
         {0, -3}},
    };
    for (const SSanitizeCase& c : cases)
    {
        // SanitizeValues takes the mode through a pointer to an atomic, so each case needs an
        // atomic object of its own.
        std::atomic<int> unitMode{c.unitMode};
        // The values are rewritten in place, so the call works on copies of the const table row.
        std::vector<float> a = c.first, b = c.second, t = c.third;
        // Only the length of the first array is passed, so a row with a shorter second or third
        // array would be overrun.
        CUSBDataManager::SanitizeValues(&unitMode, static_cast<int32_t>(a.size()), a.data(), b.data(),
                                        t.data());
        // Exact comparison is fine here: a value is kept, has its sign flipped or is replaced by
        // the same floor literal, and none of these rounds.
        EXPECT_EQ(a, c.wantFirst) << c.name;
        EXPECT_EQ(b, c.wantSecond) << c.name;
        EXPECT_EQ(t, c.wantThird) << c.name;
    }
}

TEST(SanitizeBlockTest, WithoutAUnitModeTheValuesAreSanitised)
{
    std::vector<float> a = {-1e-3f, 0};
    // The second and third arrays are null as well, so the call must also work with a single array
    // and no peak to store.
    CUSBDataManager::SanitizeValues(nullptr, 2, a.data(), nullptr, nullptr);
    EXPECT_EQ(a, (std::vector<float>{1e-3f, 1e-32f}));
}

TEST(ConvertBlockTest, ConvertsWattsToTheWindowsUnit)
{
    // One milliwatt is the reference of dBm, so mode 2 gives 10*log10(1e-3/1e-3) = 0 and
    // 10*log10(1/1e-3) = 30.
    const double watts[] = {1e-3, 1.0};
    struct
    {
        int unitMode;
        double want[2];
    } cases[] = {
        {0, {1e-3, 1.0}}, {2, {0.0, 30.0}}, {3, {ConvertWattToDbuv(1e-3), ConvertWattToDbuv(1.0)}},
        {1, {0.0, 0.0}}, // no such unit: zeros
        {7, {0.0, 0.0}},
    };
    for (const auto& c : cases)
    {
        // Filled with -1 so that the zeros expected for an unknown mode must really be written and
        // cannot be left over from the initialisation.
        double target[2] = {-1, -1};
        CLLDataProcessing::ConvertBlock(c.unitMode, watts, target, 2);
        EXPECT_NEAR(target[0], c.want[0], 1e-9) << c.unitMode;
        EXPECT_NEAR(target[1], c.want[1], 1e-9) << c.unitMode;
    }
}

namespace
{
// Runs the processing step on the test's thread instead of a thread of its own.
class CSteppedProcessing : public CLLDataProcessing
{
public:
    using CLLDataProcessing::CLLDataProcessing;
    using CLLDataProcessing::DoUnitOfWork;
};

class ProcessingStepTest : public ::testing::Test
{
protected:
    // Appends one block and makes its length the block length of the whole raw buffer, including
    // values already in it. It takes no lock because the test's thread is the only one using the
    // buffers.
    void WriteRaw(const std::vector<double>& values)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_channel.Raw.WriteWithLimit(values.data(), static_cast<uint32_t>(values.size())));
        m_channel.Raw.SetBlockLength(static_cast<uint32_t>(values.size()));
    }
    // TryWait uses up one post when it succeeds, so asking twice tells one wake-up from two.
    bool ConsumerWasWoken() { return m_channel.Consumer.TryWait() == wxSEMA_NO_ERROR; }

    // Must stay declared before m_processing, which receives pointers into it and the locks its
    // constructor creates. It is also destroyed after m_processing for the same reason.
    SChannelBuffers m_channel;
    // The exit signal is null because no thread is started that would have to be told to stop.
    CSteppedProcessing m_processing{nullptr,
                                    &m_channel.ProcessingWake,
                                    &m_channel.Raw,
                                    &m_channel.Processed,
                                    &m_channel.Visualization,
                                    &m_channel.Consumer,
                                    m_channel.RawLock,
                                    m_channel.ProcessedLock,
                                    &m_channel.NewData,
                                    &m_channel.UnitMode};
};
} // namespace

TEST_F(ProcessingStepTest, ABlockReachesTheWindowInItsUnitAndTheVisualisationInWatts)
{
    // The unit mode of SChannelBuffers starts at 2, so 1e-3 W and 1e-2 W must arrive as 0 and 10
    // dBm.
    WriteRaw({1e-3, 1e-2});
    m_processing.DoUnitOfWork();

    EXPECT_EQ(m_channel.Raw.GetCount(), 0u);
    std::vector<double> processed = m_channel.Take(m_channel.Processed, m_channel.ProcessedLock, 2);
    // Take returns an empty vector when the read fails, so the size has to be checked before
    // indexing.
    ASSERT_EQ(processed.size(), 2u);
    EXPECT_NEAR(processed[0], 0.0, 1e-12);
    EXPECT_NEAR(processed[1], 10.0, 1e-12);
    EXPECT_EQ(m_channel.Take(m_channel.Visualization, m_channel.ProcessedLock, 2),
              (std::vector<double>{1e-3, 1e-2}));
    EXPECT_EQ(m_channel.NewData.load(), 1);
    EXPECT_TRUE(ConsumerWasWoken());
    // The first check used up the only post, so a second success would mean the window was woken
    // twice for one block.
    EXPECT_FALSE(ConsumerWasWoken());
}

TEST_F(ProcessingStepTest, EveryCompleteBlockIsMovedAndAPartialOneWaits)
{
    // With the two values added below, eight values wait at block length 3: two blocks of three
    // are moved and two values remain.
    WriteRaw({1, 2, 3});
    WriteRaw({4, 5, 6});
    const double part[] = {7, 8};
    ASSERT_TRUE(m_channel.Raw.WriteWithLimit(part, 2)); // block length stays 3
    // In watts the values pass unconverted, so they can be compared exactly.
    m_channel.UnitMode = 0;
    m_processing.DoUnitOfWork();

    EXPECT_EQ(m_channel.Take(m_channel.Processed, m_channel.ProcessedLock, 6),
              (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_channel.Raw.GetCount(), 2u);
    EXPECT_EQ(m_processing.GetProcessedBlockCount(), 2u);
}

TEST_F(ProcessingStepTest, AVisualisationBufferThatStaysFullDropsTheBlockButTheWindowReadsTheProcessedOne)
{
    // Filled with blocks of the length that comes next; nobody reads it.
    std::vector<double> filler(SChannelBuffers::Capacity - 2, 1.0);
    // This is 307198 of 307200 values. The test expects that level to count as full for a block of
    // two.
    ASSERT_TRUE(m_channel.Visualization.WriteWithLimit(filler.data(), static_cast<uint32_t>(filler.size())));
    m_channel.Visualization.SetBlockLength(2);
    // Nobody can drain the buffer while the step runs on this thread, so waiting for room would
    // only delay the test.
    m_processing.SetRoomWaitPatience(std::chrono::milliseconds(0));
    WriteRaw({1e-3, 1e-3});
    m_processing.DoUnitOfWork();

    // The block leaves the raw buffer although one of its two targets refused it, so it cannot
    // hold up the blocks behind it.
    EXPECT_EQ(m_channel.Raw.GetCount(), 0u);
    EXPECT_EQ(m_channel.Processed.GetCount(), 2u); // the processed buffer had room
    EXPECT_EQ(m_processing.GetRefusedVisualizationCount(), 1u);
    // The window is told of the block the processed buffer took.
    EXPECT_EQ(m_channel.NewData.load(), 1);
    EXPECT_TRUE(ConsumerWasWoken());
}

TEST_F(ProcessingStepTest, ABlockLargerThanTheWorkArraysIsDroppedWithOneReport)
{
    CLogCapture log;
    const uint32_t huge = CLLDataProcessing::WorkArrayLength + 100;
    // Two oversized blocks are needed to show that each one is counted but only the first is
    // logged.
    for (int i = 0; i < 2; ++i)
    {
        WriteRaw(std::vector<double>(huge, 1.0));
        m_processing.DoUnitOfWork();
        EXPECT_EQ(m_channel.Raw.GetCount(), 0u);
    }
    // Also sets the block length back to 1. With the huge length still in force, this single value
    // would be an incomplete block.
    WriteRaw({1e-3});
    m_processing.DoUnitOfWork();

    EXPECT_EQ(m_processing.GetOversizedBlockCount(), 2u);
    EXPECT_EQ(m_channel.Raw.GetCount(), 0u);
    // The block behind them went on.
    EXPECT_EQ(m_channel.Take(m_channel.Visualization, m_channel.ProcessedLock, 1),
              (std::vector<double>{1e-3}));
    // wxLogBuffer ends each entry with a newline, so counting newlines counts entries.
    EXPECT_EQ(log.Text().Freq('\n'), 1); // one entry
    EXPECT_NE(log.Text().Find("dropped"), wxNOT_FOUND);
}

TEST(DataChannelRecordTest, KeepsAtMost99CharactersOfTheName)
{
    CDataChannelRecord record;
    EXPECT_TRUE(record.SetSensorName("A"));
    EXPECT_TRUE(record.HasSensorName("A"));
    const std::string longName(150, 'x');
    // False reports that the name was cut, yet the first 99 characters are stored all the same.
    EXPECT_FALSE(record.SetSensorName(longName.c_str()));
    EXPECT_EQ(std::string(record.GetSensorName()), std::string(99, 'x'));
    // The full name no longer matches after the cut, so a caller cannot find the record by a name
    // longer than 99 characters.
    EXPECT_FALSE(record.HasSensorName(longName.c_str()));
    EXPECT_EQ(record.Key, CDataChannelRecord::NoKey);
}

TEST(DataChannelRecordTest, ReleaseFreesWhatTheRecordHoldsAndReturnsItsOwnLock)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    CChannelNode node;
    // Both counts are taken before the record gets its locks and after the node exists, so
    // comparing them later shows only what Release changed.
    const size_t rawLocks = repository->GetLockCount(CS_CATEGORY_RAW_BUFFER);
    const size_t processedLocks = repository->GetLockCount(CS_CATEGORY_PROCESSED_BUFFER);

    CDataChannelRecord record;
    record.SetSensorName("A");
    record.Key = 42;
    // The node lives on the test's stack, so Release may only forget this pointer and must not
    // delete it.
    record.Node = &node;
    record.RawBuffer = new CBuffers(16, "raw");
    record.ProcessedBuffer = new CBuffers(16, "processed");
    // Raises the raw lock count by one. This lock belongs to the record, so Release has to give it
    // back to the repository.
    record.RawBufferLock = repository->CreateLock(CS_CATEGORY_RAW_BUFFER);
    record.ProcessedBufferLock = node.GetBufferLock();
    record.ProcessingWakeSignal = new wxSemaphore;
    // Threads built but never run (a start that stopped half-way).
    record.AcquisitionExitSignal = new wxSemaphore;
    record.AcquisitionThread = new CUSBDataManager(
        nullptr, nullptr, record.AcquisitionExitSignal, 1, record.ProcessingWakeSignal, record.RawBuffer,
        record.RawBufferLock, CS_CATEGORY_RAW_BUFFER, 0, nullptr, nullptr, 0);
    record.ProcessingExitSignal = new wxSemaphore;
    // The visualisation buffer, consumer wake, new-data flag and unit mode are null, so
    // construction and destruction must both manage without them.
    record.ProcessingThread = new CLLDataProcessing(
        record.ProcessingExitSignal, record.ProcessingWakeSignal, record.RawBuffer, record.ProcessedBuffer,
        nullptr, nullptr, record.RawBufferLock, record.ProcessedBufferLock, nullptr, nullptr);
    record.Release();

    EXPECT_EQ(record.AcquisitionThread, nullptr);
    EXPECT_EQ(record.ProcessingThread, nullptr);
    EXPECT_EQ(record.RawBuffer, nullptr);
    EXPECT_EQ(record.ProcessedBuffer, nullptr);
    // Key and node return to the values of an unused record.
    EXPECT_EQ(record.Key, CDataChannelRecord::NoKey);
    EXPECT_EQ(record.Node, nullptr);
    EXPECT_EQ(repository->GetLockCount(CS_CATEGORY_RAW_BUFFER), rawLocks);
    // The processed buffer's lock is the node's buffer lock: it stays with
    // the node, which other data channels and the windows still use.
    EXPECT_EQ(repository->GetLockCount(CS_CATEGORY_PROCESSED_BUFFER), processedLocks);
    EXPECT_EQ(record.ProcessedBufferLock, nullptr);
}
