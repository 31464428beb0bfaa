// The rules of the measurement settings dialogs without their windows: the
// commits of a gate's fields and its stores, the trigger window tests and
// what a trigger page sends, the master buttons and source clashes, the
// course of a zeroing run and the single-precision values of the averaging
// dialogs.
#include "AveragingSettingsPlan.h"
#include "ChannelSettingIds.h"
#include "GateSettingsPlan.h"
#include "MeasWindowKinds.h"
#include "TriggerMasterPlan.h"
#include "TriggerParams.h"
#include "TriggerSettingsPlan.h"
#include "ZeroingRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
SGatePage Page(const char* start, const char* length, const char* fenceStart, const char* fenceLength)
{
    SGatePage page;
    page.Texts[GATE_FIELD_START] = start;
    page.Texts[GATE_FIELD_LENGTH] = length;
    page.Texts[GATE_FIELD_FENCE_START] = fenceStart;
    page.Texts[GATE_FIELD_FENCE_LENGTH] = fenceLength;
    return page;
}
} // namespace

TEST(GateCommitTest, EachCommitCorrectsTheGatesFieldsAsTheRulesSay)
{
    struct SCase
    {
        const char* what;
        int gate;
        EGateField field;
        SGatePage page;
        const char* expected[GATE_FIELD_COUNT];
    };
    const SCase cases[] = {
        {"above 999.999 s", 1, GATE_FIELD_LENGTH, Page("0s", "1000", "0s", "0s"),
         {"0s", "999.999 s", "0s", "0s"}},
        {"999.999 s itself", 1, GATE_FIELD_START, Page("999.999", "10u", "0s", "0s"),
         {"999.999 s", "10u", "0s", "0s"}},
        {"negative fence length", 1, GATE_FIELD_FENCE_LENGTH, Page("0s", "10u", "0s", "-1u"),
         {"0s", "10u", "0s", "0.000 s"}},
        {"negative gate length", 1, GATE_FIELD_LENGTH, Page("0s", "-1u", "0s", "0s"),
         {"0s", "0.000 s", "0s", "0s"}},
        {"fence longer than the room", 1, GATE_FIELD_FENCE_LENGTH, Page("0s", "10u", "4u", "8u"),
         {"0s", "10u", "4u", "6.000 us"}},
        {"fence start beyond, no length", 1, GATE_FIELD_FENCE_START, Page("0s", "10u", "12u", "0s"),
         {"0s", "10u", "10.000 us", "0s"}},
        {"fence start beyond with length", 1, GATE_FIELD_FENCE_START, Page("0s", "10u", "12u", "5u"),
         {"0s", "10u", "10.000 us", "0.000 s"}},
        {"negative fence start that fits", 1, GATE_FIELD_FENCE_START, Page("0s", "10u", "-2u", "1u"),
         {"0s", "10u", "0.000 s", "1u"}},
        {"gate 1's zero text has no blank", 0, GATE_FIELD_START, Page("5u", "10u", "0s", "-1u"),
         {"5.000 us", "10u", "0s", "0.000s"}},
        {"gate 2's zero text has its blank", 1, GATE_FIELD_START, Page("5u", "10u", "0s", "-1u"),
         {"5.000 us", "10u", "0s", "0.000 s"}},
        {"unreadable length shows the default memory", 0, GATE_FIELD_LENGTH, Page("0s", "x", "0s", "0s"),
         {"0s", "10.000 us", "0s", "0s"}},
    };
    for (const SCase& c : cases)
    {
        SGatePage page = c.page;
        CommitGateField(c.gate, c.field, page);
        for (int field = 0; field < GATE_FIELD_COUNT; ++field)
            EXPECT_EQ(page.Texts[field], wxString(c.expected[field])) << c.what << ", field " << field;
    }
}

TEST(GateCommitTest, AnUnreadableTextPutsBackWhatThePageShowedBeforeIt)
{
    // A fence shortened to the room left is what the page shows.
    SGatePage page = Page("0s", "10u", "4u", "8u");
    CommitGateField(1, GATE_FIELD_FENCE_LENGTH, page);
    page.Texts[GATE_FIELD_FENCE_LENGTH] = wxS("abc");
    CommitGateField(1, GATE_FIELD_FENCE_LENGTH, page);
    EXPECT_EQ(page.Texts[GATE_FIELD_FENCE_LENGTH], wxS("6.000 us"));
    // A fitting fence start is shown from the gate start.
    page = Page("10u", "100u", "50u", "2u");
    RememberShownGateValues(page);
    page.Texts[GATE_FIELD_FENCE_START] = wxS("?");
    CommitGateField(1, GATE_FIELD_FENCE_START, page);
    EXPECT_EQ(page.Texts[GATE_FIELD_FENCE_START], wxS("50.000 us"));
    // A negative start shows 0 s, and a typo after it keeps the 0 s.
    page.Texts[GATE_FIELD_FENCE_START] = wxS("-1");
    CommitGateField(1, GATE_FIELD_FENCE_START, page);
    EXPECT_EQ(page.Texts[GATE_FIELD_FENCE_START], wxS("0.000 s"));
    page.Texts[GATE_FIELD_FENCE_START] = wxS("--5");
    CommitGateField(1, GATE_FIELD_FENCE_START, page);
    EXPECT_EQ(page.Texts[GATE_FIELD_FENCE_START], wxS("0.000 s"));
    // A limited length is remembered as shown.
    page.Texts[GATE_FIELD_LENGTH] = wxS("2000");
    CommitGateField(1, GATE_FIELD_LENGTH, page);
    page.Texts[GATE_FIELD_LENGTH] = wxS("");
    CommitGateField(1, GATE_FIELD_LENGTH, page);
    EXPECT_EQ(page.Texts[GATE_FIELD_LENGTH], wxS("999.999 s"));
}

TEST(GateStoresTest, SixStoresPerGateInOrderWithTheFenceStartFromTheTrigger)
{
    const wxString texts[GATE_FIELD_COUNT] = {wxS("10u"), wxS("20u"), wxS("5u"), wxS("x")};
    const std::vector<SGateStore> gate1 = PlanGateStores(0, texts, false, true);
    ASSERT_EQ(gate1.size(), 6u);
    const int ids1[] = {8050, 8051, 8053, 8054, 8055, 8049};
    const double values1[] = {10e-6, 20e-6, 15e-6, 0.0, 0.0, 1.0};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(gate1[i].Id, ids1[i]);
        EXPECT_NEAR(gate1[i].Value, values1[i], 1e-15) << i;
    }
    const int ids4[] = {8069, 8070, 8071, 8072, 8073, 8068};
    const std::vector<SGateStore> gate4 = PlanGateStores(3, texts, true, false);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(gate4[i].Id, ids4[i]);
    EXPECT_EQ(PlanGateStores(1, texts, true, false)[5].Id, 8056);
}

TEST(TriggerWindowTestsTest, TheActiveWindowDecidesWhatAPageOffers)
{
    struct SCase
    {
        bool capable;
        int kind;
        bool withoutGate;
        bool burst, timeslot, immediate;
    };
    const SCase cases[] = {
        {true, MEAS_WINDOW_TRACE, false, false, false, false},
        {true, MEAS_WINDOW_CONTINUOUS, false, false, false, true},
        {true, MEAS_WINDOW_BURST, false, true, false, false},
        {true, MEAS_WINDOW_TIMESLOT, false, false, true, false},
        {true, MEAS_WINDOW_STATISTICS, true, false, false, true},
        {true, MEAS_WINDOW_STATISTICS, false, false, false, false},
        {false, MEAS_WINDOW_BURST, false, false, false, true},
    };
    for (const SCase& c : cases)
    {
        const STriggerWindowTests tests = EvaluateTriggerWindowTests(c.capable, c.kind, c.withoutGate);
        EXPECT_EQ(tests.Burst, c.burst) << c.kind;
        EXPECT_EQ(tests.Timeslot, c.timeslot) << c.kind;
        EXPECT_EQ(tests.Immediate, c.immediate) << c.kind;
    }
}

namespace
{
std::vector<int> Ids(const STriggerApplyPlan& plan)
{
    std::vector<int> ids;
    for (const STriggerSend& send : plan.Sends)
        ids.push_back(send.Id);
    return ids;
}

STriggerPageState TracePage()
{
    STriggerPageState page;
    page.Internal = true;
    page.SlopePositive = true;
    page.Level = wxS("-10.0");
    page.AutoShown = true;
    page.AutoTicked = true;
    page.Delay = wxS("0.000 s");
    page.Dropout = wxS("25.000 ns");
    page.Hysteresis = wxS("0.5");
    page.Holdoff = wxS("0.000 s");
    return page;
}
} // namespace

TEST(TriggerApplyPlanTest, WhatAPageSendsFollowsTheWindowTestsAndTheFieldsShown)
{
    const CTriggerParams stored;
    STriggerPageState page = TracePage();
    STriggerApplyPlan plan = PlanTriggerApply({}, page, stored);
    // The source is unchanged, so it is not sent; nothing changed.
    EXPECT_EQ(Ids(plan), (std::vector<int>{CSID_TriggerSlope, CSID_TriggerLevel, CSID_TriggerMode, CSID_TriggerDelay,
                                           CSID_TriggerDropout, CSID_TriggerHysteresis, CSID_TriggerHoldoff,
                                           CSID_TriggerLock}));
    EXPECT_TRUE(plan.SlopeSent);
    EXPECT_FALSE(plan.Changed);

    STriggerWindowTests burst;
    burst.Burst = true;
    EXPECT_EQ(Ids(PlanTriggerApply(burst, page, stored)),
              (std::vector<int>{CSID_TriggerLevel, CSID_TriggerDropout, CSID_TriggerHysteresis, CSID_TriggerHoldoff}));
    STriggerWindowTests immediate;
    immediate.Immediate = true;
    EXPECT_TRUE(PlanTriggerApply(immediate, page, stored).Sends.empty());

    // A changed source is sent and marks the channel; "---" fields are not
    // sent at all (the stored values stay).
    page.Internal = false;
    page.External = true;
    page.Level = wxS("---");
    page.Delay = wxS("---");
    plan = PlanTriggerApply({}, page, stored);
    EXPECT_EQ(plan.Sends.front().Id, CSID_TriggerSource);
    EXPECT_DOUBLE_EQ(plan.Sends.front().Value, 1.0);
    EXPECT_TRUE(plan.Changed);
    for (int id : Ids(plan))
    {
        EXPECT_NE(id, CSID_TriggerLevel);
        EXPECT_NE(id, CSID_TriggerDelay);
    }
    // Changing only the hysteresis leaves the channel off the changed list;
    // the level by any amount puts it on.
    page = TracePage();
    page.Hysteresis = wxS("3.0");
    EXPECT_FALSE(PlanTriggerApply({}, page, stored).Changed);
    page.Level = wxS("-9.9");
    EXPECT_TRUE(PlanTriggerApply({}, page, stored).Changed);
    // No button ticked (a stored IMM) sends source 0.
    CTriggerParams immediateSource;
    immediateSource.TriggerSource = 2;
    page.Internal = false;
    plan = PlanTriggerApply({}, page, immediateSource);
    EXPECT_EQ(plan.Sends.front().Id, CSID_TriggerSource);
    EXPECT_DOUBLE_EQ(plan.Sends.front().Value, 0.0);
}

TEST(TriggerMasterPlanTest, OneMasterAndTheProposedPort)
{
    std::vector<SMasterRow> rows(3);
    rows[0].HasExt2 = true;
    rows[0].Master = true;
    rows[0].PortExt = true;
    rows[0].PortsEnabled = true;
    rows[1].HasExt2 = true;
    rows[1].Source = 5;
    rows[2].HasExt2 = true;
    rows[2].Source = 1;

    rows[1].Master = true;
    ChooseMaster(rows, 1);
    EXPECT_FALSE(rows[0].Master);
    EXPECT_FALSE(rows[0].PortsEnabled);
    EXPECT_TRUE(rows[0].PortExt) << "the former master keeps its ticks";
    EXPECT_TRUE(rows[1].PortExt) << "listening on EXT2, it is offered EXT";
    EXPECT_FALSE(rows[1].PortExt2);

    rows[2].Master = true;
    ChooseMaster(rows, 2);
    EXPECT_TRUE(rows[2].PortExt2);
    EXPECT_FALSE(rows[2].PortExt);

    SMasterRow plain;
    plain.Master = true;
    std::vector<SMasterRow> single{plain};
    UpdateMasterPorts(single);
    EXPECT_TRUE(single[0].PortExt);

    ClearMasters(rows);
    for (const SMasterRow& row : rows)
        EXPECT_FALSE(row.Master || row.PortsEnabled);
}

TEST(TriggerMasterPlanTest, AMasterDoesNotListenOnThePortItDrives)
{
    struct SCase
    {
        int port, source;
        bool ext2;
        int expected;
    };
    for (const SCase& c : {SCase{1, 1, true, 5}, SCase{1, 1, false, 0}, SCase{5, 5, true, 1}, SCase{1, 5, true, 5},
                           SCase{5, 1, true, 1}, SCase{1, 0, true, 0}})
        EXPECT_EQ(ResolveMasterSource(c.port, c.source, c.ext2), c.expected) << c.port << " " << c.source;
}

TEST(ZeroingRunTest, TheRunEndsByItselfOnlyWithoutFailures)
{
    CZeroingRun run;
    run.Expect(2);
    wxString lines;
    EXPECT_EQ(run.Answer(wxS("A"), false, lines), CZeroingRun::STEP_WAIT);
    EXPECT_EQ(lines, wxS("Zeroing A succeeded\r\n"));
    EXPECT_EQ(run.Answer(wxS("B"), false, lines), CZeroingRun::STEP_CLOSE_SOON);

    CZeroingRun failing;
    failing.Expect(2);
    EXPECT_EQ(failing.Answer(wxS("B"), true, lines), CZeroingRun::STEP_WAIT);
    EXPECT_EQ(lines, wxS("Zeroing B failed !\r\nSwitch off signal source !\r\n"));
    failing.TimeOut(lines);
    EXPECT_EQ(lines, wxS("Zeroing timeout !\r\n"));
    // A late answer still counts.
    EXPECT_EQ(failing.Answer(wxS("A"), false, lines), CZeroingRun::STEP_STAY_OPEN);
    EXPECT_EQ(failing.GetFailures(), 1);

    CZeroingRun gone;
    EXPECT_EQ(gone.FailWithoutRequest(wxS("C"), lines), CZeroingRun::STEP_STAY_OPEN);
    EXPECT_EQ(lines, wxS("Zeroing C ...\r\nZeroing C failed !\r\nSwitch off signal source !\r\n"));
}

TEST(AveragingValuesTest, ValuesGoOutInSinglePrecisionAndRereadsLimitThem)
{
    EXPECT_EQ(SinglePrecisionValue(0.02), static_cast<double>(0.02f));
    EXPECT_NE(SinglePrecisionValue(0.02), 0.02);
    EXPECT_DOUBLE_EQ(RereadTimeValue(SEntryReading::NotANumber(), 1e-5, 0.3), 1e-5);
    EXPECT_DOUBLE_EQ(RereadTimeValue(SEntryReading::Number(5.0), 1e-5, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(RereadTimeValue({EEntryKind::Overflow, HUGE_VAL}, 1e-5, 0.3), 0.3);
}
