// The main window's correction files: its manager is registered while the
// window lives, reports through the window, and hints at outside changes on
// the GUI thread.
#include "CorrectionFileUi.h"
#include "../MainFrameFixture.h"
#include "TempFolder.h"

#include <wx/stattext.h>

namespace
{
using HvTest::CMainFrameTest;
using HvTest::CRecordingMessageBoxes;
using HvTest::CTempFolder;
using HvTest::WaitUntil;

// The shown top-level window that shows the text, if any.
wxWindow* FindShownText(const wxString& text)
{
    // Searches each shown top-level window depth first, with a stack of its own instead of
    // recursion. The result is the top-level window, not the label, so a caller can tell a
    // separate busy window from the parent.
    for (wxWindow* top : wxTopLevelWindows)
    {
        // A closed window can stay in the toolkit's list until it is deleted, so hidden ones must
        // not count as showing the text.
        if (!top->IsShown())
            continue;
        std::vector<wxWindow*> pending{top};
        while (!pending.empty())
        {
            wxWindow* window = pending.back();
            pending.pop_back();
            // GetLabelText strips mnemonics: a label set to "a && b" reads as "a & b", while an
            // unescaped "a & b" loses its ampersand and does not match.
            if (auto* label = dynamic_cast<wxStaticText*>(window); label && label->GetLabelText() == text)
                return top;
            for (wxWindow* child : window->GetChildren())
                pending.push_back(child);
        }
    }
    return nullptr;
}

TEST(CorrectionFileUiTest, BusyTextWhileReadingAndBoxesOverTheParent)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CRecordingMessageBoxes boxes;
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    {
        // The inner scope ends the object before its parent is destroyed, so it never outlives the
        // window it was given.
        CCorrectionFileUi ui(parent);
        // The ampersand in the path is deliberate: it is found again only if the busy window
        // escapes it for its label.
        const wxString text = wxT("Reading '/tmp/a & b.s1p'...");
        ui.BeginBusy(text);
        wxWindow* busy = FindShownText(text);
        ASSERT_NE(busy, nullptr);
        EXPECT_NE(busy, parent);
        ui.EndBusy();
        // wxWidgets may put off deleting a top-level window until events are processed, so the
        // queue is emptied before the search is repeated.
        HvTest::DispatchPendingEvents();
        EXPECT_EQ(FindShownText(text), nullptr);

        ui.ShowMessage(wxT("No valid entries in file 'x.txt'"), wxT("Error"), wxOK | wxICON_ERROR);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, wxT("No valid entries in file 'x.txt'"));
        EXPECT_EQ(boxes.Boxes()[0].caption, wxT("Error"));
        EXPECT_EQ(boxes.Boxes()[0].style, wxOK | wxICON_ERROR);
        EXPECT_EQ(boxes.Boxes()[0].parent, parent);
    }
    parent->Destroy();
    HvTest::DispatchPendingEvents();
}

using MainFrameCorrectionFilesTest = CMainFrameTest;

TEST_F(MainFrameCorrectionFilesTest, TheFramesManagerLoadsReportsAndHintsUntilTheFrameGoes)
{
    CTempFolder folder;
    ICorrectionFileManager* manager = GetCorrectionFileManager();
    ASSERT_NE(manager, nullptr);

    // The file is empty as well, but the message expected below is the one about the extension.
    const wxString broken = folder.Write("broken.s3p", "");
    EXPECT_FALSE(manager->LoadFile(broken, CORRECTION_FILE_OFFSET));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, wxT("Invalid file extension on file '") + broken + wxT("'"));
    EXPECT_EQ(m_boxes.Boxes()[0].caption, wxT("Error"));
    EXPECT_EQ(m_boxes.Boxes()[0].parent, m_frame);

    const wxString path = folder.Write("cal.txt", "1e9 1\n2e9 3\n");
    // The returned data is kept to the end of the test, past the life of the window and its
    // manager.
    const auto data = manager->LoadFile(path, CORRECTION_FILE_OFFSET);
    ASSERT_TRUE(data);
    auto* files = dynamic_cast<CSxPFileManager*>(manager);
    ASSERT_NE(files, nullptr);
    // The file may be replaced only once its folder is watched; a change made earlier could go
    // unnoticed and the wait for the hint would time out.
    ASSERT_TRUE(WaitUntil([&] { return files->GetWatchedFolderCount() == 1; }));
    folder.Replace("cal.txt", "1e9 2\n2e9 4\n");
    // Box 0 is the extension error from above, so the hint is the second box, at index 1.
    ASSERT_TRUE(WaitUntil([&] { return m_boxes.Boxes().size() == 2; }));
    const auto hint = m_boxes.Boxes()[1];
    EXPECT_EQ(hint.caption, wxT("Hint"));
    EXPECT_EQ(hint.text,
              wxT("The Offset-/SxP-File\n'") + path +
                  wxT("'\nhas been changed externally.\n\nPlease reload the file if necessary...\n"));
    EXPECT_TRUE(hint.onGuiThread);
    EXPECT_EQ(hint.parent, m_frame);

    m_frame->Close(true);
    // From here on m_frame points to a deleted window and must not be used, and the manager is no
    // longer registered either.
    ASSERT_TRUE(WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
    EXPECT_EQ(GetCorrectionFileManager(), nullptr);
    // Halfway between 1 at 1e9 and 3 at 2e9 lies 2.0. The replaced file, with 2 and 4, would give
    // 3.0, so this also shows that the outside change did not alter data already loaded.
    EXPECT_DOUBLE_EQ(data->InterpolateAt(1.5e9), 2.0) << "loaded data outlives the manager";
}
} // namespace
