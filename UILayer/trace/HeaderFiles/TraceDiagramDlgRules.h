// The rules of the diagram configuration dialog, apart from its controls:
// the limits of the power axis over ten divisions, the check states of the
// pulse parameter tree and the conversion of trigger levels between units.
#pragma once

#include <wx/string.h>

#include <functional>

class CPulseTreeNode;

// The power limits of the unit as the diagram dialog applies them (see
// TracePowerLimits.h); false for another unit text.
struct SDiagramPowerLimits
{
    double Lower = 0.0;
    double Upper = 0.0;
    double SmallestPerDiv = 0.0;
};
bool GetDiagramPowerLimits(const wxString& unit, bool swrShown, SDiagramPowerLimits& limits);

// An entered reference value v at position p with d per division: moved so
// the ten divisions start at the lower limit when they would start below
// it, then end at the upper limit when (from the entered v) they would end
// above it.
double ClampDiagramReferencePower(double value, int position, double perDivision,
                                  const SDiagramPowerLimits& limits);
// The largest value per division that keeps v at position p inside the
// limits.
double GetMaxPowerPerDiv(double value, int position, const SDiagramPowerLimits& limits);
// An entered value per division: raised to the smallest, or lowered to
// GetMaxPowerPerDiv when the range would leave the limits.
double ClampDiagramPowerPerDiv(double perDivision, double value, int position,
                               const SDiagramPowerLimits& limits);
// Whether moving the reference v to position p keeps the range inside.
bool IsYReferencePositionAllowed(double value, double perDivision, int position,
                                 const SDiagramPowerLimits& limits);

// The state a click gives a pulse tree node: unchecked (2) becomes checked
// (1); checked becomes marked (3) for a node the diagram can mark, else
// unchecked; marked becomes unchecked. A node without check box (0) stays.
int NextPulseState(int state, bool diagramFlag);
// Gives the node and its descendants the clicked state: a checked node that
// cannot be marked stays checked when the state is "marked" and becomes
// unchecked otherwise; every other node with a check box takes the state.
// changed is told of every node whose state changed.
void ApplyPulseState(CPulseTreeNode& node, int newState,
                     const std::function<void(const CPulseTreeNode&)>& changed = nullptr);
// The node of that id in the tree (depth first), or null.
CPulseTreeNode* FindPulseNodeById(CPulseTreeNode& root, int id);

// A trigger level in the diagram unit "from" converted to "to" (the three
// power units); other unit pairs leave it as it is.
double ConvertTriggerLevel(double level, const wxString& from, const wxString& to);
