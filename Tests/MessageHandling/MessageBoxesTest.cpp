#include "MessageBoxes.h"
#include "GuiEvents.h"
#include "MessageCatalogue.h"
#include "RecordingMessageBoxes.h"
#include "TestDisplay.h"
#include "WindowFocus.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <fstream>
#include <stdexcept>

namespace
{
const char* const BOXES_CATALOGUE = R"(<?xml version="1.0" encoding="UTF-8" ?>
<Error>
    <ErrorCode id="61"><ErrorName>N</ErrorName><ErrorExplanation>E</ErrorExplanation></ErrorCode>
    <ErrorCode id="96"><ErrorName>Width</ErrorName><ErrorExplanation>Out of range.</ErrorExplanation></ErrorCode>
</Error>
<Warning>
    <WarningCode id="62"><WarningName>W</WarningName><WarningExplanation>WE</WarningExplanation></WarningCode>
</Warning>
<Information>
    <InformationCode id="420"><InformationName>Info</InformationName><InformationExplanation>IE</InformationExplanation></InformationCode>
</Information>
)";

class MessageBoxesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_path = wxFileName::CreateTempFileName(wxT("hvmeva-messages"));
        std::ofstream(m_path.fn_str().data(), std::ios::binary) << BOXES_CATALOGUE;
        ASSERT_TRUE(LoadMessagesFile(m_path));
    }
    void TearDown() override { wxRemoveFile(m_path); }

    HvTest::SRecordedBox OnlyBox() const
    {
        const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? HvTest::SRecordedBox() : boxes.back();
    }

    wxString m_path;
    HvTest::CRecordingMessageBoxes m_boxes;
};
} // namespace

TEST_F(MessageBoxesTest, ErrorMessageShowsCatalogueTextWithErrorIcon)
{
    EXPECT_EQ(ShowErrorMessage(61, nullptr, wxT("H&V MEVA")), wxOK);
    const HvTest::SRecordedBox box = OnlyBox();
    EXPECT_EQ(box.caption, wxT("Error [H&V MEVA]"));
    EXPECT_EQ(box.text, wxT("Error   61: N\nE"));
    EXPECT_EQ(box.style, 516);
    EXPECT_EQ(box.parent, nullptr);
}

TEST_F(MessageBoxesTest, CodeListedOnlyAsWarningIsUnknownToAnErrorBox)
{
    ShowErrorMessage(62, nullptr, wxT("Trace 1"));
    EXPECT_EQ(OnlyBox().text, wxT("Error 62\nUnknown"));
    EXPECT_EQ(OnlyBox().caption, wxT("Error [Trace 1]"));
}

TEST_F(MessageBoxesTest, DetailFollowsTheExplanationWithABlankAndAFullStop)
{
    ShowErrorMessageDetail(96, nullptr, wxT("H&V MEVA"), wxT(" Range : 10 us - 1 s"));
    EXPECT_EQ(OnlyBox().text, wxT("Error   96: Width\nOut of range.  Range : 10 us - 1 s."));
    EXPECT_EQ(OnlyBox().style, 516);
}

TEST_F(MessageBoxesTest, InformationMessageHasNoPrefixAndTheInformationIcon)
{
    ShowInformationMessage(420, nullptr, wxT("Trace 2"));
    const HvTest::SRecordedBox box = OnlyBox();
    EXPECT_EQ(box.caption, wxT("Information [Trace 2]"));
    EXPECT_EQ(box.text, wxT("Info\nIE"));
    EXPECT_EQ(box.style, 2052);
}

TEST_F(MessageBoxesTest, PlainBoxesPassStyleAndAnswerThrough)
{
    m_boxes.SetAnswer(wxNO);
    EXPECT_EQ(ShowMessageBox(wxT("100% done %s"), wxT("Hint")), wxNO);
    EXPECT_EQ(ShowMessageBoxStyled(wxT("b"), wxT("Attention"), wxYES_NO | wxICON_QUESTION), wxNO);
    const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, wxT("100% done %s"));
    EXPECT_EQ(boxes[0].style, 4);
    EXPECT_EQ(boxes[1].style, wxYES_NO | wxICON_QUESTION);
}

TEST_F(MessageBoxesTest, OtherWindowsAreDisabledWhileTheBoxIsOpen)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, wxT("parent"));
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, wxT("other"));
    parent->Show();
    other->Show();

    bool parentEnabled = false;
    bool otherEnabled = true;
    m_boxes.SetWhileOpen(
        [&](const HvTest::SRecordedBox&)
        {
            parentEnabled = parent->IsEnabled();
            otherEnabled = other->IsEnabled();
        });
    ShowMessageBoxEx(wxT("text"), wxT("Message"), wxOK, parent);
    EXPECT_TRUE(parentEnabled);
    EXPECT_FALSE(otherEnabled);
    EXPECT_TRUE(other->IsEnabled());

    ShowMessageBox(wxT("no parent"), wxT("Message"));
    EXPECT_FALSE(parentEnabled);
    EXPECT_FALSE(otherEnabled);

    // Enabled again also when the box ends by an exception.
    m_boxes.SetWhileOpen([](const HvTest::SRecordedBox&) { throw std::runtime_error("box failed"); });
    EXPECT_THROW(ShowMessageBox(wxT("throws"), wxT("Message")), std::runtime_error);
    EXPECT_TRUE(parent->IsEnabled());
    EXPECT_TRUE(other->IsEnabled());

    m_boxes.SetWhileOpen(nullptr);
    parent->Destroy();
    other->Destroy();
}

// A box takes the keyboard while it is open. When it closes, the control
// that had the focus in the window below (a frame standing in for a dialog)
// has it again: the toolkit drops
// the focused control of a window that was disabled meanwhile (a box
// without a parent disables every window), and such a window takes no key,
// not even Escape, until Tab is pressed.
TEST_F(MessageBoxesTest, TheFocusGoesBackToItsControlWhenTheBoxCloses)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto* dialog = new wxFrame(nullptr, wxID_ANY, wxT("dialog"), wxDefaultPosition, wxSize(200, 120));
    auto* focused = new wxButton(dialog, wxID_ANY, wxT("focused"), wxPoint(10, 10));
    auto* other = new wxButton(dialog, wxID_ANY, wxT("other"), wxPoint(10, 50));
    dialog->Show();
    ASSERT_TRUE(HvTest::WaitUntil([dialog] { return dialog->IsShownOnScreen(); }));

    // Without a parent, and over the dialog with the box taking the focus.
    for (wxWindow* parent : {static_cast<wxWindow*>(nullptr), static_cast<wxWindow*>(dialog)})
    {
        focused->SetFocus();
        HvTest::DispatchPendingEvents();
        ASSERT_TRUE(HvTest::HasFocusWithin(dialog, focused));
        m_boxes.SetWhileOpen([other](const HvTest::SRecordedBox&) { other->SetFocus(); });
        ShowMessageBoxEx(wxT("text"), wxT("Message"), wxOK, parent);
        HvTest::DispatchPendingEvents();
        EXPECT_TRUE(dialog->IsEnabled());
        EXPECT_TRUE(HvTest::HasFocusWithin(dialog, focused))
            << (parent ? "over the dialog" : "without a parent");
    }
    m_boxes.SetWhileOpen(nullptr);
    dialog->Destroy();
}

// While the program closes on a signal nobody answers: no box is shown, each
// goes to the log, which writes to standard error meanwhile instead of
// keeping its entries for boxes of its own, and gets its most cautious
// answer. Afterwards boxes and the log are as they were.
TEST_F(MessageBoxesTest, UnattendedBoxesGoToTheLogOnStandardErrorWithTheirMostCautiousAnswer)
{
    wxLogBuffer earlierLog;
    wxLog* const testLog = wxLog::SetActiveTarget(&earlierLog);
    testing::internal::CaptureStderr();
    {
        CUnattendedMessages unattended;
        EXPECT_EQ(wxOK, ShowErrorMessage(61, nullptr, wxT("H&V MEVA")));
        EXPECT_EQ(wxCANCEL, ShowMessageBoxStyled(wxT("Save?"), wxT("H&V MEVA"), wxYES_NO | wxCANCEL));
        EXPECT_EQ(wxNO, ShowMessageBoxStyled(wxT("Overwrite?"), wxT("Attention"), wxYES_NO));
        wxLogError(wxT("settings not written"));
    }
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(&earlierLog, wxLog::SetActiveTarget(testLog));

    EXPECT_TRUE(m_boxes.Boxes().empty());
    for (const char* line : {"Error [H&V MEVA]: Error   61: N E", "H&V MEVA: Save?", "Attention: Overwrite?",
                             "settings not written"})
        EXPECT_NE(std::string::npos, written.find(line)) << line << " in:\n" << written;
    EXPECT_TRUE(earlierLog.GetBuffer().empty()) << earlierLog.GetBuffer();

    EXPECT_EQ(wxOK, ShowMessageBox(wxT("Shown again"), wxT("Message")));
    EXPECT_EQ(1u, m_boxes.Boxes().size());
}

// A box without a parent opens over the window on screen; while a window
// that stays on top of the others is shown, the box stays on top as well.
TEST_F(MessageBoxesTest, ABoxWithoutParentOpensOverTheWindowOnScreenAndAboveOneOnTop)
{
    auto* main = new wxFrame(nullptr, wxID_ANY, wxT("main"));
    main->Show();
    ShowMessageBox(wxT("over the main window"), wxT("Hint"));
    auto* onTop = new wxFrame(main, wxID_ANY, wxT("on top"), wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
    onTop->Show();
    ShowMessageBox(wxT("above the window on top"), wxT("Hint"));
    const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
    main->Destroy();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].parent, main);
    EXPECT_EQ(boxes[0].style, wxOK);
    EXPECT_TRUE(boxes[1].parent == main || boxes[1].parent == onTop);
    EXPECT_EQ(boxes[1].style, wxOK | wxSTAY_ON_TOP);
}
