// The rules of the math, trace and diagram dialogs, without dialogs.
#include "PulseParams.h"
#include "TraceConfigDlgRules.h"
#include "TraceDiagramDlgRules.h"
#include "TraceMathDlgRules.h"
#include "UITraceDiagDlgEntity.h"
#include "UnitConversion.h"

#include <gtest/gtest.h>

TEST(TraceMathDlgRules, FeedPairCodesAndRatioConstant)
{
    struct SCase
    {
        const wxChar* feed1;
        const wxChar* feed2;
        int pairCode;
        bool validForDiff;
        bool validForRatio;
    };
    const SCase cases[] = {
        {wxS("Trace 1"), wxS("None"), 1, false, false},    {wxS("None"), wxS("Trace 1"), 1, false, false},
        {wxS("Trace 1"), wxS("Trace 1"), 2, false, false}, {wxS("0.5"), wxS("0.25"), 3, false, false},
        {wxS("Trace 2"), wxS("2000"), 7, false, false},    {wxS("Trace 2"), wxS("1e-16"), 7, false, false},
        {wxS("Trace 2"), wxS("1 mW"), 0, true, true},      {wxS("Trace 2"), wxS("0.001"), 0, true, true},
        {wxS("Trace 2"), wxS("1000"), 0, true, true},      {wxS("0,5"), wxS("Trace 3"), 0, true, true},
        {wxS("Trace 2"), wxS("Trace 1"), 0, true, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(wxString(c.feed1) + wxS(" / ") + c.feed2);
        EXPECT_EQ(CheckFeedPair(c.feed1, c.feed2), c.pairCode);
        EXPECT_EQ(IsMathRowValid(c.feed1, c.feed2, wxS("Diff")), c.validForDiff);
        EXPECT_EQ(IsMathRowValid(c.feed1, c.feed2, wxS("Ratio")), c.validForRatio);
    }
    EXPECT_EQ(CheckRatioConstant(wxS("0"), wxS("Ratio")), 6);
    EXPECT_EQ(CheckRatioConstant(wxS("abc"), wxS("Ratio")), 6);
    EXPECT_EQ(CheckRatioConstant(wxS("1 mW"), wxS("Ratio")), 0);
    EXPECT_EQ(CheckRatioConstant(wxS("0"), wxS("SWR")), 0);
}

TEST(TraceMathDlgRules, EnteredFeedsAreStoredInWattAndShownWithUnit)
{
    const struct
    {
        const wxChar* Typed;
        const wxChar* Stored; // null: refused, the feed keeps what it had
    } cases[] = {
        {wxS("1 mW"), wxS("0.001")},     {wxS("0,5"), wxS("0.5")},   {wxS("1,5e-3"), wxS("0.0015")},
        {wxS("Trace 3"), wxS("Trace 3")}, {wxS("None"), wxS("None")}, {wxS("--5"), nullptr},
        {wxS("abc"), nullptr},           {wxS(""), nullptr},         {wxS("1e999"), nullptr},
        {wxS("0"), nullptr},             {wxS("-2"), nullptr},       {wxS("2 kW"), nullptr},
    };
    for (const auto& c : cases)
    {
        wxString stored = wxS("kept");
        EXPECT_EQ(ConvertEnteredFeed(c.Typed, stored), c.Stored != nullptr) << c.Typed;
        EXPECT_EQ(stored, c.Stored ? wxString(c.Stored) : wxString(wxS("kept"))) << c.Typed;
    }
    EXPECT_EQ(FeedDisplayText(wxS("Trace 3")), wxS("Trace 3"));
    EXPECT_TRUE(FeedDisplayText(wxS("0.001")).EndsWith(wxS("mW"))) << FeedDisplayText(wxS("0.001"));
    // What is shown reads back as what was stored.
    wxString stored;
    ASSERT_TRUE(ConvertEnteredFeed(FeedDisplayText(wxS("0.001")), stored));
    EXPECT_EQ(stored, wxS("0.001"));
}

TEST(TraceMathDlgRules, SwrIsViewedOnlyWithSwrAndNeverBesidePowerTraces)
{
    EXPECT_TRUE(HasViewedOperationConflict({wxS("SWR"), wxS("Ratio")}));
    EXPECT_TRUE(HasViewedOperationConflict({wxS("Diff"), wxS("SWR")}));
    EXPECT_FALSE(HasViewedOperationConflict({wxS("SWR"), wxS("SWR")}));
    EXPECT_FALSE(HasViewedOperationConflict({wxS("Ratio"), wxS("Diff")}));
    EXPECT_FALSE(HasViewedOperationConflict({}));

    const SMathKindRow ratio{true, true, 0};
    const SMathKindRow diff{true, true, 1};
    const SMathKindRow swr{true, true, 2};
    const SMathKindRow unselected{true, true, -1};
    const SMathKindRow hidden{true, false, 2};
    const SMathKindRow noFeed{false, true, 2};
    EXPECT_TRUE(CheckMathKinds({ratio, diff, hidden, noFeed}, true));
    EXPECT_FALSE(CheckMathKinds({ratio, swr}, false));
    EXPECT_TRUE(CheckMathKinds({swr, swr, unselected}, false));
    EXPECT_FALSE(CheckMathKinds({swr}, true));
    // A row without selection takes the kind before it.
    EXPECT_FALSE(CheckMathKinds({unselected}, true));
    EXPECT_TRUE(CheckMathKinds({ratio, unselected}, true));
}

TEST(TraceMathDlgRules, RemovingATraceDetachesTheFeedsOnIt)
{
    const wxString label = TraceFeedLabel(1);
    ASSERT_EQ(label, wxS("Trace 2"));
    wxString feed1 = wxS("Trace 2"), feed2 = wxS("Trace 1");
    EXPECT_TRUE(DetachFeedLabel(feed1, feed2, label));
    EXPECT_EQ(feed1, wxS("None"));
    EXPECT_EQ(feed2, wxS("None"));
    feed1 = wxS("Trace 1");
    feed2 = wxS("Trace 2");
    EXPECT_TRUE(DetachFeedLabel(feed1, feed2, label));
    EXPECT_EQ(feed1, wxS("Trace 1"));
    EXPECT_EQ(feed2, wxS("None"));
    feed2 = wxS("0.001");
    EXPECT_FALSE(DetachFeedLabel(feed1, feed2, label));
}

TEST(TraceConfigDlgRules, CountsStepAndRoundToPowersOfTwoInsideTheSensorRange)
{
    struct SStep
    {
        int old;
        int value;
        int expected;
    };
    const SStep steps[] = {{4, 5, 8}, {1, 2, 2}, {1024, 1025, 1024}, {8, 7, 4}, {2, 1, 1}, {4, 4, 4}};
    for (const SStep& s : steps)
        EXPECT_EQ(StepAvgCount(s.old, s.value, 1, 1024), s.expected) << s.old << " -> " << s.value;
    EXPECT_EQ(StepAvgCount(8, 7, 8, 1024), 8) << "raised to the minimum";

    struct STyped
    {
        int value;
        int min;
        int max;
        int expected;
    };
    const STyped typed[] = {{5, 1, 65536, 4},          {6, 1, 65536, 8},    {3, 1, 65536, 4},
                            {0, 1, 65536, 1},          {900, 1, 1000, 512}, {5000, 1, 1000, 512},
                            {100000, 1, 65536, 65536}, {3, 3, 3, 3},        {7, 5, 6, 5}};
    for (const STyped& t : typed)
        EXPECT_EQ(ClampAvgCount(t.value, t.min, t.max), t.expected)
            << t.value << " in " << t.min << ".." << t.max;
}

TEST(TraceConfigDlgRules, DuplicateChannelNeedsTheSameMeasurand)
{
    const wxString names[4] = {wxS("A"), wxS("A"), wxS("None"), wxS("None")};
    const wxString mixed[4] = {wxS("Average"), wxS("Peak"), wxS("Average"), wxS("Average")};
    const wxString same[4] = {wxS("Average"), wxS("Average"), wxS("Average"), wxS("Average")};
    EXPECT_FALSE(HasDuplicateChannel(names, mixed));
    EXPECT_TRUE(HasDuplicateChannel(names, same));
    const wxString free[4] = {wxS("None"), wxS("None"), wxS(""), wxS("")};
    EXPECT_FALSE(HasDuplicateChannel(free, same));
    const wxString apart[4] = {wxS("A"), wxS("None"), wxS("B"), wxS("A")};
    EXPECT_TRUE(HasDuplicateChannel(apart, same));
}

TEST(TraceConfigDlgRules, ChannelChangeStopsTheDroppedStartsTheNewAndCarriesMarks)
{
    const wxString old[4] = {wxS("A"), wxS("B"), wxS("None"), wxS("None")};
    // B replaced by C on trace 2; A moved from trace 1 to trace 3.
    const wxString names[4] = {wxS("None"), wxS("C"), wxS("A"), wxS("None")};
    SChannelChangePlan plan = PlanChannelChange(old, names, true);
    EXPECT_EQ(plan.Stop, std::vector<int>{1});
    EXPECT_EQ(plan.Start, std::vector<int>{1});
    EXPECT_EQ(plan.MarksFrom[2], 0);
    EXPECT_EQ(plan.MarksFrom[1], -1);
    EXPECT_TRUE(plan.ShownBefore[2]);
    EXPECT_FALSE(plan.ShownBefore[1]);

    // Not measuring: nothing stops or starts, the marks travel all the same.
    plan = PlanChannelChange(old, names, false);
    EXPECT_TRUE(plan.Stop.empty());
    EXPECT_TRUE(plan.Start.empty());
    EXPECT_EQ(plan.MarksFrom[2], 0);

    // A new channel on two traces starts once.
    const wxString twice[4] = {wxS("A"), wxS("C"), wxS("C"), wxS("None")};
    plan = PlanChannelChange(old, twice, true);
    EXPECT_EQ(plan.Start, std::vector<int>{1});
    EXPECT_EQ(plan.Stop, std::vector<int>{1});
}

TEST(TraceConfigDlgRules, PulseSwitchedOncePerSensorAndOnlyWhenOn)
{
    const wxString channels[4] = {wxS("A"), wxS("A"), wxS("B"), wxS("None")};
    const bool selected[4] = {true, true, true, false};
    const bool previous[4] = {false, false, true, false};
    const bool pulse[4] = {true, true, false, true};
    std::vector<SPulseSwitch> switches = PlanPulseSwitches(channels, selected, pulse, previous, true);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].Channel, wxS("A"));
    EXPECT_TRUE(switches[0].On);
    EXPECT_EQ(switches[1].Channel, wxS("B"));
    EXPECT_FALSE(switches[1].On);
    EXPECT_TRUE(PlanPulseSwitches(channels, selected, pulse, previous, false).empty());
    // Only the later trace of a channel changed: the earlier one decides.
    const bool onlySecond[4] = {false, true, true, false};
    EXPECT_TRUE(PlanPulseSwitches(channels, selected, onlySecond, previous, true).empty());
}

TEST(TraceDiagramDlgRules, PowerAxisStaysInsideTheUnitsLimits)
{
    SDiagramPowerLimits dbm, ratio, watt;
    ASSERT_TRUE(GetDiagramPowerLimits(DiagramUnitDbm, false, dbm));
    ASSERT_TRUE(GetDiagramPowerLimits(DiagramUnitWatt, true, ratio));
    ASSERT_TRUE(GetDiagramPowerLimits(DiagramUnitWatt, false, watt));
    EXPECT_DOUBLE_EQ(ClampDiagramReferencePower(-100.0, 7, 10.0, dbm), -90.0);
    EXPECT_DOUBLE_EQ(ClampDiagramReferencePower(-20.0, 7, 10.0, dbm), -20.0);
    EXPECT_DOUBLE_EQ(ClampDiagramReferencePower(130.0, 0, 10.0, dbm), 40.0);
    EXPECT_DOUBLE_EQ(ClampDiagramPowerPerDiv(0.001, 0.0, 5, dbm), 0.009);
    EXPECT_DOUBLE_EQ(ClampDiagramPowerPerDiv(0.001, 1.0, 5, ratio), 0.01);
    EXPECT_DOUBLE_EQ(ClampDiagramPowerPerDiv(50.0, 0.0, 5, dbm), 28.0);
    EXPECT_DOUBLE_EQ(ClampDiagramPowerPerDiv(10.0, 0.0, 5, dbm), 10.0);
    EXPECT_DOUBLE_EQ(GetMaxPowerPerDiv(0.0, 0, dbm), 14.0);
    EXPECT_DOUBLE_EQ(GetMaxPowerPerDiv(0.0, 10, dbm), 16.0);
    EXPECT_FALSE(IsYReferencePositionAllowed(130.0, 10.0, 0, dbm));
    EXPECT_FALSE(IsYReferencePositionAllowed(-100.0, 10.0, 10, dbm));
    EXPECT_TRUE(IsYReferencePositionAllowed(-20.0, 10.0, 7, dbm));
    EXPECT_GT(watt.Upper, 1e8);
}

TEST(TraceDiagramDlgRules, PulseTreeClicks)
{
    using N = CPulseTreeNode;
    EXPECT_EQ(NextPulseState(N::STATE_UNCHECKED, false), N::STATE_CHECKED);
    EXPECT_EQ(NextPulseState(N::STATE_CHECKED, true), N::STATE_MARKED);
    EXPECT_EQ(NextPulseState(N::STATE_CHECKED, false), N::STATE_UNCHECKED);
    EXPECT_EQ(NextPulseState(N::STATE_MARKED, true), N::STATE_UNCHECKED);
    EXPECT_EQ(NextPulseState(N::STATE_NO_CHECKBOX, true), N::STATE_NO_CHECKBOX);

    // A heading that can be marked, a child that can, one that cannot.
    N group(1, wxS("Pulse Times"), N::STATE_CHECKED, true, -1, -1, N::VALUE_NONE, true);
    group.AddChildren(N(2, wxS("Pulse Width"), N::STATE_CHECKED, false, 16, 1, N::VALUE_TIME, true), 1);
    group.AddChildren(N(3, wxS("Duty Cycle"), N::STATE_CHECKED, false, 16, 2, N::VALUE_RATIO_PERCENT, false),
                      1);
    int changed = 0;
    ApplyPulseState(group, NextPulseState(group.GetState(), group.GetDiagramFlag()),
                    [&](const N&) { ++changed; });
    EXPECT_EQ(group.GetState(), N::STATE_MARKED);
    EXPECT_EQ(group.GetChild(0)->GetState(), N::STATE_MARKED);
    EXPECT_EQ(group.GetChild(1)->GetState(), N::STATE_CHECKED);
    EXPECT_EQ(changed, 2);
    ApplyPulseState(group, NextPulseState(group.GetState(), group.GetDiagramFlag()));
    for (N* node : {&group, group.GetChild(0), group.GetChild(1)})
        EXPECT_EQ(node->GetState(), N::STATE_UNCHECKED) << node->GetName();
    // The group unchecked, one child without diagram flag checked again.
    group.GetChild(1)->SetState(N::STATE_CHECKED);
    ApplyPulseState(group, NextPulseState(group.GetState(), group.GetDiagramFlag()));
    EXPECT_EQ(group.GetState(), N::STATE_CHECKED);
    EXPECT_EQ(group.GetChild(0)->GetState(), N::STATE_CHECKED);
    EXPECT_EQ(group.GetChild(1)->GetState(), N::STATE_UNCHECKED);

    EXPECT_EQ(FindPulseNodeById(group, 3), group.GetChild(1));
    EXPECT_EQ(FindPulseNodeById(group, 9), nullptr);
}

TEST(TraceDiagramDlgRules, TriggerLevelsFollowTheUnit)
{
    EXPECT_NEAR(ConvertTriggerLevel(0.0, DiagramUnitDbm, DiagramUnitWatt), 0.001, 1e-12);
    EXPECT_NEAR(ConvertTriggerLevel(0.001, DiagramUnitWatt, DiagramUnitDbm), 0.0, 1e-9);
    EXPECT_NEAR(ConvertTriggerLevel(0.0, DiagramUnitDbm, DiagramUnitDbuv), ConvertDbmToDbuv(0.0), 1e-9);
    EXPECT_NEAR(ConvertTriggerLevel(107.0, DiagramUnitDbuv, DiagramUnitDbm), ConvertDbuvToDbm(107.0), 1e-9);
    EXPECT_DOUBLE_EQ(ConvertTriggerLevel(-20.0, DiagramUnitDbm, DiagramUnitDbm), -20.0);
    EXPECT_DOUBLE_EQ(ConvertTriggerLevel(-20.0, DiagramUnitDbm, DiagramUnitRatio), -20.0);
}
