// Which trace feeds' pulses a trace window analyses: the first trace naming
// a sensor decides for all of that sensor's traces, and nothing runs while
// the diagram's pulse measurement is off.
#include "TracePulseFeeds.h"

#include "PulseParams.h"
#include "UITraceDiagDlgEntity.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Sets up trace records and checks which of them have their sensor's pulses analysed. Each case
// fills fresh records from its feeds, then compares the per-trace answers of SensorAsksForPulses
// and IsPulseAnalysisOn and the column list of PulseAnalysedSensorTraces. After the cases, the
// state of the diagram's pulse tree is switched to show that it gates the analysis but not what
// the sensors ask for.
struct SPulseFeed
{
    const wxChar* channel;
    bool selected;
    bool pulse;
};

// One set of traces with its expected answers. Feeds left at "None" are unbound.
struct SPulseFeedCase
{
    const char* name;
    SPulseFeed feeds[TraceFeedCount];
    // Expected for each trace, so a second trace of an analysed sensor is true as well.
    bool on[TraceFeedCount];
    // Zero-based trace indices, one for each analysed sensor. With B on traces 1 and 4, both are
    // on but only index 0 is listed.
    std::vector<int> columns;
};
} // namespace

TEST(TracePulseFeeds, TheFirstTraceOfASensorDecidesForAllItsTraces)
{
    const SPulseFeed none{wxS("None"), false, false};
    // In the fourth case trace 1 names B without being selected. That settles B as off, so trace 3
    // stays off although both its flags are set, and only A at index 1 remains.
    const SPulseFeedCase cases[] = {
        {"two sensors, each asked",
         {{wxS("A"), true, true}, {wxS("B"), true, true}, none, none},
         {true, true, false, false},
         {0, 1}},
        {"trace 4 of B ticked, trace 1 of B not",
         {{wxS("B"), true, false}, none, none, {wxS("B"), true, true}},
         {false, false, false, false},
         {}},
        {"trace 1 of B ticked, trace 4 of B not",
         {{wxS("B"), true, true}, none, none, {wxS("B"), true, false}},
         {true, false, false, true},
         {0}},
        {"an unselected first trace still names its sensor",
         {{wxS("B"), false, true}, {wxS("A"), true, true}, {wxS("B"), true, true}, none},
         {false, true, false, false},
         {1}},
        {"an unbound trace with its flags set",
         {{wxS("None"), true, true}, none, none, none},
         {false, false, false, false},
         {}},
    };
    CUITraceDiagDlgEntity diagram(nullptr);
    // A newly made diagram has its pulse measurement on; the cases rely on this when they expect
    // both functions to give the same answer.
    ASSERT_TRUE(diagram.IsPulseMeasurementOn());
    for (const SPulseFeedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUITraceConfigDlgEntity traces[TraceFeedCount];
        for (int t = 0; t < TraceFeedCount; ++t)
        {
            traces[t].SelectedChannel = c.feeds[t].channel;
            traces[t].IsSelected = c.feeds[t].selected;
            traces[t].Pulse = c.feeds[t].pulse;
        }
        for (int t = 0; t < TraceFeedCount; ++t)
        {
            EXPECT_EQ(SensorAsksForPulses(traces, t), c.on[t]) << "trace " << t + 1;
            EXPECT_EQ(IsPulseAnalysisOn(diagram, traces, t), c.on[t]) << "trace " << t + 1;
        }
        EXPECT_EQ(PulseAnalysedSensorTraces(diagram, traces), c.columns);
        // An index just outside the array on either side answers false.
        EXPECT_FALSE(SensorAsksForPulses(traces, -1));
        EXPECT_FALSE(SensorAsksForPulses(traces, TraceFeedCount));
    }

    // The diagram's pulse measurement unchecked: no feed is analysed, while
    // the sensors stay asked (switched on again with the node).
    CUITraceConfigDlgEntity traces[TraceFeedCount];
    traces[0].SelectedChannel = wxS("A");
    traces[0].IsSelected = traces[0].Pulse = true;
    diagram.PulseTree.SetState(CPulseTreeNode::STATE_UNCHECKED);
    EXPECT_FALSE(diagram.IsPulseMeasurementOn());
    EXPECT_TRUE(SensorAsksForPulses(traces, 0));
    EXPECT_FALSE(IsPulseAnalysisOn(diagram, traces, 0));
    EXPECT_TRUE(PulseAnalysedSensorTraces(diagram, traces).empty());
    // The marked state counts as on too, so the analysis returns without any change to the trace
    // records.
    diagram.PulseTree.SetState(CPulseTreeNode::STATE_MARKED);
    EXPECT_TRUE(IsPulseAnalysisOn(diagram, traces, 0));
}
