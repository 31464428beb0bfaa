/*
 * Checks the settings entity of the trace diagram window against a fake owner, so no real window
 * or sensor is involved. The entity asks its owner for trace bounds, trace settings and the
 * channel manager, and reports back through it; the fake serves these from plain fields and
 * records what arrives. The usual path is to build an entity on the owner, assign it to a second
 * entity built without one, edit that copy and pass it to UpdateFrom. The tests then compare both
 * the entity's values and the owner's recorded calls. The owner is declared before the entities
 * that point to it, so it outlives them.
 */
#include "UITraceDiagDlgEntity.h"
#include "CSRepository.h"
#include "LLChannelManager.h"
#include "TraceDiagramOwner.h"
#include "TraceEntities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A channel manager that keeps the pulse switching it is asked for.
class CLoggingChannelManager : public CLLChannelManager
{
public:
    // The base gets a null pointer because both switching methods the tests rely on are overridden
    // here and only write to the log.
    CLoggingChannelManager() : CLLChannelManager(nullptr) {}
    void SetPulseMeasurementState(const char* channelName, bool on) override
    {
        // The prefix tells which of the two methods was called, and the order of entries is the
        // order of calls. SetPulseMeasurementState("A", false) is logged as "state A off",
        // ApplyPulseMeasurement("A", true) as "apply A on".
        calls.push_back(std::string("state ") + channelName + (on ? " on" : " off"));
    }
    void ApplyPulseMeasurement(const char* channelName, bool on) override
    {
        calls.push_back(std::string("apply ") + channelName + (on ? " on" : " off"));
    }
    std::vector<std::string> calls;
};

// Stands in for the window. The public fields are the test's controls: values set between two
// calls are what the entity sees at the next one, because the getters read them afresh.
class CFakeDiagramOwner : public ITraceDiagramOwner
{
public:
    // The lock comes from the shared repository, so the destructor has to give it back under the
    // same category instead of deleting it.
    CFakeDiagramOwner() { lock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_TRACE_FRAME); }
    ~CFakeDiagramOwner() override
    {
        CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_TRACE_FRAME, lock);
    }

    // Null until a test sets the field. An entity built while it is null starts from its defaults;
    // one built afterwards takes over the axes of the entity it points to.
    const CUITraceDiagDlgEntity* GetDiagramEntity() const override { return entity; }
    int GetTracePointsLowerLimit() override { return lower; }
    int GetTracePointsUpperLimit() override { return upper; }
    wxCriticalSection* GetConfigLock() override { return lock; }
    // The index is not checked, so it must lie in 0 to 3, the size of the array.
    const CUITraceConfigDlgEntity& GetTraceEntity(int trace) const override { return traces[trace]; }
    CLLChannelManager* GetChannelManager() override { return &manager; }
    // Keeps each value in order, so the length of the list also tells how often the entity called.
    void SetPulseAnalysis(bool on) override { pulseAnalysis.push_back(on); }
    void ApplyDiagramConfig() override { ++applied; }

    // Pulse is set in every case. Passing false for selected gives a trace that names a channel
    // without being active, which matters for the duplicate check in the switching test.
    void BindPulseTrace(int trace, const wxString& channel, bool selected = true)
    {
        traces[trace].SelectedChannel = channel;
        traces[trace].IsSelected = selected;
        traces[trace].Pulse = true;
    }

    const CUITraceDiagDlgEntity* entity = nullptr;
    int lower = 1;
    int upper = 1024;
    wxCriticalSection* lock = nullptr;
    CUITraceConfigDlgEntity traces[4];
    CLoggingChannelManager manager;
    std::vector<bool> pulseAnalysis;
    int applied = 0;
};

// Searches depth first, testing a node before its children, and returns the first match or null.
// The pointer leads into the given tree and is valid only as long as that tree lives.
const CPulseTreeNode* FindNode(const CPulseTreeNode& node, int id)
{
    if (node.GetId() == id)
        return &node;
    for (const auto& child : node.GetChildren())
        if (const CPulseTreeNode* found = FindNode(*child, id))
            return found;
    return nullptr;
}

void ExpectSameAxis(const CAxisAttribute& a, const CAxisAttribute& b)
{
    // Unit and position must match exactly, while the two doubles may differ by rounding. These
    // are non-fatal checks, so one failure still lets the rest report.
    EXPECT_EQ(a.GetUnit(), b.GetUnit());
    EXPECT_EQ(a.GetFocusPointPos(), b.GetFocusPointPos());
    EXPECT_DOUBLE_EQ(a.GetFocusPointValue(), b.GetFocusPointValue());
    EXPECT_DOUBLE_EQ(a.GetValPerDiv(), b.GetValPerDiv());
}
} // namespace

TEST(UITraceDiagDlgEntity, DefaultsOfANewWindow)
{
    // With no owner there is no current window entity to take axes from, so the built-in defaults
    // show.
    const CUITraceDiagDlgEntity entity(nullptr);
    EXPECT_EQ(entity.XAxis.GetUnit(), wxS("s"));
    EXPECT_DOUBLE_EQ(entity.XAxis.GetRangeStart(), 0.0);
    EXPECT_DOUBLE_EQ(entity.XAxis.GetRangeEnd(), 0.01);
    EXPECT_EQ(entity.YAxis.GetUnit(), wxS("dBm, dB"));
    EXPECT_DOUBLE_EQ(entity.YAxis.GetRangeStart(), -70.0);
    EXPECT_DOUBLE_EQ(entity.YAxis.GetRangeEnd(), 30.0);
    // The stores keep the axis record's defaults with their units.
    const CAxisAttribute* stores[] = {&entity.YAxisDbm, &entity.YAxisDbuv, &entity.YAxisRatio,
                                      &entity.YAxisWatt};
    const wxChar* units[] = {wxS("dBm, dB"), wxS("dBuV, dB"), wxS("1"), wxS("Watt, 1")};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(stores[i]->GetUnit(), units[i]);
        EXPECT_EQ(stores[i]->GetFocusPointPos(), 5);
        EXPECT_DOUBLE_EQ(stores[i]->GetValPerDiv(), 0.1);
    }
    EXPECT_EQ(entity.GetHorResolution(), 500);
    EXPECT_EQ(entity.ActiveTimeSlots, wxS("1-8"));
    EXPECT_EQ(entity.WindowName, wxS("Trace"));
    EXPECT_TRUE(entity.ShowFocusValue);
    EXPECT_TRUE(entity.IsPulseMeasurementOn());
    EXPECT_TRUE(entity.GridViewable);
    EXPECT_FALSE(entity.GateActive[0] || entity.ViewGate[3] || entity.TimeSlotViewable);
    EXPECT_TRUE(entity.BackgroundColour.IsOk());
    // The last of the custom colours starts out as the grid colour.
    EXPECT_EQ(entity.GridCustomColours[15], entity.GridColour);
}

TEST(UITraceDiagDlgEntity, PulseTreeOfANewWindow)
{
    const CPulseTreeNode tree = BuildPulseParameterTree();
    EXPECT_EQ(tree.GetName(), wxS("Pulse Measurement"));
    // Has to be fatal: the loop below indexes five children and would read past the end of a
    // shorter tree.
    ASSERT_EQ(tree.GetChildCount(), 5u);
    const wxChar* headings[] = {wxS("Pulse Times"), wxS("Rising Edge"), wxS("Falling Edge"),
                                wxS("Pulse Power"), wxS("Signal Power")};
    const size_t childCounts[] = {4, 3, 3, 5, 3};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(tree.GetChild(i)->GetName(), headings[i]);
        EXPECT_TRUE(tree.GetChild(i)->IsBranch());
        // Headings only group parameters, so they carry -1 where the leaves have a real group, 16.
        EXPECT_EQ(tree.GetChild(i)->GetParamGroup(), -1);
        EXPECT_EQ(tree.GetChild(i)->GetChildCount(), childCounts[i]);
    }
    struct Leaf
    {
        int id;
        const wxChar* name;
        int number;
        int kind;
        bool diagram;
    };
    // Samples leaves from each of the five headings. They are looked up by id because a name is
    // not unique: 10 and 14 are both "Overshoot", with parameter numbers 17 and 14.
    const Leaf leaves[] = {{3, wxS("Pulse Duration"), 9, 1, true},
                           {5, wxS("Duty Cycle"), 8, 3, false},
                           {6, wxS("Equivalent-Time Sampling Period"), 26, 1, false},
                           {10, wxS("Overshoot"), 17, 3, false},
                           {14, wxS("Overshoot"), 14, 3, false},
                           {18, wxS("Distal Power"), 25, 2, true},
                           {24, wxS("Minimum Power"), 18, 2, false}};
    for (const Leaf& leaf : leaves)
    {
        const CPulseTreeNode* node = FindNode(tree, leaf.id);
        // Stops the test before the null pointer is used; the id in the message tells which leaf
        // is missing.
        ASSERT_NE(node, nullptr) << leaf.id;
        EXPECT_EQ(node->GetName(), leaf.name);
        EXPECT_EQ(node->GetParamGroup(), 16);
        EXPECT_EQ(node->GetParamNumber(), leaf.number);
        EXPECT_EQ(node->GetValueKind(), leaf.kind);
        EXPECT_EQ(node->GetDiagramFlag(), leaf.diagram);
        EXPECT_EQ(node->GetState(), CPulseTreeNode::STATE_CHECKED);
        EXPECT_FALSE(node->IsBranch());
    }

    // The two "Overshoot" nodes keep their own states through a copy.
    CUITraceDiagDlgEntity entity(nullptr);
    // FindNode hands out const pointers. The cast is valid because the entity itself is not const.
    const_cast<CPulseTreeNode*>(FindNode(entity.PulseTree, 10))->SetState(CPulseTreeNode::STATE_MARKED);
    entity.PowerPlotAxis.m_referenceValue = -30.0;
    entity.PowerPlotAxis.m_referencePosition = 7;
    CUITraceDiagDlgEntity copy(nullptr);
    copy = entity;
    EXPECT_DOUBLE_EQ(copy.PowerPlotAxis.m_referenceValue, -30.0);
    EXPECT_EQ(copy.PowerPlotAxis.m_referencePosition, 7);
    EXPECT_EQ(FindNode(copy.PulseTree, 10)->GetState(), CPulseTreeNode::STATE_MARKED);
    EXPECT_EQ(FindNode(copy.PulseTree, 14)->GetState(), CPulseTreeNode::STATE_CHECKED);
    // Different addresses show that the assignment copied the nodes, so a later change in one tree
    // can't reach the other.
    EXPECT_NE(FindNode(copy.PulseTree, 10), FindNode(entity.PulseTree, 10));
}

TEST(UITraceDiagDlgEntity, HorizontalResolutionStaysWithinTheBounds)
{
    CFakeDiagramOwner owner;
    CUITraceDiagDlgEntity entity(&owner);
    struct Case
    {
        int lower;
        int upper;
        int points;
        int expected;
        // The expected return value: true if the requested number was stored as it is, false if it
        // had to be adjusted.
        bool taken;
    };
    // With bounds 10 and 4096, a request for 5000 is stored as 4096 and one for 5 as 10, both
    // returning false, while 2000 passes unchanged. In the crossed case, 500 is below the lower
    // bound 600 and above the upper bound 400, and ends at 400.
    const Case cases[] = {
        {10, 4096, 5000, 4096, false},  {10, 4096, 2000, 2000, true},
        {10, 4096, 5, 10, false},       {1, 1024, 5000, 1024, false}, // no active trace
        {600, 400, 500, 400, false},                                  // crossed bounds: the upper one wins
        {1, 100000, 20000, 8192, false}                               // never above what a trace array holds
    };
    for (const Case& c : cases)
    {
        owner.lower = c.lower;
        owner.upper = c.upper;
        EXPECT_EQ(entity.SetHorResolution(c.points), c.taken) << c.points;
        EXPECT_EQ(entity.GetHorResolution(), c.expected) << c.points;
    }
    // Without an owner to ask, the upper bound falls back to 1024.
    CUITraceDiagDlgEntity ownerless(nullptr);
    EXPECT_FALSE(ownerless.SetHorResolution(5000));
    EXPECT_EQ(ownerless.GetHorResolution(), 1024);
}

TEST(UITraceDiagDlgEntity, NewEntityTakesTheAxesOfTheWindowsEntity)
{
    CFakeDiagramOwner owner;
    CUITraceDiagDlgEntity current(&owner);
    current.YAxis.SetUnit(wxS("Watt, 1"));
    current.YAxis.SetScale(1, 0.5, 0.25);
    current.YAxisDbuv.SetScale(2, 90.0, 5.0);
    current.WindowName = wxS("Mine");
    // Set only after current has been built, so current itself started from defaults and the next
    // entity is the first to find a source for its axes.
    owner.entity = &current;

    const CUITraceDiagDlgEntity entity(&owner);
    ExpectSameAxis(entity.YAxis, current.YAxis);
    ExpectSameAxis(entity.YAxisDbuv, current.YAxisDbuv);
    EXPECT_EQ(entity.WindowName, wxS("Trace")); // only the axes are taken over
}

TEST(UITraceDiagDlgEntity, UpdateFromTakesTheEditedCopyAndAppliesIt)
{
    CFakeDiagramOwner owner;
    owner.lower = 10;
    owner.upper = 4096;
    CUITraceDiagDlgEntity entity(&owner);
    // Set before the copy is made, so both sides agree on these values and the first update has no
    // difference to act on.
    entity.GridCustomColours[3] = wxColour(1, 2, 3);
    entity.VerticalDivisions = 8;

    CUITraceDiagDlgEntity edited(nullptr);
    edited = entity;
    // An unchanged copy changes nothing, yet the window applies it.
    entity.UpdateFrom(edited);
    EXPECT_EQ(owner.applied, 1);
    EXPECT_TRUE(owner.manager.calls.empty());
    EXPECT_EQ(entity.GetHorResolution(), 500);
    EXPECT_EQ(entity.GridCustomColours[3], wxColour(1, 2, 3));

    edited.XAxis.SetValPerDiv(0.002);
    edited.YAxis.SetUnit(wxS("dBuV, dB"));
    edited.GateActive[2] = true;
    edited.ActiveTimeSlots = wxS("1-3");
    edited.WindowName = wxS("Renamed");
    edited.GridColour = wxColour(10, 20, 30);
    edited.GridCustomColours[3] = wxColour(9, 9, 9);
    edited.VerticalDivisions = 4;
    // 900 fits the limits in force here, so the copy keeps it. The owner's upper bound drops to
    // 800 only afterwards, which proves that UpdateFrom checks the number again instead of copying
    // it.
    edited.SetHorResolution(900);
    owner.upper = 800;
    entity.UpdateFrom(edited);
    EXPECT_DOUBLE_EQ(entity.XAxis.GetValPerDiv(), 0.002);
    EXPECT_EQ(entity.YAxis.GetUnit(), wxS("dBuV, dB"));
    EXPECT_TRUE(entity.GateActive[2]);
    EXPECT_EQ(entity.ActiveTimeSlots, wxS("1-3"));
    EXPECT_EQ(entity.WindowName, wxS("Renamed"));
    EXPECT_EQ(entity.GridColour, wxColour(10, 20, 30));
    EXPECT_EQ(entity.GetHorResolution(), 800); // through the owner's bounds
    // Not taken over: custom colours and divisions.
    EXPECT_EQ(entity.GridCustomColours[3], wxColour(1, 2, 3));
    EXPECT_EQ(entity.VerticalDivisions, 8);
    EXPECT_EQ(owner.applied, 2);
}

TEST(UITraceDiagDlgEntity, PulseSwitchingGoesOncePerSensor)
{
    CFakeDiagramOwner owner;
    owner.BindPulseTrace(0, wxS("B"), false); // not selected, yet its name counts
    owner.BindPulseTrace(1, wxS("A"));
    owner.BindPulseTrace(2, wxS("A")); // the sensor of trace 2 again: skipped
    owner.BindPulseTrace(3, wxS("B")); // an earlier trace names B: skipped
    CUITraceDiagDlgEntity entity(&owner);

    CUITraceDiagDlgEntity off(nullptr);
    off = entity;
    off.PulseTree.SetState(CPulseTreeNode::STATE_UNCHECKED);
    entity.UpdateFrom(off);
    // Trace 0 is skipped as not selected, trace 1 switches A, trace 2 repeats A, and trace 3 is
    // skipped because trace 0 already names B. B therefore gets no call at all. Switching off uses
    // the "state" method, switching on below the "apply" one.
    EXPECT_EQ(owner.manager.calls, (std::vector<std::string>{"state A off"}));
    EXPECT_EQ(owner.pulseAnalysis, (std::vector<bool>{false}));
    EXPECT_FALSE(entity.IsPulseMeasurementOn());
    EXPECT_EQ(entity.PulseTree.GetState(), CPulseTreeNode::STATE_UNCHECKED);

    // Back on: every other state switches on; names go as 7-bit text.
    owner.manager.calls.clear();
    owner.pulseAnalysis.clear();
    // Trace 0 is now selected as well, and its name is no longer B. The accented letter is two
    // bytes in UTF-8 but one character, so it becomes a single underscore.
    owner.BindPulseTrace(0, wxString::FromUTF8("B\xc3\xa9"));
    CUITraceDiagDlgEntity on(nullptr);
    on = entity;
    // Marked is neither checked nor unchecked, yet it counts as on.
    on.PulseTree.SetState(CPulseTreeNode::STATE_MARKED);
    entity.UpdateFrom(on);
    // Trace 3 is no longer skipped, since no earlier trace names B any more; only trace 2 still
    // repeats a sensor. That leaves three calls, each with its own pulse analysis entry.
    EXPECT_EQ(owner.manager.calls, (std::vector<std::string>{"apply B_ on", "apply A on", "apply B on"}));
    EXPECT_EQ(owner.pulseAnalysis, (std::vector<bool>{true, true, true}));

    // The same state again sends nothing.
    owner.manager.calls.clear();
    entity.UpdateFrom(on);
    EXPECT_TRUE(owner.manager.calls.empty());
    // One for each of the three updates, including the last one, which switched nothing.
    EXPECT_EQ(owner.applied, 3);
}
