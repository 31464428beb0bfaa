// How a data-visualisation thread (CUIDataVisManager) hands results to its
// window. The numerical, time-slot and statistics windows implement it (the
// window base CUINumericalMeasurementFrame gives the defaults).
//
// Every operation is called on the data thread, with no lock of the thread
// or of the sensor side held. An implementation therefore never touches a
// window or any toolkit object: what must be shown goes to the GUI thread as
// a queued event (wxEvtHandler::CallAfter or QueueEvent on the window), and
// data the GUI thread also uses is guarded by the window's own lock or kept
// in atomics.
//
// Rows of a block: 0 the measurand "Average", 1 "Random", 2 "Peak" (the
// statistics window has one row only).
#pragma once

#include <atomic>

class INumericalDataClient
{
public:
    // Flags 0..3 belong to measurements 1..4, 4..7 to math displays 1..4.
    static constexpr int ALARM_FLAG_COUNT = 8;

    INumericalDataClient();
    virtual ~INumericalDataClient() = default;

    INumericalDataClient(const INumericalDataClient&) = delete;
    INumericalDataClient& operator=(const INumericalDataClient&) = delete;

    // count values of one row for measurement slot 0..3, or, from a math
    // stage, one value for math display 1..4 as index 4..7. reserved is 0.
    virtual void UpdateMeasurementData(const double* values, int count, int measurement, int reserved) = 0;
    // After UpdateMeasurementData: the measurement's result is in the
    // window's display.
    virtual void NoteResultShown(int /*measurement*/) {}
    // One result delivered outside the block path (the statistics window's
    // result client).
    virtual void UpdateExtraData(const double* values, int count, int index, int reserved) = 0;
    // The measurement is an operand of an active math display: the thread
    // runs its math stage before the row is delivered.
    virtual bool IsMathOperand(int measurement) = 0;
    // The measurement exists and measures.
    virtual bool IsMeasurementEnabled(int measurement) = 0;
    // The window's new-data flag, which the sensor side sets after each block.
    virtual bool IsUpdatePending() = 0;
    // Clears it; called once per cycle.
    virtual void ClearUpdatePending() = 0;
    // Which other measurement takes that row of the block read for the
    // given measurement; -1 for none.
    virtual int GetDependentChannelIndex(int measurement, int row) = 0;
    // The channel read for the slot also feeds other measurements, so it is
    // read even when the slot's own measurement does not measure.
    virtual bool HasDependentChannel(int measurement) = 0;
    // The row that belongs to the measurement itself.
    virtual int GetMeasurandType(int measurement) = 0;
    // The measurement can take that row.
    virtual bool IsMeasurandSupported(int measurement, int row) = 0;
    // The channel delivers the auxiliary rows, so whole blocks of all rows
    // are read.
    virtual bool IsAuxMeasurandSupported(int measurement) = 0;

    // Any thread.
    bool IsAnyAlarmSet() const;
    // Flags outside 0..7 are ignored.
    void SetAlarmFlag(int index, bool value);
    void ClearAlarmFlags();

private:
    std::atomic<bool> m_alarmFlags[ALARM_FLAG_COUNT];
};
