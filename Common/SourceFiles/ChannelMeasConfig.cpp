#include "ChannelMeasConfig.h"

#include <new>

int MeasKindToFunctionIndex(int kind)
{
    switch (kind)
    {
    case MEAS_WINDOW_TRACE:
        return 3;
    case MEAS_WINDOW_CONTINUOUS:
        return 0;
    case MEAS_WINDOW_BURST:
        return 2;
    case MEAS_WINDOW_GATED:
    case MEAS_WINDOW_TIMESLOT:
        return 1;
    case MEAS_WINDOW_STATISTICS:
        return 5;
    default:
        return -1;
    }
}

namespace
{
// The copy is made before the old payload goes, so that a record can be
// given its own payload.
template <typename T> std::unique_ptr<T> CopyOf(const T& source)
{
    return std::unique_ptr<T>(new (std::nothrow) T(source));
}
} // namespace

void CChannelMeasConfig::Clear()
{
    m_trace.reset();
    m_numeric.reset();
    m_timeslot.reset();
    m_statistics.reset();
    m_kind = MEAS_WINDOW_NONE;
}

void CChannelMeasConfig::SetTrace(const CUITraceEntityBlock& entities)
{
    auto copy = CopyOf(entities);
    Clear();
    m_trace = std::move(copy);
    m_kind = MEAS_WINDOW_TRACE;
}

void CChannelMeasConfig::StoreNumeric(const CUIContinuousNumericalEntitySet& entities, int kind)
{
    auto copy = CopyOf(entities);
    Clear();
    m_numeric = std::move(copy);
    m_kind = kind;
}

void CChannelMeasConfig::SetNumeric(const CUIContinuousNumericalEntitySet& entities)
{
    StoreNumeric(entities, MEAS_WINDOW_CONTINUOUS);
}

void CChannelMeasConfig::SetBurstNumeric(const CUIContinuousNumericalEntitySet& entities)
{
    StoreNumeric(entities, MEAS_WINDOW_BURST);
}

void CChannelMeasConfig::SetGatedNumeric(const CUIContinuousNumericalEntitySet& entities)
{
    StoreNumeric(entities, MEAS_WINDOW_GATED);
}

void CChannelMeasConfig::SetTimeslot(const CUITimeslotMeasConfigEntity& entity)
{
    auto copy = CopyOf(entity);
    Clear();
    m_timeslot = std::move(copy);
    m_kind = MEAS_WINDOW_TIMESLOT;
}

void CChannelMeasConfig::SetStatistics(const CUIStatisticMeasEntityContainer& container)
{
    auto copy = CopyOf(container);
    Clear();
    m_statistics = std::move(copy);
    m_kind = MEAS_WINDOW_STATISTICS;
}
