// The set-up the program comes up with, in the real main window with the
// program's own windows and the simulated sensors "A" and "B": the main
// window built again as at the next start of the program.
#include "../numerical/NumericalWindowFixture.h"

#include "RecordingFileChoosers.h"

#include <algorithm>

using namespace HvTest;

namespace
{
class StartUpSetUpTest : public CNumericalWindowTest
{
protected:
    // Closes the main window and builds it again; the start-up step opens
    // what the kept set-up holds, or the default window.
    void Restart(size_t expectedWindows, bool keepSetUp = true)
    {
        CloseAndBuildAgain(keepSetUp);
        if (HasFatalFailure())
            return;
        m_frame->Show();
        ASSERT_TRUE(WaitUntil(
            [&] { return Settled(ExpectedChannels()) && m_frame->GetMeasWindowCount() == expectedWindows; },
            std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
    size_t BoxesWithText(const wxString& start) const
    {
        const auto& boxes = m_boxes.Boxes();
        return static_cast<size_t>(std::count_if(boxes.begin(), boxes.end(),
                                                 [&](const SRecordedBox& box) { return box.text.StartsWith(start); }));
    }

    CRecordingFileChoosers m_choosers;
};
} // namespace

TEST_F(StartUpSetUpTest, AStartWithDefaultSettingsLeavesNothingToSave)
{
    Restart(1, false);
    ASSERT_EQ(m_frame->GetMeasWindowRecord(0)->GetWindowKind(), MEAS_WINDOW_CONTINUOUS);
    ASSERT_TRUE(m_frame->IsMeasuring());
    EXPECT_FALSE(m_frame->IsTaskModified());
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(ID_MENU_SAVE_TASK_AS));

    // File > Open goes to the file chooser without a question.
    Command(ID_MENU_OPEN_TASK);
    EXPECT_EQ(BoxesWithText(wxS("Taskfile was modified")), 0u);
    EXPECT_EQ(m_choosers.Requests().size(), 1u);
}
