// The working set-up kept across runs ("_currtsk.tmp"): its name goes with
// it, a task named on the command line does not replace it unasked, and only
// the program's own file is taken for it. Driven through the real main window
// with the simulated sensors "A" and "B" (MainFrameTaskFilesFixture.h); the
// task files are compared byte for byte.
#include "MainFrameTaskFilesFixture.h"

#include "MachineNeeds.h"
#include "SmallFileSystem.h"
#include "UIMainFrameApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class KeptSetUpTest : public CMainFrameTaskFilesTest
{
protected:
    wxString KeptFile() const { return m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME; }
    void ExitAndWait()
    {
        wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
        m_frame->GetEventHandler()->ProcessEvent(exitCommand);
        ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
    }
};

// The kept set-up cannot be written at Exit (a full disk): the next start
// shows the set-up the kept file still holds under that set-up's own name,
// so a save of it goes to its own file, not over the task opened last.
TEST_F(KeptSetUpTest, AKeptSetUpThatCannotBeWrittenKeepsTheNameOfWhatTheKeptFileHolds)
{
    Command(ID_MENU_TRACE_WINDOW);
    const wxString first = SaveAs("first.tsk");
    RebuildFrame();
    ASSERT_EQ(first, m_frame->GetTaskFileName());
    const std::string keptBytes = ReadBytes(KeptFile());
    ASSERT_FALSE(keptBytes.empty());

    m_boxes.SetAnswer(wxNO);
    Command(ID_MENU_CLOSE_TASK);
    OpenModifiedTask();
    const wxString second = SaveAs("second.tsk");
    ASSERT_EQ(second, m_frame->GetTaskFileName());
    const std::string firstBytes = ReadBytes(first);
    const std::string secondBytes = ReadBytes(second);
    {
        // The task-file folder on a full disk that still holds the kept file.
        HvTest::CSmallFileSystem taskFolder(m_frame->GetTaskFilesDirectory().ToStdString(), "size=64k");
        if (!taskFolder.IsMounted())
            HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
        WriteBytes(KeptFile(), keptBytes);
        ASSERT_TRUE(keptBytes == ReadBytes(KeptFile()));
        ASSERT_TRUE(taskFolder.Fill());
        const size_t boxes = m_boxes.Boxes().size();
        ExitAndWait();
        // Said once, with the file and the reason.
        ASSERT_EQ(boxes + 1, m_boxes.Boxes().size());
        EXPECT_NE(wxNOT_FOUND, m_boxes.Boxes().back().text.Find(CURRENT_TASK_FILE_NAME))
            << m_boxes.Boxes().back().text;
        EXPECT_NE(wxNOT_FOUND, m_boxes.Boxes().back().text.Find(wxS("No space left on device")))
            << m_boxes.Boxes().back().text;
        EXPECT_TRUE(keptBytes == ReadBytes(KeptFile())) << "changed: " << KeptFile();
    }

    BuildAgain();
    EXPECT_EQ(std::vector<int>{MEAS_WINDOW_TRACE}, WindowKinds());
    EXPECT_EQ(first, m_frame->GetTaskFileName());
    EXPECT_FALSE(m_frame->IsTaskModified());
    // Changed and saved at Exit, it goes into its own file.
    Command(ID_MENU_CONTINUOUS_WINDOW);
    m_boxes.SetAnswer(wxYES);
    ExitAndWait();
    EXPECT_TRUE(secondBytes == ReadBytes(second)) << "changed: " << second;
    EXPECT_TRUE(firstBytes != ReadBytes(first)) << "unchanged: " << first;
    BuildAgain();
}

// Started with a task on the command line while the kept set-up holds
// changes no file has, the program asks as File > Open does: cancelled, the
// kept set-up stays; "No" replaces it; "Yes" saves it into its file first.
TEST_F(KeptSetUpTest, ACommandLineTaskAsksBeforeItReplacesAModifiedKeptSetUp)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    const wxString other = SaveAs("other.tsk");
    const std::string otherBytes = ReadBytes(other);
    Command(ID_MENU_CLOSE_TASK);
    const struct
    {
        int answer;
        const char* name;
    } answers[] = {{wxCANCEL, "Cancel"}, {wxNO, "No"}, {wxYES, "Yes"}};
    int number = 0;
    for (const auto& c : answers)
    {
        SCOPED_TRACE(c.name);
        ++number;
        Command(ID_MENU_TRACE_WINDOW);
        const wxString own = SaveAs("own" + std::to_string(number) + ".tsk");
        const std::string ownBytes = ReadBytes(own);
        Command(ID_MENU_CONTINUOUS_WINDOW);
        ASSERT_TRUE(m_frame->IsTaskModified());
        m_frame->Close(true);
        ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));

        CUIMainFrameApp::SetStartupTaskFile(other);
        const size_t boxes = m_boxes.Boxes().size();
        m_boxes.SetAnswer(c.answer);
        BuildAgain();
        ASSERT_EQ(boxes + 1, m_boxes.Boxes().size());
        EXPECT_EQ(wxString(MODIFIED_QUESTION), m_boxes.Boxes().back().text);
        if (c.answer == wxCANCEL)
        {
            EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
            EXPECT_EQ(own, m_frame->GetTaskFileName());
            EXPECT_TRUE(m_frame->IsTaskModified());
        }
        else
        {
            EXPECT_EQ(std::vector<int>{MEAS_WINDOW_CONTINUOUS}, WindowKinds());
            EXPECT_EQ(other, m_frame->GetTaskFileName());
            EXPECT_FALSE(m_frame->IsTaskModified());
        }
        if (c.answer == wxYES)
        {
            EXPECT_TRUE(ownBytes != ReadBytes(own)) << "unchanged: " << own;
        }
        else
        {
            EXPECT_TRUE(ownBytes == ReadBytes(own)) << "changed: " << own;
        }
        EXPECT_TRUE(otherBytes == ReadBytes(other)) << "changed: " << other;
        m_boxes.SetAnswer(wxNO);
        Command(ID_MENU_CLOSE_TASK);
        ASSERT_EQ(0u, m_frame->GetMeasWindowCount());
    }
}

// A user's file whose name contains the kept set-up's is a task file like
// any other: it takes its own name and place in the recent files, a save
// goes into it, and a damaged one is told.
TEST_F(KeptSetUpTest, AFileNamedLikeTheKeptSetUpIsATaskFileLikeAnyOther)
{
    OpenModifiedTask();
    const wxString copy = SaveAs("copy of _currtsk.tmp.tsk");
    m_boxes.SetAnswer(wxNO);
    Command(ID_MENU_CLOSE_TASK);
    Command(ID_MENU_TRACE_WINDOW);
    const wxString other = SaveAs("other.tsk");
    const std::string otherBytes = ReadBytes(other);

    m_choosers.QueueAnswer(copy);
    Command(ID_MENU_OPEN_TASK);
    EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
    EXPECT_EQ(copy, m_frame->GetTaskFileName());
    EXPECT_EQ(copy, m_frame->GetRecentTaskFiles()[0]);
    EXPECT_FALSE(m_frame->IsTaskModified());

    const wxString damaged = m_folder.FileName("damaged _currtsk.tmp.tsk");
    WriteBytes(damaged, "<Version>0.61</Version>\n<CRC>         1</CRC>\n");
    const size_t boxes = m_boxes.Boxes().size();
    m_choosers.QueueAnswer(damaged);
    Command(ID_MENU_OPEN_TASK);
    ASSERT_EQ(boxes + 1, m_boxes.Boxes().size());
    EXPECT_NE(wxNOT_FOUND, m_boxes.Boxes().back().text.Find(damaged)) << m_boxes.Boxes().back().text;
    EXPECT_EQ(copy, m_frame->GetTaskFileName());

    // Changed and saved at Exit: into the copy, not over the other task.
    const std::string copyBytes = ReadBytes(copy);
    Command(ID_MENU_TRACE_WINDOW);
    m_boxes.SetAnswer(wxYES);
    ExitAndWait();
    EXPECT_TRUE(otherBytes == ReadBytes(other)) << "changed: " << other;
    EXPECT_TRUE(copyBytes != ReadBytes(copy)) << "unchanged: " << copy;
    BuildAgain();
    EXPECT_EQ(copy, m_frame->GetTaskFileName());
}
} // namespace
