// How a numerical, time-slot or statistics window exchanges the look of its
// read-out or diagram (its display entity) and its layout state (a
// window-state record) with a set-up: the window fills the state record from
// itself, calls the operation of its kind with its display entity and the
// record, and applies both when the answer is true. A false answer means the
// provider only read them.
//
// Implemented by the task file's window blocks and by the signal templates.
// Built on the stack for one call, on the GUI thread.
#pragma once

#include "NumericalEntities.h"
#include "StatisticWindowEntities.h"

#include <wx/string.h>

class CUITimeslotDiagConfigEntity;

// Display range of one measurement's result panel (analogue meter scale).
struct NumericDisplayRange
{
    double Lower = 0.0;
    double Upper = 0.0;
    wxString Unit;
};

struct NumericWindowState
{
    // The window's control panel is hidden.
    bool ControlsHidden = true;
    // Global gate (1..4) a gated window measures in.
    int GateNumber = 1;
    NumericDisplayRange Ranges[NumericFeedCount];
};

struct TimeslotWindowMarker
{
    static constexpr int FLAG_SHOWN = 1;
    static constexpr int FLAG_UNPLACED = 2;

    // 1-based slot, -1 none.
    int Slot = -1;
    int Flags = FLAG_SHOWN;
};

struct TimeslotWindowState
{
    static constexpr int MarkerCount = 4;

    TimeslotWindowMarker Markers[MarkerCount];
    // The control buttons are hidden.
    bool ControlsHidden = false;
    // The slot table with the markers is hidden.
    bool MarkerPanelHidden = false;
};

struct StatisticsWindowState
{
    // The control panel is hidden.
    bool ControlsHidden = false;
    double XMarkerPos = 0.0;
    double YMarkerPos = 0.0;
    // The Y marker's crossing is searched from the right-hand end.
    bool YMarkerRtPosChecked = false;
    // Corner text of the marker value box ("Top Right", ...).
    wxString MarkerPosition;
    // Mouse mode of the diagram.
    int ZoomMoveSel = 0;
};

class IDisplayConfigProvider
{
public:
    virtual ~IDisplayConfigProvider() = default;

    virtual bool ExchangeStatisticsDisplayConfig(CUIStatisticalDiagramEntity& diagram,
                                                 StatisticsWindowState& state) = 0;
    virtual bool ExchangeTimeslotDisplayConfig(CUITimeslotDiagConfigEntity& diagram, TimeslotWindowState& state) = 0;
    virtual bool ExchangeNumericDisplayConfig(CUIContinuousNumericalDisplayDlgEntity& display,
                                              NumericWindowState& state) = 0;
};
