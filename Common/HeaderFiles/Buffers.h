// Fixed-size ring of doubles through which a channel's results travel
// between threads: the acquisition thread appends to the raw ring, the
// processing thread takes blocks from it and appends to the processed ring
// and the visualisation ring, the windows' data threads read from those.
//
// One writer, one reader; block operations are all-or-nothing; the ring
// never grows and takes no lock of its own: callers hold the repository
// lock that guards it (category 1 for a raw ring, 2 for a processed ring)
// around every call.
//
// One slot is always left free, so a ring of capacity n holds at most n - 1
// values and a full ring is never confused with an empty one.
#pragma once

#include <cstdint>

class CBuffers
{
public:
    // Longest name kept, without the terminating zero.
    static constexpr unsigned MaxNameLength = 39;

    // Allocates and zeroes the storage; a failed allocation (also a byte
    // count beyond 32 bits) ends the program through the fatal-error exit.
    // The name (for diagnostics only) is cut to MaxNameLength characters.
    CBuffers(uint32_t capacity, const char* name);
    virtual ~CBuffers();

    CBuffers(const CBuffers&) = delete;
    CBuffers& operator=(const CBuffers&) = delete;

    // Empties the ring and resets the block length; the storage keeps its
    // old values.
    void Clear();

    // Number of values stored.
    uint32_t GetCount() const;

    // Takes the next count values into the destination. When fewer are
    // stored nothing is consumed, the destination gets count zeros (so a
    // caller that ignores the result sees zeros, not stale data) and the
    // result is false.
    bool Read(double* destination, uint32_t count);

    // Appends count values when they all fit (stored + count < capacity);
    // otherwise nothing is written and the result is false.
    bool WriteWithLimit(const double* values, uint32_t count);
    // The same for single-precision values, each widened to double.
    bool WriteFromSource(const float* values, uint32_t count);

    // Length of the block the writer appended last; 0 after construction
    // and Clear.
    void SetBlockLength(uint32_t count) { m_blockLength = count; }
    uint32_t GetBlockLength() const { return m_blockLength; }

    uint32_t GetCapacity() const { return m_capacity; }
    const char* GetName() const { return m_name; }

private:
    template <typename Value> bool Append(const Value* values, uint32_t count);

    // Positions are slot indexes into the storage; both wrap from the last
    // slot (capacity - 1) to the first.
    double* m_storage = nullptr;
    uint32_t m_readIndex = 0;
    uint32_t m_writeIndex = 0;
    uint32_t m_capacity = 0;
    uint32_t m_blockLength = 0;
    char m_name[MaxNameLength + 1] = {};
};
