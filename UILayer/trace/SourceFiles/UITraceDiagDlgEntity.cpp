/*
 * Holds the settings of the trace diagram: axes, gates, colours, horizontal resolution and the
 * tree of pulse parameters. A new object starts from fixed defaults, then takes the axes of the
 * owner's present entity and the colours of the current scheme. Plain assignment only copies
 * state, whereas UpdateFrom also takes the owner's config lock, limits the resolution, switches
 * pulse measurement if the tree's root state changed, and finally has the owner apply the result.
 * The owner may be null; steps that need it are then skipped or use fallback limits.
 */
#include "UITraceDiagDlgEntity.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "LLChannelManager.h"
#include "TraceDiagramOwner.h"
#include "TraceEntities.h"
#include "TracePulseFeeds.h"
#include "TraceResultTables.h"

#include <string>

const wxChar* const DiagramUnitDbm = wxS("dBm, dB");
const wxChar* const DiagramUnitDbuv = wxS("dBuV, dB");
const wxChar* const DiagramUnitWatt = wxS("Watt, 1");
const wxChar* const DiagramUnitRatio = wxS("1");

// Compares the whole text, including the part after the comma, so "dBm, dB" gives true but a bare
// "dBm" gives false.
bool IsDbDiagramUnit(const wxString& unit)
{
    return unit == DiagramUnitDbm || unit == DiagramUnitDbuv;
}

namespace
{
// Trace points when the owner gives no bounds (no trace active).
constexpr int DefaultPointsLower = 1;
constexpr int DefaultPointsUpper = 1024;

// One line of the pulse tree. Rows are linked by parentId rather than by name, since "Overshoot"
// occurs under both edges.
struct SPulseNodeRow
{
    int id;
    const wxChar* name;
    int parentId;
    // A negative number marks the row as a heading without a result of its own.
    int number;
    int kind;
    bool diagramFlag;
};

// The tree in the order the nodes are added; headings have number -1.
const SPulseNodeRow PulseNodeRows[] = {
    {2, wxS("Pulse Times"), 1, -1, CPulseTreeNode::VALUE_NONE, true},
    {3, wxS("Pulse Duration"), 2, 9, CPulseTreeNode::VALUE_TIME, true},
    {4, wxS("Pulse Period"), 2, 10, CPulseTreeNode::VALUE_TIME, true},
    {5, wxS("Duty Cycle"), 2, 8, CPulseTreeNode::VALUE_RATIO_PERCENT, false},
    {6, wxS("Equivalent-Time Sampling Period"), 2, 26, CPulseTreeNode::VALUE_TIME, false},
    {7, wxS("Rising Edge"), 1, -1, CPulseTreeNode::VALUE_NONE, false},
    {8, wxS("Rise Time"), 7, 15, CPulseTreeNode::VALUE_TIME, false},
    {9, wxS("Pulse Start Time"), 7, 16, CPulseTreeNode::VALUE_TIME, false},
    {10, wxS("Overshoot"), 7, 17, CPulseTreeNode::VALUE_RATIO_PERCENT, false},
    {11, wxS("Falling Edge"), 1, -1, CPulseTreeNode::VALUE_NONE, false},
    {12, wxS("Fall Time"), 11, 12, CPulseTreeNode::VALUE_TIME, false},
    {13, wxS("Pulse Stop Time"), 11, 13, CPulseTreeNode::VALUE_TIME, false},
    {14, wxS("Overshoot"), 11, 14, CPulseTreeNode::VALUE_RATIO_PERCENT, false},
    {15, wxS("Pulse Power"), 1, -1, CPulseTreeNode::VALUE_NONE, true},
    {16, wxS("Top Power"), 15, 21, CPulseTreeNode::VALUE_POWER, false},
    {17, wxS("Base Power"), 15, 22, CPulseTreeNode::VALUE_POWER, false},
    {18, wxS("Distal Power"), 15, 25, CPulseTreeNode::VALUE_POWER, true},
    {19, wxS("Mesial Power"), 15, 23, CPulseTreeNode::VALUE_POWER, true},
    {20, wxS("Proximal Power"), 15, 24, CPulseTreeNode::VALUE_POWER, true},
    {21, wxS("Signal Power"), 1, -1, CPulseTreeNode::VALUE_NONE, false},
    {22, wxS("Peak Power"), 21, 19, CPulseTreeNode::VALUE_POWER, false},
    {23, wxS("Average Power"), 21, 20, CPulseTreeNode::VALUE_POWER, false},
    {24, wxS("Minimum Power"), 21, 18, CPulseTreeNode::VALUE_POWER, false},
};

// Turns a table row into a node that starts out checked. Row 3 has number 9, so it becomes a
// result node with PULSE_RESULT_GROUP and 9; row 2 has number -1, so it becomes a heading with -1
// for both.
CPulseTreeNode MakePulseNode(const SPulseNodeRow& row)
{
    const bool heading = row.number < 0;
    return CPulseTreeNode(row.id, row.name, CPulseTreeNode::STATE_CHECKED, heading,
                          heading ? -1 : CPulseTreeNode::PULSE_RESULT_GROUP, row.number, row.kind,
                          row.diagramFlag);
}

CAxisAttribute MakeAxis(const wxChar* unit, int position, double referenceValue, double valuePerDivision)
{
    CAxisAttribute axis;
    axis.SetUnit(unit);
    axis.SetScale(position, referenceValue, valuePerDivision);
    return axis;
}

// Sets the unit only; the scale stays as the CAxisAttribute constructor leaves it.
CAxisAttribute MakeStoreAxis(const wxChar* unit)
{
    CAxisAttribute axis;
    axis.SetUnit(unit);
    return axis;
}

// Channel names travel to the sensor layer as 7-bit text.
std::string ToSevenBitText(const wxString& text)
{
    std::string narrow;
    // Each non-ASCII character becomes one underscore, so "Ch-é" turns into "Ch-_". Names that
    // differ only in such characters become equal.
    for (wxUniChar c : text)
        narrow += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    return narrow;
}
} // namespace

// Builds a tree of two levels below the root, whose id 1 is the parentId of the headings.
CPulseTreeNode BuildPulseParameterTree()
{
    CPulseTreeNode root(1, wxS("Pulse Measurement"), CPulseTreeNode::STATE_CHECKED, true, -1, -1,
                        CPulseTreeNode::VALUE_NONE, true);
    // Headings come before their children in the table, so each child finds
    // its heading among the root's children.
    for (const SPulseNodeRow& row : PulseNodeRows)
    {
        if (row.parentId == root.GetId())
        {
            root.AddChildren(MakePulseNode(row), 1);
            continue;
        }
        // Row 3 has parentId 2, so it is added to "Pulse Times". A row whose parentId matches
        // neither the root nor one of its children would be dropped without notice, which also
        // rules out deeper nesting through the table alone.
        for (const auto& heading : root.GetChildren())
            if (heading->GetId() == row.parentId)
                heading->AddChildren(MakePulseNode(row), 1);
    }
    return root;
}

CUITraceDiagDlgEntity::CUITraceDiagDlgEntity(ITraceDiagramOwner* owner)
    : XAxis(MakeAxis(wxS("s"), 0, 0.0, 0.001)), YAxis(MakeAxis(DiagramUnitDbm, 7, 0.0, 10.0)),
      YAxisDbm(MakeStoreAxis(DiagramUnitDbm)), YAxisDbuv(MakeStoreAxis(DiagramUnitDbuv)),
      YAxisRatio(MakeStoreAxis(DiagramUnitRatio)), YAxisWatt(MakeStoreAxis(DiagramUnitWatt)),
      ActiveTimeSlots(wxS("1-8")), WindowName(wxS("Trace")), PulseTree(BuildPulseParameterTree()),
      m_owner(owner)
{
    if (m_owner)
    {
        // Only the axes are taken over from the existing entity; gates, resolution and the pulse
        // tree keep their defaults.
        if (const CUITraceDiagDlgEntity* current = m_owner->GetDiagramEntity())
        {
            XAxis = current->XAxis;
            YAxis = current->YAxis;
            YAxisDbm = current->YAxisDbm;
            YAxisDbuv = current->YAxisDbuv;
            YAxisRatio = current->YAxisRatio;
            YAxisWatt = current->YAxisWatt;
        }
    }
    if (const CColourScheme* scheme = CColourScheme::GetScheme())
    {
        BackgroundColour = scheme->GetColour(ZORCOL_TRCBG);
        GridColour = scheme->GetColour(ZORCOL_GRID);
        FocusColour = scheme->GetColour(ZORCOL_FOCUS);
        GateColour = scheme->GetColour(ZORCOL_GATES);
        FenceBarColour = scheme->GetColour(ZORCOL_FENCEBAR);
    }
    // Has to follow the scheme lookup, because the custom palettes are filled with the background
    // and grid colours found there.
    for (int i = 0; i < DiagramCustomColourCount; ++i)
    {
        BackgroundCustomColours[i] = BackgroundColour;
        GridCustomColours[i] = GridColour;
    }
}

// Copies member by member, without the lock and without telling the owner. A new field has to be
// added here by hand, or assignment will leave its old value in place.
CUITraceDiagDlgEntity& CUITraceDiagDlgEntity::operator=(const CUITraceDiagDlgEntity& other)
{
    if (this == &other)
        return *this;
    XAxis = other.XAxis;
    YAxis = other.YAxis;
    YAxisDbm = other.YAxisDbm;
    YAxisDbuv = other.YAxisDbuv;
    YAxisRatio = other.YAxisRatio;
    YAxisWatt = other.YAxisWatt;
    YUnitChanged = other.YUnitChanged;
    Resolution = other.Resolution;
    ShowFocusValue = other.ShowFocusValue;
    for (int g = 0; g < DiagramGateCount; ++g)
    {
        ViewGate[g] = other.ViewGate[g];
        GateActive[g] = other.GateActive[g];
    }
    TimeSlotViewable = other.TimeSlotViewable;
    ActiveTimeSlots = other.ActiveTimeSlots;
    BackgroundColour = other.BackgroundColour;
    GridViewable = other.GridViewable;
    WindowName = other.WindowName;
    PulseTree = other.PulseTree;
    GridColour = other.GridColour;
    FocusColour = other.FocusColour;
    GateColour = other.GateColour;
    FenceBarColour = other.FenceBarColour;
    for (int i = 0; i < DiagramCustomColourCount; ++i)
    {
        BackgroundCustomColours[i] = other.BackgroundCustomColours[i];
        GridCustomColours[i] = other.GridCustomColours[i];
    }
    VerticalDivisions = other.VerticalDivisions;
    PowerPlotAxis = other.PowerPlotAxis;
    m_owner = other.m_owner;
    // Copied without limiting, together with the owner whose limits apply to it.
    m_horResolution = other.m_horResolution;
    return *this;
}

void CUITraceDiagDlgEntity::ClampedPointBounds(int& lower, int& upper) const
{
    lower = m_owner ? m_owner->GetTracePointsLowerLimit() : DefaultPointsLower;
    upper = m_owner ? m_owner->GetTracePointsUpperLimit() : DefaultPointsUpper;
    // No trace array holds more points.
    if (upper > TraceMaxPoints)
        upper = TraceMaxPoints;
}

// Stores the nearest permitted point count and returns true only if the request needed no change.
// Without an owner, 0 is stored as 1 and the result is false.
bool CUITraceDiagDlgEntity::SetHorResolution(int points)
{
    int lower = 0;
    int upper = 0;
    ClampedPointBounds(lower, upper);
    int value = points;
    if (value < lower)
        value = lower;
    // Tested last, so the upper bound wins should the two bounds ever cross.
    if (value > upper)
        value = upper;
    m_horResolution = value;
    return value == points;
}

// Takes over the settings of another entity and puts them into effect. The owner, the custom
// colours, VerticalDivisions and PowerPlotAxis of this object are left as they are.
void CUITraceDiagDlgEntity::UpdateFrom(const CUITraceDiagDlgEntity& source)
{
    // With itself as source, the axes and the time slot text are not reassigned, but the
    // resolution is still limited again and the owner still applies the configuration.
    const bool self = &source == this;
    {
        // The enclosing braces end the lock's lifetime before the pulse switch and
        // ApplyDiagramConfig call into the owner.
        CCSLock lock(CS_CATEGORY_TRACE_FRAME, m_owner ? m_owner->GetConfigLock() : nullptr,
                     "CUITraceDiagDlgEntity::UpdateFrom", __LINE__);
        if (!self)
        {
            XAxis = source.XAxis;
            YAxis = source.YAxis;
            YAxisDbm = source.YAxisDbm;
            YAxisDbuv = source.YAxisDbuv;
            YAxisRatio = source.YAxisRatio;
            YAxisWatt = source.YAxisWatt;
        }
        Resolution = source.Resolution;
        YUnitChanged = source.YUnitChanged;
        ShowFocusValue = source.ShowFocusValue;
        for (int g = 0; g < DiagramGateCount; ++g)
        {
            ViewGate[g] = source.ViewGate[g];
            GateActive[g] = source.GateActive[g];
        }
        TimeSlotViewable = source.TimeSlotViewable;
        if (!self)
            ActiveTimeSlots = source.ActiveTimeSlots;
        // Goes through the setter so that this object's owner decides the limits, which may differ
        // from those of the source. An adjusted value is accepted silently.
        SetHorResolution(source.m_horResolution);
        BackgroundColour = source.BackgroundColour;
        GridViewable = source.GridViewable;
        GridColour = source.GridColour;
        WindowName = source.WindowName;
        FocusColour = source.FocusColour;
        GateColour = source.GateColour;
        FenceBarColour = source.FenceBarColour;
    }
    // Both states must be read before the tree is assigned, as the old one is lost afterwards.
    const int oldRootState = PulseTree.GetState();
    const int newRootState = source.PulseTree.GetState();
    PulseTree = source.PulseTree;
    SwitchPulseMeasurement(oldRootState, newRootState);
    // Comes last so that the owner finds the new settings and the new tree in place.
    if (m_owner)
        m_owner->ApplyDiagramConfig();
}

// Acts only on a change of the root's state; ticking single parameters below it does not lead to a
// switch here if the root state stays the same.
void CUITraceDiagDlgEntity::SwitchPulseMeasurement(int oldRootState, int newRootState)
{
    if (oldRootState == newRootState || !m_owner)
        return;
    CLLChannelManager* manager = m_owner->GetChannelManager();
    // All entities are fetched before the loop, because the test for the first trace of a sensor
    // is given the whole array.
    CUITraceConfigDlgEntity traces[TraceFeedCount];
    for (int trace = 0; trace < TraceFeedCount; ++trace)
        traces[trace] = m_owner->GetTraceEntity(trace);
    // Once per sensor that is asked for its pulses.
    for (int trace = 0; trace < TraceFeedCount; ++trace)
    {
        // If traces 0 and 1 use the same sensor, trace 1 is passed over, so that sensor is not
        // switched twice.
        if (!IsFirstTraceOfSensor(traces, trace) || !SensorAsksForPulses(traces, trace))
            continue;
        const std::string name = ToSevenBitText(traces[trace].SelectedChannel);
        // Any state other than unchecked counts as on. A change between two such states therefore
        // passes the early return and applies the measurement again.
        const bool on = newRootState != CPulseTreeNode::STATE_UNCHECKED;
        if (manager)
        {
            if (on)
                manager->ApplyPulseMeasurement(name.c_str(), true);
            else
                manager->SetPulseMeasurementState(name.c_str(), false);
        }
        // Also done when there is no channel manager, so the owner's analysis follows the tree
        // even then.
        m_owner->SetPulseAnalysis(on);
    }
}
