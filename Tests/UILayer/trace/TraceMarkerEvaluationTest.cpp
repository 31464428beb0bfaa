/*
 * Checks how markers get their time, power, validity and deltas from a displayed trace. A test
 * fills the fake display data with a span and samples, adds markers that may refer to each other
 * by name, evaluates the whole list at once and reads the results back from the markers. Since a
 * marker can depend on the time or power of another, several tests deal with the order of such
 * references and with references that fail. The last test calls the evaluator's search functions
 * directly to see what they return when there is nothing to search.
 */
#include "TraceMarkerEvaluation.h"
#include "FakeTraceDisplayData.h"
#include "UITraceMarkerEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using HvTest::CFakeTraceDisplayData;

namespace
{
// Eleven samples 0.1 ms apart: a pulse of 1 W at samples 2 to 4 and a
// smaller one of 0.8 W at sample 8.
const std::vector<double> PulseTrain = {0.0, 0.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.5, 0.8, 0.5, 0.0};

class TraceMarkerEvaluationTest : public ::testing::Test
{
protected:
    TraceMarkerEvaluationTest()
    {
        // Eleven samples make ten intervals, so sample n lies at n * 0.1 ms and the last one
        // exactly at the stop time.
        data.SetSpan(0.0, 1e-3);
        data.SetTrace(0, PulseTrain);
    }

    // Returns the marker held in the list, so the caller can chain the setting its type needs,
    // such as a time or a relative power, before Evaluate runs. The reference "None" means that
    // there is none.
    CUITraceMarker& Add(const wxChar* name, int type, int trace, const wxChar* reference = wxS("None"))
    {
        CUITraceMarker* marker = markers.AddMarker(name);
        marker->SetType(type);
        marker->SetTraceIndex(trace);
        marker->SetReferenceName(reference);
        return *marker;
    }
    void Evaluate()
    {
        CTraceMarkerEvaluator evaluator(data, markers, 50.0);
        evaluator.EvaluateMarkers();
    }
    // The name must belong to a marker added before, since the pointer found is dereferenced
    // directly.
    const CUITraceMarker& Get(const wxChar* name) { return *markers.FindMarker(name); }

    CFakeTraceDisplayData data;
    CUITraceMarkerList markers;
};
} // namespace

TEST_F(TraceMarkerEvaluationTest, FixedTimeAndPeaks)
{
    // Position 4.5 lies between 1 W at sample 4 and 0 W at sample 5, so linear interpolation gives
    // 0.5 W.
    Add(wxS("T"), CUITraceMarker::TYPE_FIXED_TIME, 0).SetTimePosition(4.5e-4);
    Add(wxS("Out"), CUITraceMarker::TYPE_FIXED_TIME, 0).SetTimePosition(2e-3);
    Add(wxS("Peak"), CUITraceMarker::TYPE_AUTO_PEAK, 0);
    Add(wxS("Hidden"), CUITraceMarker::TYPE_AUTO_PEAK, 0).SetVisible(false);
    Evaluate();
    EXPECT_TRUE(Get(wxS("T")).IsValid());
    EXPECT_NEAR(Get(wxS("T")).GetPowerLevelIn(wxS("Watt, 1")), 0.5, 1e-12);
    // Outside the shown range: 1e-32 in the displayed unit.
    EXPECT_EQ(Get(wxS("Out")).GetPowerLevelIn(wxS("Watt, 1")), 1e-32);
    // The first of equal maxima.
    EXPECT_NEAR(Get(wxS("Peak")).GetTimePosition(), 2e-4, 1e-15);
    EXPECT_EQ(Get(wxS("Peak")).GetPowerLevelIn(wxS("Watt, 1")), 1.0);
    EXPECT_TRUE(Get(wxS("Hidden")).IsValid()); // drawing skips it, evaluation does not
    EXPECT_FALSE(Get(wxS("Peak")).IsDeltaValid());
}

TEST_F(TraceMarkerEvaluationTest, NextPeakLeavesThePeakOfItsReference)
{
    Add(wxS("P"), CUITraceMarker::TYPE_AUTO_PEAK, 0);
    Add(wxS("Right"), CUITraceMarker::TYPE_NEXT_PEAK_RIGHT, 0, wxS("P"));
    // Starts at sample 8 with 0.8 W. Going left, the trace has to fall to 0.4 W first, which
    // happens between samples 7 and 6; beyond that the 1 W samples are met in the order 4, 3, 2.
    Add(wxS("Back"), CUITraceMarker::TYPE_NEXT_PEAK_LEFT, 0, wxS("Right"));
    Add(wxS("Low"), CUITraceMarker::TYPE_FIXED_TIME, 0).SetTimePosition(5e-4);
    Add(wxS("FromLow"), CUITraceMarker::TYPE_NEXT_PEAK_RIGHT, 0, wxS("Low"));
    // A fixed-power marker needs no trace, hence the index -1, and can carry a time outside the
    // span. A search from there ends on the nearer end sample, even for "BeforeStart", which has
    // the whole pulse to its right.
    Add(wxS("Late"), CUITraceMarker::TYPE_FIXED_POWER, -1).SetTimePosition(2e-3);
    Add(wxS("AfterEnd"), CUITraceMarker::TYPE_NEXT_PEAK_RIGHT, 0, wxS("Late"));
    Add(wxS("Early"), CUITraceMarker::TYPE_FIXED_POWER, -1).SetTimePosition(-1e-3);
    Add(wxS("BeforeStart"), CUITraceMarker::TYPE_NEXT_PEAK_RIGHT, 0, wxS("Early"));
    Evaluate();
    // From the global peak: past the point where the trace falls to half of
    // it, the highest sample is the 0.8 W one.
    EXPECT_NEAR(Get(wxS("Right")).GetTimePosition(), 8e-4, 1e-15);
    EXPECT_NEAR(Get(wxS("Right")).GetPowerLevelIn(wxS("W")), 0.8, 1e-12);
    EXPECT_NEAR(Get(wxS("Right")).GetTimeOffset(), 6e-4, 1e-15);
    // Leftwards, the first of the equal maxima met in the scan.
    EXPECT_NEAR(Get(wxS("Back")).GetTimePosition(), 4e-4, 1e-15);
    // A start already at or below the threshold: the first maximum beyond it.
    EXPECT_NEAR(Get(wxS("FromLow")).GetTimePosition(), 8e-4, 1e-15);
    EXPECT_NEAR(Get(wxS("AfterEnd")).GetTimePosition(), 1e-3, 1e-15);
    EXPECT_NEAR(Get(wxS("BeforeStart")).GetTimePosition(), 0.0, 1e-15);
}

TEST_F(TraceMarkerEvaluationTest, RelativePowerCrossings)
{
    Add(wxS("P"), CUITraceMarker::TYPE_AUTO_PEAK, 0);
    CUITraceMarker& half = Add(wxS("Half"), CUITraceMarker::TYPE_REL_POWER_RIGHT, 0, wxS("P"));
    // 3 dB below the 1 W peak is about 0.501 W. The trace falls from 1 W at sample 4 to 0 W at
    // sample 5, so the crossing lies at position 4.499.
    half.SetRelPower(-3.0, wxS("dB"));
    CUITraceMarker& never = Add(wxS("Never"), CUITraceMarker::TYPE_REL_POWER_LEFT, 0, wxS("P"));
    // 3 dB above the global peak is about 2 W, which no sample reaches.
    never.SetRelPower(3.0, wxS("dB"));
    Evaluate();
    const double level = std::pow(10.0, -0.3);
    EXPECT_NEAR(Get(wxS("Half")).GetTimePosition(), (4.0 + (1.0 - level)) * 1e-4, 1e-12);
    EXPECT_NEAR(Get(wxS("Half")).GetPowerLevelIn(wxS("W")), level, 1e-12);
    // A level never crossed leaves the marker at the reference's time.
    EXPECT_TRUE(Get(wxS("Never")).IsValid());
    EXPECT_NEAR(Get(wxS("Never")).GetTimePosition(), 2e-4, 1e-18);
}

TEST_F(TraceMarkerEvaluationTest, EdgesAroundAPeakOnAnySampleAreFound)
{
    // 500 points over 10 ms: the time of some samples, taken back to a
    // position, falls a hair short of the sample (25, 50, 100 among them).
    data.SetSpan(0.0, 10e-3);
    const double dt = 10e-3 / 499;
    for (int first : {25, 50, 100, 116, 200, 300})
    {
        SCOPED_TRACE(first);
        std::vector<double> samples(500, 0.0);
        // The peak marker lands on the first of these five samples. If a time just short of it
        // were taken as the sample before, the leftward search would start at 0 W, already below
        // the level, and miss the rising edge.
        std::fill(samples.begin() + first, samples.begin() + first + 5, 1.0);
        data.SetTrace(0, samples);
        markers.Clear();
        Add(wxS("P"), CUITraceMarker::TYPE_AUTO_PEAK, 0);
        Add(wxS("Rise"), CUITraceMarker::TYPE_REL_POWER_LEFT, 0, wxS("P")).SetRelPower(-3.0, wxS("dB"));
        Add(wxS("Fall"), CUITraceMarker::TYPE_REL_POWER_RIGHT, 0, wxS("P")).SetRelPower(-3.0, wxS("dB"));
        Evaluate();
        const double level = std::pow(10.0, -0.3);
        // The rise runs from 0 at first - 1 to 1 at first, the fall from 1 at first + 4 to 0 at
        // first + 5. For first = 25 the crossings are at positions 24.501 and 29.499.
        EXPECT_NEAR(Get(wxS("Rise")).GetTimePosition(), (first - 1 + level) * dt, 1e-12);
        EXPECT_NEAR(Get(wxS("Fall")).GetTimePosition(), (first + 5 - level) * dt, 1e-12);
    }
}

TEST_F(TraceMarkerEvaluationTest, RelativePowerOffsetsByUnit)
{
    struct Case
    {
        const wxChar* yUnit;
        const wxChar* offsetUnit;
        double offset;
        double expectedWatt;
    };
    // The reference is 1 mW throughout. An offset in dB multiplies, so 10 dB gives 10 mW; one in W
    // or dBm adds a power, and 0 dBm is 1 mW, which makes 2 mW.
    const Case cases[] = {
        {wxS("dBm, dB"), wxS("dB"), 3.0, 1e-3 * std::pow(10.0, 0.3)}, // 3 dB up in linear power
        {wxS("Watt, 1"), wxS("W"), 1e-3, 2e-3},                       // 1 mW on top
        {wxS("Watt, 1"), wxS("dB"), 10.0, 1e-2},
        {wxS("dBm, dB"), wxS("dBm"), 0.0, 2e-3}, // an absolute offset adds
        {wxS("1"), wxS("W"), 5.0, 1e-3},         // relative display: ignored
        {wxS("1"), wxS("%"), 2.0, 2e-3},
    };
    for (const Case& c : cases)
    {
        // The names "R" and "M" are used again in each case, so the old markers have to go first.
        markers.Clear();
        data.m_yUnit = c.yUnit;
        CUITraceMarker& reference = Add(wxS("R"), CUITraceMarker::TYPE_FIXED_POWER, -1);
        reference.SetPowerLevel(wxS("W"), 1e-3);
        Add(wxS("M"), CUITraceMarker::TYPE_REL_POWER, -1, wxS("R")).SetRelPower(c.offset, c.offsetUnit);
        Evaluate();
        EXPECT_NEAR(Get(wxS("M")).GetPowerLevelIn(wxS("W")), c.expectedWatt, 1e-12)
            << c.yUnit << " " << c.offsetUnit;
    }
}

TEST_F(TraceMarkerEvaluationTest, ReferencesThatCannotBeEvaluated)
{
    Add(wxS("A"), CUITraceMarker::TYPE_FIXED_TIME, 0, wxS("B"));
    // "A" and "B" wait for each other and "Self" waits for itself. None of them can be evaluated
    // first, so they must end up invalid instead of being followed forever.
    Add(wxS("B"), CUITraceMarker::TYPE_FIXED_TIME, 0, wxS("A"));
    Add(wxS("Self"), CUITraceMarker::TYPE_FIXED_TIME, 0, wxS("Self"));
    Add(wxS("Off"), CUITraceMarker::TYPE_FIXED_TIME, 1); // trace 2 is not selected
    // Its own trace is usable; it fails only because its reference does.
    Add(wxS("OnOff"), CUITraceMarker::TYPE_REL_TIME, 0, wxS("Off"));
    Add(wxS("Far"), CUITraceMarker::TYPE_AUTO_PEAK, 12); // read from a file as written
    Add(wxS("OnFar"), CUITraceMarker::TYPE_NEXT_PEAK_RIGHT, 0, wxS("Far"));
    Add(wxS("Dangling"), CUITraceMarker::TYPE_FIXED_TIME, 0, wxS("Nobody"));
    Evaluate();
    for (const wxChar* name :
         {wxS("A"), wxS("B"), wxS("Self"), wxS("Off"), wxS("OnOff"), wxS("Far"), wxS("OnFar")})
        EXPECT_FALSE(Get(name).IsValid()) << name;
    // Trace index 12 has to be turned down before samples are requested for it.
    EXPECT_EQ(data.m_badReads, 0);
    // A reference name that names no marker counts as no reference.
    EXPECT_TRUE(Get(wxS("Dangling")).IsValid());
}

TEST_F(TraceMarkerEvaluationTest, ALongChainOfReferencesIsEvaluatedFromItsEnd)
{
    const int count = 2000;
    // Each marker but the last refers to one added after it, so working in list order would meet
    // references that have no result yet.
    for (int i = 0; i < count; ++i)
    {
        const wxString reference =
            i + 1 < count ? wxString::Format(wxS("M%d"), i + 1) : wxString(wxS("None"));
        Add(wxString::Format(wxS("M%d"), i).wc_str(), CUITraceMarker::TYPE_REL_TIME, 0, reference.wc_str())
            .SetTimeOffset(1e-7);
    }
    Evaluate();
    EXPECT_TRUE(Get(wxS("M0")).IsValid());
    // Each marker lies 0.1 us after its reference; the last one after 0.
    EXPECT_NEAR(Get(wxS("M0")).GetTimePosition(), count * 1e-7, 1e-12);
}

TEST_F(TraceMarkerEvaluationTest, DeltasAreDifferencesInWattsAndRatiosOnLogarithmicDisplays)
{
    CUITraceMarker& one = Add(wxS("One"), CUITraceMarker::TYPE_FIXED_POWER, -1);
    one.SetPowerLevel(wxS("W"), 1e-3);
    one.SetTimePosition(1e-4);
    CUITraceMarker& two = Add(wxS("Two"), CUITraceMarker::TYPE_FIXED_POWER, -1);
    two.SetPowerLevel(wxS("W"), 4e-3);
    two.SetTimePosition(3e-4);
    // A calculation reference alone is enough for deltas: this marker has no ordinary reference.
    two.SetCalcReferenceName(wxS("One"));
    CUITraceMarker& swr = Add(wxS("Swr"), CUITraceMarker::TYPE_FIXED_TIME, 4, wxS("One"));
    data.SetTrace(4, PulseTrain);
    // Operation 2 makes trace 4 an SWR trace. An SWR is a ratio, so its difference from a marker
    // in watts has no meaning and is shown as "---".
    data.m_operations[0] = 2;
    swr.SetTimePosition(3e-4);

    data.m_yUnit = wxS("Watt, 1");
    Evaluate();
    EXPECT_TRUE(Get(wxS("Two")).IsDeltaValid());
    EXPECT_NEAR(Get(wxS("Two")).GetDeltaTime(), 2e-4, 1e-15);
    // On a watt display this is 4 mW - 1 mW = 3 mW. On the dBm display further down, the same call
    // returns the ratio 4, or about 6 dB.
    EXPECT_NEAR(Get(wxS("Two")).GetDeltaPowerIn(wxS("1")), 3e-3, 1e-15);
    EXPECT_TRUE(Get(wxS("Swr")).IsSwrUnit());
    EXPECT_EQ(Get(wxS("Swr")).GetDeltaPowerText(wxS("Watt, 1")), wxS("---"));

    data.m_yUnit = wxS("dBm, dB");
    Evaluate();
    EXPECT_NEAR(Get(wxS("Two")).GetDeltaPowerIn(wxS("1")), 4.0, 1e-9);
    EXPECT_NEAR(Get(wxS("Two")).GetDeltaPowerIn(wxS("dB")), 10.0 * std::log10(4.0), 1e-9);
    EXPECT_FALSE(Get(wxS("One")).IsDeltaValid());

    // "None" as calculation reference: no deltas, even with a delta reference.
    markers.FindMarker(wxS("Swr"))->SetCalcReferenceName(wxS("None"));
    Evaluate();
    EXPECT_TRUE(Get(wxS("Swr")).IsValid());
    EXPECT_FALSE(Get(wxS("Swr")).IsDeltaValid());
}

TEST_F(TraceMarkerEvaluationTest, SearchesWithoutATimeBaseGiveNoResult)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        double start;
        double stop;
        std::vector<double> samples;
    };
    // In none of these cases is there a usable step between samples: it is zero, negative or
    // infinite, or a single sample leaves no interval to divide the span by.
    const Case cases[] = {{"zero span", 1e-3, 1e-3, PulseTrain},
                          {"negative span", 1e-3, 0.0, PulseTrain},
                          {"one sample", 0.0, 1e-3, {1.0}},
                          {"span not finite", 0.0, std::numeric_limits<double>::infinity(), PulseTrain}};
    for (const Case& c : cases)
    {
        data.SetSpan(c.start, c.stop);
        data.SetTrace(0, c.samples);
        CTraceMarkerEvaluator evaluator(data, markers, 50.0);
        double t = 7.0;
        EXPECT_EQ(evaluator.TraceValueAt(0, 5e-4), 1e-32) << c.what;
        EXPECT_EQ(evaluator.FindTracePeak(0, t), 1e-32) << c.what;
        EXPECT_EQ(evaluator.FindNextPeak(0, t, 5e-4, true), 1e-32) << c.what;
        // The time passed in must survive both peak searches; 7.0 lies outside all the finite
        // spans, so a search that wrote a position would show.
        EXPECT_EQ(t, 7.0) << c.what;
        EXPECT_EQ(evaluator.FindLevelCrossing(0, 0.5, 5e-4, true), 5e-4) << c.what;
    }
    data.SetSpan(0.0, 1e-3);
    data.SetTrace(0, PulseTrain);
    CTraceMarkerEvaluator evaluator(data, markers, 50.0);
    double t = 7.0;
    EXPECT_EQ(evaluator.TraceValueAt(0, nan), 1e-32);
    // At 1e300 the sample position is far beyond what an integer index can hold, so the range has
    // to be checked before any conversion.
    EXPECT_EQ(evaluator.TraceValueAt(0, 1e300), 1e-32);
    EXPECT_EQ(evaluator.FindNextPeak(0, t, nan, false), 1e-32);
    EXPECT_EQ(evaluator.FindNextPeak(0, t, -1e300, false), 0.0); // sample 0
    // A crossing search that fails returns its start time as given, even when that is not a
    // number, and so leaves a marker at its reference's time.
    EXPECT_TRUE(std::isnan(evaluator.FindLevelCrossing(0, 0.5, nan, true)));
    EXPECT_EQ(evaluator.FindLevelCrossing(0, 0.5, 1e300, true), 1e300);
    EXPECT_EQ(evaluator.FindLevelCrossing(9, 0.5, 2e-4, true), 2e-4);
}
