// The trace data thread on buffers the test fills as the processing thread
// does: whole acquisitions only, result kinds, math in the display's unit,
// drags that hold the data, a sensor that went away, and stopping.
#include "TraceDataThreadFixture.h"

#include "UnitConversion.h"

#include <cmath>

using HvTest::Support;
using HvTest::TraceDataThreadTest;

TEST_F(TraceDataThreadTest, WholeAcquisitionsAreHandedOnAndAHalfOneWaits)
{
    m_window->Bind(0, wxS("A"));
    ASSERT_TRUE(m_window->diagram.SetHorResolution(4));
    BindBuffer(0, 0);
    ASSERT_FALSE(IsMultiResultTraceSensor(*m_nodes[0]));
    std::vector<double> values(10);
    for (int i = 0; i < 10; ++i)
        values[i] = -i;
    Append(0, values, values);
    Wake();
    ASSERT_TRUE(WaitForIntake(2));
    const auto intake = m_display->Intake();
    ASSERT_EQ(intake.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(intake[i].trace, 0);
        EXPECT_EQ(intake[i].subTrace, -1);
        EXPECT_TRUE(intake[i].fromSensorA);
        EXPECT_EQ(intake[i].first, -4.0 * i);
        EXPECT_EQ(intake[i].n, 4);
    }
    EXPECT_EQ(Pending(0), 2u);
    EXPECT_EQ(Stored(0, 4), (std::vector<double>{-4, -5, -6, -7}));

    // The rest completes the third acquisition.
    Append(0, {-10.0, -11.0}, {-10.0, -11.0});
    Wake();
    ASSERT_TRUE(WaitForIntake(3));
    EXPECT_EQ(m_display->Intake()[2].first, -8.0);
    EXPECT_EQ(Pending(0), 0u);
}

TEST_F(TraceDataThreadTest, AMultiResultSensorsKindsGoToTheTracesThatShowThem)
{
    Support(*m_nodes[0], {{3, 30}});
    ASSERT_TRUE(IsMultiResultTraceSensor(*m_nodes[0]));
    m_window->Bind(0, wxS("A"), PeakText);
    m_window->Bind(1, wxS("A"), AverageText);
    m_window->diagram.SetHorResolution(4);
    BindBuffer(0, 0);
    std::vector<double> acquisition = Constant(4, -10.0); // Average
    for (double v : Constant(4, -20.0))                   // Random
        acquisition.push_back(v);
    for (double v : Constant(4, -5.0)) // Peak
        acquisition.push_back(v);
    Append(0, acquisition, Constant(12, 1e-3));
    Wake();
    ASSERT_TRUE(WaitForIntake(3));
    const auto intake = m_display->Intake();
    ASSERT_EQ(intake.size(), 3u);
    EXPECT_EQ(intake[0].trace, 1);
    EXPECT_EQ(intake[0].subTrace, 0);
    EXPECT_EQ(intake[0].first, -10.0);
    EXPECT_EQ(intake[1].trace, -1);
    EXPECT_EQ(intake[1].subTrace, 1);
    EXPECT_EQ(intake[1].first, -20.0);
    EXPECT_EQ(intake[2].trace, 0);
    EXPECT_EQ(intake[2].subTrace, 2);
    EXPECT_EQ(intake[2].first, -5.0);
    EXPECT_EQ(Stored(1, 4), Constant(4, -10.0));
    EXPECT_EQ(Stored(0, 4), Constant(4, -5.0));
    EXPECT_EQ(Pending(0), 0u);
}

TEST_F(TraceDataThreadTest, ASingleResultSensorsBlockIsAverageAndFeedsNoPeakTrace)
{
    m_window->Bind(2, wxS("B"), PeakText);
    m_window->diagram.SetHorResolution(4);
    BindBuffer(2, 1);
    Append(1, Constant(4, -7.0), Constant(4, 2e-4));
    Wake();
    ASSERT_TRUE(WaitForIntake(1));
    const auto intake = m_display->Intake();
    EXPECT_EQ(intake[0].trace, -1);
    EXPECT_EQ(intake[0].subTrace, -1);
    EXPECT_FALSE(m_display->IsTraceValid(2));
}

TEST_F(TraceDataThreadTest, MathChannelsAreComputedInTheUnitTheyAreShownIn)
{
    m_window->Bind(0, wxS("A"));
    m_window->Bind(1, wxS("B"));
    m_window->diagram.SetHorResolution(4);
    BindBuffer(0, 0);
    BindBuffer(1, 1);
    // M1 waits for a feed "None"; M2 = Trace 1 / Trace 2; M3 = Trace 1 -
    // Trace 2; M4 = Trace 1 / 1 mW.
    const struct
    {
        const char* feed2;
        const char* feed2Value;
        int operation;
    } channels[4] = {{"None", "None", 0}, {"Trace 2", "B av", 0}, {"Trace 2", "B av", 1}, {"0.001", "0.001", 0}};
    for (int b = 0; b < 4; ++b)
    {
        CUITraceMathDlgEntity& math = m_window->maths[b];
        math.Feed1 = wxS("Trace 1");
        math.Feed2 = channels[b].feed2;
        math.OperationCode = channels[b].operation;
        math.View = true;
        m_window->feedValues[b][0] = wxS("A av");
        m_window->feedValues[b][1] = channels[b].feed2Value;
    }
    m_window->flags.MathUseCount[0] = 3;
    m_window->flags.MathUseCount[1] = 2;

    // 3 mW on A, 1 mW on B.
    const double ratioDb = 10.0 * std::log10(3.0);
    const double diffDbm = 10.0 * std::log10(2e-3) + 30.0;
    const struct
    {
        int unitMode;
        double ratio;
        double diff;
    } cases[] = {
        {2, ratioDb, diffDbm},                       // dBm: ratios in dB, the difference in dBm
        {3, ratioDb, diffDbm + DBM_TO_DBUV_OFFSET}, // dBuV: the difference in dBuV
        {0, 3.0, 2e-3},                              // W: linear
    };
    int expectedIntake = 0;
    for (const auto& c : cases)
    {
        m_window->flags.UnitMode = c.unitMode;
        Append(1, Constant(4, -30.0), Constant(4, 1e-3));
        Append(0, Constant(4, -25.0), Constant(4, 3e-3));
        Wake();
        // Trace 1 with three math channels, trace 2 with two.
        expectedIntake += 7;
        ASSERT_TRUE(WaitForIntake(expectedIntake)) << c.unitMode;
        EXPECT_NEAR(Stored(5, 1)[0], c.ratio, 1e-9) << c.unitMode;
        EXPECT_NEAR(Stored(6, 1)[0], c.diff, 1e-9) << c.unitMode;
        EXPECT_NEAR(Stored(7, 1)[0], c.ratio, 1e-9) << c.unitMode;
        EXPECT_FALSE(m_display->IsTraceValid(4));
    }
    for (const auto& intake : m_display->Intake())
        EXPECT_NE(intake.trace, 4);
}

TEST_F(TraceDataThreadTest, ABlockOfASensorThatWentAwayIsHandedOnFreshWithoutMath)
{
    // The trace's sensor has no node any more, its buffer is still bound.
    m_window->Bind(0, wxS("Gone"));
    m_window->diagram.SetHorResolution(4);
    BindBuffer(0, 0);
    m_window->maths[0].Feed1 = wxS("Trace 1");
    m_window->maths[0].Feed2 = wxS("0.001");
    m_window->maths[0].OperationCode = 0;
    m_window->feedValues[0][1] = wxS("0.001");
    m_window->flags.MathUseCount[0] = 1;
    Append(0, {1.0, 2.0, 3.0, 4.0}, {});
    Wake();
    ASSERT_TRUE(WaitForIntake(1));
    EXPECT_EQ(Stored(0, 4), (std::vector<double>{1, 2, 3, 4}));
    Append(0, {5.0, 6.0, 7.0, 8.0}, {});
    Wake();
    ASSERT_TRUE(WaitForIntake(2));
    EXPECT_EQ(Stored(0, 4), (std::vector<double>{5, 6, 7, 8}));
    EXPECT_EQ(Pending(0), 0u);
    EXPECT_EQ(m_display->IntakeCount(), 2);
}

TEST_F(TraceDataThreadTest, DraggedTriggerMarksHoldTheirDataUntilReleased)
{
    m_window->Bind(0, wxS("A"));
    m_window->diagram.SetHorResolution(4);
    BindBuffer(0, 0);

    // The trigger point: no trace is read, the new-data flag stays.
    m_display->GetTriggerTimeMark().m_dragging = true;
    Append(0, Constant(4, -1.0), Constant(4, 1e-3));
    Wake();
    SyncPasses();
    EXPECT_EQ(m_display->IntakeCount(), 0);
    EXPECT_EQ(m_window->flags.NewData.load(), 1);
    EXPECT_EQ(Pending(0), 4u);
    m_display->GetTriggerTimeMark().m_dragging = false;
    m_wake.Post();
    ASSERT_TRUE(WaitForIntake(1));

    // A delay mark of the trace's sensor: that sensor's data waits.
    m_display->GetTriggerDelayMark(0).m_dragging = true;
    Append(0, Constant(4, -2.0), Constant(4, 1e-3));
    Wake();
    SyncPasses();
    EXPECT_EQ(m_display->IntakeCount(), 1);
    EXPECT_EQ(Pending(0), 4u);
    m_display->GetTriggerDelayMark(0).m_dragging = false;
    Wake();
    ASSERT_TRUE(WaitForIntake(2));
    EXPECT_EQ(m_display->Intake()[1].first, -2.0);
}

TEST_F(TraceDataThreadTest, ARefreshRequestOnlyMarksTheDisplayForTheTimer)
{
    const int repaints = m_window->tableRepaints;
    m_window->flags.RefreshRequest = true;
    m_window->flags.NewData = 1;
    m_wake.Post();
    ASSERT_TRUE(HvTest::WaitUntil(
        [&] {
            return !m_window->flags.RefreshRequest.load() &&
                   (m_display->IsRedrawPending() || m_window->tableRepaints > repaints);
        }));
    EXPECT_EQ(m_window->flags.NewData.load(), 1);
    EXPECT_EQ(m_display->IntakeCount(), 0);
}

TEST_F(TraceDataThreadTest, StopEndsAWaitingThreadAtOnce)
{
    cxStopWorker(m_thread, &m_exit);
    EXPECT_EQ(m_thread, nullptr);
    // A wake-up after the end is never served.
    Wake();
    EXPECT_EQ(m_exit.TryWait(), wxSEMA_BUSY);
}
