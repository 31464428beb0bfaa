// The time-slot window's display exchange with a set-up: its diagram record
// and its markers and panel switches as the window state. What a set-up
// brings is checked before the window takes it: marker slots within the
// global slot count, the power axis with its bottom below its top and a
// positive step.
#include "UITimeSlotFrame.h"

#include "DisplayConfigProvider.h"
#include "TimeSlotList.h"

#include <cmath>

namespace
{
bool IsUsablePowerAxis(const CUITimeslotDiagConfigEntity& diagram)
{
    return std::isfinite(diagram.FocusPower) && std::isfinite(diagram.MaxPower) && std::isfinite(diagram.PowerDiv) &&
           diagram.FocusPower < diagram.MaxPower && diagram.PowerDiv > 0.0;
}
} // namespace

bool CUITimeSlotFrame::ApplyConfig(IDisplayConfigProvider& provider)
{
    bool filled = false;
    ApplyConfig([&provider, &filled](CUITimeslotDiagConfigEntity& diagram, SMarkerSet& set) {
        TimeslotWindowState state;
        for (int k = 0; k < TimeslotWindowState::MarkerCount; ++k)
            state.Markers[k] = {set.Markers[k].Slot, set.Markers[k].Flags};
        state.ControlsHidden = set.ControlPanelHidden;
        state.MarkerPanelHidden = set.ResultTableHidden;
        CUITimeslotDiagConfigEntity candidate = diagram;
        filled = provider.ExchangeTimeslotDisplayConfig(candidate, state);
        if (!filled)
            return false;
        if (!IsUsablePowerAxis(candidate))
        {
            candidate.FocusPower = diagram.FocusPower;
            candidate.MaxPower = diagram.MaxPower;
            candidate.PowerDiv = diagram.PowerDiv;
        }
        diagram = candidate;
        const int slotCount = GetGlobalTimeSlotCount();
        for (int k = 0; k < TimeslotWindowState::MarkerCount; ++k)
        {
            const TimeslotWindowMarker& marker = state.Markers[k];
            set.Markers[k].Slot = marker.Slot >= 1 && marker.Slot <= slotCount ? marker.Slot : -1;
            set.Markers[k].Flags = marker.Flags & (STimeSlotMarker::FLAG_SHOWN | STimeSlotMarker::FLAG_UNPLACED);
        }
        set.ControlPanelHidden = state.ControlsHidden;
        set.ResultTableHidden = state.MarkerPanelHidden;
        return true;
    });
    return filled;
}
