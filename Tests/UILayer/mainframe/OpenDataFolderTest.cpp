// File > Open MEVA Data Folder: the data folder in the user's file browser,
// or an "Error" box that names the folder and why no browser came up.
#include "../MeasWindowTestSupport.h"

#include "FolderLauncher.h"
#include "MainFrameIds.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// Kept outside the fixture because the plain function that fills it has no access to a test
// object.
std::vector<wxString> g_dataFolderLaunches;

bool RecordDataFolderLaunch(const wxString& folder, wxString&)
{
    g_dataFolderLaunches.push_back(folder);
    return true;
}

bool RefuseDataFolderLaunch(const wxString&, wxString& reason)
{
    // No full stop here: the box text expected below puts this after a colon and ends the sentence
    // itself.
    reason = wxS("the desktop has no file browser");
    return false;
}

class OpenDataFolderTest : public HvTest::CMeasWindowsTest
{
protected:
    void TearDown() override
    {
        // Done here rather than at the end of the test, so that a failed ASSERT, which returns
        // early, still removes the replacement launcher.
        SetFolderLauncher(nullptr);
        HvTest::CMeasWindowsTest::TearDown();
    }
};
} // namespace

TEST_F(OpenDataFolderTest, OpensTheFolderOrSaysWhyNoFileBrowserCameUp)
{
    const wxString folder = m_folders.DataHome() + wxS("/Halvik/MEVA/");
    const size_t boxesBefore = m_boxes.Boxes().size();

    // The desktop's opener program is not on the search path.
    const HvTest::CTempFolder emptyPath;
    ASSERT_TRUE(emptyPath.IsValid());
    wxString path;
    const bool hadPath = wxGetEnv(wxS("PATH"), &path);
    wxSetEnv(wxS("PATH"), wxString::FromUTF8(emptyPath.Path()));
    // No replacement launcher is set yet, so this command makes the real search for xdg-open and
    // fails on the empty folder.
    Command(ID_MENU_OPEN_DATA_FOLDER);
    // Put back before the next assertion can leave the test; a PATH that was unset is unset again,
    // not left empty.
    if (hadPath)
        wxSetEnv(wxS("PATH"), path);
    else
        wxUnsetEnv(wxS("PATH"));

    SetFolderLauncher(&RefuseDataFolderLaunch);
    Command(ID_MENU_OPEN_DATA_FOLDER);
    SetFolderLauncher(&RecordDataFolderLaunch);
    g_dataFolderLaunches.clear();
    Command(ID_MENU_OPEN_DATA_FOLDER);

    EXPECT_EQ(std::vector<wxString>{folder}, g_dataFolderLaunches);
    const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
    // Two refusals add two boxes and the recorded launch none: with 3 before, 5 now, read at
    // indexes 3 and 4.
    ASSERT_EQ(boxesBefore + 2, boxes.size());
    EXPECT_EQ(wxS("Error"), boxes[boxesBefore].caption);
    EXPECT_EQ(wxS("The folder \"") + folder +
                  wxS("\" could not be opened: no file browser can be started (the program \"xdg-open\" was "
                      "not found)."),
              boxes[boxesBefore].text);
    EXPECT_EQ(wxS("The folder \"") + folder + wxS("\" could not be opened: the desktop has no file browser."),
              boxes[boxesBefore + 1].text);
}
