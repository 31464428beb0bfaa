// Windows that hand their sensors over to one another in the real main
// window with the simulated sensors "A" and "B": when the active window
// closes, the window that becomes active measures live, and the sensors saw
// the closed window's stop before the new window's start.
#include "../numerical/NumericalWindowFixture.h"

#include "RecordingFileChoosers.h"

#include <wx/filefn.h>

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

namespace
{
// The same bench, with the main window closed and built again as at the
// next start of the program: the start-up loads the kept set-up.
class RestartHandoverTest : public WindowHandoverTest
{
protected:
    void Restart()
    {
        const wxString kept = KeptSetUp();
        m_frame->Close(true);
        ASSERT_TRUE(WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        m_frame = nullptr;
        ASSERT_TRUE(wxFileExists(kept));
        BuildFrame(wxSize(1000, 700));
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        m_frame->Show();
        ASSERT_TRUE(WaitUntil([this] { return Settled(ExpectedChannels()) && m_frame->GetMeasWindowCount() == 4; },
                              std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
    wxString KeptSetUp() const { return m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME; }
    std::vector<wxString> Titles() const
    {
        std::vector<wxString> titles;
        for (size_t position = 0; position < m_frame->GetMeasWindowCount(); ++position)
        {
            wxString title = m_frame->GetMeasWindowRecord(position)->GetWindow()->GetFrame()->GetTitle();
            title.Replace(PENDING_TITLE_SUFFIX, wxEmptyString);
            titles.push_back(title);
        }
        return titles;
    }
    CUIContinuousNumericalFrame* ContinuousAt(size_t position) const
    {
        const CMeasWindowData* record = m_frame->GetMeasWindowRecord(position);
        return record ? dynamic_cast<CUIContinuousNumericalFrame*>(record->GetWindow()) : nullptr;
    }
    // Two continuous windows, a statistics and a trace window, all on A and
    // B, the second continuous one last and active.
    void OpenSharingWindows()
    {
        ASSERT_NE(OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW), nullptr);
        Command(ID_MENU_STATISTICS_WINDOW);
        Command(ID_MENU_TRACE_WINDOW);
        ASSERT_NE(OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW), nullptr);
        ASSERT_EQ(m_frame->GetMeasWindowCount(), 4u);
        Command(ID_MENU_START);
        ASSERT_TRUE(ReadsLive(ContinuousAt(3)));
    }
};
} // namespace

TEST_F(RestartHandoverTest, ATaskRestoredAtStartUpBringsEveryMeasurementBackLive)
{
    OpenSharingWindows();
    Restart();
    ASSERT_TRUE(m_frame->IsMeasuring());
    CUIContinuousNumericalFrame* active = ContinuousAt(3);
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(m_frame->GetActiveMeasWindowEntry(), static_cast<IMeasWindow*>(active));
    EXPECT_TRUE(ReadsLive(active)) << ValueText(active, 0) << " / " << ValueText(active, 1);

    // A sensor that comes after the start-up task takes a free place and
    // leaves the measurements live.
    ASSERT_EQ(KylSimPlug("KYL-18P", "100003"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([this] { return Settled(3); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetActiveMeasWindowEntry(), static_cast<IMeasWindow*>(active));
    EXPECT_TRUE(ReadsLive(active)) << ValueText(active, 0) << " / " << ValueText(active, 1);

    // Each window that takes the sensors over measures them live too.
    CUIContinuousNumericalFrame* first = ContinuousAt(0);
    ASSERT_NE(first, nullptr);
    Activate(first);
    EXPECT_TRUE(ReadsLive(first)) << ValueText(first, 0) << " / " << ValueText(first, 1);
    for (size_t position : {1u, 2u})
    {
        IMeasWindow* window = m_frame->GetMeasWindowRecord(position)->GetWindow();
        Activate(window);
        const int kind = window->GetWindowType();
        EXPECT_TRUE(WaitUntil([&] {
            return Channel("A")->RunState.Running && Channel("A")->RunState.MeasurementMode == kind &&
                   Channel("B")->RunState.Running && Channel("B")->RunState.MeasurementMode == kind;
        })) << "window kind " << kind;
    }
    Activate(active);
    EXPECT_TRUE(ReadsLive(active)) << ValueText(active, 0) << " / " << ValueText(active, 1);
    Command(ID_MENU_STOP);
}

TEST_F(RestartHandoverTest, ARestartThatChangedNothingLeavesTheTaskUnmodifiedAndInItsOrder)
{
    OpenSharingWindows();
    // The windows come back in their order, the first one active as it was.
    Activate(ContinuousAt(0));
    // Saved, the set-up has nothing left to save (a set-up never saved
    // comes back from a close nobody was asked about marked as modified).
    {
        CRecordingFileChoosers choosers;
        choosers.QueueAnswer(m_folders.Root() + wxS("/sharing.tsk"));
        Command(ID_MENU_SAVE_TASK_AS);
        ASSERT_FALSE(m_frame->IsTaskModified());
    }
    const std::vector<wxString> saved = Titles();
    Restart();
    EXPECT_EQ(Titles(), saved);
    EXPECT_EQ(m_frame->GetActiveMeasWindowEntry(), m_frame->GetMeasWindowRecord(0)->GetWindow());
    EXPECT_FALSE(m_frame->IsTaskModified());

    // Open asks nothing of a task nobody changed: the file dialog comes
    // at once (and is cancelled here).
    const size_t boxes = m_boxes.Boxes().size();
    CRecordingFileChoosers choosers;
    Command(ID_MENU_OPEN_TASK);
    EXPECT_EQ(m_boxes.Boxes().size(), boxes);
    EXPECT_EQ(choosers.Requests().size(), 1u);

    // A second restart changes nothing either.
    Restart();
    EXPECT_EQ(Titles(), saved);
    EXPECT_FALSE(m_frame->IsTaskModified());
    Command(ID_MENU_STOP);
}
