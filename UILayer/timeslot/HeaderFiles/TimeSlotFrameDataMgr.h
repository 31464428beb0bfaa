// The data model of one time-slot window: two slot value processors (the
// chosen measurand's series and the other one), the series to draw, the
// displayed slots, four markers and the channel's trigger level with its
// allowed range and lock flag.
//
// Threads: ProcessPrimaryData and ProcessSecondaryData run on the window's
// data thread (the processors lock themselves, the conversion settings are
// a snapshot, the data-present flag and the secondary kind are atomic);
// everything else on the GUI thread.
#pragma once

#include "TimeSlotDataProcessor.h"
#include "TimeSlotDataProvider.h"

#include <atomic>
#include <mutex>

class CUITimeslotMeasConfigEntity;
class wxEvtHandler;

// Notifications of the data model to its window (processed at once).
constexpr int TIMESLOT_NOTIFY_MARKER_MOVED = 6179;
constexpr int TIMESLOT_NOTIFY_TRIGGER_MOVED = 6189;

struct STimeSlotMarker
{
    static constexpr int FLAG_SHOWN = 1;
    static constexpr int FLAG_UNPLACED = 2;

    int Slot = -1;
    int Flags = FLAG_SHOWN;
};

class CTimeSlotFrameDataMgr : public ITimeSlotDataProvider
{
public:
    static constexpr int MARKER_COUNT = 4;

    // The window sets itself afterwards (SetFrame).
    CTimeSlotFrameDataMgr(wxEvtHandler* frame, const CUITimeslotMeasConfigEntity* record);

    void SetFrame(wxEvtHandler* frame) { m_frame = frame; }
    // Both processors to the size (at least 1).
    void SetBufferSize(int size);

    // --- Data thread
    void ProcessPrimaryData(const double* values, int count);
    void ProcessSecondaryData(const double* values, int count);
    int GetSecondarySeriesKind() const { return m_secondaryKind.load(); }
    // Measurand index 0 gives kind 1, 2 gives kind 2; true when that kind
    // is the secondary series.
    bool IsSecondaryMeasurand(int measurandIndex) const;

    // --- GUI thread
    void ClearData() { m_dataPresent = false; }
    // Series kinds from the measurand; both processors convert again with
    // the record's current settings.
    void ApplyMeasurementConfig(bool secondarySupported);
    void SetDisplayedTimeslots(const wxArrayInt& slots);
    double GetValue(int slot, int kind) const { return GetTimeslotValue(kind, slot); }
    // Raw value of the slot in AbsUnitIndex, from the processor of kind.
    double GetActualTimeslotValue(int slot, int kind) const;
    double ToAbsoluteUnit(double x) const;
    // Rows of the result table: 0 average, 1 peak, 2 peak to average.
    double GetMarkerRowValue(int marker, int row, int unitIndex) const;

    int FindMarker(int slot) const;
    wxString FormatMarkerName(int index) const;
    wxString FormatMarkerNameWithSlot(int index) const;
    bool IsMarkerShownAt(int index) const;
    bool IsMarkerPlacedAt(int index) const;
    void SetMarkerShown(int index, bool shown);
    void SetMarkerSlot(int index, int slot);
    void SetMarkerFlags(int index, int flags);
    STimeSlotMarker GetMarker(int index) const;
    void GetMarkers(STimeSlotMarker (&markers)[MARKER_COUNT]) const;

    // Trigger level in W and its allowed range; written by the window.
    void SetTriggerLevelWatt(double watt) { m_triggerLevel = watt; }
    double GetTriggerLevelWatt() const { return m_triggerLevel; }
    void SetTriggerLevelRange(double minimum, double maximum);
    void SetTriggerLevelLocked(bool locked) { m_triggerLocked = locked; }

    // --- ITimeSlotDataProvider
    bool HasData() const override { return m_dataPresent.load(); }
    const wxArrayInt& GetActiveSeries() const override { return m_activeSeries; }
    const wxArrayInt& GetDisplayedTimeslots() const override { return m_displayed; }
    double GetTimeslotValue(int kind, int slot) const override;
    bool IsMarkerShown(int slot) const override;
    wxString GetMarkerText(int slot) const override;
    bool MoveMarker(int fromSlot, int toSlot) override;
    double GetTriggerLevel() const override;
    bool SetTriggerLevel(double level) override;
    bool ClampTriggerLevel(double level, double* bound) const override;
    bool IsTriggerLevelLocked() const override { return m_triggerLocked; }
    wxString FormatValue(double value) const override;

private:
    void PlaceMarkers();
    void Notify(int id);
    STimeSlotConversion CurrentConversion() const;
    const CTimeSlotDataProcessor& ProcessorOfKind(int kind) const;

    CTimeSlotDataProcessor m_primary;
    CTimeSlotDataProcessor m_secondary;
    wxArrayInt m_activeSeries;
    wxArrayInt m_displayed;
    STimeSlotMarker m_markers[MARKER_COUNT];
    const CUITimeslotMeasConfigEntity* const m_record;
    wxEvtHandler* m_frame = nullptr;
    std::atomic<bool> m_dataPresent{false};
    std::atomic<int> m_secondaryKind{0};
    double m_triggerLevel = 0.0;
    double m_triggerMinimum = 0.0;
    double m_triggerMaximum = 0.0;
    bool m_triggerLocked = false;
    // The record's conversion settings, taken on the GUI thread for the
    // data thread.
    mutable std::mutex m_conversionMutex;
    STimeSlotConversion m_conversion;
};
