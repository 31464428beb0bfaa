// A data or settings folder that cannot be made (a file in its place, a
// read-only file system) is told once, when the main window comes up: in the
// program's own words, in front of the main window, naming the folder, why
// and what is not kept. Nothing of it reaches the toolkit's log, and the
// close says nothing more of it.
#include "../MainFrameFixture.h"
#include "LoggedComplaints.h"
#include "MachineNeeds.h"
#include "MessageCatalogue.h"
#include "SmallFileSystem.h"

#include <fstream>

using namespace HvTest;

namespace
{
class UnusableFoldersTest : public CMainFrameTest
{
protected:
    bool BuildsFrameAtSetUp() const override { return false; }
    void SetUp() override
    {
        // The program's own catalogue, as the application loads it.
        ASSERT_TRUE(LoadMessagesFile(GetMessagesFilePath()));
        CMainFrameTest::SetUp();
    }

    // Builds the main window, lets its start-up run and closes it as its
    // close box does; the boxes it showed meanwhile.
    std::vector<SRecordedBox> StartAndClose(size_t& boxesAtStart)
    {
        const size_t before = m_boxes.Boxes().size();
        BuildFrame();
        m_frame->Show();
        DispatchPendingEvents();
        DispatchPendingEvents();
        boxesAtStart = m_boxes.Boxes().size() - before;
        m_closedFrame = m_frame;
        m_frame->Close(true);
        EXPECT_TRUE(WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        std::vector<SRecordedBox> shown = m_boxes.Boxes();
        shown.erase(shown.begin(), shown.begin() + static_cast<long>(before));
        return shown;
    }
    // The main window StartAndClose built (gone by then).
    wxWindow* m_closedFrame = nullptr;
};

void WriteFile(const wxString& path)
{
    std::ofstream(path.ToStdString()) << "x";
}
} // namespace

TEST_F(UnusableFoldersTest, AFileInTheFoldersPlaceIsToldOnceInFrontOfTheMainWindow)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_folders.DataHome() + wxS("/Halvik"), 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(m_folders.ConfigHome(), 0777, wxPATH_MKDIR_FULL));
    WriteFile(m_folders.DataHome() + wxS("/Halvik/MEVA"));
    WriteFile(m_folders.ConfigHome() + wxS("/Halvik"));

    CLoggedComplaints log;
    size_t atStart = 0;
    const std::vector<SRecordedBox> shown = StartAndClose(atStart);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(atStart, 1u) << "told at start-up, not at the close";
    EXPECT_EQ(shown[0].caption, wxS("Error [H&V MEVA]"));
    EXPECT_EQ(shown[0].parent, m_closedFrame);
    const wxString& text = shown[0].text;
    EXPECT_TRUE(text.StartsWith(wxS("Error   97: Folder cannot be created\n"))) << text;
    const wxString config = m_folders.ConfigHome() + wxS("/Halvik");
    const wxString data = m_folders.DataHome() + wxS("/Halvik/MEVA");
    EXPECT_NE(text.Find(wxS("\n\nFolder: ") + config + wxS("\nWhy: '") + config +
                        wxS("' exists as a file.\nNot kept: the settings (window position and size, start-up "
                            "choice, recent task files).")),
              wxNOT_FOUND)
        << text;
    EXPECT_TRUE(
        text.EndsWith(wxS("\n\nFolder: ") + data + wxS("\nWhy: '") + data +
                      wxS("' exists as a file.\nNot kept: task files, the set-up kept for the next start, "
                          "recordings, snapshots and marker lists.")))
        << text;
    EXPECT_TRUE(log.Texts().empty()) << log.Texts()[0];
}

// HOME on a read-only file system: both folders, one message; a task-file
// folder that is a file counts as the data folder's.
TEST_F(UnusableFoldersTest, AReadOnlyHomeIsToldOnceAsWell)
{
    CSmallFileSystem home(m_folders.Root().ToStdString(), "size=64k");
    if (!home.IsMounted() || !home.MakeReadOnly())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    CLoggedComplaints log;
    size_t atStart = 0;
    std::vector<SRecordedBox> shown = StartAndClose(atStart);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(atStart, 1u);
    EXPECT_NE(
        shown[0].text.Find(wxS("Why: '") + m_folders.ConfigHome() +
                           wxS("' cannot be created: the file system is read-only.\nNot kept: the settings")),
        wxNOT_FOUND)
        << shown[0].text;
    EXPECT_NE(
        shown[0].text.Find(wxS("Why: '") + m_folders.DataHome() +
                           wxS("' cannot be created: the file system is read-only.\nNot kept: task files")),
        wxNOT_FOUND)
        << shown[0].text;
    EXPECT_TRUE(log.Texts().empty()) << log.Texts()[0];
}

TEST_F(UnusableFoldersTest, UsableFoldersSayNothingAndATaskFolderInAFilesPlaceIsTheDataFolders)
{
    size_t atStart = 0;
    EXPECT_TRUE(StartAndClose(atStart).empty());
    EXPECT_TRUE(wxFileExists(m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles/_currtsk.tmp")));

    ASSERT_TRUE(wxRemoveFile(m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles/_currtsk.tmp")));
    ASSERT_TRUE(wxRmdir(m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles")));
    WriteFile(m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles"));
    const std::vector<SRecordedBox> shown = StartAndClose(atStart);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.Find(wxS("/Halvik/MEVA/TaskFiles' exists as a file.\nNot kept: task files")),
              wxNOT_FOUND)
        << shown[0].text;
}
