#include "Buffers.h"

#include "FatalErrorHook.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace
{
// Copies values into doubles: a plain memory copy for doubles, a widening
// loop (which the compiler vectorises) for floats.
inline void CopyValues(double* target, const double* source, uint32_t count)
{
    std::memcpy(target, source, static_cast<size_t>(count) * sizeof(double));
}

inline void CopyValues(double* target, const float* source, uint32_t count)
{
    std::copy(source, source + count, target);
}
} // namespace

CBuffers::CBuffers(uint32_t capacity, const char* name)
{
    if (name)
    {
        std::strncpy(m_name, name, MaxNameLength);
        m_name[MaxNameLength] = '\0';
    }

    // The storage is addressed with 32-bit byte counts; a larger ring counts
    // as an allocation that fails.
    const uint64_t byteCount = static_cast<uint64_t>(capacity) * sizeof(double);
    double* storage = nullptr;
    // Left unset: only what was written is ever read, and a large ring's
    // pages then cost nothing until results fill them.
    if (byteCount <= std::numeric_limits<uint32_t>::max())
        storage = new (std::nothrow) double[capacity];
    if (!storage)
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);

    m_storage = storage;
    m_capacity = capacity;
}

CBuffers::~CBuffers()
{
    delete[] m_storage;
    m_storage = nullptr;
    m_readIndex = 0;
    m_writeIndex = 0;
    m_capacity = 0;
    m_blockLength = 0;
}

void CBuffers::Clear()
{
    m_readIndex = 0;
    m_writeIndex = 0;
    m_blockLength = 0;
}

uint32_t CBuffers::GetCount() const
{
    if (m_writeIndex >= m_readIndex)
        return m_writeIndex - m_readIndex;
    return m_capacity - (m_readIndex - m_writeIndex);
}

bool CBuffers::Read(double* destination, uint32_t count)
{
    if (count == 0)
        return true;
    if (GetCount() < count)
    {
        std::fill_n(destination, count, 0.0);
        return false;
    }

    // At most two contiguous pieces: up to the last slot, then from the first.
    const uint32_t tailRoom = m_capacity - m_readIndex;
    const uint32_t first = std::min(count, tailRoom);
    std::memcpy(destination, m_storage + m_readIndex, static_cast<size_t>(first) * sizeof(double));
    if (first < count)
    {
        std::memcpy(destination + first, m_storage, static_cast<size_t>(count - first) * sizeof(double));
        m_readIndex = count - first;
    }
    else
    {
        m_readIndex = (first == tailRoom) ? 0 : m_readIndex + first;
    }
    return true;
}

bool CBuffers::WriteWithLimit(const double* values, uint32_t count)
{
    return Append(values, count);
}

bool CBuffers::WriteFromSource(const float* values, uint32_t count)
{
    return Append(values, count);
}

template <typename Value> bool CBuffers::Append(const Value* values, uint32_t count)
{
    // Summed in 64 bits: a huge count must not wrap around and pass.
    if (static_cast<uint64_t>(GetCount()) + count >= m_capacity)
        return false;
    if (count == 0)
        return true;

    const uint32_t tailRoom = m_capacity - m_writeIndex;
    const uint32_t first = std::min(count, tailRoom);
    CopyValues(m_storage + m_writeIndex, values, first);
    if (first < count)
    {
        CopyValues(m_storage, values + first, count - first);
        m_writeIndex = count - first;
    }
    else
    {
        m_writeIndex = (first == tailRoom) ? 0 : m_writeIndex + first;
    }
    return true;
}
