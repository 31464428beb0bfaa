// The display settings a statistics window exchanges with the set-up files
// besides its diagram record, and the provider side of that exchange.
#pragma once

#include "StatisticWindowEntities.h"

#include <wx/string.h>

namespace HvZOR
{
struct SStatisticsDisplaySettings
{
    // "ShowHideControls": the control strip is collapsed.
    bool ControlsHidden = false;
    // "XMarkerPos", "YMarkerPos", "YMarkerRtPosChecked".
    double XMarkerPos = 22.5;
    double YMarkerPos = 1.0;
    bool YMarkerRtPosChecked = true;
    // "MarkerPosition": the corner text.
    wxString MarkerPosition = wxS("Top Right");
    // "ZoomMoveSel": 0 move vertically, 1 zoom in, 2 fixed.
    int ZoomMoveSel = 2;
};

class IStatisticsDisplayConfigProvider
{
public:
    virtual ~IStatisticsDisplayConfigProvider() = default;

    // Fills both from a set-up or stores both into it, by the provider's
    // own mode; true when it did.
    virtual bool ExchangeStatisticsDisplayConfig(CUIStatisticalDiagramEntity& diagram,
                                                 SStatisticsDisplaySettings& settings) = 0;
};
} // namespace HvZOR
