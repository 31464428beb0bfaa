// File > Open shows the busy cursor while the task's windows are built and
// until they are drawn: the windows of the task before stand still
// meanwhile, and without it nothing on screen would say that the program
// works.
#include "MainFrameTaskFilesFixture.h"

#include "WindowDraws.h"

#include <wx/utils.h>

using HvTest::WaitUntil;

namespace
{
class TaskOpenBusyCursorTest : public CMainFrameTaskFilesTest
{
};
} // namespace

TEST_F(TaskOpenBusyCursorTest, TheCursorIsBusyWhileTheWindowsAreBuiltAndNotAfter)
{
    Command(ID_MENU_STATISTICS_WINDOW);
    ASSERT_EQ((std::vector<int>{MEAS_WINDOW_STATISTICS}), WindowKinds());
    const wxString path = SaveAs("busy.tsk");
    ASSERT_FALSE(ReadBytes(path).empty());

    // The window kind the task holds notes the cursor as it is built.
    std::vector<bool> busyWhileBuilt;
    m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_STATISTICS,
                                             [&busyWhileBuilt](const SMeasWindowParams& params)
                                             {
                                                 busyWhileBuilt.push_back(wxIsBusy());
                                                 return static_cast<IMeasWindow*>(
                                                     new HvTest::CTestNumericWindow(params));
                                             });
    ASSERT_FALSE(wxIsBusy());
    m_choosers.QueueAnswer(path);
    Command(ID_MENU_OPEN_TASK);

    ASSERT_EQ((std::vector<int>{MEAS_WINDOW_STATISTICS}), WindowKinds());
    ASSERT_EQ(busyWhileBuilt.size(), 1u);
    EXPECT_TRUE(busyWhileBuilt[0]);
    ASSERT_TRUE(WaitUntil([] { return !wxIsBusy(); }));
}

// The new windows appear in a frame of their own after the load: the cursor
// stays busy until that frame, and goes with it.
TEST_F(TaskOpenBusyCursorTest, TheCursorStaysBusyUntilTheNewWindowsAreDrawn)
{
    Command(ID_MENU_STATISTICS_WINDOW);
    const wxString path = SaveAs("drawn.tsk");
    ASSERT_FALSE(ReadBytes(path).empty());
    ASSERT_TRUE(m_frame->IsShownOnScreen());
    ASSERT_EQ(1u, m_frame->GetMeasWindowCount());
    const IMeasWindow* before = m_frame->GetMeasWindowRecord(0)->GetWindow();
    // Whether the cursor was busy in each drawing that showed the task's
    // own window.
    std::vector<bool> busyWhenDrawn;
    HvTest::CWindowDraws draws(m_frame,
                               [this, before, &busyWhenDrawn]
                               {
                                   if (m_frame->GetMeasWindowCount() == 1 &&
                                       m_frame->GetMeasWindowRecord(0)->GetWindow() != before)
                                       busyWhenDrawn.push_back(wxIsBusy());
                               });
    ASSERT_TRUE(draws.IsWatching());
    m_choosers.QueueAnswer(path);
    Command(ID_MENU_OPEN_TASK);

    ASSERT_TRUE(WaitUntil([&busyWhenDrawn] { return !busyWhenDrawn.empty(); }));
    EXPECT_TRUE(busyWhenDrawn.front());
    EXPECT_TRUE(WaitUntil([] { return !wxIsBusy(); }));
}

// A damaged file's message comes with the ordinary cursor: the load is over.
TEST_F(TaskOpenBusyCursorTest, TheMessageOfADamagedFileComesWithTheOrdinaryCursor)
{
    const wxString path = m_folder.FileName("damaged.tsk");
    WriteBytes(path, "not a task");
    bool busyAtMessage = true;
    m_boxes.SetWhileOpen([&busyAtMessage](const HvTest::SRecordedBox&) { busyAtMessage = wxIsBusy(); });
    m_choosers.QueueAnswer(path);
    Command(ID_MENU_OPEN_TASK);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_FALSE(busyAtMessage);
    EXPECT_FALSE(wxIsBusy());
}
