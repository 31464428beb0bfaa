/*
 * Keeps the power axis of a trace diagram inside its permitted range and holds small rules for the
 * pulse tree and the trigger level. GetDiagramPowerLimits fills the limits that the clamping
 * functions then work with. They all see the axis as ten divisions, with the reference value lying
 * position divisions above the lower end.
 */
#include "TraceDiagramDlgRules.h"

#include "PulseParams.h"
#include "TracePowerLimits.h"
#include "UITraceDiagDlgEntity.h"
#include "UnitConversion.h"

#include <algorithm>

namespace
{
constexpr int Divisions = 10;
} // namespace

bool GetDiagramPowerLimits(const wxString& unit, bool swrShown, SDiagramPowerLimits& limits)
{
    // Relative limits apply only when both conditions hold; SWR shown with any other unit still
    // uses the absolute ones.
    const bool relative = swrShown && unit == DiagramUnitWatt;
    double largestPerDiv = 0.0;
    return TracePowerLimits(unit, relative, limits.Lower, limits.Upper) &&
           TracePowerPerDivLimits(unit, relative, limits.SmallestPerDiv, largestPerDiv);
}

// Moves the reference value just far enough for the axis to touch the violated limit. With limits
// -150 to 230, value 0, position 10 and 20 per division, the axis would start at -200, so the
// result is 10 * 20 - 150 = 50. If both ends are outside, the upper limit decides.
double ClampDiagramReferencePower(double value, int position, double perDivision,
                                  const SDiagramPowerLimits& limits)
{
    const double start = value - position * perDivision;
    const double end = start + Divisions * perDivision;
    double result = value;
    if (start < limits.Lower)
        result = position * perDivision + limits.Lower;
    if (end > limits.Upper)
        result = limits.Upper - (Divisions - position) * perDivision;
    return result;
}

// Takes the room above and below the reference, each divided by its number of divisions, and
// returns the smaller. At position 0 or 10 one side has no divisions, so it is left out, which
// also avoids a division by zero.
double GetMaxPowerPerDiv(double value, int position, const SDiagramPowerLimits& limits)
{
    const bool hasUpper = position != Divisions;
    const bool hasLower = position != 0;
    const double upper = hasUpper ? (limits.Upper - value) / (Divisions - position) : 0.0;
    const double lower = hasLower ? (value - limits.Lower) / position : 0.0;
    if (hasUpper && hasLower)
        return std::min(upper, lower);
    return hasUpper ? upper : lower;
}

double ClampDiagramPowerPerDiv(double perDivision, double value, int position,
                               const SDiagramPowerLimits& limits)
{
    if (perDivision < limits.SmallestPerDiv)
        return limits.SmallestPerDiv;
    const double start = value - position * perDivision;
    const double end = start + Divisions * perDivision;
    if (start < limits.Lower || end > limits.Upper)
        return GetMaxPowerPerDiv(value, position, limits);
    return perDivision;
}

bool IsYReferencePositionAllowed(double value, double perDivision, int position,
                                 const SDiagramPowerLimits& limits)
{
    const double start = value - position * perDivision;
    const double end = start + Divisions * perDivision;
    return !(start < limits.Lower || end > limits.Upper);
}

int NextPulseState(int state, bool diagramFlag)
{
    switch (state)
    {
    case CPulseTreeNode::STATE_UNCHECKED:
        return CPulseTreeNode::STATE_CHECKED;
    case CPulseTreeNode::STATE_CHECKED:
        return diagramFlag ? CPulseTreeNode::STATE_MARKED : CPulseTreeNode::STATE_UNCHECKED;
    case CPulseTreeNode::STATE_MARKED:
        return CPulseTreeNode::STATE_UNCHECKED;
    default:
        return state;
    }
}

void ApplyPulseState(CPulseTreeNode& node, int newState,
                     const std::function<void(const CPulseTreeNode&)>& changed)
{
    const int state = node.GetState();
    int target = state;
    // A checked node without the diagram flag can't become marked: that request leaves it checked,
    // and other requests uncheck it.
    if (state == CPulseTreeNode::STATE_CHECKED && !node.GetDiagramFlag())
        target = newState == CPulseTreeNode::STATE_MARKED ? CPulseTreeNode::STATE_CHECKED
                                                          : CPulseTreeNode::STATE_UNCHECKED;
    else if (state != CPulseTreeNode::STATE_NO_CHECKBOX)
        target = newState;
    if (target != state)
    {
        node.SetState(target);
        if (changed)
            changed(node);
    }
    // Children receive the requested state, not the one this node ended in, so a node without a
    // checkbox still passes the request down.
    for (const auto& child : node.GetChildren())
        ApplyPulseState(*child, newState, changed);
}

// Searches depth first, parent before children, so the first match in that order wins.
CPulseTreeNode* FindPulseNodeById(CPulseTreeNode& root, int id)
{
    if (root.GetId() == id)
        return &root;
    for (const auto& child : root.GetChildren())
        if (CPulseTreeNode* found = FindPulseNodeById(*child, id))
            return found;
    return nullptr;
}

double ConvertTriggerLevel(double level, const wxString& from, const wxString& to)
{
    if (from == to)
        return level;
    if (from == DiagramUnitDbm && to == DiagramUnitWatt)
        return ConvertDbmToWatt(level);
    if (from == DiagramUnitDbuv && to == DiagramUnitWatt)
        return ConvertDbuvToWatt(level);
    if (from == DiagramUnitWatt && to == DiagramUnitDbm)
        return ConvertWattToDbm(level);
    if (from == DiagramUnitDbuv && to == DiagramUnitDbm)
        return ConvertDbuvToDbm(level);
    if (from == DiagramUnitDbm && to == DiagramUnitDbuv)
        return ConvertDbmToDbuv(level);
    if (from == DiagramUnitWatt && to == DiagramUnitDbuv)
        return ConvertWattToDbuv(level);
    // A pair of units not handled above leaves the level unchanged.
    return level;
}
