// The statistics window's configuration records: defaults, names of the
// distribution functions and marker corners, slot copies, and the ranges
// kept on set-ups taken over from outside.
#include "ColourScheme.h"
#include "StatisticWindowEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(StatisticEntities, FreshEntityShowsTheDefaultSetUp)
{
    const CUIStatisticEntity entity;
    // Expected colours come from the scheme in use rather than from fixed values, so the test
    // holds when the scheme's colours change.
    const CColourScheme* scheme = CColourScheme::GetScheme();
    const CUIStatisticMeasEntityContainer& meas = entity.Meas;
    EXPECT_EQ(meas.SensorParams.DistFunc, 0);
    EXPECT_EQ(meas.SensorParams.Aquisition.TotalSamples, 1e8);
    EXPECT_EQ(meas.SensorParams.Aquisition.GateNumber, 0);
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        const CUIStatisticChannelEntity& channel = meas.ChannelEntities[slot];
        EXPECT_EQ(channel.SelectedChannel, wxS("None"));
        EXPECT_FALSE(channel.View);
        EXPECT_FALSE(channel.XMarkerEnabled);
        EXPECT_FALSE(channel.YMarkerEnabled);
        // Relies on the scheme numbering the trace colours one after another: slot 2 is compared
        // with ZORCOL_TRC1 + 2.
        EXPECT_EQ(channel.Colour, scheme->GetColour(ZORCOL_TRC1 + slot)) << slot;
        EXPECT_EQ(channel.CustomColours[15], scheme->GetColour(ZORCOL_FOCUS));
    }
    EXPECT_FALSE(meas.Awgn.RefCurveEnabled);
    EXPECT_EQ(meas.Awgn.Colour, scheme->GetColour(ZORCOL_AWGN));

    const CUIAxesEntity& axes = entity.Diagram.Axes;
    EXPECT_EQ(axes.XAxes.XAxesPowPerDiv, 5.0);
    EXPECT_EQ(axes.XAxes.XAxesFocusPt, 5);
    // Compared exactly, here and for the 0.1 below. That works only while the fields are doubles,
    // as neither number is the same when held as a float.
    EXPECT_EQ(axes.LogYAxes.Minimum, 0.001);
    EXPECT_EQ(axes.LogYAxes.ValuePerDiv, 10.0);
    EXPECT_EQ(axes.CDFLinYAxes.Minimum, 0.0);
    EXPECT_EQ(axes.CDFLinYAxes.ValuePerDiv, 10.0);
    EXPECT_EQ(axes.PDFYAxes.ValuePerDiv, 0.1);
    const CUIPlotEntity& plot = entity.Diagram.Plot;
    EXPECT_EQ(plot.HorResolution, 200);
    EXPECT_TRUE(plot.GridLineStatus);
    EXPECT_EQ(plot.WindowName, wxS("Statistics 1"));
    EXPECT_EQ(plot.BkgndColor, scheme->GetColour(ZORCOL_TRCBG));
    EXPECT_EQ(plot.SecondryColor, scheme->GetColour(ZORCOL_FENCEBAR));

    EXPECT_EQ(entity.Marker.XMarkerPos, 22.5);
    EXPECT_EQ(entity.Marker.YMarkerPos, 1.0);
    EXPECT_TRUE(entity.Marker.YMarkerRtPosChecked);
    EXPECT_EQ(entity.Marker.MarkerPosition, CUIMarkerEntity::TOP_RIGHT);
}

TEST(StatisticEntities, NamesAndIndexesOfFunctionsAndCorners)
{
    // The two name functions treat an index out of range differently: a distribution function
    // gives an empty text, while a corner (9 below) gives "Top Right", the corner a fresh entity
    // has.
    EXPECT_EQ(DistributionFunctionName(7), wxString());
    EXPECT_EQ(DistributionFunctionName(4), wxS("PDF(Lin)"));
    // A name written all in lower case is found as well.
    EXPECT_EQ(DistributionFunctionIndex(wxS("ccdf(log)")), 0);
    EXPECT_EQ(DistributionFunctionIndex(wxS("CDF(Lin)")), 3);
    EXPECT_EQ(CUIMarkerEntity::GetMarkerPositionName(9), wxS("Top Right"));
    EXPECT_EQ(CUIMarkerEntity::GetMarkerPositionName(2), wxS("Bottom Left"));
    // Corner names are found with or without the space, although GetMarkerPositionName returns
    // them with it.
    EXPECT_EQ(CUIMarkerEntity::GetMarkerPositionIndex(wxS("TopLeft")), 0);
    EXPECT_EQ(CUIMarkerEntity::GetMarkerPositionIndex(wxS("Bottom Right")), 3);
}

TEST(StatisticEntities, SetChannelEntityCopiesIntoTheGivenSlotOnly)
{
    CUIStatisticMeasEntityContainer container;
    container.ChannelEntities[0].SelectedChannel = wxS("A");
    container.ChannelEntities[0].XMarkerEnabled = true;
    container.ChannelEntities[0].CustomColours[3] = *wxRED;
    // A full copy taken before the call, so the slots are compared with their earlier state and
    // not with themselves.
    const CUIStatisticMeasEntityContainer before = container;

    // Source and target are slots of the same container, and slot 0 has to come out unchanged.
    container.SetChannelEntity(2, container.GetChannelEntity(0));

    // Colours are a good witness here, because each slot starts with its own scheme entry and a
    // copy into the wrong slot would replace it.
    for (int slot : {0, 1, 3})
        EXPECT_EQ(container.ChannelEntities[slot].Colour, before.ChannelEntities[slot].Colour) << slot;
    EXPECT_EQ(container.ChannelEntities[1].SelectedChannel, wxS("None"));
    EXPECT_EQ(container.ChannelEntities[2].SelectedChannel, wxS("A"));
    EXPECT_TRUE(container.ChannelEntities[2].XMarkerEnabled);
    // Slot 2 gives up its own trace colour for that of slot 0; the colour belongs to what is
    // copied, not to the slot.
    EXPECT_EQ(container.ChannelEntities[2].Colour, before.ChannelEntities[0].Colour);
    EXPECT_EQ(container.ChannelEntities[2].CustomColours[3], *wxRED);
}

TEST(StatisticEntities, TakenOverSetUpsKeepTheDialogRanges)
{
    // Ordered comparisons with NaN are false, so plain limits on both sides would leave it in
    // place.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int points, focus, dist, gate;
        double powPerDiv, linPerDiv, logRatio;
        // What each field holds once KeepStatisticsRanges has run, in the order of the inputs
        // above.
        int wantPoints, wantFocus, wantDist, wantGate;
        double wantPow, wantLin, wantLog;
    };
    // The first row is within range and stays as it is. Points and focus move to the nearest
    // limit: 0 becomes 3 and 100000 becomes 8191, -1 becomes 0 and 11 becomes 10. The others fall
    // back to a default instead: function 9 and gate 7 become 0, not the highest valid index, and
    // the axis steps return to 5, 10 and 10. A logarithmic ratio of exactly 1 is refused too,
    // since multiplying by 1 never moves along the axis.
    const Case cases[] = {
        {201, 3, 4, 2, 2.0, 5.0, 100.0, 201, 3, 4, 2, 2.0, 5.0, 100.0},
        {0, -1, 9, 7, 0.0, -1.0, 1.0, 3, 0, 0, 0, 5.0, 10.0, 10.0},
        {100000, 11, -1, -2, nan, nan, 0.5, 8191, 10, 0, 0, 5.0, 10.0, 10.0},
    };
    for (const Case& c : cases)
    {
        // Built anew for every row, so no value corrected in one row reaches the next.
        CUIStatisticEntity entity;
        entity.Diagram.Plot.HorResolution = c.points;
        entity.Diagram.Axes.XAxes.XAxesFocusPt = c.focus;
        entity.Diagram.Axes.XAxes.XAxesPowPerDiv = c.powPerDiv;
        entity.Diagram.Axes.CDFLinYAxes.ValuePerDiv = c.linPerDiv;
        entity.Diagram.Axes.LogYAxes.ValuePerDiv = c.logRatio;
        entity.Meas.SensorParams.DistFunc = c.dist;
        entity.Meas.SensorParams.Aquisition.GateNumber = c.gate;
        KeepStatisticsRanges(entity);
        EXPECT_EQ(entity.Diagram.Plot.HorResolution, c.wantPoints) << c.points;
        EXPECT_EQ(entity.Diagram.Axes.XAxes.XAxesFocusPt, c.wantFocus) << c.focus;
        EXPECT_EQ(entity.Meas.SensorParams.DistFunc, c.wantDist) << c.dist;
        EXPECT_EQ(entity.Meas.SensorParams.Aquisition.GateNumber, c.wantGate) << c.gate;
        // NaN equals nothing, not even itself, so the third row passes only if the value was
        // really replaced.
        EXPECT_EQ(entity.Diagram.Axes.XAxes.XAxesPowPerDiv, c.wantPow);
        EXPECT_EQ(entity.Diagram.Axes.CDFLinYAxes.ValuePerDiv, c.wantLin);
        EXPECT_EQ(entity.Diagram.Axes.LogYAxes.ValuePerDiv, c.wantLog);
    }
}
