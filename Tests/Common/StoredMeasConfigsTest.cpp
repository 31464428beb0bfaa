/*
 * Exercises the measurement configurations a channel stores for each window position: renaming the
 * channels inside them, restoring math channels from them, and giving a channel a free feed in a
 * record or an open window. Records are filled through setters that also fix their kind, and a
 * record's position matches the window's position in the host. A merge saves the windows into the
 * records, marks these valid, assigns channels and queues refresh events, which run only when
 * DispatchPendingEvents is called. The fake windows and the host write to one shared log, so the
 * order of their actions can be compared.
 */
#include "MeasConfigDoubles.h"

#include "GuiEvents.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>

using namespace HvTest;

namespace
{
// The log belongs to the fixture and is passed to the host and to every fake window, so entries
// from different objects stand in the order they happened.
class StoredMeasConfigsTest : public ::testing::Test
{
protected:
    FakeChannelList list;
    std::vector<std::string> log;
};

// What a task file said of a feed bound to the sensor while it was absent.
CAbsentSensorKeys KeptKeysOfAbsentSensor(const char* sensor)
{
    TiXmlElement feed("MeasTrace1");
    TiXmlElement selected("SelectedChannel");
    // InsertEndChild stores a copy of the node it is given. The text therefore has to go into
    // selected before selected goes into feed, or the copy in feed would have no sensor name.
    selected.InsertEndChild(TiXmlText(sensor));
    feed.InsertEndChild(selected);
    CAbsentSensorKeys kept;
    kept.Keep(feed, {});
    return kept;
}

// Sets the first trace only; the other traces and the math channels keep their defaults, whose
// feeds read "None".
CUITraceEntityBlock TraceBlock(const wxString& channel)
{
    CUITraceEntityBlock block;
    block.TraceEntities[0].SelectedChannel = channel;
    return block;
}
} // namespace

// Renaming works on the records while the node itself is still called "A", since the old name is
// what the stored feeds are compared with. Only whole channel names are replaced: "Other,Average",
// the constant "0.5" and the slot name "Meas 4" stay as they are.
TEST_F(StoredMeasConfigsTest, RenameKeepsStoredFeedsInStep)
{
    FakeChannel& node = list.Add("A");
    CUITraceEntityBlock block;
    block.TraceEntities[0].SelectedChannel = wxS("A");
    block.TraceEntities[1].SelectedChannel = wxString(); // empty: renamed too
    block.MathEntities[0].Feed1 = wxS("A,Peak");
    block.MathEntities[0].Feed2 = wxS("Other,Average");
    block.MathEntities[1].Feed1 = wxS("0.5");
    block.MathEntities[1].Feed2 = wxS("A");
    node.Configs[0].SetTrace(block);
    // The record is marked valid so that the check below can show that a rename leaves the mark
    // alone.
    node.Configs[0].SetValid(true);

    CUIStatisticMeasEntityContainer container;
    container.ChannelEntities[2].SelectedChannel = wxS("A");
    node.Configs[1].SetStatistics(container);
    CUIContinuousNumericalEntitySet numeric;
    numeric.MeasEntities[3].SelectedChannel = wxS("A");
    numeric.MathEntities[3].Feed1 = wxS("Meas 4");
    node.Configs[2].SetGatedNumeric(numeric);

    RenameChannelInStoredConfigs(node, wxS("B"));

    const CUITraceEntityBlock* renamed = node.Configs[0].GetTraceEntities();
    ASSERT_NE(renamed, nullptr);
    EXPECT_TRUE(node.Configs[0].IsValid());
    EXPECT_EQ(renamed->TraceEntities[0].SelectedChannel, wxS("B"));
    EXPECT_EQ(renamed->TraceEntities[1].SelectedChannel, wxS("B"));
    EXPECT_EQ(renamed->TraceEntities[2].SelectedChannel, wxS("None"));
    EXPECT_EQ(renamed->MathEntities[0].Feed1, wxS("B,Peak"));
    EXPECT_EQ(renamed->MathEntities[0].Feed2, wxS("Other,Average"));
    EXPECT_EQ(renamed->MathEntities[1].Feed1, wxS("0.5"));
    EXPECT_EQ(renamed->MathEntities[1].Feed2, wxS("A")); // no comma: not a stored trace feed
    EXPECT_EQ(renamed->MathEntities[2].Feed1, wxS("None"));

    EXPECT_EQ(node.Configs[1].GetStatisticsContainer()->ChannelEntities[2].SelectedChannel, wxS("B"));
    EXPECT_EQ(node.Configs[1].GetStatisticsContainer()->ChannelEntities[0].SelectedChannel, wxS("None"));
    // The numeric kinds share one entity type, so a rename that wrote the set back through the
    // wrong setter would change the kind without changing the data.
    ASSERT_EQ(node.Configs[2].GetKind(), MEAS_WINDOW_GATED);
    EXPECT_EQ(node.Configs[2].GetNumericEntities()->MeasEntities[3].SelectedChannel, wxS("B"));
    EXPECT_EQ(node.Configs[2].GetNumericEntities()->MathEntities[3].Feed1, wxS("Meas 4"));
}

TEST_F(StoredMeasConfigsTest, ChannelNamesWithCommasSurviveRenameAndRestore)
{
    struct Case
    {
        // The old name is narrow while the feeds are wide. The comparison uses the feed's narrow
        // form, in which the accented letter becomes "_", so the UTF-8 bytes of that letter do not
        // match and "_" does.
        const char* oldName;
        const wxChar* feed;
        const wxChar* newName;
        const wxChar* expected;
    };
    const Case cases[] = {
        {"A,1", wxS("A,1,Peak"), wxS("B"), wxS("B,Peak")},
        {"A", wxS("A,Peak"), wxS("X,Y"), wxS("X,Y,Peak")},
        {"A", wxS("A,1,Peak"), wxS("B"), wxS("A,1,Peak")}, // names channel "A,1"
        {"A,1", wxS("A,Peak"), wxS("B"), wxS("A,Peak")},
        {"A", wxS("12"), wxS("B"), wxS("12")},
        {"\xc3\xa9", wxS("\u00e9,Peak"), wxS("B"), wxS("\u00e9,Peak")}, // narrow form "_" only
        {"_", wxS("\u00e9,Peak"), wxS("B"), wxS("B,Peak")},
    };
    // The feed is split at its last comma, so "A,1,Peak" is channel "A,1" with measurand "Peak".
    // Splitting at the first comma would wrongly rename it for channel "A".
    for (const Case& c : cases)
        EXPECT_EQ(RenameMathFeed(c.feed, c.newName, c.oldName), c.expected) << c.feed;

    // A stored math channel over a channel whose name has a comma is restored.
    FakeChannel& node = list.Add("A,1");
    CUITraceEntityBlock block = TraceBlock(wxS("A,1"));
    block.MathEntities[0].Feed1 = wxS("A,1,Peak");
    block.MathEntities[0].Feed2 = wxS("A,1,Average");
    block.MathEntities[0].View = true;
    node.Configs[0].SetTrace(block);

    FakeTraceWindow window(log, "t");
    // Stored math feeds name channel and measurand, while window feeds name a trace by its number
    // from 1. Index 2 shows the peak and becomes "Trace 3"; index 3 keeps its default measurand,
    // which matches "Average", and becomes "Trace 4".
    window.Entities.TraceEntities[2].SelectedChannel = wxS("A,1");
    window.Entities.TraceEntities[2].Measurand = PeakText;
    window.Entities.TraceEntities[3].SelectedChannel = wxS("A,1");
    EXPECT_TRUE(FillWindowData(window, node, 0));
    EXPECT_EQ(window.Entities.MathEntities[0].Feed1, wxS("Trace 3"));
    EXPECT_EQ(window.Entities.MathEntities[0].Feed2, wxS("Trace 4"));
    EXPECT_TRUE(window.Entities.MathEntities[0].View);
}

// Each stored math channel is tried in turn against the first free slot of the window. Slot 0 is
// occupied beforehand, so the search starts at slot 1, and the stored index has no influence on
// where a math channel lands.
TEST_F(StoredMeasConfigsTest, FillWindowDataRestoresOnlySingleChannelMathIntoFreeSlots)
{
    FakeChannel& node = list.Add("A");
    CUITraceEntityBlock block = TraceBlock(wxS("A"));
    auto& maths = block.MathEntities;
    maths[0].Feed1 = wxS("A,Peak"); // two channels: not restored
    maths[0].Feed2 = wxS("B,Peak");
    maths[1].Feed1 = wxS("A,Peak"); // no trace shows A,Random: restored disabled
    maths[1].Feed2 = wxS("A,Random");
    maths[1].View = true;
    maths[2].Feed1 = wxS("A,Peak");
    maths[2].Feed2 = wxS("2");
    maths[2].View = true;
    maths[2].Operation = 1;
    // Setting the block leaves the record not valid, which is the state FillWindowData reads from;
    // the end of this test marks it valid and gets a refusal.
    node.Configs[1].SetTrace(block);

    FakeTraceWindow window(log, "t");
    window.Entities.TraceEntities[1].SelectedChannel = wxS("A");
    window.Entities.TraceEntities[1].Measurand = PeakText;
    window.Entities.MathEntities[0].Feed1 = wxS("Trace 1"); // in use
    EXPECT_TRUE(FillWindowData(window, node, 1));

    const auto& result = window.Entities.MathEntities;
    // An unresolved math channel leaves its slot's feeds at "None", and such a slot still counts
    // as free. That is why the constant one overwrites it in slot 1 and slot 2 remains untouched.
    EXPECT_EQ(result[0].Feed1, wxS("Trace 1"));
    // Slot 1 stayed free for the two-channel math, took the unresolved one
    // disabled, and then the constant one.
    EXPECT_EQ(result[1].Feed1, wxS("Trace 2"));
    EXPECT_EQ(result[1].Feed2, wxS("2"));
    EXPECT_EQ(result[1].Operation, 1);
    EXPECT_TRUE(result[1].View);
    EXPECT_EQ(result[2].Feed1, wxS("None"));

    // With all four window math channels in use nothing is restored.
    FakeTraceWindow full(log, "f");
    // Any feed other than "None" marks a slot as used, so setting Feed1 alone is enough to block
    // all of them.
    for (auto& math : full.Entities.MathEntities)
        math.Feed1 = wxS("Trace 1");
    EXPECT_FALSE(FillWindowData(full, node, 1));
    // A valid, empty or other-kind record is not used.
    node.Configs[1].SetValid(true);
    EXPECT_FALSE(FillWindowData(window, node, 1));
    EXPECT_FALSE(FillWindowData(window, node, 0));
}

// The return value is true although nothing usable came back: the stored math channel was handled
// by clearing the slot. View has to be switched off with it, because a visible math channel
// without feeds would have nothing to show.
TEST_F(StoredMeasConfigsTest, FillWindowDataRestoresUnresolvedMathDisabled)
{
    FakeChannel& node = list.Add("A");
    CUITraceEntityBlock block = TraceBlock(wxS("A"));
    block.MathEntities[3].Feed1 = wxS("A,Peak");
    block.MathEntities[3].Feed2 = wxS("A,Random");
    block.MathEntities[3].View = true;
    node.Configs[0].SetTrace(block);

    FakeTraceWindow window(log, "t");
    window.Entities.TraceEntities[0].SelectedChannel = wxS("A");
    window.Entities.TraceEntities[0].Measurand = PeakText;
    EXPECT_TRUE(FillWindowData(window, node, 0));
    EXPECT_FALSE(window.Entities.MathEntities[0].View);
    EXPECT_EQ(window.Entities.MathEntities[0].Feed1, wxS("None"));
    EXPECT_EQ(window.Entities.MathEntities[0].Feed2, wxS("None"));
}

// Two functions share the work by record kind: one serves the records that are not traces, the
// other serves traces. Each refuses the other's records, and a refusal shows only as false.
TEST_F(StoredMeasConfigsTest, AssignToFreeFeedsOfStoredConfigurations)
{
    FakeChannel& node = list.Add("C");
    CUIContinuousNumericalEntitySet numeric;
    numeric.MeasEntities[0].SelectedChannel = wxS("X");
    numeric.MeasEntities[1].SelectedChannel = wxString(); // empty counts as free
    node.Configs[0].SetNumeric(numeric);
    EXPECT_TRUE(AssignChannelToFreeFeed(node, 0));
    EXPECT_EQ(node.Configs[0].GetNumericEntities()->MeasEntities[1].SelectedChannel, wxS("C"));

    node.Configs[1].SetTimeslot(CUITimeslotMeasConfigEntity());
    EXPECT_TRUE(AssignChannelToFreeFeed(node, 1));
    // The first call wrote "C" into the only feed of the time-slot record, so the same call now
    // finds no free one.
    EXPECT_FALSE(AssignChannelToFreeFeed(node, 1)); // its one feed is taken
    EXPECT_FALSE(AssignChannelToFreeFeed(node, 2)); // nothing stored
    node.Configs[3].SetStatistics(CUIStatisticMeasEntityContainer());
    // The record has free feeds, so the refusal comes from the valid mark and not from a lack of
    // room.
    node.Configs[3].SetValid(true);
    EXPECT_FALSE(AssignChannelToFreeFeed(node, 3));
    EXPECT_FALSE(AssignChannelToFreeFeed(node, 4));

    // A trace record gets a default block first.
    EXPECT_TRUE(AssignChannelToFreeTraceFeed(node, 2));
    ASSERT_EQ(node.Configs[2].GetKind(), MEAS_WINDOW_TRACE);
    EXPECT_EQ(node.Configs[2].GetTraceEntities()->TraceEntities[0].SelectedChannel, wxS("C"));
    EXPECT_FALSE(AssignChannelToFreeTraceFeed(node, 0)); // numeric record
    EXPECT_FALSE(AssignChannelToFreeFeed(node, 2));      // trace record
}

// The free feed is looked for in window.Feeds, where "X" blocks index 0 and the empty string
// leaves index 1 free. The same index is then used for the entity, the delays and the dialog row,
// so all four have to agree.
TEST_F(StoredMeasConfigsTest, ApplyChannelToTraceWindowFillsTheFirstFreeFeed)
{
    FakeChannel& node = list.Add("C");
    // Node name and channel name differ on purpose: a trace feed must take the channel name "C".
    node.NodeName = wxS("node name");
    node.Supported[{16, 1}] = true;
    node.Settings.Trigger.TriggerDelay = 2e-6;
    FakeHost host(list, log);
    FakeTraceWindow window(log, "t");
    FakeTraceDialog dialog;
    window.Dialog = &dialog;
    window.Feeds[0] = wxS("X");
    window.Feeds[1] = wxString();

    ApplyChannelToWindow(host, window, node);
    EXPECT_EQ(window.Feeds[1], wxS("C"));
    const CUITraceConfigDlgEntity& entity = window.Entities.TraceEntities[1];
    EXPECT_EQ(entity.SelectedChannel, wxS("C"));
    EXPECT_TRUE(entity.View && entity.IsSelected && entity.Pulse && entity.GatedAvg && entity.GatedPeak &&
                entity.GatedPeakAvg && entity.TimeSlot);
    EXPECT_EQ(entity.Measurand, wxS("Average"));
    // The trigger delay is passed on twice, as it is and with its sign reversed.
    EXPECT_DOUBLE_EQ(window.Delays[1].first, 2e-6);
    EXPECT_DOUBLE_EQ(window.Delays[1].second, -2e-6);
    EXPECT_EQ(dialog.Rows[1].SelectedChannel, wxS("C"));
    EXPECT_TRUE(dialog.Enabled[1]);

    // Feed 2 is the next free one, so it would be the one to change if the channel were still
    // assigned with this function switched off.
    node.Functions[3] = false;
    ApplyChannelToWindow(host, window, node);
    EXPECT_EQ(window.Feeds[2], wxS("None"));
}

// The source of the new entity depends on the window's place. A window listed in the host takes
// the entity stored at that position; a window outside the host has no position and gets the
// channel's defaults.
TEST_F(StoredMeasConfigsTest, ApplyChannelToNumericWindows)
{
    FakeChannel& node = list.Add("C");
    node.NodeName = wxS("Node C");
    CUIContinuousNumericalEntitySet stored;
    stored.MeasEntities[1].AveragingCount = 1024;
    node.Configs[2].SetNumeric(stored);

    FakeHost host(list, log);
    FakeNumericWindow window(MEAS_WINDOW_CONTINUOUS, log, "n");
    window.Entities.MeasEntities[0].SelectedChannel = wxS("X");
    // Position 2 links the window to Configs[2]. Its feed 0 is taken, so feed 1 is filled from
    // stored entity 1, which brings the averaging count 1024. The feed then shows the node name
    // "Node C" rather than "C".
    host.Windows[2] = &window;
    ApplyChannelToWindow(host, window, node);
    const auto& entity = window.Entities.MeasEntities[1];
    EXPECT_EQ(entity.AveragingCount, 1024);
    EXPECT_TRUE(entity.View && entity.IsSelected);
    EXPECT_EQ(entity.SelectedChannel, wxS("Node C"));

    // Time-slot and statistics windows never take a stored numeric entity.
    FakeNumericWindow statistics(MEAS_WINDOW_STATISTICS, log, "s");
    host.Windows[2] = &statistics;
    ApplyChannelToWindow(host, statistics, node);
    EXPECT_EQ(statistics.Statistics.ChannelEntities[0].SelectedChannel, wxS("None"));
    // No update at all is expected, not merely an unchanged feed, so the window is not redrawn for
    // nothing.
    EXPECT_EQ(statistics.Updates, 0);

    // A window outside the list is filled by the channel's defaults.
    FakeNumericWindow outside(MEAS_WINDOW_GATED, log, "o");
    ApplyChannelToWindow(host, outside, node);
    EXPECT_EQ(outside.Updates, 1);
    EXPECT_EQ(outside.Entities.MeasEntities[0].SelectedChannel, wxS("C"));
    node.Functions[1] = false;
    FakeNumericWindow withoutFunction(MEAS_WINDOW_GATED, log, "w");
    ApplyChannelToWindow(host, withoutFunction, node);
    EXPECT_EQ(withoutFunction.Updates, 0);
}

TEST_F(StoredMeasConfigsTest, AFeedKeptForAnAbsentSensorWaitsForThatSensor)
{
    // Feeds: "A" bound, "" free, "kept" free and kept for the absent 100002.
    const char* const ABSENT = "100002,KYL-18P";
    // A window reads its own feed back from the kept keys itself (on the
    // channel notice): the stored configuration takes none then.
    const struct
    {
        const char* feeds[4];
        const char* sensor;
        // Index of the feed that must receive "C", or -1 when no feed may change.
        int expected;
    } rows[] = {
        {{"A", "kept", "", ""}, "100003,KYL-18P", 2},
        {{"A", "kept", "kept", "A"}, "100003,KYL-18P", -1},
        {{"A", "kept", "", ""}, ABSENT, -1},
        // Its own feed before an earlier free one.
        {{"", "kept", "", ""}, ABSENT, -1},
        // A feed kept for another absent sensor is not its own.
        {{"A", "kept", "", ""}, "100002,KYL-18X", 2},
    };
    for (const auto& row : rows)
    {
        // A new list for each row keeps the channel "C" of earlier rows out of the search. It
        // hides the fixture's list inside the loop.
        FakeChannelList channels;
        FakeChannel& node = channels.Add("C");
        node.SensorSelection = wxString::FromUTF8(row.sensor);
        node.Configs[1].SetNumeric(CUIContinuousNumericalEntitySet());
        FakeHost host(channels, log);
        FakeTraceWindow trace(log, "t");
        FakeNumericWindow numeric(MEAS_WINDOW_CONTINUOUS, log, "n");
        host.Windows[0] = &trace;
        host.Windows[1] = &numeric;
        for (int i = 0; i < 4; ++i)
        {
            const std::string feed = row.feeds[i];
            // Both window types get the same starting feeds, so one expected index serves for
            // both.
            CUIBaseConfigDlgEntity* entities[] = {&trace.Entities.TraceEntities[i],
                                                  &numeric.Entities.MeasEntities[i]};
            for (CUIBaseConfigDlgEntity* entity : entities)
            {
                entity->SelectedChannel = feed == "A" ? wxS("A") : wxS("None");
                // A kept feed still reads "None" and differs from a free one only by these keys.
                // Code that looked at the channel name alone would give the feed away.
                if (feed == "kept")
                    entity->AbsentSensorKeys = KeptKeysOfAbsentSensor(ABSENT);
            }
            // The trace window is searched through Feeds, so these must repeat what the entities
            // say.
            trace.Feeds[i] = trace.Entities.TraceEntities[i].SelectedChannel;
        }

        ApplyChannelToWindow(host, trace, node);
        ApplyChannelToWindow(host, numeric, node);
        for (int i = 0; i < 4; ++i)
        {
            // Comparing two conditions checks every feed in both directions: the expected one must
            // hold "C" and the others must not. With -1 no index matches, so "C" may appear
            // nowhere.
            EXPECT_EQ(trace.Feeds[i] == wxS("C"), i == row.expected)
                << row.sensor << " to " << row.expected << ", trace feed " << i;
            EXPECT_EQ(numeric.Entities.MeasEntities[i].SelectedChannel == wxS("C"), i == row.expected)
                << row.sensor << " to " << row.expected << ", numeric feed " << i;
        }
    }
}

// The windows are saved into the records first and the channel is assigned afterwards. Position 2
// has no window, so its record must stay empty with kind 0.
TEST_F(StoredMeasConfigsTest, MergeQueuesRefreshesInOrderAndMarksTheTaskModified)
{
    FakeChannel& node = list.Add("A");
    FakeHost host(list, log);
    FakeTraceWindow trace(log, "trace");
    FakeNumericWindow numeric(MEAS_WINDOW_CONTINUOUS, log, "numeric");
    FakeNumericWindow statistics(MEAS_WINDOW_STATISTICS, log, "stat");
    host.Windows[0] = &trace;
    host.Windows[1] = &numeric;
    host.Windows[3] = &statistics;
    numeric.Entities.MeasEntities[2].SelectedChannel = wxS("A"); // already uses the channel
    numeric.Entities.MeasEntities[2].AveragingCount = 8;
    // This name is set in the entities only, not in trace.Feeds, so feed 0 still counts as free.
    // The record keeps "Other" because it is written before the channel takes that feed.
    trace.Entities.TraceEntities[0].SelectedChannel = wxS("Other");

    EXPECT_TRUE(ChannelConfigMergeAll(host));

    // Every record now has its window's kind; the numeric window's record
    // took the base fields of its entities.
    ASSERT_EQ(node.Configs[0].GetKind(), MEAS_WINDOW_TRACE);
    EXPECT_EQ(node.Configs[0].GetTraceEntities()->TraceEntities[0].SelectedChannel, wxS("Other"));
    ASSERT_EQ(node.Configs[1].GetKind(), MEAS_WINDOW_CONTINUOUS);
    EXPECT_EQ(node.Configs[1].GetNumericEntities()->MeasEntities[2].SelectedChannel, wxS("A"));
    // The window's count is 8, but only the base fields are copied, so the record shows its own
    // default of 4.
    EXPECT_EQ(node.Configs[1].GetNumericEntities()->MeasEntities[2].AveragingCount, 4);
    EXPECT_EQ(node.Configs[2].GetKind(), 0);
    ASSERT_EQ(node.Configs[3].GetKind(), MEAS_WINDOW_STATISTICS);
    for (int p : {0, 1, 3})
        EXPECT_TRUE(node.Configs[p].IsValid()) << p;

    // The trace window got the channel in its first free feed; the
    // statistics window is filled by its provider only.
    EXPECT_EQ(trace.Feeds[0], wxS("A"));
    EXPECT_EQ(statistics.Statistics.ChannelEntities[0].SelectedChannel, wxS("None"));
    EXPECT_EQ(numeric.Entities.MeasEntities[0].SelectedChannel, wxS("None"));

    // Feed data is shared at once; the events come later, in order.
    const std::vector<std::string> beforeDispatch = {"trace:share", "modified", "modified", "modified"};
    EXPECT_EQ(log, beforeDispatch);
    log.clear();
    DispatchPendingEvents();
    std::vector<std::string> traceEvents;
    std::vector<std::string> numericEvents;
    std::vector<std::string> statisticsEvents;
    for (const std::string& entry : log)
    {
        // A prefix test, as rfind may only match at position 0. Sorting by window checks the order
        // within each window without fixing the order between windows. Anything unexpected falls
        // into the last list and fails its comparison.
        if (entry.rfind("trace:", 0) == 0)
            traceEvents.push_back(entry);
        else if (entry.rfind("numeric:", 0) == 0)
            numericEvents.push_back(entry);
        else
            statisticsEvents.push_back(entry);
    }
    EXPECT_EQ(traceEvents, (std::vector<std::string>{"trace:6749", "trace:6739"}));
    EXPECT_EQ(numericEvents, (std::vector<std::string>{"numeric:6429", "numeric:6419"}));
    EXPECT_EQ(statisticsEvents, (std::vector<std::string>{"stat:6429", "stat:6419"}));

    // A second merge assigns nothing: every window holds the channel.
    log.clear();
    EXPECT_FALSE(ChannelConfigMergeAll(host));
    // Empties the queue while the local windows still exist, so no refresh is left over for a
    // later test.
    DispatchPendingEvents();
}

// The channels are handled in list order: "A" takes feed 0 together with the stored count 32, and
// "B" then finds feed 1 as the first free one. Two channels over one window give two "modified"
// entries.
TEST_F(StoredMeasConfigsTest, MergeOverSeveralChannelsFillsNumericWindowsFromStoredFeeds)
{
    FakeChannel& a = list.Add("A");
    FakeChannel& b = list.Add("B");
    FakeHost host(list, log);
    FakeNumericWindow numeric(MEAS_WINDOW_BURST, log, "numeric");
    host.Windows[0] = &numeric;
    CUIContinuousNumericalEntitySet stored;
    stored.MeasEntities[0].AveragingCount = 32;
    // The burst setter gives the records the same kind as the window, which lets them serve as a
    // source for its feeds.
    a.Configs[0].SetBurstNumeric(stored);
    b.Configs[0].SetBurstNumeric(stored);

    EXPECT_TRUE(ChannelConfigMergeAll(host));
    EXPECT_EQ(numeric.Entities.MeasEntities[0].SelectedChannel, wxS("A"));
    EXPECT_EQ(numeric.Entities.MeasEntities[0].AveragingCount, 32);
    EXPECT_EQ(numeric.Entities.MeasEntities[1].SelectedChannel, wxS("B"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "modified"), 2);
    DispatchPendingEvents();
}

// In this mode every trace is hidden. A math channel between two traces stays visible only if its
// operation is SWR; math channel 2, which has a single trace feed, also stays visible. The flags
// change during the call, before any event is dispatched.
TEST_F(StoredMeasConfigsTest, TraceRefreshInSwrModeHidesTracesAndNonSwrMath)
{
    FakeTraceWindow window(log, "t");
    window.DisplayMode = ITraceConfigWindow::SwrDisplayMode;
    auto& entities = window.Entities;
    for (auto& trace : entities.TraceEntities)
        trace.View = true;
    for (auto& math : entities.MathEntities)
        math.View = true;
    entities.MathEntities[0].Feed1 = wxS("Trace 1");
    entities.MathEntities[0].Feed2 = wxS("Trace 2");
    entities.MathEntities[0].Operation = CUIBaseMathDlgEntity::OPERATION_SWR;
    entities.MathEntities[1].Feed1 = wxS("Trace 1");
    entities.MathEntities[1].Feed2 = wxS("Trace 2");
    entities.MathEntities[2].Feed1 = wxS("Trace 1");

    SendTraceWindowRefresh(window);
    for (const auto& trace : entities.TraceEntities)
        EXPECT_FALSE(trace.View);
    EXPECT_TRUE(entities.MathEntities[0].View);
    EXPECT_FALSE(entities.MathEntities[1].View);
    EXPECT_TRUE(entities.MathEntities[2].View);
    DispatchPendingEvents();
}

TEST_F(StoredMeasConfigsTest, RefreshActiveMeasWindowRestartsTheActiveWindow)
{
    FakeHost host(list, log);
    // With no active window the call must simply return.
    RefreshActiveMeasWindow(host); // none active
    FakeTraceWindow trace(log, "t");
    FakeNumericWindow numeric(MEAS_WINDOW_TIMESLOT, log, "n");
    host.Active = &trace;
    RefreshActiveMeasWindow(host);
    host.Active = &numeric;
    RefreshActiveMeasWindow(host);
    // Each window counts one restart although two calls were made, so a call reaches the active
    // window only.
    EXPECT_EQ(trace.Starts, 1);
    EXPECT_EQ(numeric.Refreshes, 1);
}
