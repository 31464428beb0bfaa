/*
 * Checks the pulse measurement settings, the initial state of a parameter entity and the ownership
 * of nodes in the parameter tree. The tree tests copy nodes by construction, AddChildren, Assign
 * and assignment, and several of them free the source before reading the copy, so a node owned by
 * both trees would show up as a read of freed memory. BuildThreeLevelTree supplies the source, and
 * ExpectSameTreeButNoSharedNodes walks source and copy in step.
 */
#include "PulseParams.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Root "Pulse Measurement" (1) with the groups "Pulse Times" (2) holding
// "Pulse Duration" (3) and "Duty Cycle" (5), and "Pulse Power" (15) holding
// "Top Power" (16): three levels, as the trace window builds it.
std::unique_ptr<CPulseTreeNode> BuildThreeLevelTree()
{
    // Grouping nodes pass -1 where the leaves pass 16 and a number; GetParamNumber returns the
    // second of these, 21 for "Top Power".
    auto root = std::make_unique<CPulseTreeNode>(1, wxS("Pulse Measurement"), 1, true, -1, -1,
                                                 CPulseTreeNode::VALUE_NONE, true);
    CPulseTreeNode times(2, wxS("Pulse Times"), 1, true, -1, -1, CPulseTreeNode::VALUE_NONE, true);
    times.AddChildren(
        CPulseTreeNode(3, wxS("Pulse Duration"), 1, false, 16, 9, CPulseTreeNode::VALUE_TIME, true), 1);
    times.AddChildren(
        CPulseTreeNode(5, wxS("Duty Cycle"), 1, false, 16, 8, CPulseTreeNode::VALUE_RATIO_PERCENT, false), 1);
    CPulseTreeNode power(15, wxS("Pulse Power"), 1, true, -1, -1, CPulseTreeNode::VALUE_NONE, true);
    power.AddChildren(
        CPulseTreeNode(16, wxS("Top Power"), 1, false, 16, 21, CPulseTreeNode::VALUE_POWER, false), 1);
    // The groups go in as copies, so both locals may die at the return. They must have their
    // leaves by now: a leaf added to "times" afterwards would not reach the copy held by the root.
    root->AddChildren(times, 1);
    root->AddChildren(power, 1);
    return root;
}

void ExpectSameTreeButNoSharedNodes(const CPulseTreeNode& expected, const CPulseTreeNode& actual)
{
    // The recursion repeats this address check on each level. A copy that merely took over the
    // child pointers would pass all the value comparisons below.
    EXPECT_NE(&expected, &actual);
    EXPECT_EQ(expected.GetId(), actual.GetId());
    EXPECT_EQ(expected.GetName(), actual.GetName());
    EXPECT_EQ(expected.IsBranch(), actual.IsBranch());
    EXPECT_EQ(expected.GetDiagramFlag(), actual.GetDiagramFlag());
    EXPECT_EQ(expected.GetState(), actual.GetState());
    EXPECT_EQ(expected.GetParamGroup(), actual.GetParamGroup());
    EXPECT_EQ(expected.GetParamNumber(), actual.GetParamNumber());
    EXPECT_EQ(expected.GetValueKind(), actual.GetValueKind());
    // A different count ends this call, so the loop can't index past the children of "actual"; the
    // callers further up the recursion still go on.
    ASSERT_EQ(expected.GetChildCount(), actual.GetChildCount());
    for (size_t i = 0; i < expected.GetChildCount(); ++i)
        ExpectSameTreeButNoSharedNodes(*expected.GetChild(i), *actual.GetChild(i));
}
} // namespace

TEST(PulseMeasParams, DefaultsAndTheirVoltageRelatedView)
{
    const CPulseMeasParams params;
    EXPECT_EQ(1, params.Algorithm);
    EXPECT_FALSE(params.ThresholdRel);
    EXPECT_DOUBLE_EQ(81.0, params.Distal);
    EXPECT_DOUBLE_EQ(25.0, params.Mesial);
    EXPECT_DOUBLE_EQ(1.0, params.Proximal);
    EXPECT_TRUE(params.EquivalentSamplingMode);

    // Power goes with the square of the voltage, so 81 % power is 100 * sqrt(0.81) = 90 % voltage,
    // and 25 % gives 50 %. The tolerance covers the rounding of the root.
    EXPECT_NEAR(90.0, CPulseMeasParams::PowerToVoltagePercent(params.Distal), 1e-9);
    EXPECT_NEAR(50.0, CPulseMeasParams::PowerToVoltagePercent(params.Mesial), 1e-9);
    EXPECT_NEAR(10.0, CPulseMeasParams::PowerToVoltagePercent(params.Proximal), 1e-9);
    EXPECT_NEAR(81.0, CPulseMeasParams::VoltageToPowerPercent(90.0), 1e-9);
    // Outside 0..100 the shown value is limited.
    EXPECT_DOUBLE_EQ(100.0, CPulseMeasParams::PowerToVoltagePercent(150.0));
    // Without the lower limit this would be the root of a negative number, a NaN, which equals
    // nothing.
    EXPECT_DOUBLE_EQ(0.0, CPulseMeasParams::PowerToVoltagePercent(-5.0));
    EXPECT_DOUBLE_EQ(100.0, CPulseMeasParams::VoltageToPowerPercent(120.0));
}

TEST(PulseParamEntity, StartsWithZeroValuesAndNoFlag)
{
    // The zeros have to come from the entity's own initialisation; the declaration supplies no
    // values.
    const CPulseParamEntity entity;
    for (double value : entity.m_values)
        EXPECT_EQ(0.0, value);
    EXPECT_FALSE(entity.m_valid);
}

TEST(PulseTreeNode, CopyOfThreeLevelTreeOutlivesItsSource)
{
    auto source = BuildThreeLevelTree();
    CPulseTreeNode copy(*source);
    ExpectSameTreeButNoSharedNodes(*source, copy);

    source.reset(); // frees every node of the source; the sanitizers see any shared node
    ASSERT_EQ(2u, copy.GetChildCount());
    EXPECT_EQ(wxS("Duty Cycle"), copy.GetChild(0)->GetChild(1)->GetName());
    EXPECT_EQ(21, copy.GetChild(1)->GetChild(0)->GetParamNumber());
}

TEST(PulseTreeNode, AddChildrenAppendsIndependentCopies)
{
    auto leaf = std::make_unique<CPulseTreeNode>(3, wxS("Pulse Duration"), 1, false, 16, 9,
                                                 CPulseTreeNode::VALUE_TIME, true);
    CPulseTreeNode group(2, wxS("Pulse Times"), 1, true, -1, -1, CPulseTreeNode::VALUE_NONE, true);
    // A count of 0 is valid and adds nothing.
    group.AddChildren(*leaf, 0);
    EXPECT_EQ(0u, group.GetChildCount());

    group.AddChildren(*leaf, 3);
    leaf.reset();
    ASSERT_EQ(3u, group.GetChildCount());
    // Changing one copy must not show in its siblings, which keep the state 1 taken from the leaf.
    group.GetChild(0)->SetState(2);
    EXPECT_EQ(2, group.GetChild(0)->GetState());
    EXPECT_EQ(1, group.GetChild(1)->GetState());
    EXPECT_EQ(1, group.GetChild(2)->GetState());
    EXPECT_NE(group.GetChild(1), group.GetChild(2));

    // A node added to itself is copied as it was before the call.
    group.AddChildren(group, 2);
    // The count goes from 3 to 3 + 2 = 5. Had the second copy been taken after the first was
    // appended, it would hold 4 children instead of 3.
    ASSERT_EQ(5u, group.GetChildCount());
    EXPECT_EQ(3u, group.GetChild(3)->GetChildCount());
    EXPECT_EQ(3u, group.GetChild(4)->GetChildCount());
}

TEST(PulseTreeNode, AssignAndAssignmentReplaceChildrenByDeepCopies)
{
    auto source = BuildThreeLevelTree();
    // Four old children make replacing visible: appending would end at 6 children, not 2.
    CPulseTreeNode target(7, wxS("Old"), 2, true, -1, -1, CPulseTreeNode::VALUE_NONE, false);
    target.AddChildren(CPulseTreeNode(8, wxS("Old Leaf"), 2, false, 16, 1, CPulseTreeNode::VALUE_TIME, false),
                       4);

    target.Assign(source->GetChildren());
    EXPECT_EQ(7, target.GetId()); // Assign leaves the node's own fields
    ASSERT_EQ(2u, target.GetChildCount());
    ExpectSameTreeButNoSharedNodes(*source->GetChild(0), *target.GetChild(0));

    // Assigning a node's own subtree to it must not read freed nodes.
    target.Assign(target.GetChild(0)->GetChildren());
    // The two leaves of "Pulse Times" have moved up one level, so the first child is now "Pulse
    // Duration" (3).
    ASSERT_EQ(2u, target.GetChildCount());
    EXPECT_EQ(3, target.GetChild(0)->GetId());

    // Every field but the parameter ones is not the point here: the assignment must carry over id
    // and name together with the children, whereas Assign keeps the target's own.
    CPulseTreeNode assigned(9, wxS("X"), 0, false, 1, 1, 0, false);
    assigned = *source;
    source.reset();
    EXPECT_EQ(1, assigned.GetId());
    EXPECT_EQ(wxS("Pulse Measurement"), assigned.GetName());
    ASSERT_EQ(2u, assigned.GetChildCount());
    EXPECT_EQ(2u, assigned.GetChild(0)->GetChildCount());

    assigned.ClearChildren();
    EXPECT_EQ(0u, assigned.GetChildCount());
}
