// File > Open shows the busy cursor while the task's windows are built: the
// windows of the task before stand still meanwhile, and without it nothing
// on screen would say that the program works.
#include "MainFrameTaskFilesFixture.h"

#include <wx/utils.h>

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
    EXPECT_FALSE(wxIsBusy());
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
