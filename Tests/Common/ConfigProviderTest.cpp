/*
 * Checks how window entries travel to and from the configurations that channels hold. A window
 * passes its entities to an object through UpdateConfigEntities: CChannelConfigProvider fills them
 * from stored configurations, or from channel settings when nothing is stored, while the updaters
 * write them into a configuration slot chosen by index. The provider returns true when it
 * delivered something; the updaters return false here even when they store. Delivery depends on
 * the window kind, the valid flag, the channel's function flags and the free entries in the
 * window. The provider looks at the channels at the time of the call, so a test can change a
 * channel and ask again.
 */
#include "MeasConfigDoubles.h"

#include <gtest/gtest.h>

using namespace HvTest;

namespace
{
class ConfigProviderTest : public ::testing::Test
{
protected:
    FakeChannelList list;
    std::vector<std::string> log;
};

// Marks the first entries of both arrays as viewed, which is what makes them count as active. The
// counts are not checked, so they must not exceed the array sizes.
void View(CUIContinuousNumericalEntitySet& set, int measCount, int mathCount)
{
    for (int i = 0; i < measCount; ++i)
        set.MeasEntities[i].View = true;
    for (int i = 0; i < mathCount; ++i)
        set.MathEntities[i].View = true;
}
} // namespace

TEST_F(ConfigProviderTest, ChannelsWithNothingStoredFillMeasurementsInListOrder)
{
    FakeChannel& first = list.Add("A");
    list.Add("B");
    // These values differ from the defaults of 4 and 3 for count and resolution, so the checks
    // below can tell that they were taken from the channel.
    first.Settings.ContinuousAverage.AverageCount = 64;
    first.Settings.ContinuousAverage.AutoAverage = true;
    first.Settings.ContinuousAverage.DutyCycleEnable = true;
    first.Settings.ContinuousAverage.DutyCycleVal = 0.25;
    first.Settings.ContinuousAverage.AverageRes = 2;

    FakeNumericWindow window(MEAS_WINDOW_CONTINUOUS, log, "w");
    CChannelConfigProvider provider(MEAS_WINDOW_CONTINUOUS, list);
    // A single call serves both channels: A takes entry 0, B takes entry 1, and the rest stay
    // "None".
    EXPECT_TRUE(window.UpdateConfigEntities(provider));

    const auto& meas = window.Entities.MeasEntities;
    EXPECT_EQ(meas[0].SelectedChannel, wxS("A"));
    EXPECT_EQ(meas[1].SelectedChannel, wxS("B"));
    EXPECT_EQ(meas[2].SelectedChannel, wxS("None"));
    EXPECT_TRUE(meas[0].View);
    EXPECT_TRUE(meas[0].IsSelected);
    EXPECT_EQ(meas[0].AveragingCount, 64);
    EXPECT_TRUE(meas[0].AveragingEnabled);
    EXPECT_TRUE(meas[0].DutyCycleEnabled);
    EXPECT_DOUBLE_EQ(meas[0].DutyCycle, 0.25);
    EXPECT_EQ(meas[0].Resolution, 2);
}

TEST_F(ConfigProviderTest, OnlyConnectedChannelsWithSettingsAndTheKindsFunctionAreOffered)
{
    FakeChannel& noSlot = list.Add("NoSlot");
    // Index 1 is what MeasKindToFunctionIndex returns for gated windows, kind 4. This channel
    // keeps function 4 and is still left out, while Slot lacks function 4 and is offered.
    noSlot.Functions[1] = false; // no time-slot function, but gated average
    list.Add("Gone").Connected = false;
    list.Add("Unset").SettingsReady = false;
    FakeChannel& slot = list.Add("Slot");
    slot.Functions[4] = false;

    FakeNumericWindow gated(MEAS_WINDOW_GATED, log, "g");
    CChannelConfigProvider provider(MEAS_WINDOW_GATED, list);
    EXPECT_TRUE(gated.UpdateConfigEntities(provider));
    // The three skipped channels leave no gap; Slot gets the first entry although it is last in
    // the list.
    EXPECT_EQ(gated.Entities.MeasEntities[0].SelectedChannel, wxS("Slot"));
    EXPECT_EQ(gated.Entities.MeasEntities[1].SelectedChannel, wxS("None"));

    FakeNumericWindow none(MEAS_WINDOW_GATED, log, "n");
    // The same provider sees the change, and with no suitable channel left the update returns
    // false.
    slot.Functions[1] = false;
    EXPECT_FALSE(none.UpdateConfigEntities(provider));
}

TEST_F(ConfigProviderTest, AWindowWithFourActiveEntriesReceivesNothing)
{
    FakeChannel& channel = list.Add("A");
    CUIContinuousNumericalEntitySet stored;
    stored.MeasEntities[0].SelectedChannel = wxS("A");
    channel.Configs[0].SetNumeric(stored);

    FakeNumericWindow window(MEAS_WINDOW_CONTINUOUS, log, "w");
    // One measurement and three math results make four active entries, so math results use up the
    // window's capacity as well.
    View(window.Entities, 1, 3);
    CChannelConfigProvider provider(MEAS_WINDOW_CONTINUOUS, list);
    EXPECT_FALSE(window.UpdateConfigEntities(provider));
    // The entries still read "None" and would have had room for the stored one; it was the number
    // of active entries that stopped the delivery.
    for (const auto& meas : window.Entities.MeasEntities)
        EXPECT_EQ(meas.SelectedChannel, wxS("None"));
}

TEST_F(ConfigProviderTest, StoredNumericEntitiesGoToTheirPositionOrTheFirstNoneEntity)
{
    FakeChannel& channel = list.Add("A");
    CUIContinuousNumericalEntitySet stored;
    stored.MeasEntities[1].SelectedChannel = wxS("A");
    stored.MeasEntities[1].AveragingCount = 512;
    stored.MeasEntities[2].SelectedChannel = wxS("A");
    stored.MeasEntities[2].Measurand = PeakText;
    channel.Configs[1].SetNumeric(stored);

    FakeNumericWindow window(MEAS_WINDOW_CONTINUOUS, log, "w");
    window.Entities.MeasEntities[0].SelectedChannel = wxString(); // empty: no target
    window.Entities.MeasEntities[2].SelectedChannel = wxS("Other");
    CChannelConfigProvider provider(MEAS_WINDOW_CONTINUOUS, list);
    // Stored entry 1 finds its own position free and goes there. Stored entry 2 finds "Other" in
    // its place, so the search restarts at 0: entry 0 is empty text and not "None", 1 has just
    // been filled, 2 is taken, and it ends at 3.
    EXPECT_TRUE(window.UpdateConfigEntities(provider));

    const auto& meas = window.Entities.MeasEntities;
    EXPECT_EQ(meas[0].SelectedChannel, wxString());
    EXPECT_EQ(meas[1].AveragingCount, 512); // same position
    EXPECT_EQ(meas[2].SelectedChannel, wxS("Other"));
    EXPECT_EQ(meas[3].SelectedChannel, wxS("A")); // first "None" from 0
    EXPECT_EQ(meas[3].Measurand, wxS("Peak"));
}

TEST_F(ConfigProviderTest, ValidAndOtherKindConfigurationsAreNotHandedOut)
{
    FakeChannel& channel = list.Add("A");
    // Function 0 belongs to the continuous kind, 2. Without it the channel cannot supply a default
    // entry, so the result depends on the stored configurations alone.
    channel.Functions[0] = false; // no default either
    CUIContinuousNumericalEntitySet stored;
    stored.MeasEntities[0].SelectedChannel = wxS("A");
    channel.Configs[0].SetNumeric(stored);
    channel.Configs[0].SetValid(true);
    // This slot is not marked valid, but its kind is 3 and the window asks for 2, so it is passed
    // over.
    channel.Configs[1].SetBurstNumeric(stored);

    FakeNumericWindow window(MEAS_WINDOW_CONTINUOUS, log, "w");
    CChannelConfigProvider provider(MEAS_WINDOW_CONTINUOUS, list);
    EXPECT_FALSE(window.UpdateConfigEntities(provider));

    // Clearing the flag is enough for slot 0 to be delivered. Function 0 is still off, so stored
    // entries do not need the function flag that default entries need.
    channel.Configs[0].SetValid(false);
    EXPECT_TRUE(window.UpdateConfigEntities(provider));
}

TEST_F(ConfigProviderTest, AClosedAndReopenedWindowGetsBackExactlyItsOwnEntities)
{
    FakeChannel& a = list.Add("A");
    FakeChannel& b = list.Add("B");
    FakeNumericWindow closing(MEAS_WINDOW_BURST, log, "w");
    // B is put before A, with a gap between them, against the list order. Default filling would
    // give A at 0 and B at 1, so the layout found after reopening can only come from the stored
    // entries.
    auto& meas = closing.Entities.MeasEntities;
    meas[0].SelectedChannel = wxS("B");
    meas[0].View = true;
    meas[0].AveragingCount = 256;
    meas[2].SelectedChannel = wxS("A");
    meas[2].View = true;
    meas[2].Measurand = RandomText;
    // A math result over both channels is stored into both configurations.
    auto& math = closing.Entities.MathEntities[1];
    math.View = true;
    // Feed names count from 1, so "Meas 1" is entry 0 with channel B and "Meas 3" is entry 2 with
    // channel A.
    math.Feed1 = wxS("Meas 1");
    math.Feed2 = wxS("Meas 3");
    math.Operation = 1;

    CChannelConfigUpdater updater(MEAS_WINDOW_BURST, list, 2);
    // The result is false although both channels now hold a configuration in slot 2, so the test
    // looks at the configurations themselves.
    EXPECT_FALSE(closing.UpdateConfigEntities(updater));

    ASSERT_EQ(a.Configs[2].GetKind(), MEAS_WINDOW_BURST);
    const CUIContinuousNumericalEntitySet* storedA = a.Configs[2].GetNumericEntities();
    ASSERT_NE(storedA, nullptr);
    EXPECT_EQ(storedA->MeasEntities[2].Measurand, wxS("Random"));
    EXPECT_EQ(storedA->MeasEntities[0].SelectedChannel, wxS("None")); // B's entity keeps its default
    // In a channel's own copy, the feed that referred to that channel now reads "Meas 2" and the
    // other feed is unchanged. A was "Meas 3", so its Feed2 differs; B was "Meas 1", so its Feed1
    // differs.
    EXPECT_EQ(storedA->MathEntities[1].Feed1, wxS("Meas 1"));
    EXPECT_EQ(storedA->MathEntities[1].Feed2, wxS("Meas 2"));
    const CUIContinuousNumericalEntitySet* storedB = b.Configs[2].GetNumericEntities();
    ASSERT_NE(storedB, nullptr);
    EXPECT_EQ(storedB->MeasEntities[0].AveragingCount, 256);
    EXPECT_EQ(storedB->MeasEntities[2].SelectedChannel, wxS("None"));
    EXPECT_EQ(storedB->MathEntities[1].Feed1, wxS("Meas 2"));
    EXPECT_EQ(storedB->MathEntities[1].Feed2, wxS("Meas 3"));
    // The math entry at 0 was not in use in the closing window and keeps its default.
    EXPECT_EQ(storedB->MathEntities[0].Feed1, wxS("None"));

    FakeNumericWindow reopened(MEAS_WINDOW_BURST, log, "r");
    CChannelConfigProvider provider(MEAS_WINDOW_BURST, list);
    // Each channel stored only its own entry at its old position, so the two deliveries fill 0 and
    // 2 without overlapping and leave 1 and 3 free.
    EXPECT_TRUE(reopened.UpdateConfigEntities(provider));
    const auto& back = reopened.Entities.MeasEntities;
    EXPECT_EQ(back[0].SelectedChannel, wxS("B"));
    EXPECT_EQ(back[0].AveragingCount, 256);
    EXPECT_EQ(back[2].SelectedChannel, wxS("A"));
    EXPECT_EQ(back[2].Measurand, wxS("Random"));
    EXPECT_EQ(back[1].SelectedChannel, wxS("None"));
    EXPECT_EQ(back[3].SelectedChannel, wxS("None"));
    // Stored math results are never delivered.
    EXPECT_EQ(reopened.Entities.MathEntities[1].Feed1, wxS("None"));
}

TEST_F(ConfigProviderTest, StatisticsWindowsTakeOneChannelEntityPerStoredConfiguration)
{
    FakeChannel& channel = list.Add("A");
    CUIStatisticMeasEntityContainer stored;
    stored.ChannelEntities[0].SelectedChannel = wxS("A");
    stored.ChannelEntities[0].XMarkerEnabled = true;
    stored.ChannelEntities[1].SelectedChannel = wxS("A");
    channel.Configs[3].SetStatistics(stored);

    FakeNumericWindow window(MEAS_WINDOW_STATISTICS, log, "s");
    window.Statistics.ChannelEntities[0].SelectedChannel = wxS("Other");
    // The container holds two entries for A and the window has 0 occupied. The first stored entry,
    // the one with the X marker, moves to 1, and the second is not delivered, so 2 stays "None".
    CChannelConfigProvider provider(MEAS_WINDOW_STATISTICS, list);
    EXPECT_TRUE(window.UpdateConfigEntities(provider));
    const auto& entities = window.Statistics.ChannelEntities;
    EXPECT_EQ(entities[1].SelectedChannel, wxS("A"));
    EXPECT_TRUE(entities[1].XMarkerEnabled);
    EXPECT_EQ(entities[2].SelectedChannel, wxS("None"));

    // Without anything stored the default takes the first free entity and
    // switches both markers on.
    FakeChannelList other;
    FakeChannel& fresh = other.Add("F");
    fresh.Supported[{3, 30}] = true;
    FakeNumericWindow empty(MEAS_WINDOW_STATISTICS, log, "e");
    // Preset to Peak, so that Average in the last check shows that the default entry overwrites
    // the measurand too.
    empty.Statistics.ChannelEntities[0].Measurand = PeakText;
    CChannelConfigProvider defaults(MEAS_WINDOW_STATISTICS, other);
    EXPECT_TRUE(empty.UpdateConfigEntities(defaults));
    const auto& first = empty.Statistics.ChannelEntities[0];
    EXPECT_EQ(first.SelectedChannel, wxS("F"));
    EXPECT_TRUE(first.XMarkerEnabled && first.YMarkerEnabled && first.View && first.IsSelected);
    EXPECT_EQ(first.Measurand, wxS("Average"));
}

TEST_F(ConfigProviderTest, StatisticsAndTimeslotUpdatersStoreOnlyForTheirKind)
{
    FakeChannel& a = list.Add("A");
    FakeNumericWindow statistics(MEAS_WINDOW_STATISTICS, log, "s");
    statistics.Statistics.ChannelEntities[3].SelectedChannel = wxS("A");
    statistics.Statistics.ChannelEntities[3].YMarkerEnabled = true;

    // The window is of kind 6 and this updater was made for kind 2, so nothing is stored and the
    // channel's slot stays at kind 0.
    CChannelConfigUpdater wrongKind(MEAS_WINDOW_CONTINUOUS, list, 0);
    EXPECT_FALSE(statistics.UpdateConfigEntities(wrongKind));
    EXPECT_EQ(a.Configs[0].GetKind(), 0);

    // Raised beforehand to show that the updater clears it. The setters of CChannelMeasConfig
    // leave the flag alone, and the provider skips configurations that have it set, so without
    // this step the stored entry could not be delivered again.
    a.Configs[1].SetValid(true);
    CChannelConfigUpdater updater(MEAS_WINDOW_STATISTICS, list, 1);
    EXPECT_FALSE(statistics.UpdateConfigEntities(updater));
    ASSERT_EQ(a.Configs[1].GetKind(), MEAS_WINDOW_STATISTICS);
    EXPECT_FALSE(a.Configs[1].IsValid());
    EXPECT_TRUE(a.Configs[1].GetStatisticsContainer()->ChannelEntities[3].YMarkerEnabled);

    FakeNumericWindow timeslot(MEAS_WINDOW_TIMESLOT, log, "t");
    timeslot.Timeslot.SelectedChannel = wxS("A");
    timeslot.Timeslot.ActiveTS = wxS("1-4");
    // The single-channel updater skips the kind test.
    CSingleChannelConfigUpdater single(MEAS_WINDOW_CONTINUOUS, 2, a);
    // The updater was created with the continuous kind, yet the slot ends up as a time-slot
    // configuration: the stored kind follows the entity that the window hands over.
    EXPECT_FALSE(timeslot.UpdateConfigEntities(single));
    ASSERT_EQ(a.Configs[2].GetKind(), MEAS_WINDOW_TIMESLOT);

    FakeNumericWindow reopened(MEAS_WINDOW_TIMESLOT, log, "r");
    CChannelConfigProvider provider(MEAS_WINDOW_TIMESLOT, list);
    // Slot 1 of the same channel still holds statistics; the provider passes over it and delivers
    // the time-slot entry from slot 2.
    EXPECT_TRUE(reopened.UpdateConfigEntities(provider));
    EXPECT_EQ(reopened.Timeslot.ActiveTS, wxS("1-4"));
    EXPECT_EQ(reopened.Timeslot.SelectedChannel, wxS("A"));
}

TEST_F(ConfigProviderTest, TheProviderBringsStoredFeedsUpToTheChannelsCurrentName)
{
    FakeChannel& channel = list.Add("New");
    CUITimeslotMeasConfigEntity stored;
    // The name stored in the entry no longer matches the channel that owns the configuration, as
    // happens when a channel is renamed after the window was closed.
    stored.SelectedChannel = wxS("Old");
    channel.Configs[0].SetTimeslot(stored);

    FakeNumericWindow window(MEAS_WINDOW_TIMESLOT, log, "t");
    CChannelConfigProvider provider(MEAS_WINDOW_TIMESLOT, list);
    EXPECT_TRUE(window.UpdateConfigEntities(provider));
    // The provider writes the channel's present name into the entry on delivery. If the old name
    // were kept, the window would refer to a channel that is not in the list.
    EXPECT_EQ(window.Timeslot.SelectedChannel, wxS("New"));
}
