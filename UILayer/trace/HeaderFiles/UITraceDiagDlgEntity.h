// The diagram configuration of one trace window: time axis, power axis and
// one stored power scale per power unit, display options, gates and time
// slots shown or measured, table resolution, trace points, colours, the
// window's name and the tree of pulse parameters.
//
// The window owns one; the diagram dialog edits a copy (operator=) and hands
// it back with UpdateFrom; the task files write and read the fields. GUI
// thread only; UpdateFrom holds the owner's configuration lock while it
// copies values.
#pragma once

#include "AxisAttribute.h"
#include "PlotAxis.h"
#include "PulseParams.h"

#include <wx/colour.h>
#include <wx/string.h>

class ITraceDiagramOwner;

// Texts of the power units an axis can carry.
extern const wxChar* const DiagramUnitDbm;   // "dBm, dB"
extern const wxChar* const DiagramUnitDbuv;  // "dBuV, dB"
extern const wxChar* const DiagramUnitWatt;  // "Watt, 1"
extern const wxChar* const DiagramUnitRatio; // "1" (while SWR math is shown)
// Whether the axis unit is one of the two dB units.
bool IsDbDiagramUnit(const wxString& unit);

constexpr int DiagramGateCount = 4;
constexpr int DiagramCustomColourCount = 16;
// Trace points the window asks of its sensors at most: every trace array of
// the window and its display holds this many samples.
constexpr int TraceMaxPoints = 8192;

// The pulse parameter tree of a new window: root "Pulse Measurement" with the
// groups "Pulse Times", "Rising Edge", "Falling Edge", "Pulse Power" and
// "Signal Power" and their parameters, every node checked.
CPulseTreeNode BuildPulseParameterTree();

class CUITraceDiagDlgEntity
{
public:
    // Defaults of a new window; with an owner that already has a diagram
    // entity, the six axes are that entity's.
    explicit CUITraceDiagDlgEntity(ITraceDiagramOwner* owner);
    CUITraceDiagDlgEntity(const CUITraceDiagDlgEntity& other) = default;
    // The full copy: every field, the owner and the pulse tree (deep) included;
    // no side effects.
    CUITraceDiagDlgEntity& operator=(const CUITraceDiagDlgEntity& other);
    virtual ~CUITraceDiagDlgEntity() = default;

    // Takes over the settings the diagram dialog edited: axes, flags, texts
    // and colours under the owner's configuration lock, the trace points
    // through the owner's bounds, then the pulse tree; switches the sensors'
    // pulse measurement when the tree's root state changed and has the owner
    // apply the diagram configuration. The custom colours, the owner and the
    // vertical divisions stay as they are.
    void UpdateFrom(const CUITraceDiagDlgEntity& source);

    int GetHorResolution() const { return m_horResolution; }
    // Stores the trace points within the owner's bounds (the upper bound wins
    // when they cross) and never above TraceMaxPoints; true when the value was
    // taken as given. Without an owner the bounds are 1..1024.
    bool SetHorResolution(int points);

    // Without an owner nothing is sent. See UpdateFrom.
    void SwitchPulseMeasurement(int oldRootState, int newRootState);

    ITraceDiagramOwner* GetOwner() const { return m_owner; }

    CAxisAttribute XAxis;
    // The power axis in use.
    CAxisAttribute YAxis;
    // The last scale used with each power unit, and while SWR is shown.
    CAxisAttribute YAxisDbm;
    CAxisAttribute YAxisDbuv;
    CAxisAttribute YAxisRatio;
    CAxisAttribute YAxisWatt;
    // Set while the dialog's settings are taken over and the Y unit changed;
    // the window clears it once it applied the new unit.
    bool YUnitChanged = false;
    // Result tables' resolution: 0..3 for 0.001, 0.01, 0.1, 1.
    int Resolution = 0;
    bool ShowFocusValue = true;
    // The pulse tree's root, "Pulse Measurement", is checked (state 1 or 3).
    bool IsPulseMeasurementOn() const { return PulseTree.IsOn(); }
    bool ViewGate[DiagramGateCount] = {};
    bool GateActive[DiagramGateCount] = {};
    bool TimeSlotViewable = false;
    wxString ActiveTimeSlots;
    wxColour BackgroundColour;
    wxColour BackgroundCustomColours[DiagramCustomColourCount];
    bool GridViewable = true;
    wxString WindowName;
    CPulseTreeNode PulseTree;
    wxColour GridColour;
    wxColour FocusColour;
    wxColour GateColour;
    wxColour FenceBarColour;
    wxColour GridCustomColours[DiagramCustomColourCount];
    // Divisions with which the reference-power limits compute the top of the
    // power range.
    int VerticalDivisions = 10;
    // Where the reference-power limits place the scale they test; nothing
    // else reads it.
    HvZOR::CPlotAxis PowerPlotAxis{0, false};

private:
    void ClampedPointBounds(int& lower, int& upper) const;

    ITraceDiagramOwner* m_owner;
    int m_horResolution = 500;
};
