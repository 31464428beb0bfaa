// The spacing of a plot axis's tick labels: the step between labels grows
// as the divisions shrink, so that no two labels, and no label and the unit
// text, overlap.
#include "AxisLabelStep.h"

#include <gtest/gtest.h>

#include <vector>

using HvZOR::ChooseAxisLabelStep;
using HvZOR::SAxisLabelRoom;

namespace
{
// Ten divisions, every label 36 pixels wide ("10.000"), no unit text.
SAxisLabelRoom Axis(int pixelsPerDivision, int labelWidth = 36, int unitWidth = 0)
{
    SAxisLabelRoom axis;
    axis.DivisionCount = 10;
    axis.PixelsPerDivision = pixelsPerDivision;
    axis.LabelExtents.assign(11, labelWidth);
    axis.UnitExtent = unitWidth;
    axis.Gap = 4;
    return axis;
}

// Centres of the drawn labels and of the unit text, and whether any two of
// these texts come closer than the gap.
bool AnyOverlap(const SAxisLabelRoom& axis, int step)
{
    struct SText
    {
        double centre;
        int extent;
    };
    std::vector<SText> texts;
    for (int division = 0; division <= axis.DivisionCount; division += step)
        if (axis.LabelExtents[division] > 0)
            texts.push_back({double(division * axis.PixelsPerDivision), axis.LabelExtents[division]});
    if (axis.UnitExtent > 0)
        texts.push_back({(axis.DivisionCount - step / 2.0) * axis.PixelsPerDivision, axis.UnitExtent});
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b)
        {
            const double distance = texts[a].centre > texts[b].centre ? texts[a].centre - texts[b].centre
                                                                      : texts[b].centre - texts[a].centre;
            if (distance - (texts[a].extent + texts[b].extent) / 2.0 < axis.Gap)
                return true;
        }
    return false;
}

TEST(AxisLabelStepTest, StepGrowsAsTheDivisionsShrink)
{
    struct SCase
    {
        int pixelsPerDivision;
        int unitWidth;
        int step;
    };
    const SCase cases[] = {
        // A full-size diagram: every division labelled.
        {58, 0, 1},
        {40, 0, 1},
        // Just too close for neighbours: every second one.
        {39, 0, 2},
        // A tiled window's diagram ("1.002.003.00..." before): every fifth.
        {13, 0, 5},
        // Only the two ends fit.
        {5, 0, 10},
        // The unit text between the last two labels needs room as well.
        {58, 14, 1},
        {50, 16, 2},
    };
    for (const SCase& c : cases)
    {
        const SAxisLabelRoom axis = Axis(c.pixelsPerDivision, 36, c.unitWidth);
        const int step = ChooseAxisLabelStep(axis);
        EXPECT_EQ(step, c.step) << c.pixelsPerDivision << " px per division, unit " << c.unitWidth;
        EXPECT_EQ(10 % step, 0) << "step " << step << " does not reach the last division";
    }
}

TEST(AxisLabelStepTest, NoTwoTextsOverlapAtAnyDiagramSize)
{
    for (int unitWidth : {0, 14, 30})
        for (int pixels = 4; pixels <= 120; ++pixels)
        {
            const SAxisLabelRoom axis = Axis(pixels, 36, unitWidth);
            const int step = ChooseAxisLabelStep(axis);
            // Where even the two ends are too close the fewest labels are
            // drawn; everywhere else nothing overlaps.
            if (step < 10 || 10 * pixels >= 36 + 4 + (unitWidth > 0 ? 36 + unitWidth : 0))
            {
                EXPECT_FALSE(AnyOverlap(axis, step))
                    << pixels << " px per division, unit " << unitWidth << ", step " << step;
            }
        }
}

TEST(AxisLabelStepTest, LeftOutLabelFreesItsPlaceButNotTheReferenceMarkers)
{
    // The label at the reference marker (division 0) is not drawn: at 39 px
    // the labels 1 and 2 still collide, but with the labels at the even
    // divisions left out, every odd one fits.
    SAxisLabelRoom axis = Axis(39);
    axis.LabelExtents[0] = 0;
    EXPECT_EQ(ChooseAxisLabelStep(axis), 2);
    for (int division = 0; division <= 10; division += 2)
        axis.LabelExtents[division] = 0;
    EXPECT_EQ(ChooseAxisLabelStep(axis), 1);
    // The power axis of a tiled window: 7 px per division, labels and unit
    // 13 px high, the reference marker (11 px) at division 7. Only the two
    // end labels keep clear of each other, of the unit text and of the
    // marker, which the unit text halfway between divisions 5 and 10 would
    // cover.
    SAxisLabelRoom power = Axis(7, 13, 13);
    power.Gap = 0;
    power.LabelExtents[7] = 0;
    power.MarkerDivision = 7;
    power.MarkerExtent = 11;
    EXPECT_EQ(ChooseAxisLabelStep(power), 10);
    // At full size every second label; the unit text lies halfway between
    // divisions 8 and 10.
    power.PixelsPerDivision = 20;
    EXPECT_EQ(ChooseAxisLabelStep(power), 2);
    // Degenerate axes neither divide by zero nor loop.
    SAxisLabelRoom empty;
    empty.DivisionCount = 0;
    EXPECT_EQ(ChooseAxisLabelStep(empty), 1);
}

// An axis whose labels belong at every second division (a logarithmic
// scale) is thinned to multiples of two only. Labels that would reach past
// the axis's ends (into the other axis's texts, or out of the window) are
// moved inside, and the step makes room for that.
TEST(AxisLabelStepTest, StepKeepsTheAxisOwnStepAndTheLabelsInsideTheEnds)
{
    SAxisLabelRoom everySecond = Axis(40);
    everySecond.MinimumStep = 2;
    EXPECT_EQ(ChooseAxisLabelStep(everySecond), 2);
    // Steps of 4, 6 and 8 would leave the last division without its label.
    everySecond.PixelsPerDivision = 13;
    EXPECT_EQ(ChooseAxisLabelStep(everySecond), 10);

    SAxisLabelRoom ends = Axis(40);
    EXPECT_EQ(ChooseAxisLabelStep(ends), 1);
    ends.LowestStart = -3;
    ends.HighestEnd = 403;
    EXPECT_EQ(HvZOR::AxisLabelStart(ends, 0, 36), -3);
    EXPECT_EQ(HvZOR::AxisLabelStart(ends, 5, 36), 182);
    EXPECT_EQ(HvZOR::AxisLabelStart(ends, 10, 36), 367);
    // The first label, moved right, would touch the second one.
    EXPECT_EQ(ChooseAxisLabelStep(ends), 2);
}
} // namespace
