// Appending one block to a channel buffer whose reader cuts it by the block
// length recorded last (the raw buffer, the processed buffer, a node's
// visualisation buffer). Such a buffer holds blocks of one length only: a
// block of another length (a new point count, the auxiliary arrays switched
// on or off) first empties it. Otherwise blocks of the old length still
// waiting would be joined to the new ones, and every later cut would
// straddle two traces.
//
// The caller holds the buffer's lock.
#pragma once

#include "Buffers.h"

#include <cstdint>

inline bool AppendValues(CBuffers& buffer, const float* values, uint32_t count)
{
    return buffer.WriteFromSource(values, count);
}

inline bool AppendValues(CBuffers& buffer, const double* values, uint32_t count)
{
    return buffer.WriteWithLimit(values, count);
}

// How many blocks of count values AppendBlockOfOneLength would take one after
// the other now.
inline uint32_t BlocksOfOneLengthWithRoom(const CBuffers& buffer, uint32_t count)
{
    if (count == 0 || buffer.GetCapacity() == 0)
        return 0;
    const uint64_t kept = buffer.GetBlockLength() == count ? buffer.GetCount() : 0;
    // One slot always stays free.
    const uint64_t free = buffer.GetCapacity() - 1 - kept;
    return static_cast<uint32_t>(free / count);
}

// False when the buffer refused the block (it would have filled it).
template <typename Value> bool AppendBlockOfOneLength(CBuffers& buffer, const Value* values, uint32_t count)
{
    if (buffer.GetBlockLength() != count && buffer.GetCount() > 0)
        buffer.Clear();
    if (!AppendValues(buffer, values, count))
        return false;
    buffer.SetBlockLength(count);
    return true;
}
