/*
 * Checks the records that describe the entries of measurement windows, and CChannelMeasConfig,
 * which stores one such record at a time. Name lookups fall back to a default entry for unknown
 * text, and counts of active entries rest on the View flags alone. A CChannelMeasConfig setter
 * copies its argument, sets the kind number and drops the previous payload, after which the
 * getters for other kinds return null. The valid flag is separate from the payload and survives
 * both storing and clearing. The last test maps a window kind to the index of the function a
 * channel must support.
 */
#include "ChannelMeasConfig.h"

#include <gtest/gtest.h>

TEST(ConfigEntities, MeasurandNamesIndexesAndAbbreviations)
{
    struct Case
    {
        const wxChar* measurand;
        bool accepted;
        int index;
        const wxChar* abbreviation;
    };
    // Names are compared exactly; the index order is not alphabetical.
    const Case cases[] = {{wxS("Average"), true, 0, wxS("av")}, {wxS("Random"), true, 1, wxS("rd")},
                          {wxS("Peak"), true, 2, wxS("pk")},    {wxS("peak"), false, 0, wxS("av")},
                          {wxS(""), false, 0, wxS("av")},       {wxS("Peak "), false, 0, wxS("av")}};
    for (const Case& c : cases)
    {
        CUITraceConfigDlgEntity entity;
        // Starts at Peak, index 2, so the refused names show that a failed SetMeasurand falls back
        // to Average, index 0, and does not keep the old choice.
        entity.Measurand = PeakText;
        EXPECT_EQ(entity.SetMeasurand(c.measurand), c.accepted) << c.measurand;
        EXPECT_EQ(entity.GetMeasurandIndex(), c.index) << c.measurand;
        EXPECT_EQ(entity.GetMeasurandAbbreviation(), c.abbreviation) << c.measurand;
    }

    CUIStatisticChannelEntity other;
    // Assigning the field directly bypasses the check in SetMeasurand, so the getters have to cope
    // with unknown text themselves and treat it as Average.
    other.Measurand = wxS("Something");
    EXPECT_EQ(other.GetMeasurandIndex(), 0);
    EXPECT_EQ(other.GetMeasurandAbbreviation(), wxS("av"));
}

TEST(ConfigEntities, OperationNamesAndIndexes)
{
    EXPECT_EQ(CUIBaseMathDlgEntity::OperationName(0), wxS("Ratio"));
    EXPECT_EQ(CUIBaseMathDlgEntity::OperationName(1), wxS("Diff"));
    EXPECT_EQ(CUIBaseMathDlgEntity::OperationName(2), wxS("SWR"));
    EXPECT_EQ(CUIBaseMathDlgEntity::OperationName(3), wxS("None"));
    // Indexes outside 0 to 3 give an empty string on either side of the range.
    EXPECT_EQ(CUIBaseMathDlgEntity::OperationName(4), wxString());
    EXPECT_EQ(CUIBaseMathDlgEntity::OperationName(-1), wxString());
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(CUIBaseMathDlgEntity::OperationIndex(CUIBaseMathDlgEntity::OperationName(index)), index);
    // Text that matches no name maps to 3, the index of None. Matching is case-sensitive, so
    // "ratio" gives 3 and not 0.
    EXPECT_EQ(CUIBaseMathDlgEntity::OperationIndex(wxString()), 3);
    EXPECT_EQ(CUIBaseMathDlgEntity::OperationIndex(wxS("ratio")), 3);
}

TEST(ConfigEntities, DefaultsOfTheRecordsTheChannelModelBuilds)
{
    // A default math entity has operation Ratio although both feeds are free.
    CUITraceMathDlgEntity math;
    EXPECT_FALSE(math.View);
    EXPECT_EQ(math.Feed1, wxS("None"));
    EXPECT_EQ(math.Feed2, wxS("None"));
    EXPECT_EQ(math.Operation, 0);
    EXPECT_FALSE(math.Enabled);

    const CUIContinuousNumericalMeasDlgEntity meas;
    EXPECT_EQ(meas.SelectedChannel, wxS("None"));
    EXPECT_EQ(meas.Measurand, wxS("Average"));
    EXPECT_FALSE(meas.View);
    EXPECT_FALSE(meas.IsSelected);
    EXPECT_EQ(meas.AveragingCount, 4);
    EXPECT_EQ(meas.Resolution, 3);
    EXPECT_EQ(meas.AbsUnit, wxS("dBm"));
    EXPECT_DOUBLE_EQ(meas.Limits.LimitLowerAbs, 1e-5);

    const CUITimeslotMeasConfigEntity timeslot;
    EXPECT_EQ(timeslot.SelectedChannel, wxS("None"));
    const CUIStatisticMeasEntityContainer container;
    for (const auto& channel : container.ChannelEntities)
        EXPECT_EQ(channel.SelectedChannel, wxS("None"));
    // The acquisition settings nested in the container must get their own defaults too, not only
    // the channel entities.
    EXPECT_DOUBLE_EQ(container.SensorParams.Aquisition.TotalSamples, 1e8);

    // Resetting a numeric math entity keeps its view, feeds and operation.
    CUIContinuousNumericalMathDlgEntity numericMath;
    numericMath.View = true;
    numericMath.Feed1 = wxS("Meas 1");
    numericMath.Operation = 1;
    // Set away from its default of 3, so that the check after Reset proves it was restored while
    // the fields above were kept.
    numericMath.MathResolution = 1;
    numericMath.Reset();
    EXPECT_TRUE(numericMath.View);
    EXPECT_EQ(numericMath.Feed1, wxS("Meas 1"));
    EXPECT_EQ(numericMath.Operation, 1);
    EXPECT_EQ(numericMath.MathResolution, 3);
}

TEST(ConfigEntities, CopiesAreIndependentOfTheirSource)
{
    CUIContinuousNumericalMeasDlgEntity source;
    source.SelectedChannel = wxS("A");
    source.Color = wxColour(1, 2, 3);
    source.CustomColours[15] = wxColour(4, 5, 6);
    source.Limits.LimitUpperAbs = 0.5;

    // The copy's text, colour, array element and nested limit are all changed below. The source
    // must keep its values, which fails if any of them is shared between the two.
    CUIContinuousNumericalMeasDlgEntity copy(source);
    EXPECT_EQ(copy.SelectedChannel, wxS("A"));
    EXPECT_EQ(copy.CustomColours[15], wxColour(4, 5, 6));
    copy.SelectedChannel = wxS("B");
    copy.Color = wxColour(9, 9, 9);
    copy.CustomColours[15] = wxColour(7, 7, 7);
    copy.Limits.LimitUpperAbs = 0.25;
    EXPECT_EQ(source.SelectedChannel, wxS("A"));
    EXPECT_EQ(source.Color, wxColour(1, 2, 3));
    EXPECT_EQ(source.CustomColours[15], wxColour(4, 5, 6));
    EXPECT_DOUBLE_EQ(source.Limits.LimitUpperAbs, 0.5);

    CUIStatisticMeasEntityContainer container;
    container.ChannelEntities[2].SelectedChannel = wxS("S");
    container.SensorParams.Aquisition.Text = wxS("t");
    CUIStatisticMeasEntityContainer containerCopy;
    containerCopy = container;
    // The source and target are the same object here, so an assignment that cleared its target
    // first would lose the data checked below.
    containerCopy = containerCopy; // assignment to itself changes nothing
    EXPECT_EQ(containerCopy.ChannelEntities[2].SelectedChannel, wxS("S"));
    EXPECT_EQ(containerCopy.SensorParams.Aquisition.Text, wxS("t"));
}

TEST(ConfigEntities, CountActiveFeedsCountsViewFlags)
{
    CUIContinuousNumericalEntitySet set;
    EXPECT_EQ(CUIContinuousNumericalMeasDlgEntity::CountActiveFeeds(set), 0);
    // The channels are still "None" and the math feeds are free; the View flag alone makes an
    // entry count. Two measurements and one math entry give the total of 3.
    set.MeasEntities[0].View = true;
    set.MeasEntities[3].View = true;
    set.MathEntities[1].View = true;
    EXPECT_EQ(CUIContinuousNumericalMeasDlgEntity::CountActiveFeeds(set), 2);
    EXPECT_EQ(CUIContinuousNumericalMathDlgEntity::CountActiveFeeds(set), 1);
    EXPECT_EQ(set.CountActiveEntries(), 3);
}

TEST(ChannelMeasConfig, StoresOneKindOfPayloadAtATime)
{
    CChannelMeasConfig config;
    EXPECT_FALSE(config.IsValid());
    EXPECT_EQ(config.GetKind(), 0);
    EXPECT_EQ(config.GetTraceEntities(), nullptr);

    CUIContinuousNumericalEntitySet numeric;
    numeric.MeasEntities[1].SelectedChannel = wxS("A");
    // Raised before anything is stored, so the later checks can tell that neither storing nor
    // Clear touches it.
    config.SetValid(true);
    config.SetGatedNumeric(numeric);
    EXPECT_EQ(config.GetKind(), 4);
    EXPECT_TRUE(config.IsValid()); // storing leaves the valid flag alone
    ASSERT_NE(config.GetNumericEntities(), nullptr);
    EXPECT_EQ(config.GetNumericEntities()->MeasEntities[1].SelectedChannel, wxS("A"));
    // Changing the source afterwards shows that the configuration holds its own copy.
    numeric.MeasEntities[1].SelectedChannel = wxS("changed");
    EXPECT_EQ(config.GetNumericEntities()->MeasEntities[1].SelectedChannel, wxS("A"));

    // The argument lives inside the payload that is being replaced, so the setter must not destroy
    // the old payload before it has taken the copy. The kind goes from 4 to 3 and the entities
    // survive.
    config.SetBurstNumeric(*config.GetNumericEntities()); // its own payload
    EXPECT_EQ(config.GetKind(), 3);
    EXPECT_EQ(config.GetNumericEntities()->MeasEntities[1].SelectedChannel, wxS("A"));
    config.SetNumeric(numeric);
    EXPECT_EQ(config.GetKind(), 2);

    config.SetTimeslot(CUITimeslotMeasConfigEntity());
    EXPECT_EQ(config.GetKind(), 5);
    // Storing another kind drops the numeric payload, so callers must test the pointer or the kind
    // before using a getter's result.
    EXPECT_EQ(config.GetNumericEntities(), nullptr);
    ASSERT_NE(config.GetTimeslotEntity(), nullptr);

    config.SetStatistics(CUIStatisticMeasEntityContainer());
    EXPECT_EQ(config.GetKind(), 6);
    EXPECT_EQ(config.GetTimeslotEntity(), nullptr);
    config.SetTrace(CUITraceEntityBlock());
    EXPECT_EQ(config.GetKind(), 1);
    EXPECT_EQ(config.GetStatisticsContainer(), nullptr);
    ASSERT_NE(config.GetTraceEntities(), nullptr);

    // Clear returns the kind to 0 and removes the payload, but the flag set near the start is
    // still true. Code that wants an invalid, empty configuration has to reset the flag itself.
    config.Clear();
    EXPECT_EQ(config.GetKind(), 0);
    EXPECT_EQ(config.GetTraceEntities(), nullptr);
    EXPECT_TRUE(config.IsValid());
}

TEST(ChannelMeasConfig, WindowKindToMeasurementFunctionFlag)
{
    // Gated windows need the time-slot function, not the gated-average one.
    const int expected[] = {-1, 3, 0, 2, 1, 1, 5, -1};
    // The kind is the index into the table: 2 gives 0, and 4 and 5 both give 1. Kinds 0 and 7 lie
    // just outside the valid range and give -1.
    for (int kind = 0; kind <= 7; ++kind)
        EXPECT_EQ(MeasKindToFunctionIndex(kind), expected[kind]) << kind;
    // Checked apart from the loop because -1 cannot index the table.
    EXPECT_EQ(MeasKindToFunctionIndex(-1), -1);
}
