// The test build's dialog rule (DialogRuleCheck.h): a dialog made outside
// the program's base is caught however it is made, so is a dialog without
// an owner, and a case that shows one fails.
#include "DialogRuleCheck.h"
#include "GuiEvents.h"
#include "MessageBoxes.h"
#include "ProgramDialog.h"
#include "TestDisplay.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <functional>
#include <memory>
#include <string>

using namespace HvTest;

namespace
{
struct SOwnDialog : wxDialog
{
    explicit SOwnDialog(wxWindow* owner) : wxDialog(owner, wxID_ANY, wxS("Struct")) {}
};

template <class TBase> class TDialogOf : public TBase
{
public:
    explicit TDialogOf(wxWindow* owner) : TBase(owner, wxID_ANY, wxS("Template")) {}
};

// Shows the dialog and waits for its show event, which the check reads
// (under a window manager the toolkit sends it once the manager answers).
void ShowAndAwaitShowEvent(wxDialog& dialog)
{
    bool shown = false;
    const auto noteShow = [&shown](wxShowEvent& event)
    {
        event.Skip();
        shown = shown || event.IsShown();
    };
    dialog.Bind(wxEVT_SHOW, noteShow);
    dialog.Show();
    EXPECT_TRUE(WaitUntil([&shown] { return shown; }));
    dialog.Unbind(wxEVT_SHOW, noteShow);
}

void ShowAndDestroy(wxDialog* dialog)
{
    ShowAndAwaitShowEvent(*dialog);
    dialog->Destroy();
}

class DialogRuleCheckTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        SetMessageBoxPresenter(nullptr);
        m_owner = new wxFrame(nullptr, wxID_ANY, wxS("owner"));
        m_owner->Show();
    }
    void TearDown() override
    {
        m_owner->Destroy();
        DispatchPendingEvents();
    }

    wxFrame* m_owner = nullptr;
};

TEST_F(DialogRuleCheckTest, ADialogOutsideTheBaseOrWithoutOwnerIsCaught)
{
    struct SCase
    {
        const char* made;
        std::function<void(wxWindow* owner)> show;
        std::string named;
    };
    const SCase cases[] = {
        {"a plain toolkit dialog",
         [](wxWindow* owner) { ShowAndDestroy(new wxDialog(owner, wxID_ANY, wxS("Plain"))); },
         "wxDialog \"Plain\" is neither"},
        {"a struct", [](wxWindow* owner) { ShowAndDestroy(new SOwnDialog(owner)); },
         "SOwnDialog \"Struct\" is neither"},
        {"on the stack, modal",
         [](wxWindow* owner)
         {
             wxDialog dialog(owner, wxID_ANY, wxS("Stack"));
             dialog.ShowModal();
         },
         "wxDialog \"Stack\" is neither"},
        {"by make_unique",
         [](wxWindow* owner)
         {
             auto dialog = std::make_unique<wxDialog>(owner, wxID_ANY, wxS("Unique"));
             ShowAndAwaitShowEvent(*dialog);
             dialog->Hide();
         },
         "wxDialog \"Unique\" is neither"},
        {"a template base", [](wxWindow* owner) { ShowAndDestroy(new TDialogOf<wxDialog>(owner)); },
         "TDialogOf<wxDialog> \"Template\" is neither"},
        {"the toolkit's message box",
         [](wxWindow* owner) { wxMessageBox(wxS("text"), wxS("Direct"), wxOK, owner); },
         "wxMessageDialog \"Direct\" is neither"},
        {"the base without owner",
         [](wxWindow*) { ShowAndDestroy(new CProgramDialog(nullptr, wxID_ANY, wxS("Ownerless"))); },
         "CProgramDialog \"Ownerless\" has no owner"},
        {"the base without owner, modal",
         [](wxWindow*)
         {
             CProgramDialog dialog(nullptr, wxID_ANY, wxS("Ownerless modal"));
             dialog.ShowModal();
         },
         "CProgramDialog \"Ownerless modal\" has no owner"},
    };
    for (const SCase& c : cases)
    {
        CExpectedDialogRuleBreaks breaks;
        c.show(m_owner);
        DispatchPendingEvents();
        ASSERT_FALSE(breaks.Breaks().empty()) << c.made;
        for (const std::string& line : breaks.Breaks())
            EXPECT_NE(line.find(c.named), std::string::npos) << c.made << ": " << line;
    }
}

TEST_F(DialogRuleCheckTest, DialogsOfTheBaseAndTheProgramsBoxesPass)
{
    CExpectedDialogRuleBreaks breaks(wxID_OK);
    ShowAndDestroy(new CProgramDialog(m_owner, wxID_ANY, wxS("Owned")));
    {
        CProgramDialog dialog(m_owner, wxID_ANY, wxS("Owned modal"));
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    }
    // A box without a parent opens over the window on screen.
    EXPECT_EQ(ShowMessageBoxEx(wxS("text"), wxS("Program box"), wxOK, nullptr), wxOK);
    DispatchPendingEvents();
    EXPECT_EQ(breaks.AnsweredCount(), 2);
    EXPECT_TRUE(breaks.Breaks().empty()) << breaks.Breaks().front();
}

// Before any window is on screen (a box at start-up) there is nothing to
// open over.
TEST_F(DialogRuleCheckTest, WithNoWindowOnScreenADialogNeedsNoOwner)
{
    m_owner->Hide();
    CExpectedDialogRuleBreaks breaks;
    CProgramDialog dialog(nullptr, wxID_ANY, wxS("Start-up"));
    dialog.ShowModal();
    EXPECT_TRUE(breaks.Breaks().empty()) << breaks.Breaks().front();
}

// Without an expectation the case fails, naming the dialog, and a modal
// one is ended rather than waiting for a user.
void ShowAStrayModalDialog()
{
    auto* owner = new wxFrame(nullptr, wxID_ANY, wxS("stray owner"));
    owner->Show();
    {
        wxDialog dialog(owner, wxID_ANY, wxS("Stray"));
        dialog.ShowModal();
    }
    owner->Destroy();
}

TEST_F(DialogRuleCheckTest, AStrayDialogFailsTheCase)
{
    EXPECT_NONFATAL_FAILURE(ShowAStrayModalDialog(), "dialog wxDialog \"Stray\" is neither");
}
} // namespace
