// A plain value field (number or flag) of a settings record that one thread
// may write while another reads it: the GUI thread edits channel settings
// while acquisition and device-merge threads read them to build commands and
// write back what the sensor reports.
//
// Reads and writes are atomic; copying a record copies each field's current
// value, so records keep their member-wise copy. Only single loads and stores
// are atomic: a read-modify-write written as x = x + 1 is not.
#pragma once

#include <atomic>

template <typename T> class CSharedValue
{
public:
    constexpr CSharedValue() : m_value(T()) {}
    constexpr CSharedValue(T value) : m_value(value) {}
    CSharedValue(const CSharedValue& other) : m_value(other.Get()) {}

    CSharedValue& operator=(const CSharedValue& other)
    {
        Set(other.Get());
        return *this;
    }
    CSharedValue& operator=(T value)
    {
        Set(value);
        return *this;
    }

    operator T() const { return Get(); }
    T Get() const { return m_value.load(std::memory_order_relaxed); }
    void Set(T value) { m_value.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> m_value;
};
