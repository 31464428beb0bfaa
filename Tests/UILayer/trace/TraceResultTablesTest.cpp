/*
 * Checks the texts and rows behind the trace result tables, and the lines of the trace CSV export.
 * The table tests fill trace, math and marker entities by hand, pass them to free functions or to
 * a CTraceResultTexts object, and compare the labels, row kinds or value texts. The export tests
 * describe a measurement in an STraceCsvSource and collect what WriteTraceCsv hands to a callback,
 * one line per call. Traces and math channels share one index in several places: 0 to 3 are traces
 * and 4 onwards are math channels, so 5 is "Math 2". Expected texts with a decimal point depend on
 * the locale in force, which one test changes for its own duration.
 */
#include "TraceResultTables.h"
#include "MachineNeeds.h"

#include "CommaLocale.h"
#include "LocaleNumberText.h"
#include "PulseParams.h"
#include "TraceCsvExport.h"
#include "TraceGateResults.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceMarkerEntity.h"
#include "UIValueFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Puts an entity in the state of a trace that is in use: sensor, measurand and both display flags.
// An entity that never went through here counts as unbound, and the time slot test expects no row
// for it even with its TimeSlot flag set.
void BindMeasurement(CUITraceConfigDlgEntity& trace, const wxString& sensor, const wxString& measurand)
{
    trace.SelectedChannel = sensor;
    trace.SetMeasurand(measurand);
    trace.View = trace.IsSelected = true;
}

// Returns just the slots the parser reports. The buffer starts out as -7, a value no expected slot
// has, so a place that was counted but not written shows up in the result. The buffer is always
// TraceMaxDisplayedSlots long, so capacity may be smaller than that but must not be larger.
std::vector<int> Parse(const wxString& text, int capacity = TraceMaxDisplayedSlots)
{
    std::vector<int> slots(TraceMaxDisplayedSlots, -7);
    slots.resize(static_cast<size_t>(ParseDisplayTimeslots(text, slots.data(), capacity)));
    return slots;
}
} // namespace

TEST(TraceResultTables, DisplayedSlotsPutSingleSlotsBeforeRanges)
{
    // Single slots are collected ahead of ranges wherever they stand in the text: "1-3;5;7-8"
    // gives 5 first, then 1 to 3, then 7 and 8. A falling range such as "3-1" adds nothing and is
    // no error.
    struct SCase
    {
        const wxChar* text;
        std::vector<int> slots;
    } cases[] = {
        {wxS("1-3;5"), {5, 1, 2, 3}},
        {wxS("1-3;5;7-8"), {5, 1, 2, 3, 7, 8}},
        {wxS("0"), {0}},
        {wxS(""), {}},
        {wxS("3-1"), {}},
        // Not a number: the entry keeps its place, the slot stays as it was.
        {wxS("x;4"), {-7, 4}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Parse(c.text), c.slots) << c.text;
}

TEST(TraceResultTables, DisplayedSlotsAreCutToTheListsRoom)
{
    // 300 slots reach the list: it keeps 256, the first ones.
    const std::vector<int> slots = Parse(wxS("1-300"));
    ASSERT_EQ(slots.size(), 256u);
    EXPECT_EQ(slots.front(), 1);
    EXPECT_EQ(slots.back(), 256);
    // The limit holds for single slots and ranges together: with 9 taking one place, 255 are left
    // for the range.
    EXPECT_EQ(Parse(wxS("9;1-300")).size(), 256u);
    // A huge range is not walked beyond the room either.
    EXPECT_EQ(Parse(wxS("0-2000000000")).size(), 256u);
    // The caller's capacity limits the count too, not just the fixed maximum: eight slots are
    // asked for and four come back.
    EXPECT_EQ(Parse(wxS("1-8"), 4).size(), 4u);
}

TEST(TraceResultTables, GateRows)
{
    CUITraceEntityBlock block;
    BindMeasurement(block.TraceEntities[0], wxS("A"), wxS("Peak"));
    // Each of the three flags stands for a row of its own, so this one trace is good for three
    // rows once a gate is active.
    block.TraceEntities[0].GatedAvg = block.TraceEntities[0].GatedPeak = block.TraceEntities[0].GatedPeakAvg = true;
    const wxString maths[4] = {wxS("A / B")};
    bool active[4] = {};
    // No active gate: no rows, whatever the flags.
    EXPECT_TRUE(BuildGateRowLabels(block, maths, active).empty());

    // One active gate out of four is enough, and it need not be the first. The gates decide
    // whether there are rows at all, not how many.
    active[2] = true;
    // A label is the sensor, the short form of the measurand and the kind of result in brackets.
    // The order is fixed as average, peak, then peak to average.
    const std::vector<wxString> expected = {wxS("Apk (av)"), wxS("Apk (pk)"), wxS("Apk (pk/av)")};
    EXPECT_EQ(BuildGateRowLabels(block, maths, active), expected);
    // A second "Peak" trace on A shares the rows.
    block.TraceEntities[1] = block.TraceEntities[0];
    EXPECT_EQ(BuildGateRowLabels(block, maths, active), expected);

    // Another measurand on A, and a math channel with gate results.
    BindMeasurement(block.TraceEntities[2], wxS("A"), wxS("Average"));
    block.TraceEntities[2].GatedPeak = true;
    // A math channel needs both Enabled and Gate. Channel 0 has both and takes its label from
    // maths[0]; channel 1 below has only Gate and adds nothing. That makes three rows for "Peak",
    // one for "Average" and one for math: five.
    block.MathEntities[0].Enabled = block.MathEntities[0].Gate = true;
    block.MathEntities[1].Gate = true; // not selected
    const std::vector<wxString> more = BuildGateRowLabels(block, maths, active);
    ASSERT_EQ(more.size(), 5u);
    EXPECT_EQ(more[3], wxS("Aav (pk)"));
    EXPECT_EQ(more[4], wxS("A / B"));
}

TEST(TraceResultTables, TimeSlotRowsOnePerSensor)
{
    CUITraceEntityBlock block;
    BindMeasurement(block.TraceEntities[0], wxS("A"), wxS("Average"));
    BindMeasurement(block.TraceEntities[1], wxS("A"), wxS("Peak"));
    // Of the two traces on sensor A only this one asks for time slots, and that is enough for the
    // row. The label is the bare sensor name, since the row is not tied to a measurand. Sensor B
    // has a bound trace without the flag and so gets no row.
    block.TraceEntities[1].TimeSlot = true;
    BindMeasurement(block.TraceEntities[2], wxS("B"), wxS("Average"));
    block.TraceEntities[3].TimeSlot = true; // unbound
    block.MathEntities[2].Enabled = block.MathEntities[2].TimeSlot = true;
    // The texts are indexed by math channel, so the label for channel 2 has to stand in the third
    // place.
    const wxString maths[4] = {wxString(), wxString(), wxS("SWR(Aav, Bav)")};
    const std::vector<wxString> expected = {wxS("A"), wxS("SWR(Aav, Bav)")};
    EXPECT_EQ(BuildTimeslotRowLabels(block, maths), expected);
}

TEST(TraceResultTables, MathLabels)
{
    CUITraceConfigDlgEntity traces[4];
    BindMeasurement(traces[0], wxS("A"), wxS("Average"));
    BindMeasurement(traces[1], wxS("B"), wxS("Peak"));
    CUITraceMathDlgEntity math;
    // Feeds are held as text and resolved by name: "Trace 1" leads to traces[0], whose sensor and
    // measurand give "Aav". The names count from 1 and the index from 0, so "Trace 4" is 3, and
    // "Trace 5" has no trace behind it and gives -1.
    math.Feed1 = wxS("Trace 1");
    math.Feed2 = wxS("Trace 2");
    math.Operation = CUIBaseMathDlgEntity::OPERATION_RATIO;
    EXPECT_EQ(MathResultLabel(math, traces), wxS("Aav / Bpk"));
    math.Operation = CUIBaseMathDlgEntity::OPERATION_DIFF;
    EXPECT_EQ(MathResultLabel(math, traces), wxS("Aav - Bpk"));
    math.Operation = CUIBaseMathDlgEntity::OPERATION_SWR;
    EXPECT_EQ(MathResultLabel(math, traces), wxS("SWR(Aav, Bpk)"));
    math.Operation = CUIBaseMathDlgEntity::OPERATION_NONE;
    EXPECT_EQ(MathResultLabel(math, traces), wxString());
    EXPECT_EQ(TraceFeedIndex(wxS("Trace 4")), 3);
    EXPECT_EQ(TraceFeedIndex(wxS("Trace 5")), -1);
    EXPECT_TRUE(IsConstantFeed(wxS("2.5e-3")));
    EXPECT_FALSE(IsConstantFeed(wxS("None")));
    // A constant with a decimal comma, as an older task file may hold it, is
    // a constant as the computation reads it.
    EXPECT_TRUE(IsConstantFeed(wxS("1,5e-3")));
    // The expected text comes from the formatter itself, so the check is that the comma constant
    // is read as 1.5e-3 W and shown like any other power, whatever the formatter's exact layout.
    wxString milliwatts;
    CUIValueFormatter().FormatValueMilli(wxS("W"), 1.5e-3, milliwatts);
    EXPECT_EQ(MathFeedLabel(wxS("1,5e-3"), traces), milliwatts);
}

TEST(TraceResultTables, ValueTexts)
{
    // One table's texts, written one after another as the table is.
    CTraceResultTexts texts;
    // No value.
    EXPECT_EQ(texts.FormatGateResultText(1.0, GATE_NO_RESULT, wxS("av"), 0, -1, DiagramUnitDbm, 0.001),
              wxS("---"));
    EXPECT_EQ(texts.FormatTimeSlotResultText(1.0, TIME_SLOT_NO_RESULT, 0, -1, DiagramUnitDbm, 0.001),
              wxS("---"));
    // A peak-to-average value in dB units: the number, " dB" and three blanks.
    const wxString ratio =
        texts.FormatGateResultText(3.0, TRACE_RESULT_PRESENT, wxS("pk/av"), 0, -1, DiagramUnitDbm, 0.001);
    EXPECT_TRUE(ratio.EndsWith(wxS(" dB   "))) << ratio;
    EXPECT_TRUE(ratio.StartsWith(wxS("3.000"))) << ratio;
    // A power in dBm.
    const wxString power =
        texts.FormatGateResultText(-10.0, TRACE_RESULT_PRESENT, wxS("av"), 0, -1, DiagramUnitDbm, 0.01);
    EXPECT_TRUE(power.EndsWith(wxS("dBm"))) << power;
    // SWR and a ratio in "Watt, 1" carry no unit: six blanks instead.
    const int swr = CUIBaseMathDlgEntity::OPERATION_SWR;
    // Index 5 goes with a math operation here, unlike the trace results above, which pass index 0
    // and -1.
    const wxString unitless =
        texts.FormatTimeSlotResultText(1.5, TRACE_RESULT_PRESENT, 5, swr, DiagramUnitDbm, 0.001);
    EXPECT_TRUE(unitless.EndsWith(wxS("      "))) << unitless;
    EXPECT_EQ(unitless.Find(wxS("dB")), wxNOT_FOUND);
    const wxString wattRatio =
        texts.FormatGateResultText(2.0, TRACE_RESULT_PRESENT, wxS("pk/av"), 0, -1, DiagramUnitWatt, 0.001);
    EXPECT_EQ(wattRatio.Find(wxS("W")), wxNOT_FOUND) << wattRatio;

    CPulseTreeNode ratioNode(1, wxS("Duty Cycle"), CPulseTreeNode::STATE_CHECKED, false, 16, 5,
                             CPulseTreeNode::VALUE_RATIO_PERCENT, false);
    EXPECT_EQ(texts.FormatPulseValueText(ratioNode, 12.5, DiagramUnitDbm, 0.001), wxS("12.500 %"));
    // Pulse values come without a result state, so NaN is what marks a missing one.
    EXPECT_EQ(texts.FormatPulseValueText(ratioNode, std::nan(""), DiagramUnitDbm, 0.001), wxS("---"));
    // Pulse powers arrive in W and show in the diagram's unit.
    CPulseTreeNode powerNode(16, wxS("Top Power"), CPulseTreeNode::STATE_CHECKED, false, 16, 21,
                             CPulseTreeNode::VALUE_POWER, false);
    // With 1 mW as the reference, 1e-3 W is 0 dBm and 1e-9 W is 10 * log10(1e-6) = -60 dBm. The
    // resolution of 0.01 sets the two decimals.
    EXPECT_EQ(texts.FormatPulseValueText(powerNode, 1e-3, DiagramUnitDbm, 0.01), wxS("0.00 dBm"));
    EXPECT_EQ(texts.FormatPulseValueText(powerNode, 1e-9, DiagramUnitDbm, 0.01), wxS("-60.00 dBm"));
    // The voltage is taken across 50 ohms: sqrt(1e-3 * 50) is about 0.2236 V or 223607 uV, and 20
    // * log10 of that is 106.99.
    EXPECT_EQ(texts.FormatPulseValueText(powerNode, 1e-3, DiagramUnitDbuv, 0.01), wxS("106.99 dBuV"));
    EXPECT_TRUE(texts.FormatPulseValueText(powerNode, 1e-3, DiagramUnitWatt, 0.01).StartsWith(wxS("1.00 m")));
    EXPECT_DOUBLE_EQ(ResultResolution(2), 0.1);
    EXPECT_DOUBLE_EQ(ResultResolution(7), 0.0);
}

TEST(TraceResultTables, MarkerGroupRows)
{
    struct SCase
    {
        int type;
        int trace;
        wxString deltaRef;
        wxString calcRef;
        // Row kinds from top to bottom. The first two are always the trace and function rows;
        // value rows follow, then the reference rows, and the relative values come last.
        std::vector<int> kinds;
    } cases[] = {
        // "Invalid": only its trace and function rows.
        {3, 0, wxS("None"), wxString(), {MARKER_ROW_TEXT, MARKER_ROW_TEXT}},
        // "Fixed Time" on a trace: time and power.
        {0, 1, wxS("None"), wxString(), {MARKER_ROW_TEXT, MARKER_ROW_TEXT, MARKER_ROW_TIME, MARKER_ROW_POWER}},
        // On no trace: time only.
        {0, -1, wxS("None"), wxString(), {MARKER_ROW_TEXT, MARKER_ROW_TEXT, MARKER_ROW_TIME}},
        // "Fixed Power" with a reference: power, the reference and its delta.
        {1, 0, wxS("M1"), wxString(),
         {MARKER_ROW_TEXT, MARKER_ROW_TEXT, MARKER_ROW_POWER, MARKER_ROW_TEXT, MARKER_ROW_REL_POWER}},
        // A calculation reference apart from the delta reference adds its row.
        {4, 2, wxS("M1"), wxS("M2"),
         {MARKER_ROW_TEXT, MARKER_ROW_TEXT, MARKER_ROW_TIME, MARKER_ROW_POWER, MARKER_ROW_TEXT, MARKER_ROW_TEXT,
          MARKER_ROW_REL_TIME, MARKER_ROW_REL_POWER}},
        // "Invalid" with a reference keeps the reference rows.
        {3, 0, wxS("M1"), wxString(), {MARKER_ROW_TEXT, MARKER_ROW_TEXT, MARKER_ROW_TEXT}},
    };
    for (const SCase& c : cases)
    {
        CUITraceMarker marker;
        marker.SetType(c.type);
        marker.SetTraceIndex(c.trace);
        marker.SetReferenceName(c.deltaRef);
        marker.SetCalcReferenceName(c.calcRef);
        std::vector<int> kinds;
        for (const SMarkerTableRow& row : BuildMarkerGroupRows(marker))
            kinds.push_back(row.kind);
        EXPECT_EQ(kinds, c.kinds) << c.type << " " << c.trace;
    }
    CUITraceMarker onMath;
    // Index 5 is past the four traces, so it is the second math channel. An index of -1 means the
    // marker sits on no trace and reads "Line".
    onMath.SetTraceIndex(5);
    EXPECT_EQ(BuildMarkerGroupRows(onMath)[0].value, wxS("Math 2"));
    onMath.SetTraceIndex(-1);
    EXPECT_EQ(BuildMarkerGroupRows(onMath)[0].value, wxS("Line"));
    EXPECT_EQ(BuildMarkerGroupRows(onMath)[1].label, wxS("Function"));
}

namespace
{
// The source holds pointers into the fixture's own arrays, so the fixture has to outlive each
// write, and a copy of it would still point at the arrays of the first one.
struct SCsvFixture
{
    double trace0[4] = {1.5, -2.25, 1e-7, 123456789};
    double math1[4] = {10, 20, 30, 40};
    STraceCsvSource source;

    SCsvFixture()
    {
        source.timeStart = 0.0;
        source.timeStop = 1e-3;
        source.points = 4;
        source.samples[0] = trace0;
        source.samples[5] = math1;
        source.shown[0] = source.valid[0] = true;
        source.shown[5] = source.valid[5] = true;
    }
    // Joins the lines as they arrive; returning true asks for the next one. It also expects the
    // export to report success, even when there are no points.
    std::string Write(const LocaleNumberText& numbers) const
    {
        std::string text;
        EXPECT_TRUE(WriteTraceCsv(source, numbers, [&text](const std::string& line) {
            text += line;
            return true;
        }));
        return text;
    }
};
} // namespace

TEST(TraceCsvExport, GoldenText)
{
    SCsvFixture fixture;
    LocaleNumberText numbers;
    // The texts below hold only where the comma separates fields and the point marks decimals, so
    // the test stops here in another locale.
    ASSERT_EQ(numbers.GetListSeparator(), ',');
    // Each row is the time and eight channels, with 0 for those not shown; channel 5 is therefore
    // the seventh field. The stop time is not itself a point: 1e-3 s over 4 points gives steps of
    // 2.5e-4 s, and the last row is at 7.5e-4 s. Values keep six significant digits, so 123456789
    // becomes 1.23457e+08.
    EXPECT_EQ(fixture.Write(numbers), "0.0000e+00,1.5,0,0,0,0,10,0,0\n"
                                      "2.5000e-04,-2.25,0,0,0,0,20,0,0\n"
                                      "5.0000e-04,1e-07,0,0,0,0,30,0,0\n"
                                      "7.5000e-04,1.23457e+08,0,0,0,0,40,0,0\n");

    // Auto trigger mode while trace 0 awaits its first trace: 0.
    fixture.source.awaitNewTrace[0] = true;
    // The 22 characters reach to the first digit of the math channel's 10, which shows that only
    // the waiting trace is set to 0.
    EXPECT_EQ(fixture.Write(numbers).substr(0, 22), "0.0000e+00,0,0,0,0,0,1");
    // In Normal mode the stored trace is written.
    fixture.source.triggerMode = 1;
    EXPECT_EQ(fixture.Write(numbers).substr(0, 15), "0.0000e+00,1.5,");
    // A channel shown without valid data gives 0.
    fixture.source.valid[5] = false;
    EXPECT_EQ(fixture.Write(numbers).substr(0, 30), "0.0000e+00,1.5,0,0,0,0,0,0,0\n2");

    fixture.source.points = 0;
    EXPECT_EQ(fixture.Write(numbers), "");
}

TEST(TraceCsvExport, EveryPointHasATimeOfItsOwn)
{
    const struct
    {
        double start;
        double spacing;
        int points;
        const char* firstTwo;
    } cases[] = {
        // 2 us samples at a 100 ms reference time.
        {0.1, 2e-6, 500, "1.000000e-01 1.000020e-01"},
        {-0.1, 2e-6, 500, "-1.000000e-01 -9.999800e-02"},
        // Where five digits tell the points apart, five it stays.
        {-1e-3, 5e-6, 401, "-1.0000e-03 -9.9500e-04"},
        {100.0, 2e-6, 100, "1.000000000e+02 1.000000020e+02"},
    };
    for (const auto& entry : cases)
    {
        std::vector<double> samples(static_cast<std::size_t>(entry.points), 1.0);
        STraceCsvSource source;
        source.timeStart = entry.start;
        // The stop time lies one spacing past the last point, as the export divides the span by
        // the number of points.
        source.timeStop = entry.start + entry.spacing * entry.points;
        source.points = entry.points;
        source.samples[0] = samples.data();
        source.shown[0] = source.valid[0] = true;
        std::vector<std::string> times;
        ASSERT_TRUE(WriteTraceCsv(source, LocaleNumberText(),
                                  [&times](const std::string& line)
                                  {
                                      // Only the time field is kept, which relies on a comma as
                                      // the list separator.
                                      times.push_back(line.substr(0, line.find(',')));
                                      return true;
                                  }));
        ASSERT_EQ(static_cast<std::size_t>(entry.points), times.size());
        EXPECT_EQ(entry.firstTwo, times[0] + " " + times[1]);
        for (std::size_t i = 0; i < times.size(); ++i)
        {
            // A time must be near its true value as well as distinct. For the 2 us cases the
            // tolerance is 2e-7 s; at 0.1 s, six decimals give steps of 1e-7 s and so a rounding
            // error of at most 5e-8 s.
            EXPECT_NEAR(entry.start + entry.spacing * static_cast<double>(i), std::stod(times[i]),
                        entry.spacing / 10)
                << times[i];
            // Comparing neighbours is enough: the times rise from row to row, so equal texts could
            // only stand side by side.
            if (i > 0)
            {
                EXPECT_NE(times[i - 1], times[i]) << "row " << i;
            }
        }
    }
}

TEST(TraceCsvExport, CommaLocaleUsesSemicolons)
{
    HvTest::CCommaLocale locale;
    if (!locale.Use())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::LocaleSources, locale.GetProblem());
    SCsvFixture fixture;
    // The number texts are created and used between Use and Leave, so that both happen under the
    // comma locale.
    LocaleNumberText numbers;
    const std::string text = fixture.Write(numbers);
    locale.Leave();
    // The same first row as in the golden text. With the comma taken as the decimal sign, fields
    // need another separator to stay readable.
    EXPECT_EQ(text.substr(0, text.find('\n')), "0,0000e+00;1,5;0;0;0;0;10;0;0");
}

TEST(TraceCsvExport, AFailedWriteStops)
{
    SCsvFixture fixture;
    int calls = 0;
    // The callback refuses the first of four lines. The export must pass that failure on as its
    // own result and not offer the remaining three.
    EXPECT_FALSE(WriteTraceCsv(fixture.source, LocaleNumberText(), [&calls](const std::string&) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}
