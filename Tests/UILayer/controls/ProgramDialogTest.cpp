// The dialog base: button roles found by the standard ids, the centring at every
// opening, the width for a new title, and the controls built after the first
// show.
#include "ProgramDialog.h"
#include "GuiEvents.h"
#include "LayoutCheck.h"
#include "ScreenColour.h"
#include "TestDisplay.h"
#include "TitleBarFit.h"
#include "WindowDraws.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
struct SButton
{
    int id;
    const char* label;
};

// A dialog laid out by a sizer with the given buttons in a row.
class CButtonRowDialog : public CProgramDialog
{
public:
    CButtonRowDialog(wxWindow* owner, const std::vector<SButton>& buttons)
        : CProgramDialog(owner, wxID_ANY, wxS("Buttons"))
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (const SButton& button : buttons)
            row->Add(new wxButton(this, button.id, button.label), 0, wxALL, 5);
        SetSizerAndFit(row);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { Pressed.push_back(event.GetId()); });
    }
    std::vector<int> Pressed;
};

class ProgramDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasDisplay());
        m_owner = new wxFrame(nullptr, wxID_ANY, wxS("owner"), wxPoint(40, 30), wxSize(700, 500));
        m_owner->Show();
        ASSERT_TRUE(WaitUntil([this] { return m_owner->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        m_owner->Destroy();
        DispatchPendingEvents();
    }
    static void PressEscape(wxDialog* dialog)
    {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(escape);
    }
    static bool ShowOnScreen(wxDialog* dialog)
    {
        dialog->Show();
        return WaitUntil([dialog] { return dialog->IsShownOnScreen(); }, std::chrono::seconds(30));
    }
    // The dialog lies centred over its owner (once the display agrees).
    std::vector<std::string> PlacementProblems(wxDialog* dialog)
    {
        std::vector<std::string> problems;
        WaitUntil(
            [&]
            {
                SettleDisplay();
                DispatchPendingEvents();
                problems = FindPlacementProblems(dialog, m_owner);
                return problems.empty();
            },
            std::chrono::seconds(20));
        return problems;
    }

    wxFrame* m_owner = nullptr;
};

// OK (or Close) is the default button; Escape presses Cancel (or Close),
// found by the standard id whatever the label; a button of an id of the
// dialog's own takes no role, whatever its label says (0: none).
TEST_F(ProgramDialogTest, ButtonsTakeTheirRolesByTheStandardIds)
{
    struct SCase
    {
        const char* name;
        std::vector<SButton> buttons;
        int defaultId;
        int escapeId;
    };
    const SCase cases[] = {
        {"standard ids",
         {{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}, {wxID_APPLY, "Apply"}},
         wxID_OK,
         wxID_CANCEL},
        {"standard ids of other labels", {{wxID_OK, "Activate"}, {wxID_CANCEL, "Abort"}}, wxID_OK, wxID_CANCEL},
        {"the labels on ids of its own", {{11001, "OK"}, {11002, "Cancel"}, {11005, "Close"}}, 0, 0},
        {"only Close", {{11004, "Refresh"}, {wxID_CLOSE, "Done"}}, wxID_CLOSE, wxID_CLOSE},
    };
    for (const SCase& c : cases)
    {
        auto* dialog = new CButtonRowDialog(m_owner, c.buttons);
        ASSERT_TRUE(ShowOnScreen(dialog)) << c.name;
        wxWindow* byDefault = dialog->GetDefaultItem();
        EXPECT_EQ(byDefault ? byDefault->GetId() : 0, c.defaultId) << c.name;
        PressEscape(dialog);
        EXPECT_EQ(dialog->Pressed, c.escapeId ? std::vector<int>{c.escapeId} : std::vector<int>{}) << c.name;
        dialog->Destroy();
        DispatchPendingEvents();
    }
}

// An escape id the dialog chose itself stays; a dialog without Cancel or
// Close keeps the toolkit's own rule.
TEST_F(ProgramDialogTest, AnEscapeIdOfTheDialogsOwnStays)
{
    auto* chosen = new CButtonRowDialog(m_owner, {{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}});
    chosen->SetEscapeId(wxID_OK);
    ASSERT_TRUE(ShowOnScreen(chosen));
    EXPECT_EQ(chosen->GetEscapeId(), wxID_OK);
    chosen->Destroy();

    auto* okOnly = new CButtonRowDialog(m_owner, {{wxID_OK, "OK"}});
    ASSERT_TRUE(ShowOnScreen(okOnly));
    EXPECT_EQ(okOnly->GetEscapeId(), wxID_ANY);
    okOnly->Destroy();
    DispatchPendingEvents();
}

// Centred over its owner at every opening, also after it was moved away.
TEST_F(ProgramDialogTest, EveryOpeningIsCentredOverTheOwner)
{
    auto* dialog = new CButtonRowDialog(m_owner, {{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}});
    for (int opening = 1; opening <= 2; ++opening)
    {
        ASSERT_TRUE(ShowOnScreen(dialog));
        for (const std::string& problem : PlacementProblems(dialog))
            ADD_FAILURE() << "opening " << opening << ": " << problem;
        dialog->Hide();
        dialog->Move(0, 0);
        DispatchPendingEvents();
    }
    dialog->Destroy();
    DispatchPendingEvents();
}

// Until the toolkit has drawn its first frame, the display fills the dialog
// with its own colour, not with the windows beneath it; every opening, also
// one that finds the owner drawn again where the dialog stood.
TEST_F(ProgramDialogTest, ADialogShowsItsOwnColourUntilItsFirstFrameIsDrawn)
{
    // Beneath it, a colour of its own.
    m_owner->SetBackgroundColour(*wxRED);
    m_owner->Refresh();
    m_owner->Update();
    auto* dialog = new CButtonRowDialog(m_owner, {{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}});
    const auto probed = [dialog] { return wxPoint(2, dialog->GetClientSize().y - 2); };
    for (int opening = 1; opening <= 2; ++opening)
    {
        std::vector<wxColour> before;
        {
            CWindowDraws draws(dialog, [dialog, &before, &probed]
                               { before.push_back(ScreenColourAt(dialog, probed())); });
            ASSERT_TRUE(ShowOnScreen(dialog));
            ASSERT_TRUE(WaitUntil([&before] { return !before.empty(); }));
        }
        ASSERT_TRUE(before.front().IsOk());
        EXPECT_EQ(dialog->GetBackgroundColour().GetRGB(), before.front().GetRGB())
            << "opening " << opening << ": " << before.front().GetAsString(wxC2S_HTML_SYNTAX);
        const wxPoint beneath = m_owner->ScreenToClient(dialog->ClientToScreen(probed()));
        dialog->Hide();
        // The owner's red, not what the dialog left there, lies beneath the
        // next opening.
        ASSERT_TRUE(WaitUntil([this, beneath]
                              { return ScreenColourAt(m_owner, beneath).GetRGB() == wxRED->GetRGB(); }))
            << "opening " << opening;
    }
    dialog->Destroy();
    DispatchPendingEvents();
}

// A title that needs more room than the dialog has, given after the first
// show, widens the dialog.
TEST_F(ProgramDialogTest, ALongerTitleWidensTheDialog)
{
    auto* dialog = new CButtonRowDialog(m_owner, {{wxID_OK, "OK"}});
    ASSERT_TRUE(ShowOnScreen(dialog));
    dialog->SetTitle(wxS("A title much longer than the dialog's one button is wide, and longer still"));
    EXPECT_LE(TitleBarShortfall(dialog), 0);
    dialog->Destroy();
    DispatchPendingEvents();
}

// Controls a dialog builds after its first show (as one whose sensors
// changed under it) take their roles without the dialog asking: once they
// are on screen, or at the next show of a hidden dialog.
TEST_F(ProgramDialogTest, ControlsBuiltAfterTheFirstShowTakeTheirRoles)
{
    auto* dialog = new CButtonRowDialog(m_owner, {{11004, "Refresh"}});
    ASSERT_TRUE(ShowOnScreen(dialog));
    ASSERT_EQ(dialog->GetDefaultItem(), nullptr);
    const auto rebuild = [dialog](const std::vector<SButton>& buttons)
    {
        dialog->GetSizer()->Clear(true);
        for (const SButton& button : buttons)
            dialog->GetSizer()->Add(new wxButton(dialog, button.id, button.label), 0, wxALL, 5);
        dialog->Layout();
        dialog->Fit();
    };
    const auto defaultId = [dialog]
    {
        wxWindow* byDefault = dialog->GetDefaultItem();
        return byDefault ? byDefault->GetId() : 0;
    };

    rebuild({{wxID_OK, "OK"}, {wxID_CANCEL, "Cancel"}});
    ASSERT_TRUE(WaitUntil([&] { return defaultId() == wxID_OK; }));
    EXPECT_EQ(dialog->GetEscapeId(), wxID_CANCEL);
    PressEscape(dialog);
    EXPECT_EQ(dialog->Pressed, std::vector<int>{wxID_CANCEL});

    dialog->Hide();
    rebuild({{wxID_CLOSE, "Done"}});
    dialog->Show();
    EXPECT_EQ(defaultId(), wxID_CLOSE);
    dialog->Destroy();
    DispatchPendingEvents();
}
} // namespace
