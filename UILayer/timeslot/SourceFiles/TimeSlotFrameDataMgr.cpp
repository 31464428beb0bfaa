/*
 * Keeps the data behind a time-slot window: one or two processed measurement series, the markers
 * on slots, and the trigger level. Incoming values go to the primary or secondary processor
 * together with a conversion derived from the configuration record, and readers pick the processor
 * by series kind (1 or 2). ApplyMeasurementConfig renews the conversion and decides which kind the
 * secondary processor answers for. Slots are numbered from 1 here, while the processors count from
 * 0. Marker and trigger changes made through MoveMarker and SetTriggerLevel are reported to the
 * frame as button events.
 */
#include "TimeSlotFrameDataMgr.h"

#include "NumericalEntities.h"
#include "TimeSlotList.h"
#include "TimeSlotUnits.h"
#include "UIMainFrame.h"
#include "UIValueFormatter.h"
#include "UnitTexts.h"

#include <algorithm>

namespace
{
// Maps measurand index 0 to series kind 1 and index 2 to kind 2. Other indices give 0, which never
// matches a secondary series.
int SeriesKindOfMeasurand(int measurandIndex)
{
    return measurandIndex == 0 ? 1 : (measurandIndex == 2 ? 2 : 0);
}
} // namespace

CTimeSlotFrameDataMgr::CTimeSlotFrameDataMgr(wxEvtHandler* frame, const CUITimeslotMeasConfigEntity* record)
    : m_record(record), m_frame(frame)
{
    // Until a configuration is applied, kind 1 is the active series and slots 1 to 32 are
    // displayed. PlaceMarkers comes last because it reads the displayed list.
    m_activeSeries.Add(1);
    m_displayed.Alloc(32);
    for (int slot = 1; slot <= 32; ++slot)
        m_displayed.Add(slot);
    if (m_record)
        m_conversion = STimeSlotConversion::Of(*m_record);
    PlaceMarkers();
}

void CTimeSlotFrameDataMgr::SetBufferSize(int size)
{
    // A buffer holds at least one entry, so a size of 0 or less becomes 1.
    m_primary.SetMaxBufferSize(std::max(size, 1));
    m_secondary.SetMaxBufferSize(std::max(size, 1));
}

STimeSlotConversion CTimeSlotFrameDataMgr::CurrentConversion() const
{
    // Returns a copy taken under the lock, so the callers can process a whole block of values
    // without holding the mutex.
    std::lock_guard<std::mutex> guard(m_conversionMutex);
    return m_conversion;
}

void CTimeSlotFrameDataMgr::ProcessPrimaryData(const double* values, int count)
{
    m_primary.ProcessDataForAbsolute(CurrentConversion(), values, count);
    m_dataPresent = true;
}

void CTimeSlotFrameDataMgr::ProcessSecondaryData(const double* values, int count)
{
    m_secondary.ProcessDataForAbsolute(CurrentConversion(), values, count);
    m_dataPresent = true;
}

bool CTimeSlotFrameDataMgr::IsSecondaryMeasurand(int measurandIndex) const
{
    const int kind = SeriesKindOfMeasurand(measurandIndex);
    return kind != 0 && kind == m_secondaryKind.load();
}

void CTimeSlotFrameDataMgr::ApplyMeasurementConfig(bool secondarySupported)
{
    // Without a record there is nothing to derive from, and the earlier conversion and series stay
    // in force.
    if (!m_record)
        return;
    const int primaryKind = SeriesKindOfMeasurand(m_record->GetMeasurandIndex());
    const STimeSlotConversion conversion = STimeSlotConversion::Of(*m_record);
    {
        // The lock covers just the assignment. The processors below use the local copy, so a
        // concurrent CurrentConversion waits only briefly.
        std::lock_guard<std::mutex> guard(m_conversionMutex);
        m_conversion = conversion;
    }
    // While this is 0, ProcessorOfKind returns the primary processor for every kind and
    // IsSecondaryMeasurand is false.
    m_secondaryKind = 0;
    m_activeSeries.Clear();
    m_primary.ProcessDataForAbsolute(conversion);
    m_activeSeries.Add(primaryKind);
    if (secondarySupported)
    {
        // The secondary series is the opposite kind of the primary: 1 pairs with 2 and 2 with 1. A
        // primary of kind 0 has no partner.
        m_secondaryKind = primaryKind == 1 ? 2 : (primaryKind == 2 ? 1 : 0);
        m_secondary.ProcessDataForAbsolute(conversion);
    }
}

void CTimeSlotFrameDataMgr::SetDisplayedTimeslots(const wxArrayInt& slots)
{
    // An unchanged list must not reach PlaceMarkers, which would put markers the user has moved
    // back on the first displayed slots.
    if (SlotListsEqual(m_displayed, slots))
        return;
    m_displayed = slots;
    PlaceMarkers();
}

// Gives the markers the first displayed slots in list order. With slots 3 and 7 displayed, marker
// 0 goes to 3, marker 1 to 7, and the rest get slot -1 and the unplaced flag. The shown flag is
// left as it was.
void CTimeSlotFrameDataMgr::PlaceMarkers()
{
    for (int i = 0; i < MARKER_COUNT; ++i)
    {
        STimeSlotMarker& marker = m_markers[i];
        if (static_cast<size_t>(i) < m_displayed.size())
        {
            marker.Slot = m_displayed[i];
            marker.Flags &= ~STimeSlotMarker::FLAG_UNPLACED;
        }
        else
        {
            marker.Slot = -1;
            marker.Flags |= STimeSlotMarker::FLAG_UNPLACED;
        }
    }
}

const CTimeSlotDataProcessor& CTimeSlotFrameDataMgr::ProcessorOfKind(int kind) const
{
    // Falls back to the primary processor for a kind that is not the secondary one, so a caller
    // gets a processor even when no secondary series exists.
    return kind != 0 && kind == m_secondaryKind.load() ? m_secondary : m_primary;
}

double CTimeSlotFrameDataMgr::GetTimeslotValue(int kind, int slot) const
{
    return ProcessorOfKind(kind).GetProcessedData(slot - 1);
}

double CTimeSlotFrameDataMgr::GetActualTimeslotValue(int slot, int kind) const
{
    return ProcessorOfKind(kind).GetActualMeasurementValue(slot - 1, m_record ? m_record->AbsUnitIndex : 2);
}

double CTimeSlotFrameDataMgr::ToAbsoluteUnit(double x) const
{
    return LinearToUnitIndex(x, m_record ? m_record->AbsUnitIndex : 2);
}

// Row 1 reads kind 2, row 2 combines both kinds, and other rows read kind 1. For values 2 (kind 1)
// and 5 (kind 2), row 2 gives the difference 3 for unit indices 1 to 3 and the ratio 2.5 for 0, 4
// and 5. A marker index out of range reads slot 1.
double CTimeSlotFrameDataMgr::GetMarkerRowValue(int marker, int row, int unitIndex) const
{
    const int slot = marker >= 0 && marker < MARKER_COUNT ? m_markers[marker].Slot : 1;
    switch (row)
    {
    case 1:
        return GetTimeslotValue(2, slot);
    case 2:
        // With no second series there is nothing to combine, so the row repeats the kind 1 value.
        if (m_secondaryKind.load() == 0)
            return GetTimeslotValue(1, slot);
        if (unitIndex >= 1 && unitIndex <= 3)
            return GetTimeslotValue(2, slot) - GetTimeslotValue(1, slot);
        if (unitIndex == 0 || unitIndex == 4 || unitIndex == 5)
            return GetTimeslotValue(2, slot) / GetTimeslotValue(1, slot);
        return 0.0;
    default:
        return GetTimeslotValue(1, slot);
    }
}

int CTimeSlotFrameDataMgr::FindMarker(int slot) const
{
    // The lowest marker index wins if several markers share a slot.
    for (int i = 0; i < MARKER_COUNT; ++i)
        if (m_markers[i].Slot == slot)
            return i;
    return -1;
}

wxString CTimeSlotFrameDataMgr::FormatMarkerName(int index) const
{
    return wxString::Format(wxS("M%d"), index + 1);
}

wxString CTimeSlotFrameDataMgr::FormatMarkerNameWithSlot(int index) const
{
    const int slot = index >= 0 && index < MARKER_COUNT ? m_markers[index].Slot : 1;
    return FormatMarkerName(index) + wxString::Format(wxS("(#%d)"), slot);
}

bool CTimeSlotFrameDataMgr::IsMarkerShownAt(int index) const
{
    return index >= 0 && index < MARKER_COUNT && (m_markers[index].Flags & STimeSlotMarker::FLAG_SHOWN) != 0;
}

bool CTimeSlotFrameDataMgr::IsMarkerPlacedAt(int index) const
{
    // Placed means shown and not flagged unplaced; a hidden marker does not count even if it has a
    // slot.
    return IsMarkerShownAt(index) && (m_markers[index].Flags & STimeSlotMarker::FLAG_UNPLACED) == 0;
}

void CTimeSlotFrameDataMgr::SetMarkerShown(int index, bool shown)
{
    if (index < 0 || index >= MARKER_COUNT)
        return;
    if (shown)
        m_markers[index].Flags |= STimeSlotMarker::FLAG_SHOWN;
    else
        m_markers[index].Flags &= ~STimeSlotMarker::FLAG_SHOWN;
}

void CTimeSlotFrameDataMgr::SetMarkerSlot(int index, int slot)
{
    if (index < 0 || index >= MARKER_COUNT)
        return;
    m_markers[index].Slot = slot;
    m_markers[index].Flags &= ~STimeSlotMarker::FLAG_UNPLACED;
}

void CTimeSlotFrameDataMgr::SetMarkerFlags(int index, int flags)
{
    // Replaces the whole flag word, including the unplaced bit, unlike SetMarkerShown, which
    // touches one bit.
    if (index >= 0 && index < MARKER_COUNT)
        m_markers[index].Flags = flags;
}

STimeSlotMarker CTimeSlotFrameDataMgr::GetMarker(int index) const
{
    return index >= 0 && index < MARKER_COUNT ? m_markers[index] : STimeSlotMarker();
}

void CTimeSlotFrameDataMgr::GetMarkers(STimeSlotMarker (&markers)[MARKER_COUNT]) const
{
    for (int i = 0; i < MARKER_COUNT; ++i)
        markers[i] = m_markers[i];
}

void CTimeSlotFrameDataMgr::SetTriggerLevelRange(double minimum, double maximum)
{
    // Both limits are linear values, because ClampTriggerLevel converts a level to linear before
    // comparing.
    m_triggerMinimum = minimum;
    m_triggerMaximum = maximum;
}

bool CTimeSlotFrameDataMgr::IsMarkerShown(int slot) const
{
    const int index = FindMarker(slot);
    return index != -1 && IsMarkerShownAt(index);
}

wxString CTimeSlotFrameDataMgr::GetMarkerText(int slot) const
{
    const int index = FindMarker(slot);
    return index == -1 ? wxString() : FormatMarkerName(index);
}

bool CTimeSlotFrameDataMgr::MoveMarker(int fromSlot, int toSlot)
{
    bool moved = false;
    // A slot holds one marker at most here: if toSlot is taken, nothing moves and the result is
    // false. The result tells whether toSlot was free.
    if (FindMarker(toSlot) == -1)
    {
        moved = true;
        const int index = FindMarker(fromSlot);
        if (index != -1)
        {
            SetMarkerSlot(index, toSlot);
            Notify(TIMESLOT_NOTIFY_MARKER_MOVED);
        }
    }
    CUIMainFrame::MarkCurrentTaskModified();
    return moved;
}

double CTimeSlotFrameDataMgr::GetTriggerLevel() const
{
    return ToAbsoluteUnit(m_triggerLevel);
}

bool CTimeSlotFrameDataMgr::SetTriggerLevel(double level)
{
    // The level is stored linear, so a later change of the absolute unit needs no conversion of
    // the stored value. Unit index 2 stands in when there is no record.
    m_triggerLevel = UnitIndexToLinear(level, m_record ? m_record->AbsUnitIndex : 2);
    Notify(TIMESLOT_NOTIFY_TRIGGER_MOVED);
    return true;
}

// Returns true for a level inside the range, limits included, and leaves bound untouched.
// Otherwise it returns false and writes the nearer limit, in the caller's unit, if bound is given.
bool CTimeSlotFrameDataMgr::ClampTriggerLevel(double level, double* bound) const
{
    const int unit = m_record ? m_record->AbsUnitIndex : 2;
    const double watt = UnitIndexToLinear(level, unit);
    if (m_triggerMinimum <= watt && watt <= m_triggerMaximum)
        return true;
    const double end = watt < m_triggerMinimum ? m_triggerMinimum : m_triggerMaximum;
    if (bound)
        *bound = LinearToUnitIndex(end, unit);
    return false;
}

wxString CTimeSlotFrameDataMgr::FormatValue(double value) const
{
    CUIValueFormatter formatter;
    const wxString unit = m_record ? m_record->AbsUnit : wxString(UNIT_DBM);
    // The text is in dBm whatever unit the record uses, with a resolution of 0.1.
    const double dbm = CUIValueFormatter::ConvertUnit(UNIT_DBM, unit, value);
    wxString text;
    formatter.FormatValueResolution(UNIT_DBM, dbm, text, 0.1);
    return text;
}

void CTimeSlotFrameDataMgr::Notify(int id)
{
    if (!m_frame)
        return;
    wxCommandEvent event(wxEVT_BUTTON, id);
    // ProcessEvent runs the frame's handlers before it returns, so state must be updated before
    // Notify is called.
    m_frame->ProcessEvent(event);
}
