/*
 * Checks how an axis derives its visible range from a division count, a reference position, the
 * value at that position and the value per division. The range starts at the reference value minus
 * position times value per division, and limits can then shrink or clip it. Copies must carry both
 * the settings and the derived range.
 */
#include "AxisAttribute.h"

#include <gtest/gtest.h>

TEST(AxisAttribute, NormalisationOfDivisionsPositionAndRange)
{
    struct Case
    {
        int divisions;
        int position;
        int expectedDivisions;
        int expectedPosition;
    };
    // A negative count loses its sign, zero becomes 10, and the position is held between 0 and the
    // resulting count.
    const Case cases[] = {{-4, 2, 4, 2}, {0, 5, 10, 5}, {10, 12, 10, 10}, {10, -3, 10, 0}, {-4, 7, 4, 4}};
    for (const Case& c : cases)
    {
        CAxisAttribute axis;
        // The count is set first because the position is clamped against it: with -4 divisions,
        // position 7 becomes 4.
        axis.SetDivisions(c.divisions);
        axis.SetScale(c.position, 1.0, 0.5);
        EXPECT_EQ(axis.GetDivisions(), c.expectedDivisions) << c.divisions;
        EXPECT_EQ(axis.GetFocusPointPos(), c.expectedPosition) << c.position;
        EXPECT_DOUBLE_EQ(axis.GetRangeStart(), 1.0 - c.expectedPosition * 0.5);
        EXPECT_DOUBLE_EQ(axis.GetRangeEnd(), axis.GetRangeStart() + c.expectedDivisions * 0.5);
    }
}

TEST(AxisAttribute, DefaultRangeAndLimits)
{
    CAxisAttribute axis;
    EXPECT_DOUBLE_EQ(axis.GetRangeStart(), -0.5);
    EXPECT_DOUBLE_EQ(axis.GetRangeEnd(), 0.5);

    // Narrower limits shrink the value per division; the reference follows.
    axis.SetLimits(-0.2, 0.2);
    EXPECT_NEAR(axis.GetRangeStart(), -0.2, 1e-15);
    EXPECT_NEAR(axis.GetRangeEnd(), 0.2, 1e-15);
    // The 0.4 between the limits spread over ten divisions gives 0.04.
    EXPECT_NEAR(axis.GetValPerDiv(), 0.04, 1e-15);
    EXPECT_NEAR(axis.GetFocusPointValue(), 0.0, 1e-15);

    // A range inside the limits stays as it was.
    CAxisAttribute wide;
    wide.SetScale(7, 0.0, 10.0);
    wide.SetLimits(-200.0, 200.0);
    EXPECT_DOUBLE_EQ(wide.GetValPerDiv(), 10.0);
    EXPECT_DOUBLE_EQ(wide.GetRangeStart(), -70.0);
    EXPECT_DOUBLE_EQ(wide.GetRangeEnd(), 30.0);

    // Each end is clipped on its own by the setters.
    wide.SetFocusPoint(7, 180.0);
    EXPECT_DOUBLE_EQ(wide.GetRangeStart(), 110.0);
    // Three divisions above 180 would end at 210, so the upper limit cuts it to 200.
    EXPECT_DOUBLE_EQ(wide.GetRangeEnd(), 200.0);
    double lower = 0.0;
    double upper = 0.0;
    wide.GetLimits(lower, upper);
    EXPECT_DOUBLE_EQ(lower, -200.0);
    EXPECT_DOUBLE_EQ(upper, 200.0);
}

TEST(AxisAttribute, AssignmentCopiesTheWholeAxis)
{
    CAxisAttribute source;
    source.SetUnit(wxS("Watt, 1"));
    source.SetStopEnabled(true);
    source.SetDivisions(8);
    source.SetLimits(-1.0, 1.0);
    // The range runs from -0.125 to 0.875, inside the limits, so no clipping alters these values.
    source.SetScale(3, 0.25, 0.125);
    CAxisAttribute copy;
    copy = source;
    // Self-assignment must leave the axis intact, which the checks below confirm.
    copy = copy;
    EXPECT_EQ(copy.GetUnit(), wxS("Watt, 1"));
    EXPECT_TRUE(copy.IsStopEnabled());
    EXPECT_EQ(copy.GetDivisions(), 8);
    EXPECT_EQ(copy.GetFocusPointPos(), 3);
    EXPECT_DOUBLE_EQ(copy.GetFocusPointValue(), 0.25);
    EXPECT_DOUBLE_EQ(copy.GetValPerDiv(), 0.125);
    EXPECT_DOUBLE_EQ(copy.GetRangeStart(), source.GetRangeStart());
    EXPECT_DOUBLE_EQ(copy.GetRangeEnd(), source.GetRangeEnd());
    double lower = 0.0;
    double upper = 0.0;
    copy.GetLimits(lower, upper);
    EXPECT_DOUBLE_EQ(upper, 1.0);
}
