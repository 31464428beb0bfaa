/*
 * Checks how gate and time slot results are computed from a block of samples and which rows of the
 * result table receive them. The first tests hand small blocks straight to the value functions,
 * with samples whose averages and peaks can be worked out by hand. The row tests build a plan from
 * trace and math channel settings, then pass it with a block to the update functions, which report
 * to a writer that records lookups and writes. A test that changes the settings builds the plan
 * again before the next update.
 */
#include "TraceGateResults.h"
#include "TraceEntities.h"
#include "UnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace
{
// Ten samples over 10 ms: sample position p lies at p ms.
STraceBlock Block(const std::vector<double>& samples)
{
    // The block only points at the samples, so the vector must outlive it.
    return {samples.data(), static_cast<int>(samples.size()), 0.0, 10e-3};
}

// Takes milliseconds and stores seconds, so with Block the numbers read as sample positions:
// Gate(2.5, 1.5) runs from position 2.5 to 4.0. The fence and the too-short flag keep their
// defaults until a test sets them.
STraceGateSpan Gate(double startMs, double lengthMs)
{
    STraceGateSpan gate;
    gate.start = startMs * 1e-3;
    gate.length = lengthMs * 1e-3;
    return gate;
}

struct SGateOutcome
{
    int status;
    STraceGateResult result;
};

SGateOutcome RunGate(const STraceGateSpan& gate, const std::vector<double>& samples, int unitMode, bool watt,
                     int kind)
{
    // Zeroed first, because GateValue leaves the result untouched when it returns GATE_NO_RESULT,
    // and the outcome is handed back either way.
    SGateOutcome outcome{};
    outcome.status = GateValue(gate, Block(samples), unitMode, watt, kind, outcome.result);
    return outcome;
}

struct SGateWrite
{
    int row;
    int gate;
    double value;
    int status;
    // A string of its own instead of the pointer passed in, so the text can still be compared
    // after the update call has ended.
    wxString kind;
    int trace;
};

struct SSlotWrite
{
    int row;
    int column;
    double value;
    int status;
    int trace;
};

// Takes the place of the result table. Calls are kept in order, lookups that fail included, so a
// test can tell a row that was sought and not found from one never asked for.
class CListingResultWriter : public ITraceResultWriter
{
public:
    int FindGateRow(const wxString& label) override
    {
        lookups.push_back(label);
        const auto row = rows.find(label);
        return row == rows.end() ? -1 : row->second;
    }
    void UpdateGatesValues(int row, int gate, double value, int status, const wxChar* kindText,
                           int trace) override
    {
        gateWrites.push_back({row, gate, value, status, kindText, trace});
    }
    void UpdateTSValue(int row, int column, double value, int status, int trace) override
    {
        slotWrites.push_back({row, column, value, status, trace});
    }

    std::map<wxString, int> rows;
    std::vector<wxString> lookups;
    std::vector<SGateWrite> gateWrites;
    std::vector<SSlotWrite> slotWrites;
};

void Bind(CUITraceConfigDlgEntity& trace, const wxString& channel, const wxString& measurand)
{
    trace.SelectedChannel = channel;
    trace.IsSelected = true;
    trace.SetMeasurand(measurand);
}
} // namespace

TEST(TraceGateResults, PartialSamplesWeighTheirFraction)
{
    // -10 dBm throughout: 2.5 to 4.0 averages to -10 dBm with the half
    // sample at the start weighing 0.5.
    const std::vector<double> flat(10, -10.0);
    STraceUnitConversion dbm{};
    ASSERT_TRUE(GetTraceUnitConversion(TRACE_UNIT_DBM, dbm));
    double sum = 0.0;
    double maximum = 0.0;
    double weight = 0.0;
    // The interval takes half of sample 2 and all of sample 3, hence the weight 0.5 + 1. The sum
    // is in watts: -10 dBm is 1e-4 W, times 1.5. The maximum stays in dBm, and its starting 0.0
    // must not win over the lower -10.
    AccumulateInterval(flat.data(), 10, dbm, 2.5, 4.0, sum, &maximum, weight);
    EXPECT_DOUBLE_EQ(weight, 1.5);
    EXPECT_NEAR(sum, 1.5e-4, 1e-18);
    EXPECT_NEAR(maximum, -10.0, 1e-12);
    const SGateOutcome average = RunGate(Gate(2.5, 1.5), flat, TRACE_UNIT_DBM, false, GATE_KIND_AVERAGE);
    EXPECT_EQ(average.status, TRACE_RESULT_PRESENT);
    EXPECT_NEAR(average.result.average, -10.0, 1e-12);

    // 0.6 of a sample is less than one: no result.
    EXPECT_EQ(RunGate(Gate(2.5, 0.6), flat, TRACE_UNIT_DBM, false, GATE_KIND_AVERAGE).status, GATE_NO_RESULT);
}

TEST(TraceGateResults, GatesWithoutResult)
{
    const std::vector<double> flat(10, 1e-3);
    // The span itself lies well inside the block; only the flag turns this gate down.
    STraceGateSpan tooShort = Gate(1.0, 5.0);
    tooShort.tooShort = true;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        STraceGateSpan gate;
        STraceBlock block;
        int unitMode;
    };
    const Case cases[] = {
        {"left of the span", Gate(-5.0, 2.0), Block(flat), TRACE_UNIT_WATT},
        {"right of the span", Gate(11.0, 2.0), Block(flat), TRACE_UNIT_WATT},
        {"zero length", Gate(3.0, 0.0), Block(flat), TRACE_UNIT_WATT},
        {"too short", tooShort, Block(flat), TRACE_UNIT_WATT},
        {"unknown unit mode", Gate(1.0, 5.0), Block(flat), 7},
        {"zero span", Gate(1.0, 5.0), {flat.data(), 10, 1e-3, 1e-3}, TRACE_UNIT_WATT},
        {"negative span", Gate(1.0, 5.0), {flat.data(), 10, 1e-3, 0.0}, TRACE_UNIT_WATT},
        {"one sample", Gate(0.0, 10.0), {flat.data(), 1, 0.0, 10e-3}, TRACE_UNIT_WATT},
        {"start not a number", Gate(nan, 5.0), Block(flat), TRACE_UNIT_WATT},
        {"endless gate", Gate(1.0, std::numeric_limits<double>::infinity()), Block(flat), TRACE_UNIT_WATT},
    };
    for (const Case& c : cases)
    {
        STraceGateResult result;
        // Samples of 1e-3 cannot average to 42, so finding it again shows that the result was not
        // written.
        result.average = 42.0;
        EXPECT_EQ(GateValue(c.gate, c.block, c.unitMode, true, GATE_KIND_AVERAGE, result), GATE_NO_RESULT)
            << c.what;
        EXPECT_EQ(result.average, 42.0) << c.what;
    }
    // A gate partly inside the span is cut at its ends.
    const std::vector<double> ramp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Of -2 to 3 ms only 0 to 3 ms remains, and 1, 2 and 3 average to 2. Counting the missing part
    // as zeros would give 6 / 5 = 1.2.
    const SGateOutcome cut = RunGate(Gate(-2.0, 5.0), ramp, TRACE_UNIT_WATT, true, GATE_KIND_AVERAGE);
    EXPECT_EQ(cut.status, TRACE_RESULT_PRESENT);
    EXPECT_DOUBLE_EQ(cut.result.average, 2.0);
}

TEST(TraceGateResults, FenceSamplesAreLeftOut)
{
    const std::vector<double> spiky = {1, 1, 1, 1, 100, 100, 1, 1, 1, 1};
    STraceGateSpan gate = Gate(0.0, 10.0);
    EXPECT_DOUBLE_EQ(RunGate(gate, spiky, TRACE_UNIT_WATT, true, GATE_KIND_PEAK).result.peak, 100.0);
    gate.fenceOn = true;
    // The fence covers 4 to 6 ms, exactly the two samples of 100. With them the average would be
    // (8 + 200) / 10 = 20.8.
    gate.fenceStart = 4e-3;
    gate.fenceLength = 2e-3;
    const SGateOutcome average = RunGate(gate, spiky, TRACE_UNIT_WATT, true, GATE_KIND_AVERAGE);
    EXPECT_EQ(average.status, TRACE_RESULT_PRESENT);
    EXPECT_DOUBLE_EQ(average.result.average, 1.0);
    EXPECT_DOUBLE_EQ(RunGate(gate, spiky, TRACE_UNIT_WATT, true, GATE_KIND_PEAK).result.peak, 1.0);
}

TEST(TraceGateResults, PeakToAverageByDisplayUnit)
{
    // Half the gate at 0 dBm, half at 10 dBm: 5.5 mW average.
    const std::vector<double> dbm = {0, 0, 0, 0, 0, 10, 10, 10, 10, 10};
    // On a dBm display the result is a difference in dB, but the average is formed in watts: 5.5
    // mW is about 7.4 dBm, which leaves 2.6 dB. Averaging the dBm values would give 5 dBm and a
    // result of 5 dB.
    const SGateOutcome db = RunGate(Gate(0.0, 10.0), dbm, TRACE_UNIT_DBM, false, GATE_KIND_PEAK_TO_AVERAGE);
    EXPECT_NEAR(db.result.peakToAverage, 10.0 - ConvertWattToDbm(5.5e-3), 1e-9);

    const std::vector<double> watt = {1, 1, 1, 1, 1, 10, 10, 10, 10, 10};
    const SGateOutcome ratio =
        RunGate(Gate(0.0, 10.0), watt, TRACE_UNIT_WATT, true, GATE_KIND_PEAK_TO_AVERAGE);
    EXPECT_NEAR(ratio.result.peakToAverage, 10.0 / 5.5, 1e-12);

    // An average of exactly 0 W stands as 2^-23.
    const std::vector<double> balanced = {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1};
    const double zeroAverage = std::ldexp(1.0, -23);
    // Dividing the peak of 1 by 2^-23 gives 8388608, a finite number where dividing by 0 W would
    // not.
    EXPECT_DOUBLE_EQ(RunGate(Gate(0.0, 10.0), balanced, TRACE_UNIT_WATT, true, GATE_KIND_PEAK_TO_AVERAGE)
                         .result.peakToAverage,
                     1.0 / zeroAverage);
    EXPECT_DOUBLE_EQ(
        RunGate(Gate(0.0, 10.0), balanced, TRACE_UNIT_WATT, true, GATE_KIND_PLAIN).result.average,
        zeroAverage);
    // The average kind keeps the true 0, so the kind asked for changes even the average field.
    EXPECT_DOUBLE_EQ(
        RunGate(Gate(0.0, 10.0), balanced, TRACE_UNIT_WATT, true, GATE_KIND_AVERAGE).result.average, 0.0);
}

TEST(TraceGateResults, TimeSlotAverages)
{
    const std::vector<double> ramp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    STraceTimeSlotSpan slots;
    slots.width = 2e-3;
    double value = -1.0;
    // Slots count from 1: with 2 ms slots starting at 0, slot 2 runs from 2 to 4 ms and holds the
    // values 3 and 4.
    EXPECT_EQ(TimeSlotValue(slots, Block(ramp), TRACE_UNIT_WATT, 2, value), TRACE_RESULT_PRESENT);
    EXPECT_DOUBLE_EQ(value, 3.5); // samples 2 and 3

    // Exclusions at both ends and a fence in the middle of a 4 ms slot.
    slots.width = 4e-3;
    // Slot 1 now runs from 1 to 5 ms, and the exclusions narrow it to 1.5 to 4.5 ms. The fence
    // start counts from the slot's own start, not the narrowed one, so the fence removes 3 to 4
    // ms.
    slots.firstSlotStart = 1e-3;
    slots.excludeStart = 0.5e-3;
    slots.excludeEnd = 0.5e-3;
    slots.fenceOn = true;
    slots.fenceStart = 2e-3;
    slots.fenceLength = 1e-3;
    EXPECT_EQ(TimeSlotValue(slots, Block(ramp), TRACE_UNIT_WATT, 1, value), TRACE_RESULT_PRESENT);
    // Slot 1 covers [1.5, 3) and [4, 4.5) in sample positions.
    double sum1 = 0.0;
    double weight1 = 0.0;
    double sum2 = 0.0;
    double weight2 = 0.0;
    STraceUnitConversion linear{};
    GetTraceUnitConversion(TRACE_UNIT_WATT, linear);
    // Half of 2 plus 3 is 4 with weight 1.5; half of 5 is 2.5 with weight 0.5. Together that is
    // 6.5 / 2 = 3.25. The maximum may be null when only the average is wanted.
    AccumulateInterval(ramp.data(), 10, linear, 1.5, 3.0, sum1, nullptr, weight1);
    AccumulateInterval(ramp.data(), 10, linear, 4.0, 4.5, sum2, nullptr, weight2);
    EXPECT_DOUBLE_EQ(value, (sum1 + sum2) / (weight1 + weight2));

    // A slot beyond the block has no result.
    EXPECT_EQ(TimeSlotValue(slots, Block(ramp), TRACE_UNIT_WATT, 9, value), TIME_SLOT_NO_RESULT);
    // Unlike GateValue, which keeps the caller's result, a slot without result overwrites the
    // value with 0.
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(TimeSlotValue(slots, {ramp.data(), 10, 0.0, 0.0}, TRACE_UNIT_WATT, 1, value),
              TIME_SLOT_NO_RESULT);
}

TEST(TraceGateResults, RowLabelsOfTracesAndMathChannels)
{
    CUITraceConfigDlgEntity trace;
    Bind(trace, wxS("A"), wxS("Peak"));
    EXPECT_EQ(ComposeGateRowLabel(GateRowBaseLabel(trace), GATE_KIND_AVERAGE), wxS("Apk (av)"));
    EXPECT_EQ(ComposeGateRowLabel(GateRowBaseLabel(trace), GATE_KIND_PEAK), wxS("Apk (pk)"));
    EXPECT_EQ(ComposeGateRowLabel(GateRowBaseLabel(trace), GATE_KIND_PEAK_TO_AVERAGE), wxS("Apk (pk/av)"));
    // The plain kind adds no suffix, so a label that is already complete is looked up as it
    // stands.
    EXPECT_EQ(ComposeGateRowLabel(wxS("Aav / Bav"), GATE_KIND_PLAIN), wxS("Aav / Bav"));
    Bind(trace, wxS("B"), wxS("Random"));
    EXPECT_EQ(GateRowBaseLabel(trace), wxS("Brd"));
}

TEST(TraceGateResults, TimeSlotRowsAndWhoWritesThem)
{
    CUITraceConfigDlgEntity traces[4];
    CUITraceMathDlgEntity maths[4];
    Bind(traces[0], wxS("A"), wxS("Average"));
    Bind(traces[1], wxS("B"), wxS("Average")); // no slot results on B
    Bind(traces[2], wxS("A"), wxS("Peak"));
    // This flag gives channel A its row, and trace 0 shares it without asking for slot results
    // itself. Trace 1, set up like trace 0 but on B, stays without a row.
    traces[2].TimeSlot = true;
    traces[3].TimeSlot = true; // unbound
    maths[0].Enabled = maths[0].TimeSlot = true;
    maths[1].Enabled = true;
    maths[2].TimeSlot = true;
    maths[3].Enabled = maths[3].TimeSlot = true;
    const wxString labels[4];
    const bool gates[4] = {};
    CTraceResultPlan plan;
    plan.Build(traces, maths, labels, gates, TRACE_UNIT_WATT, true);
    // A's two traces share the one row the table has for A.
    const int expectedRows[8] = {0, -1, 0, -1, 1, -1, -1, 2};
    // Channels 0 to 3 are the traces, 4 to 7 the math channels. A math channel gets a row only
    // when both Enabled and TimeSlot are set, and rows are numbered without gaps.
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(plan.GetTimeSlotRow(channel), expectedRows[channel]) << channel;

    const std::vector<double> ramp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    STraceTimeSlotSpan slots;
    slots.width = 2e-3;
    // These are slot numbers, not columns: slot 1 goes to column 0 and slot 3 to column 1.
    const int displayed[] = {1, 3};
    CListingResultWriter writer;
    // B's trace has no row of its own: nothing is written for it.
    UpdateTimeSlotValues(plan, writer, 1, -1, wxS("B"), Block(ramp), slots, displayed, 2);
    EXPECT_TRUE(writer.slotWrites.empty());
    // A sub-trace other than 0 updates no trace row.
    UpdateTimeSlotValues(plan, writer, -1, 2, wxS("A"), Block(ramp), slots, displayed, 2);
    EXPECT_TRUE(writer.slotWrites.empty());
    // A block of A (even one that feeds no shown trace) serves both of A's rows.
    UpdateTimeSlotValues(plan, writer, -1, 0, wxS("A"), Block(ramp), slots, displayed, 2);
    // Two traces on A times two displayed slots, trace by trace. Both write to row 0, so only the
    // trace number tells their values apart.
    ASSERT_EQ(writer.slotWrites.size(), 4u);
    EXPECT_EQ(writer.slotWrites[0].row, 0);
    EXPECT_EQ(writer.slotWrites[0].trace, 0);
    EXPECT_EQ(writer.slotWrites[1].column, 1);
    EXPECT_DOUBLE_EQ(writer.slotWrites[1].value, 5.5); // slot 3: samples 4 and 5
    EXPECT_EQ(writer.slotWrites[2].row, 0);
    EXPECT_EQ(writer.slotWrites[2].trace, 2);
    // A math channel writes only from its own block.
    writer.slotWrites.clear();
    UpdateTimeSlotValues(plan, writer, 7, -1, wxS("M"), Block(ramp), slots, displayed, 1);
    ASSERT_EQ(writer.slotWrites.size(), 1u);
    EXPECT_EQ(writer.slotWrites[0].row, 2);
    EXPECT_EQ(writer.slotWrites[0].trace, 7);
    writer.slotWrites.clear();
    // Channel 5 is maths[1], enabled but without slot results, so even its own block writes
    // nothing.
    UpdateTimeSlotValues(plan, writer, 5, -1, wxS("M"), Block(ramp), slots, displayed, 1);
    EXPECT_TRUE(writer.slotWrites.empty());
}

TEST(TraceGateResults, GateRowsOfTheBlocksChannel)
{
    CUITraceConfigDlgEntity traces[4];
    CUITraceMathDlgEntity maths[4];
    Bind(traces[0], wxS("A"), wxS("Peak"));
    traces[0].GatedAvg = traces[0].GatedPeak = traces[0].GatedPeakAvg = true;
    Bind(traces[1], wxS("B"), wxS("Average"));
    traces[1].GatedPeak = true;
    maths[2].Enabled = maths[2].Gate = true;
    const wxString labels[4] = {wxS(""), wxS(""), wxS("Apk / Bav"), wxS("")};
    bool gates[4] = {false, true, false, true};
    CTraceResultPlan plan;
    plan.Build(traces, maths, labels, gates, TRACE_UNIT_DBM, false);

    CListingResultWriter writer;
    // There is no row for "Bav (pk)", the label trace 1 asks for; the check of a missing row below
    // depends on that gap.
    writer.rows = {
        {wxS("Apk (av)"), 0}, {wxS("Apk (pk)"), 1}, {wxS("Apk (pk/av)"), 2}, {wxS("Apk / Bav"), 4}};
    const std::vector<double> flat(10, -10.0);
    // Gate 3 starts at 20 ms, past the end of the block. It is still written, with GATE_NO_RESULT,
    // so the table learns that there is no value.
    STraceGateSpan spans[4] = {Gate(0, 5), Gate(1, 5), Gate(0, 5), Gate(20, 5)};
    STraceGateResult results[4];
    UpdateGateValues(plan, writer, 0, wxS("A"), Block(flat), spans, results);
    ASSERT_EQ(writer.gateWrites.size(), 6u); // three rows, two active gates
    EXPECT_EQ(writer.gateWrites[0].row, 0);
    EXPECT_EQ(writer.gateWrites[0].gate, 1);
    EXPECT_EQ(writer.gateWrites[0].kind, wxS("av"));
    EXPECT_NEAR(writer.gateWrites[0].value, -10.0, 1e-9);
    EXPECT_EQ(writer.gateWrites[1].gate, 3);
    EXPECT_EQ(writer.gateWrites[1].status, GATE_NO_RESULT);
    EXPECT_EQ(writer.gateWrites[2].kind, wxS("pk"));
    EXPECT_EQ(writer.gateWrites[4].kind, wxS("pk/av"));
    EXPECT_NEAR(writer.gateWrites[4].value, 0.0, 1e-9);
    // The results are indexed by gate number, not by position among the active gates.
    EXPECT_NEAR(results[1].peak, -10.0, 1e-9);

    // A block of another sensor, or a trace row the table lacks: nothing.
    writer.gateWrites.clear();
    // Trace 0 is bound to A, so B's block does not concern it. Trace 1 matches but its row is
    // missing, and -1 names no trace at all.
    UpdateGateValues(plan, writer, 0, wxS("B"), Block(flat), spans, results);
    UpdateGateValues(plan, writer, 1, wxS("B"), Block(flat), spans, results);
    UpdateGateValues(plan, writer, -1, wxS("A"), Block(flat), spans, results);
    EXPECT_TRUE(writer.gateWrites.empty());
    EXPECT_EQ(writer.lookups.back(), wxS("Bav (pk)"));

    // The math channel's single row carries its average.
    UpdateGateValues(plan, writer, 6, wxS("anything"), Block(flat), spans, results);
    ASSERT_EQ(writer.gateWrites.size(), 2u);
    EXPECT_EQ(writer.gateWrites[0].row, 4);
    EXPECT_EQ(writer.gateWrites[0].kind, wxS("av"));
    EXPECT_EQ(writer.gateWrites[0].trace, 6);

    // No active gate: no work at all.
    writer.gateWrites.clear();
    writer.lookups.clear();
    gates[1] = gates[3] = false;
    plan.Build(traces, maths, labels, gates, TRACE_UNIT_DBM, false);
    // The empty lookup list shows that the update ends before it asks the table for a row.
    UpdateGateValues(plan, writer, 0, wxS("A"), Block(flat), spans, results);
    EXPECT_TRUE(writer.lookups.empty());
    EXPECT_TRUE(writer.gateWrites.empty());
}
