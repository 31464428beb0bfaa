// The time-slot window's arithmetic without windows: conversions, the slot
// value processor, bar geometry, the Y range fit, the nominal width check
// and the record defaults.
#include "NumericalEntities.h"
#include "TimeSlotBarGeometry.h"
#include "TimeSlotDataProcessor.h"
#include "TimeSlotList.h"
#include "TimeSlotScale.h"
#include "TimeSlotUnits.h"
#include "TimeslotSettingsPlan.h"
#include "UnitTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
STimeSlotConversion Relative(int unit, double referenceWatt)
{
    STimeSlotConversion conversion;
    conversion.IsSelected = true;
    conversion.RelativeChecked = true;
    conversion.RelUnitIndex = unit;
    conversion.ReferenceWatt = referenceWatt;
    return conversion;
}
} // namespace

TEST(TimeslotMeasRecord, DefaultsUnitCodesAndTakenOverRecordsAreClamped)
{
    CUITimeslotMeasConfigEntity record;
    EXPECT_EQ(record.SelectedChannel, wxS("None"));
    EXPECT_EQ(record.Measurand, wxS("Average"));
    EXPECT_EQ(record.ActiveTS, wxS("1-8"));
    EXPECT_EQ(record.AvgRefTS, 1);
    EXPECT_EQ(record.RelRefTS, 1);
    EXPECT_EQ(record.AbsUnit, wxS("dBm"));
    EXPECT_EQ(record.AbsUnitIndex, 2);
    EXPECT_EQ(record.RelUnitIndex, 1);
    EXPECT_EQ(record.Resolution, 3);
    EXPECT_DOUBLE_EQ(record.AbsDBUVChRef, 106.99);

    const struct
    {
        const wxChar* unit;
        int abs;
        int rel;
    } codes[] = {{wxS("W"), 0, 1}, {wxS("dBm"), 2, 1}, {wxS("dBuV"), 3, 1}, {wxS("dB"), 0, 1},
                 {wxS("1"), 0, 4}, {wxS("%"), 0, 5},   {L"\u0394%", 0, 5},    {wxS(""), 0, 1}};
    for (const auto& code : codes)
    {
        EXPECT_EQ(AbsUnitToIndex(code.unit), code.abs) << code.unit;
        EXPECT_EQ(RelUnitToIndex(code.unit), code.rel) << code.unit;
    }

    record.AvgRefTS = 0;
    record.RelRefTS = 6;
    record.Resolution = 9;
    record.PkCustomColours[15] = wxColour(0, 255, 0);
    CUITimeslotMeasConfigEntity copy(record);
    copy.ClampToSlotCount(4);
    EXPECT_EQ(copy.AvgRefTS, 1);
    EXPECT_EQ(copy.RelRefTS, 4);
    EXPECT_EQ(copy.Resolution, 3);
    EXPECT_EQ(copy.PkCustomColours[15], wxColour(0, 255, 0));
}

TEST(TimeSlotConversions, UnitCodesConvertBothWays)
{
    EXPECT_NEAR(LinearToUnitIndex(0.001, 2), 0.0, 1e-12);
    EXPECT_NEAR(LinearToUnitIndex(0.001, 3), 106.99, 1e-9);
    EXPECT_NEAR(LinearToUnitIndex(2.0, 1), 3.0103, 1e-4);
    EXPECT_DOUBLE_EQ(LinearToUnitIndex(0.5, 4), 0.5);
    EXPECT_NEAR(LinearToUnitIndex(0.0, 2), -290.0, 1e-9);
    for (int unit = 0; unit <= 5; ++unit)
        EXPECT_NEAR(UnitIndexToLinear(LinearToUnitIndex(0.25, unit), unit), 0.25, 1e-12) << unit;
    EXPECT_EQ(RatioUnitOf(wxS("W")), wxS("1"));
    EXPECT_EQ(RatioUnitOf(wxS("dBm")), wxS("dB"));
    EXPECT_EQ(RatioUnitOf(wxS("%")), wxS(""));
}

TEST(TimeSlotConversions, TableCellsShowNoSignForAZeroReading)
{
    const struct
    {
        const wxChar* unit;
        double value;
        double step;
        const wxChar* text;
    } cases[] = {
        {wxS("dBm"), -0.001, 0.01, wxS("0.00 dBm")},
        {wxS("dB"), -0.04, 0.1, wxS("0.0 dB")},
        {wxS("dBm"), -0.006, 0.01, wxS("-0.01 dBm")},
        {wxS("dBm"), -2.97, 0.01, wxS("-2.97 dBm")},
        // A relative slot that rounds to zero.
        {UNIT_DELTA_PERCENT, -0.001, 0.01, L"0.00 \u0394%"},
        {UNIT_DELTA_PERCENT, -0.02, 0.01, L"-0.02 \u0394%"},
        {wxS("dBm"), std::nan(""), 0.01, wxS("--")},
        {wxS("dB"), HUGE_VAL, 0.01, wxS("--")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSlotCell(c.unit, c.value, c.step), c.text) << c.unit << " " << c.value;
}

TEST(TimeSlotDataProcessor, ConvertsAbsoluteAndRelativeAndKeepsRawValues)
{
    CTimeSlotDataProcessor processor;
    processor.SetMaxBufferSize(4);
    STimeSlotConversion absolute;
    absolute.IsSelected = true;
    const double block[] = {0.001, 0.002, 1e-5, 0.0005, 99.0};
    processor.ProcessDataForAbsolute(absolute, block, 5);
    EXPECT_NEAR(processor.GetProcessedData(0), 0.0, 1e-9);
    EXPECT_NEAR(processor.GetProcessedData(2), -20.0, 1e-9);
    // Only the buffer's four slots were taken; outside reads index 0.
    EXPECT_NEAR(processor.GetProcessedData(4), 0.0, 1e-9);
    EXPECT_NEAR(processor.GetProcessedData(-1), 0.0, 1e-9);
    EXPECT_NEAR(processor.GetActualMeasurementValue(1, 0), 0.002, 1e-15);
    EXPECT_NEAR(processor.GetActualMeasurementValue(400, 2), 0.0, 1e-9);

    const struct
    {
        int unit;
        double reference;
        double expected;
    } relative[] = {{5, 0.001, 100.0}, {1, 0.001, 3.0103}, {4, 0.001, 2.0}, {5, 0.0, 0.2}, {4, 0.0, 0.002}};
    for (const auto& row : relative)
    {
        processor.ProcessDataForAbsolute(Relative(row.unit, row.reference));
        EXPECT_NEAR(processor.GetProcessedData(1), row.expected, 1e-4) << row.unit << " " << row.reference;
        EXPECT_NEAR(processor.GetActualMeasurementValue(1, 0), 0.002, 1e-15);
    }
}

TEST(TimeSlotDataProcessor, ClearsDropsAndResizes)
{
    CTimeSlotDataProcessor processor;
    STimeSlotConversion conversion;
    conversion.IsSelected = true;
    const double block[] = {0.001, 0.001};
    processor.ProcessDataForAbsolute(conversion, block, 2);
    processor.ProcessDataForAbsolute(conversion, block, -3);
    EXPECT_NEAR(processor.GetActualMeasurementValue(0, 0), 0.0, 1e-15);

    processor.ProcessDataForAbsolute(conversion, block, 2);
    conversion.IsSelected = false;
    processor.ProcessDataForAbsolute(conversion, block, 2);
    EXPECT_EQ(processor.GetActualMeasurementValue(1, 0), 0.0);

    conversion.IsSelected = true;
    processor.ProcessDataForAbsolute(conversion, block, 2);
    processor.SetMaxBufferSize(32);
    EXPECT_NEAR(processor.GetActualMeasurementValue(0, 0), 0.001, 1e-15);
    processor.SetMaxBufferSize(8);
    EXPECT_EQ(processor.GetActualMeasurementValue(0, 0), 0.0);
    EXPECT_EQ(processor.GetBufferSize(), 8);
}

TEST(TimeSlotBarGeometry, BarsGapsAndSlotHits)
{
    STimeSlotBarGeometry geometry;
    geometry.Compute(565, 8);
    EXPECT_EQ(geometry.Gap, 20);
    EXPECT_EQ(geometry.BarWidth, 40);
    EXPECT_EQ(geometry.BarX(0), 80);
    EXPECT_EQ(geometry.BarX(1), 140);
    EXPECT_EQ(geometry.SlotIndexAt(100), 0);
    EXPECT_EQ(geometry.SlotIndexAt(165), 1);
    EXPECT_EQ(geometry.SlotIndexAt(130), -1); // in a gap
    EXPECT_EQ(geometry.SlotIndexAt(-500), -1);

    geometry.Compute(565, 100);
    EXPECT_EQ(geometry.Gap, 5);
    EXPECT_EQ(geometry.BarWidth, 10);
    geometry.Compute(565, 0);
    EXPECT_EQ(geometry.Gap, 5);
}

TEST(TimeSlotBarGeometry, ValueRowsStayDefinedForAnyValue)
{
    STimeSlotValueAxis axis{-70.0, 30.0, 5, 100};
    EXPECT_EQ(axis.ValueToY(-70.0), 105);
    EXPECT_EQ(axis.ValueToY(30.0), 5);
    EXPECT_EQ(axis.ValueToY(-20.0), 55);
    EXPECT_LT(axis.ValueToY(1e300), 5);
    EXPECT_GT(axis.ValueToY(-std::numeric_limits<double>::infinity()), 105);
    EXPECT_EQ(axis.ValueToY(std::numeric_limits<double>::quiet_NaN()), 105);
    STimeSlotValueAxis flat{3.0, 3.0, 5, 100};
    EXPECT_EQ(flat.ValueToY(50.0), 105);
}

TEST(TimeSlotScale, RoundRangeToDecade)
{
    const struct
    {
        double low, high, lowOut, highOut, result;
    } cases[] = {{-20.0, 0.0, -20.0, 0.0, 2.0},   {-23.0, -2.5, -30.0, 0.0, 3.0},
                 {0.004, 0.0003, 0.0, 0.004, 0.0004}, {5.0, 5.0, 5.0, 5.0, 1.0},
                 {-2.97, 3.2, -3.0, 4.0, 0.7}};
    for (const auto& c : cases)
    {
        double low = c.low;
        double high = c.high;
        EXPECT_NEAR(RoundRangeToDecade(&low, &high), c.result, 1e-12) << c.low << " " << c.high;
        EXPECT_NEAR(low, c.lowOut, 1e-12);
        EXPECT_NEAR(high, c.highOut, 1e-12);
    }
    double value = 1.0;
    EXPECT_EQ(RoundRangeToDecade(nullptr, &value), 1.0);
}

TEST(TimeSlotScale, AutoFitCoversValuesAndTrigger)
{
    STimeSlotAutoScaleInput input;
    input.Values = {0.0, 0.0, 0.0, -2.97, -20.0, -20.0, -20.0, -20.0};
    input.TriggerInAbsoluteUnit = -10.0;
    double low = 0.0;
    double high = 0.0;
    ASSERT_TRUE(ComputeAutoScaleRange(input, low, high));
    EXPECT_NEAR(low, -20.0, 1e-9);
    EXPECT_NEAR(high, 0.0, 1e-9);

    // A trigger level above every value is covered.
    input.TriggerInAbsoluteUnit = 5.0;
    ASSERT_TRUE(ComputeAutoScaleRange(input, low, high));
    EXPECT_GE(high, 5.1);

    // In W the range starts at 0 and covers the trigger level.
    STimeSlotAutoScaleInput watt;
    watt.WattUnit = true;
    watt.Values = {0.0004, 0.0001};
    watt.TriggerWatt = 0.0007;
    ASSERT_TRUE(ComputeAutoScaleRange(watt, low, high));
    EXPECT_EQ(low, 0.0);
    EXPECT_NEAR(high, 0.001, 1e-15);

    STimeSlotAutoScaleInput empty;
    EXPECT_FALSE(ComputeAutoScaleRange(empty, low, high));
}

TEST(TimeSlotScale, NominalWidthCheckHasATolerance)
{
    EXPECT_TRUE(IsNominalWidthInRange(1e-5, 1e-5, 0.1));
    EXPECT_TRUE(IsNominalWidthInRange(0.1 + 4e-16, 1e-5, 0.1));
    EXPECT_FALSE(IsNominalWidthInRange(1.0, 1e-5, 0.1));
    EXPECT_FALSE(IsNominalWidthInRange(1e-5, 0.0, 0.0));
}

TEST(TimeSlotListEquality, CountAndOrderMatter)
{
    wxArrayInt a;
    wxArrayInt b;
    ParseSlotList(wxS("1-3"), a);
    ParseSlotList(wxS("3;1;2"), b);
    EXPECT_TRUE(SlotListsEqual(a, b));
    ParseSlotList(wxS("1-3;3"), b);
    EXPECT_FALSE(SlotListsEqual(a, b));
    ParseSlotList(wxS("1-2000000000"), b);
    EXPECT_EQ(b.size(), 255u);
}
