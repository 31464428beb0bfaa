// Windows that hand their sensors over to one another in the real main
// window with the simulated sensors "A" and "B": when the active window
// closes, the window that becomes active measures live, and the sensors saw
// the closed window's stop before the new window's start.
#include "../numerical/NumericalWindowFixture.h"

#include <cmath>

using namespace HvTest;

namespace
{
class WindowHandoverTest : public CNumericalWindowTest
{
protected:
    void SetUp() override
    {
        CNumericalWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        SetCarrier("100001", 1e-3);
        SetCarrier("100002", 0.5e-3);
    }

    // The window on top reads the carriers of A (0 dBm) and B (-3.01 dBm)
    // as fresh values.
    bool ReadsLive(CUIContinuousNumericalFrame* window)
    {
        return WaitForValues(window, 0, 3, std::chrono::seconds(30)) &&
               WaitForValues(window, 1, 3, std::chrono::seconds(30)) &&
               WaitUntil(
                   [&] {
                       return std::fabs(ShownNumber(window, 0) - 0.0) < 0.05 &&
                              std::fabs(ShownNumber(window, 1) + 3.01) < 0.05;
                   },
                   std::chrono::seconds(30));
    }

    // The last stop the sensor received came before its last start, and a
    // start came at all since the log was cleared.
    static ::testing::AssertionResult StoppedBeforeStarted(const char* serial)
    {
        const std::string log = CommandLog(serial);
        const size_t start = log.rfind("INIT:CONT ON");
        if (start == std::string::npos)
            return ::testing::AssertionFailure() << serial << " was never started again:\n" << log;
        const size_t stopAfter = std::min(log.find("INIT:CONT OFF", start), log.find("ABOR", start));
        if (stopAfter != std::string::npos)
            return ::testing::AssertionFailure() << serial << " was stopped after its start:\n" << log;
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F(WindowHandoverTest, ClosingTheActiveWindowLeavesTheNextOneMeasuringLive)
{
    struct SCase
    {
        const char* name;
        int openClosed;
        int closedKind;
        bool closeBox;
    };
    const SCase cases[] = {
        {"continuous, Window > Close", ID_MENU_CONTINUOUS_WINDOW, MEAS_WINDOW_CONTINUOUS, false},
        {"continuous, close box", ID_MENU_CONTINUOUS_WINDOW, MEAS_WINDOW_CONTINUOUS, true},
        {"statistics, Window > Close", ID_MENU_STATISTICS_WINDOW, MEAS_WINDOW_STATISTICS, false},
        {"trace, close box", ID_MENU_TRACE_WINDOW, MEAS_WINDOW_TRACE, true},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        CUIContinuousNumericalFrame* remaining = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
        ASSERT_NE(remaining, nullptr);
        ASSERT_EQ(remaining->GetNumericMeasEntity(0).SelectedChannel, wxS("A"));
        ASSERT_EQ(remaining->GetNumericMeasEntity(1).SelectedChannel, wxS("B"));
        Command(ID_MENU_START);
        ASSERT_TRUE(ReadsLive(remaining));

        // The second window takes both sensors over while it is active.
        Command(row.openClosed);
        IMeasWindow* closed = m_frame->GetActiveMeasWindowEntry();
        ASSERT_NE(closed, nullptr);
        ASSERT_NE(closed, static_cast<IMeasWindow*>(remaining));
        ASSERT_EQ(closed->GetWindowType(), row.closedKind);
        EXPECT_TRUE(IsPending(remaining));
        ASSERT_TRUE(WaitUntil([&] {
            return Channel("A")->RunState.MeasurementMode == row.closedKind &&
                   Channel("B")->RunState.MeasurementMode == row.closedKind;
        }));
        // Its start sequence has reached both sensors before it closes.
        ASSERT_TRUE(WaitUntil([] {
            return CountInLog("100001", "INIT:CONT ON") + CountInLog("100001", "INIT:IMM") >= 2 &&
                   CountInLog("100002", "INIT:CONT ON") + CountInLog("100002", "INIT:IMM") >= 2;
        }));
        KylSimClearCommandLog("100001");
        KylSimClearCommandLog("100002");

        if (row.closeBox)
            closed->GetFrame()->Close();
        else
            Command(ID_MENU_WINDOW_CLOSE);
        DispatchPendingEvents();
        ASSERT_EQ(m_frame->GetMeasWindowCount(), 1u);
        EXPECT_EQ(m_frame->GetActiveMeasWindowEntry(), static_cast<IMeasWindow*>(remaining));
        EXPECT_FALSE(IsPending(remaining));
        EXPECT_TRUE(m_frame->IsMeasuring());

        EXPECT_TRUE(ReadsLive(remaining)) << ValueText(remaining, 0) << " / " << ValueText(remaining, 1);
        EXPECT_TRUE(Channel("A")->RunState.Running);
        EXPECT_TRUE(Channel("B")->RunState.Running);
        EXPECT_EQ(Channel("A")->RunState.MeasurementMode, MEAS_WINDOW_CONTINUOUS);
        EXPECT_TRUE(StoppedBeforeStarted("100001"));
        EXPECT_TRUE(StoppedBeforeStarted("100002"));

        Command(ID_MENU_STOP);
        remaining->Close();
        DispatchPendingEvents();
        ASSERT_EQ(m_frame->GetMeasWindowCount(), 0u);
    }
}
