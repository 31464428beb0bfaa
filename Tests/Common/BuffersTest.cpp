/*
 * Checks the ring buffer of doubles through its public calls: what it accepts, what a read
 * returns, and how it behaves at its limits. Fixed cases cover full, empty, wrapping, cleared and
 * oversized rings, and a seeded random run compares it step by step with a plain queue. Blocks go
 * in through both write paths, double and single precision, and are read back as doubles. The last
 * test swaps the fatal error handler for one that throws, so that the exit can be observed.
 */
#include "Buffers.h"
#include "FatalErrorHook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::vector<double> Sequence(double first, uint32_t count)
{
    std::vector<double> values(count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = first + i;
    return values;
}

// Carries the exit code out of the code that failed, so that a test can catch it and compare it.
struct FatalErrorRaised : std::runtime_error
{
    explicit FatalErrorRaised(int code) : std::runtime_error("fatal"), code(code) {}
    int code;
};

[[noreturn]] void ThrowFatalError(int code)
{
    throw FatalErrorRaised(code);
}
} // namespace

TEST(BuffersTest, OneSlotIsAlwaysLeftFree)
{
    struct Case
    {
        uint32_t capacity;
        uint32_t stored;
        uint32_t count;
        bool accepted;
    };
    // A block fits only while stored + count stays below capacity: with 8 slots, 6 + 1 is accepted
    // and 7 + 1 refused. A ring of capacity 1 therefore takes nothing but an empty block.
    const Case cases[] = {
        {8, 0, 7, true},  {8, 0, 8, false}, {8, 7, 1, false}, {8, 6, 1, true},
        {1, 0, 1, false}, {1, 0, 0, true},  {2, 0, 1, true},  {2, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        CBuffers ring(c.capacity, "ring");
        const std::vector<double> stored = Sequence(1, c.stored);
        ASSERT_TRUE(ring.WriteWithLimit(stored.data(), c.stored));
        const std::vector<double> block = Sequence(100, c.count);
        const std::vector<float> floatBlock(block.begin(), block.end());
        SCOPED_TRACE(testing::Message()
                     << "capacity " << c.capacity << ", stored " << c.stored << ", count " << c.count);
        EXPECT_EQ(ring.WriteWithLimit(block.data(), c.count), c.accepted);
        EXPECT_EQ(ring.GetCount(), c.stored + (c.accepted ? c.count : 0));
        // Back to the same fill level, so that the single-precision path meets the same limit as
        // the double one.
        ring.Clear();
        ASSERT_TRUE(ring.WriteWithLimit(stored.data(), c.stored));
        EXPECT_EQ(ring.WriteFromSource(floatBlock.data(), c.count), c.accepted);
    }
}

TEST(BuffersTest, ShortReadFillsZerosAndConsumesNothing)
{
    CBuffers ring(8, "ring");
    const std::vector<double> values = Sequence(1, 5);
    ASSERT_TRUE(ring.WriteWithLimit(values.data(), 5));

    // Filled with 42 so that zeros afterwards can only come from the failed read.
    std::vector<double> destination(6, 42.0);
    EXPECT_FALSE(ring.Read(destination.data(), 6));
    EXPECT_EQ(destination, std::vector<double>(6, 0.0));
    EXPECT_EQ(ring.GetCount(), 5u);

    std::vector<double> all(5);
    EXPECT_TRUE(ring.Read(all.data(), 5));
    EXPECT_EQ(all, values);
    EXPECT_EQ(ring.GetCount(), 0u);
}

TEST(BuffersTest, BlocksWrapAroundInOrder)
{
    CBuffers ring(8, "ring");
    std::vector<double> scratch(8);
    // Storing and taking five values moves the ring's positions off the start, so the next six
    // must run past the end of the eight slots (5 + 6 = 11).
    ASSERT_TRUE(ring.WriteWithLimit(Sequence(1, 5).data(), 5));
    ASSERT_TRUE(ring.Read(scratch.data(), 5));

    const std::vector<double> wrapped = Sequence(10, 6);
    ASSERT_TRUE(ring.WriteWithLimit(wrapped.data(), 6));
    EXPECT_EQ(ring.GetCount(), 6u);
    std::vector<double> out(6);
    ASSERT_TRUE(ring.Read(out.data(), 6));
    EXPECT_EQ(out, wrapped);

    // Single-precision values take the same way across the end.
    const std::vector<float> floats = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
    ASSERT_TRUE(ring.WriteFromSource(floats.data(), 7));
    std::vector<double> widened(7);
    ASSERT_TRUE(ring.Read(widened.data(), 7));
    EXPECT_EQ(widened, std::vector<double>(floats.begin(), floats.end()));
}

TEST(BuffersTest, RandomBlocksMatchAQueue)
{
    // Blocks of random sizes against a plain queue: every wrap position and
    // every exactly-full or exactly-empty case comes up.
    for (uint32_t capacity : {1u, 2u, 3u, 17u, 64u})
    {
        CBuffers ring(capacity, "ring");
        std::deque<double> model;
        // Seeded with the capacity, so a failing step comes up again on the next run.
        std::mt19937 random(capacity);
        double next = 0;
        for (int step = 0; step < 5000; ++step)
        {
            // Ranges from 0 to capacity + 1, which includes empty blocks and ones that can never
            // fit.
            const uint32_t count = random() % (capacity + 2);
            if (random() % 2)
            {
                const std::vector<double> block = Sequence(next, count);
                // Strictly less, for the slot left free: at capacity 17 with 10 stored, 6 more fit
                // and 7 do not.
                const bool fits = model.size() + count < capacity;
                const bool asFloat = random() % 2;
                const std::vector<float> floatBlock(block.begin(), block.end());
                const bool written = asFloat ? ring.WriteFromSource(floatBlock.data(), count)
                                             : ring.WriteWithLimit(block.data(), count);
                ASSERT_EQ(written, fits) << "capacity " << capacity << " step " << step;
                if (fits)
                {
                    model.insert(model.end(), block.begin(), block.end());
                    // Advances only when the block was stored, so the accepted values form one
                    // unbroken sequence. It stays below 5000 * 64 = 320000, which single precision
                    // holds exactly.
                    next += count;
                }
            }
            else
            {
                // The extra element is a guard: no stored value is negative, so a changed -1 shows
                // a write beyond count.
                std::vector<double> out(count + 1, -1.0);
                const bool enough = model.size() >= count;
                ASSERT_EQ(ring.Read(out.data(), count), enough)
                    << "capacity " << capacity << " step " << step;
                for (uint32_t i = 0; i < count; ++i)
                {
                    // A refused read must give zeros and leave the queue as it was, so the model
                    // is popped only when enough was stored.
                    ASSERT_EQ(out[i], enough ? model.front() : 0.0);
                    if (enough)
                        model.pop_front();
                }
                ASSERT_EQ(out[count], -1.0) << "read past the count";
            }
            ASSERT_EQ(ring.GetCount(), model.size());
        }
    }
}

TEST(BuffersTest, ClearEmptiesTheRingAndResetsTheBlockLength)
{
    CBuffers ring(8, "ring");
    ASSERT_TRUE(ring.WriteWithLimit(Sequence(1, 6).data(), 6));
    ring.SetBlockLength(6);
    double one = 0;
    // Taking one value leaves five stored, so Clear has both a moved read position and remaining
    // data to reset.
    ASSERT_TRUE(ring.Read(&one, 1));

    ring.Clear();
    EXPECT_EQ(ring.GetCount(), 0u);
    EXPECT_EQ(ring.GetBlockLength(), 0u);
    EXPECT_FALSE(ring.Read(&one, 1));
    // Seven values are the most a ring of 8 takes, so this write fails if Clear left any slot
    // occupied.
    const std::vector<double> again = Sequence(20, 7);
    EXPECT_TRUE(ring.WriteWithLimit(again.data(), 7));
    std::vector<double> out(7);
    EXPECT_TRUE(ring.Read(out.data(), 7));
    EXPECT_EQ(out, again);
}

TEST(BuffersTest, HugeCountIsRefusedInsteadOfOverflowing)
{
    // stored + count must not wrap around 32 bits and pass the limit.
    CBuffers ring(8, "ring");
    // With one value stored, 1 + 0xFFFFFFFF would be 0 in 32 bits and look as if it fitted. The
    // source holds only four doubles, so the refusal has to come before any copying.
    const double one = 1;
    ASSERT_TRUE(ring.WriteWithLimit(&one, 1));
    std::vector<double> small(4);
    EXPECT_FALSE(ring.WriteWithLimit(small.data(), 0xFFFFFFFFu));
    EXPECT_FALSE(ring.WriteFromSource(reinterpret_cast<const float*>(small.data()), 0xFFFFFFFFu));
    EXPECT_EQ(ring.GetCount(), 1u);
}

TEST(BuffersTest, NameIsKeptUpTo39Characters)
{
    const std::string longName = "RawDataBuffer for a channel with a very long name";
    CBuffers ring(4, longName.c_str());
    // The name has 49 characters and is cut after "very".
    EXPECT_EQ(std::string(ring.GetName()), longName.substr(0, 39));
    CBuffers unnamed(4, nullptr);
    EXPECT_STREQ(unnamed.GetName(), "");
    EXPECT_EQ(ring.GetCapacity(), 4u);
    EXPECT_EQ(ring.GetBlockLength(), 0u);
}

TEST(BuffersTest, StorageBeyond32BitBytesEndsThroughTheFatalErrorExit)
{
    // The handler is shared by the whole process, so the previous one is kept and put back for the
    // tests that follow.
    const CFatalErrorHook::Handler previous = CFatalErrorHook::SetFatalErrorHandler(&ThrowFatalError);
    int code = 0;
    try
    {
        // 2^29 values of 8 bytes each are one byte more than a 32-bit size can express. If nothing
        // is thrown, code stays 0 and the final check fails.
        CBuffers ring(0x20000000u, "too big"); // 2^32 bytes
    }
    catch (const FatalErrorRaised& error)
    {
        code = error.code;
    }
    CFatalErrorHook::SetFatalErrorHandler(previous);
    EXPECT_EQ(code, 12002);
}
