// What the time-slot bar diagram reads of its window's data model, on the
// GUI thread. Series kinds: 1 average, 2 peak, 0 any other measurand.
#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>

class ITimeSlotDataProvider
{
public:
    virtual ~ITimeSlotDataProvider() = default;

    // A block arrived since the window last cleared the flag.
    virtual bool HasData() const = 0;
    // The series kinds drawn as bars (one entry).
    virtual const wxArrayInt& GetActiveSeries() const = 0;
    // Slot numbers shown as bars, ascending.
    virtual const wxArrayInt& GetDisplayedTimeslots() const = 0;
    // Processed value of a slot (from 1) for a series kind.
    virtual double GetTimeslotValue(int kind, int slot) const = 0;
    virtual bool IsMarkerShown(int slot) const = 0;
    // "M1".."M4", empty when no marker sits on the slot.
    virtual wxString GetMarkerText(int slot) const = 0;
    // False when a marker already sits on toSlot (nothing moves).
    virtual bool MoveMarker(int fromSlot, int toSlot) = 0;
    // The channel's trigger level in the record's absolute unit.
    virtual double GetTriggerLevel() const = 0;
    virtual bool SetTriggerLevel(double level) = 0;
    // True inside the allowed range; else false with the nearer end in bound.
    virtual bool ClampTriggerLevel(double level, double* bound) const = 0;
    virtual bool IsTriggerLevelLocked() const = 0;
    virtual wxString FormatValue(double value) const = 0;
};
