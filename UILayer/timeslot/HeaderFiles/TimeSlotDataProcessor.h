// The values of one series of a time-slot window, one per slot of the
// measured frame: as received (linear, W) and converted into the display
// unit, absolute or relative to a reference value.
//
// Blocks arrive on the window's data thread; the GUI thread re-converts,
// resizes and reads single values. Every access takes the processor's own
// lock (category 17). The conversion settings travel as a snapshot
// (STimeSlotConversion) taken from the measurement record on the GUI
// thread, so the data thread never reads the record itself.
#pragma once

#include <memory>

class CUITimeslotMeasConfigEntity;
class wxCriticalSection;

// What a conversion reads of the measurement record.
struct STimeSlotConversion
{
    bool IsSelected = false;
    bool RelativeChecked = false;
    int AbsUnitIndex = 2;
    int RelUnitIndex = 1;
    // The record's ReferenceInWatt.
    double ReferenceWatt = 0.001;

    static STimeSlotConversion Of(const CUITimeslotMeasConfigEntity& record);
};

class CTimeSlotDataProcessor
{
public:
    static constexpr int INITIAL_SIZE = 32;

    CTimeSlotDataProcessor();
    virtual ~CTimeSlotDataProcessor();
    CTimeSlotDataProcessor(const CTimeSlotDataProcessor&) = delete;
    CTimeSlotDataProcessor& operator=(const CTimeSlotDataProcessor&) = delete;

    // A new size discards every value (all 0); the same size keeps them.
    void SetMaxBufferSize(int size);
    int GetBufferSize() const;
    // Stores and converts a block: with clear, every value is 0 first; a
    // block while no channel is selected is dropped; at most the buffer
    // size of values is taken, a negative count takes none.
    void ProcessDataForAbsolute(const STimeSlotConversion& conversion, const double* values, int count,
                                bool clear = true);
    // Converts the stored raw values again with new settings.
    void ProcessDataForAbsolute(const STimeSlotConversion& conversion);
    // The processed value at the index; an index outside the buffer reads
    // index 0, no buffer gives 0.
    double GetProcessedData(int index) const;
    // The raw value at the index (outside: index 0; no buffer: 0) in the
    // unit code.
    double GetActualMeasurementValue(int index, int unitIndex) const;

private:
    void AllocateBuffers();
    void Convert(const STimeSlotConversion& conversion, const double* values, int count);

    std::unique_ptr<double[]> m_raw;
    std::unique_ptr<double[]> m_processed;
    int m_size = 0;
    wxCriticalSection* m_lock = nullptr;
};
