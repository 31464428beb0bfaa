/*
 * Pins down the start values and small rules of the trace, math and pulse records. The trace and
 * math records are also checked inside the block that holds them, where a copy has to carry
 * pending requests along. The remaining tests cover two number mappings: a stored operation code
 * to the dialog's operation, and a result number to its place in the pulse values.
 */
#include "TraceEntities.h"
#include "PulseParams.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TraceEntities, DefaultTraceAndMathRecords)
{
    const CUITraceConfigDlgEntity trace;
    EXPECT_EQ(trace.SelectedChannel, wxS("None"));
    EXPECT_EQ(trace.Measurand, wxS("Average"));
    EXPECT_FALSE(trace.View || trace.IsSelected || trace.MaxHold || trace.MaxHoldReset);
    EXPECT_FALSE(trace.AveragingEnabled);
    EXPECT_EQ(trace.AveragingCount, 4);
    EXPECT_EQ(trace.AveragingCountUser, 4);
    EXPECT_FALSE(trace.Pulse || trace.GatedAvg || trace.GatedPeak || trace.GatedPeakAvg || trace.TimeSlot);
    // A new trace has no valid colour yet, unlike a math record, which starts out red.
    EXPECT_FALSE(trace.Colour.IsOk());

    const CUITraceMathDlgEntity math;
    EXPECT_EQ(math.Operation, 0);
    EXPECT_EQ(math.OperationCode, -1);
    EXPECT_EQ(math.Resolution, 0);
    EXPECT_EQ(math.Colour, wxColour(255, 0, 0));
    EXPECT_EQ(math.CustomColours[0], wxColour(255, 255, 255));
    EXPECT_EQ(math.CustomColours[15], wxColour(255, 255, 255));
    EXPECT_FALSE(math.MaxHold || math.MaxHoldReset || math.Pulse || math.Gate || math.TimeSlot);
}

TEST(TraceEntities, CopiesCarryTheRunTimeRequests)
{
    CUITraceConfigDlgEntity trace;
    trace.MaxHoldReset = true;
    trace.AveragingCountUser = 64;
    CUITraceEntityBlock block;
    block.TraceEntities[2] = trace;
    block.MathEntities[1].MaxHoldReset = true;
    block.MathEntities[1].OperationCode = 2;
    const CUITraceEntityBlock copy = block;
    EXPECT_TRUE(copy.TraceEntities[2].MaxHoldReset);
    EXPECT_EQ(copy.TraceEntities[2].AveragingCountUser, 64);
    EXPECT_TRUE(copy.MathEntities[1].MaxHoldReset);
    EXPECT_EQ(copy.MathEntities[1].OperationCode, 2);
}

TEST(TraceEntities, StoredOperationSetsTheDialogsOperationOnlyForKnownOnes)
{
    struct Case
    {
        int stored;
        int operation;
    };
    // Operation starts at 1 in each case, so an unknown code shows as an unchanged 1: stored 3
    // leaves Operation at 1, while OperationCode still takes the 3. Codes 0 and 2 prove that known
    // ones do change it.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}, {7, 1}};
    for (const Case& c : cases)
    {
        CUITraceMathDlgEntity math;
        math.Operation = 1;
        math.SetStoredOperation(c.stored);
        EXPECT_EQ(math.OperationCode, c.stored);
        EXPECT_EQ(math.Operation, c.operation) << c.stored;
    }
}

// Result numbers count from 1, so number 26 reads m_values[25]. Numbers outside 1 to 26 give NaN,
// which needs isnan because NaN never compares equal, even to itself.
TEST(TraceEntities, PulseValuesByResultNumber)
{
    CPulseParamEntity pulse;
    pulse.m_values[0] = 1.0;
    pulse.m_values[25] = 26.0;
    EXPECT_EQ(pulse.GetValue(1), 1.0);
    EXPECT_EQ(pulse.GetValue(26), 26.0);
    EXPECT_TRUE(std::isnan(pulse.GetValue(0)));
    EXPECT_TRUE(std::isnan(pulse.GetValue(27)));
}
