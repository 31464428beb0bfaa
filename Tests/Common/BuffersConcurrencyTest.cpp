#include "Buffers.h"
#include "CSRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t TotalValues = 10000000;

// Producer and consumer meet only under the ring's category-1 lock, as the
// acquisition and processing threads do.
class RingUnderLock
{
public:
    explicit RingUnderLock(uint32_t capacity) : m_ring(capacity, "RawDataBuffer for test")
    {
        m_lock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_RAW_BUFFER);
    }
    ~RingUnderLock() { CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_RAW_BUFFER, m_lock); }

    bool Write(const std::vector<double>& doubles, const std::vector<float>& floats, uint32_t count,
               bool asFloat)
    {
        CCSLock lock(CS_CATEGORY_RAW_BUFFER, m_lock, "RingUnderLock::Write", __LINE__);
        const bool written = asFloat ? m_ring.WriteFromSource(floats.data(), count)
                                     : m_ring.WriteWithLimit(doubles.data(), count);
        if (written)
            m_ring.SetBlockLength(count);
        return written;
    }

    // Takes everything stored, up to the destination's size.
    uint32_t ReadAvailable(std::vector<double>& destination)
    {
        CCSLock lock(CS_CATEGORY_RAW_BUFFER, m_lock, "RingUnderLock::ReadAvailable", __LINE__);
        const uint32_t count =
            std::min<uint32_t>(m_ring.GetCount(), static_cast<uint32_t>(destination.size()));
        if (count == 0 || !m_ring.Read(destination.data(), count))
            return 0;
        return count;
    }

private:
    CBuffers m_ring;
    wxCriticalSection* m_lock = nullptr;
};
} // namespace

TEST(BuffersConcurrencyTest, TenMillionValuesArriveOnceAndInOrder)
{
    // A small ring, so that it wraps thousands of times and is often full.
    RingUnderLock ring(4099);
    std::atomic<bool> producerDone{false};

    std::thread producer(
        [&]
        {
            std::vector<double> doubles;
            std::vector<float> floats;
            uint32_t next = 0;
            uint32_t block = 0;
            while (next < TotalValues)
            {
                // Block sizes 1 to 1500; the values are exact in single precision
                // (below 2^24), so both write paths carry them unchanged.
                const uint32_t count = std::min<uint32_t>(1 + (block * 7919u) % 1500u, TotalValues - next);
                doubles.resize(count);
                floats.resize(count);
                for (uint32_t i = 0; i < count; ++i)
                {
                    doubles[i] = next + i;
                    floats[i] = static_cast<float>(next + i);
                }
                while (!ring.Write(doubles, floats, count, block % 2 == 1))
                    std::this_thread::yield();
                next += count;
                ++block;
            }
            producerDone = true;
        });

    uint32_t expected = 0;
    uint32_t mismatches = 0;
    std::vector<double> destination(1024);
    while (expected < TotalValues)
    {
        // Read the flag first: once it is set, an empty ring means everything
        // written has been taken.
        const bool done = producerDone;
        const uint32_t count = ring.ReadAvailable(destination);
        if (count == 0)
        {
            if (done)
                break;
            std::this_thread::yield();
            continue;
        }
        for (uint32_t i = 0; i < count; ++i)
            mismatches += destination[i] != static_cast<double>(expected + i);
        expected += count;
    }
    producer.join();

    EXPECT_EQ(expected, TotalValues);
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(ring.ReadAvailable(destination), 0u) << "values beyond the ones written";
}
