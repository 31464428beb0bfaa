/*
 * Keeps one value per slot twice, as delivered and converted to the display unit. A new block goes
 * through Convert, which fills both buffers; after a change of unit or reference the second
 * ProcessDataForAbsolute converts the kept raw values again, so no new block is needed. The
 * buffers and their size are used under one lock, as blocks and queries may come from different
 * threads.
 */
#include "TimeSlotDataProcessor.h"

#include "CSRepository.h"
#include "FatalError.h"
#include "NumericalEntities.h"
#include "TimeSlotUnits.h"

#include <algorithm>
#include <new>

STimeSlotConversion STimeSlotConversion::Of(const CUITimeslotMeasConfigEntity& record)
{
    STimeSlotConversion conversion;
    conversion.IsSelected = record.IsSelected;
    conversion.RelativeChecked = record.RelativeChecked;
    conversion.AbsUnitIndex = record.AbsUnitIndex;
    conversion.RelUnitIndex = record.RelUnitIndex;
    conversion.ReferenceWatt = record.ReferenceInWatt();
    return conversion;
}

CTimeSlotDataProcessor::CTimeSlotDataProcessor()
{
    // The lock has to exist before SetMaxBufferSize, which already takes it.
    if (CCSRepository* repository = CCSRepository::GetInstance())
        m_lock = repository->CreateLock(CS_CATEGORY_TIMESLOT_PROCESSOR);
    SetMaxBufferSize(INITIAL_SIZE);
}

CTimeSlotDataProcessor::~CTimeSlotDataProcessor()
{
    m_raw.reset();
    m_processed.reset();
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_TIMESLOT_PROCESSOR, m_lock);
}

// A changed size discards all values and starts from zeros; the same size keeps them.
void CTimeSlotDataProcessor::SetMaxBufferSize(int size)
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_PROCESSOR, m_lock, "CTimeSlotDataProcessor::SetMaxBufferSize", __LINE__);
    if (size == m_size)
        return;
    m_raw.reset();
    m_processed.reset();
    m_size = std::max(size, 0);
    AllocateBuffers();
}

int CTimeSlotDataProcessor::GetBufferSize() const
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_PROCESSOR, m_lock, "CTimeSlotDataProcessor::GetBufferSize", __LINE__);
    return m_size;
}

void CTimeSlotDataProcessor::AllocateBuffers()
{
    // At least one element is allocated, so size 0 still leaves valid pointers.
    const size_t count = static_cast<size_t>(std::max(m_size, 1));
    m_raw.reset(new (std::nothrow) double[count]());
    m_processed.reset(new (std::nothrow) double[count]());
    if (!m_raw || !m_processed)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
}

void CTimeSlotDataProcessor::ProcessDataForAbsolute(const STimeSlotConversion& conversion, const double* values,
                                                    int count, bool clear)
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_PROCESSOR, m_lock, "CTimeSlotDataProcessor::ProcessDataForAbsolute",
                  __LINE__);
    // Clearing comes before the selection check: a deselected record shows zeros instead of old
    // results, and so do slots beyond a short block.
    if (clear && m_raw && m_processed && m_size > 0)
    {
        std::fill(m_raw.get(), m_raw.get() + m_size, 0.0);
        std::fill(m_processed.get(), m_processed.get() + m_size, 0.0);
    }
    if (!conversion.IsSelected)
        return;
    Convert(conversion, values, count);
}

void CTimeSlotDataProcessor::ProcessDataForAbsolute(const STimeSlotConversion& conversion)
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_PROCESSOR, m_lock, "CTimeSlotDataProcessor::ProcessDataForAbsolute",
                  __LINE__);
    if (conversion.IsSelected)
        Convert(conversion, m_raw.get(), m_size);
}

void CTimeSlotDataProcessor::Convert(const STimeSlotConversion& conversion, const double* values, int count)
{
    if (!m_raw || !values)
        return;
    // Surplus values are dropped, and slots past a short block keep their contents.
    const int n = std::min(m_size, std::max(count, 0));
    if (!conversion.RelativeChecked)
    {
        for (int i = 0; i < n; ++i)
        {
            const double value = values[i];
            m_processed[i] = LinearToUnitIndex(value, conversion.AbsUnitIndex);
            m_raw[i] = value;
        }
        return;
    }
    const double reference = conversion.ReferenceWatt;
    const int unit = conversion.RelUnitIndex;
    for (int i = 0; i < n; ++i)
    {
        const double value = values[i];
        double relative = value;
        // Unit 5 is the deviation in percent, the others a plain ratio: 0.003 W against 0.002 W
        // gives 0.001 * 100 / 0.002 = 50, otherwise 1.5. A zero reference skips the division.
        if (unit == 5)
            relative = (relative - reference) * 100.0;
        if (reference != 0.0)
            relative /= reference;
        m_processed[i] = LinearToUnitIndex(relative, unit);
        // The raw buffer takes the unconverted value. It may itself be the input, which works
        // because each element is read before it is written.
        m_raw[i] = value;
    }
}

double CTimeSlotDataProcessor::GetProcessedData(int index) const
{
    CCSLock guard(CS_CATEGORY_TIMESLOT_PROCESSOR, m_lock, "CTimeSlotDataProcessor::GetProcessedData", __LINE__);
    if (!m_processed || m_size <= 0)
        return 0.0;
    // An index out of range yields the first slot's value, not 0.
    return m_processed[index >= 0 && index < m_size ? index : 0];
}

double CTimeSlotDataProcessor::GetActualMeasurementValue(int index, int unitIndex) const
{
    double value = 0.0;
    {
        CCSLock guard(CS_CATEGORY_TIMESLOT_PROCESSOR, m_lock, "CTimeSlotDataProcessor::GetActualMeasurementValue",
                      __LINE__);
        if (m_raw && m_size > 0)
            value = m_raw[index >= 0 && index < m_size ? index : 0];
    }
    // Starts from the raw value, so the relative display has no effect here; the local copy lets
    // the conversion run outside the lock.
    return LinearToUnitIndex(value, unitIndex);
}
