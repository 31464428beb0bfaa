// The help viewer F1 opens in a modal dialog is a reference beside it, with
// real keys and clicks on the display: the dialog's OK, Cancel and Escape
// still end it while the viewer is open, the viewer takes the user's typing
// meanwhile, and no menu key typed in the viewer runs a command of the main
// window behind the dialog.
#include "OneWindowAtATime.h"

#include "HelpTopic.h"
#include "MEVAHelp.h"
#include "MainFrameIds.h"
#include "MenuShortcutKeys.h"
#include "UIMainFrameApp.h"
#include "WindowKeyboard.h"

#include <wx/button.h>
#include <wx/html/helpfrm.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
// The viewer on screen, or null.
wxHtmlHelpFrame* ShownHelpViewer()
{
    wxHtmlHelpFrame* viewer = CMEVAHelp::GetInstance()->GetFrame();
    const bool listed =
        std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), viewer) != wxTopLevelWindows.end();
    return listed && viewer->IsShown() && ViewableXWindow(*viewer) ? viewer : nullptr;
}

// The viewer's first text field, on the page of its book that holds one
// (the index's), that page shown.
wxTextCtrl* ShowViewerTextField(wxWindow& viewer)
{
    std::vector<wxWindow*> pending{&viewer};
    while (!pending.empty())
    {
        wxWindow* window = pending.back();
        pending.pop_back();
        if (auto* book = dynamic_cast<wxNotebook*>(window))
        {
            for (size_t page = 0; page < book->GetPageCount(); ++page)
            {
                for (wxWindow* child : book->GetPage(page)->GetChildren())
                {
                    if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                    {
                        book->SetSelection(page);
                        return field;
                    }
                }
            }
        }
        pending.insert(pending.end(), window->GetChildren().begin(), window->GetChildren().end());
    }
    return nullptr;
}

// Types the text into the viewer's field with real keys; true when the
// field shows it.
bool ViewerTakesTyping(wxTopLevelWindow& viewer, const wxString& text)
{
    wxTextCtrl* field = ShowViewerTextField(viewer);
    if (!field || !GiveKeyboardToWindow(viewer))
        return false;
    field->SetFocus();
    field->Clear();
    if (!WaitUntil([field] { return wxWindow::FindFocus() == field; }))
        return false;
    wxUIActionSimulator().Text(text.utf8_str());
    return WaitUntil([field, &text] { return field->GetValue() == text; }, std::chrono::seconds(3));
}

void ClickWithRealMouse(wxWindow& control)
{
    const wxRect rect = control.GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    mouse.MouseClick();
}

// Runs the act in the next modal dialog shown, in its own loop, once it is
// on screen.
class CActInNextDialog : public wxModalDialogHook
{
public:
    explicit CActInNextDialog(std::function<void(wxDialog&)> act) : m_act(std::move(act)) { Register(); }
    ~CActInNextDialog() override { Unregister(); }
    CActInNextDialog(const CActInNextDialog&) = delete;
    CActInNextDialog& operator=(const CActInNextDialog&) = delete;
    bool Acted() const { return m_acted; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (!m_act)
            return wxID_NONE;
        dialog->CallAfter(
            [this, dialog, act = std::move(m_act)]
            {
                m_acted = true;
                if (WaitUntil([dialog] { return ViewableXWindow(*dialog) != 0; }))
                    act(*dialog);
                // A dialog the act could not end is ended, so that the case
                // goes on.
                if (dialog->IsModal())
                {
                    ADD_FAILURE() << "'" << dialog->GetTitle() << "' stayed open";
                    dialog->EndModal(wxID_ABORT);
                }
            });
        m_act = nullptr;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog&)> m_act;
    bool m_acted = false;
};

// A viewer that holds the dialog (the toolkit's own) runs a loop of its own
// until it is closed: after a while it is closed, so that the case ends.
class CViewerWatchdog : public wxTimer
{
public:
    CViewerWatchdog() { StartOnce(15000); }
    void Notify() override
    {
        ADD_FAILURE() << "the help viewer held the dialog";
        CMEVAHelp::CloseViewer();
    }
};

class HelpBesideDialogRealInputTest : public CNumericalWindowTest
{
protected:
    void SetUp() override
    {
        CNumericalWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The trigger and channel settings need a window that measures.
        ASSERT_NE(OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW), nullptr);
        CUIMainFrameApp::StartHelp(m_frame);
    }
    void TearDown() override
    {
        CMEVAHelp::CloseViewer();
        CUIMainFrameApp::EndHelp();
        DispatchPendingEvents();
        CNumericalWindowTest::TearDown();
    }

    // Runs the menu command whose dialog is modal; in the dialog, F1 by a
    // real key opens the viewer, and `act` runs once the viewer is on screen
    // (it ends the dialog). The viewer is closed afterwards.
    void WithHelpOpenIn(int command, const std::function<void(wxDialog&, wxTopLevelWindow&)>& act)
    {
        CActInNextDialog inDialog(
            [&act](wxDialog& dialog)
            {
                CViewerWatchdog watchdog;
                ASSERT_TRUE(GiveKeyboardToWindow(dialog));
                wxUIActionSimulator().Char(WXK_F1);
                wxHtmlHelpFrame* viewer = nullptr;
                ASSERT_TRUE(WaitUntil([&viewer] { return (viewer = ShownHelpViewer()) != nullptr; },
                                      std::chrono::seconds(10)));
                act(dialog, *viewer);
            });
        Command(command);
        EXPECT_TRUE(inDialog.Acted());
        CMEVAHelp::CloseViewer();
        WaitUntil([] { return CMEVAHelp::GetInstance()->GetFrame() == nullptr; });
    }
};

// Takes the main window's menu commands before they run.
class CCommandsBehindDialog : public wxEvtHandler
{
public:
    CCommandsBehindDialog()
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { Ids.push_back(event.GetId()); });
    }
    std::vector<int> Ids;
};
} // namespace

TEST_F(HelpBesideDialogRealInputTest, OkCancelAndEscapeEndTheDialogWhileItsHelpIsOpen)
{
    const struct
    {
        const char* dialog;
        int command;
    } dialogs[] = {{"Trigger > Settings", ID_MENU_TRIGGER_SETTINGS},
                   {"Configure > Channel Settings", ID_MENU_CHANNEL_SETTINGS}};
    const struct
    {
        const char* how;
        int button;
        bool byEscape;
    } ends[] = {{"OK clicked", wxID_OK, false},
                {"Cancel clicked", wxID_CANCEL, false},
                {"Escape", wxID_CANCEL, true}};
    for (const auto& dialog : dialogs)
    {
        for (const auto& end : ends)
        {
            SCOPED_TRACE(std::string(dialog.dialog) + ", " + end.how);
            int pressed = wxID_NONE;
            bool viewerStayed = false;
            WithHelpOpenIn(dialog.command,
                           [&](wxDialog& shown, wxTopLevelWindow& viewer)
                           {
                               // The viewer answers beside the dialog.
                               EXPECT_TRUE(ViewerTakesTyping(viewer, wxS("gate")));
                               shown.Bind(wxEVT_BUTTON,
                                          [&pressed](wxCommandEvent& event)
                                          {
                                              pressed = event.GetId();
                                              event.Skip();
                                          });
                               // The dialog answers too: the user goes back to it.
                               ASSERT_TRUE(GiveKeyboardToWindow(shown));
                               if (end.byEscape)
                                   wxUIActionSimulator().Char(WXK_ESCAPE);
                               else
                               {
                                   wxWindow* button = shown.FindWindow(end.button);
                                   ASSERT_NE(button, nullptr);
                                   ClickWithRealMouse(*button);
                               }
                               EXPECT_TRUE(
                                   WaitUntil([&shown] { return !shown.IsModal(); }, std::chrono::seconds(5)));
                               viewerStayed = ShownHelpViewer() == &viewer;
                           });
            EXPECT_EQ(end.button, pressed);
            EXPECT_TRUE(viewerStayed) << "the help is a reference beside the dialog";
        }
    }
}

TEST_F(HelpBesideDialogRealInputTest, NoMenuKeyTypedInTheHelpViewerRunsACommandBehindTheDialog)
{
    std::vector<SMenuShortcut> keys;
    for (size_t menu = 0; menu < m_frame->GetMenuBar()->GetMenuCount(); ++menu)
        CollectShortcuts(m_frame->GetMenuBar()->GetMenu(menu), keys);
    ASSERT_TRUE(std::any_of(keys.begin(), keys.end(),
                            [](const SMenuShortcut& key) { return key.Id == ID_MENU_OPEN_TASK; }));
    ASSERT_TRUE(std::any_of(keys.begin(), keys.end(),
                            [](const SMenuShortcut& key) { return key.Id == ID_MENU_RECORDER; }));

    CCommandsBehindDialog commands;
    std::vector<int> topics;
    WithHelpOpenIn(ID_MENU_CHANNEL_SETTINGS,
                   [&](wxDialog& dialog, wxTopLevelWindow& viewer)
                   {
                       m_frame->PushEventHandler(&commands);
                       SetHelpTopicHandler([&topics](int topic) { topics.push_back(topic); });
                       ASSERT_TRUE(GiveKeyboardToWindow(viewer));
                       // Where the viewer puts the keyboard: its page, no text field.
                       wxWindow* page = wxWindow::FindFocus();
                       ASSERT_NE(page, nullptr);
                       ASSERT_EQ(wxGetTopLevelParent(page), &viewer);
                       ASSERT_EQ(dynamic_cast<wxTextCtrl*>(page), nullptr);
                       for (const SMenuShortcut& key : keys)
                           TypeShortcut(key);
                       // Typed after them: once it shows, every key before it
                       // has been served.
                       EXPECT_TRUE(ViewerTakesTyping(viewer, wxS("end")));
                       m_frame->PopEventHandler();
                       CUIMainFrameApp::StartHelp(m_frame);
                       ASSERT_TRUE(GiveKeyboardToWindow(dialog));
                       wxUIActionSimulator().Char(WXK_ESCAPE);
                       WaitUntil([&dialog] { return !dialog.IsModal(); });
                   });
    std::vector<std::string> ran;
    for (int id : commands.Ids)
        for (const SMenuShortcut& key : keys)
            if (key.Id == id)
                ran.push_back(key.Label);
    EXPECT_TRUE(commands.Ids.empty()) << ::testing::PrintToString(ran);
    EXPECT_TRUE(topics.empty()) << "F1 asked for the main window's page";
}
