// A close request (SIGTERM) ends the modal dialogs and popup menus that run,
// as their Cancel or Escape would, and closes only once their loops have
// returned: real dialogs of the program's base, the toolkit's native message
// box of the program's message-box path and popup menus, run under Xvfb.
#include "CloseRequest.h"
#include "GuiEvents.h"
#include "MEVAHelp.h"
#include "MessageBoxes.h"
#include "ModalDialogTracker.h"
#include "NativeModalLoops.h"
#include "ProgramDialog.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Runs the action once from the event loop that runs after the delay.
class COneShot : public wxTimer
{
public:
    explicit COneShot(std::function<void()> action) : m_action(std::move(action)) {}
    void Notify() override { m_action(); }

private:
    std::function<void()> m_action;
};

class CloseRequestTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(HvTest::HasDisplay()); }

    // Records what has happened, in order.
    void Note(const std::string& what) { m_events.push_back(what); }

    CModalDialogTracker m_dialogs;
    std::vector<std::string> m_events;
    CCloseRequest m_request{
        m_dialogs,
        [this] { Note("closed with " + std::to_string(m_dialogs.GetOpenDialogCount()) + " dialogs open"); }};
};

TEST_F(CloseRequestTest, WithoutADialogTheCloseRunsAtOnce)
{
    m_request.Request();
    EXPECT_EQ(m_events, (std::vector<std::string>{"closed with 0 dialogs open"}));
    EXPECT_FALSE(m_request.IsPending());
}

TEST_F(CloseRequestTest, ARequestBeforeTheProgramIsReadyClosesOnceItIs)
{
    bool ready = false;
    CCloseRequest request(
        m_dialogs, [this] { Note("closed"); }, [&ready] { return ready; });
    request.Request();
    HvTest::WaitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(m_events.empty());
    EXPECT_TRUE(request.IsPending());

    ready = true;
    ASSERT_TRUE(HvTest::WaitUntil([&request] { return !request.IsPending(); }));
    EXPECT_EQ(m_events, (std::vector<std::string>{"closed"}));
}

TEST_F(CloseRequestTest, AToolkitDialogAndANativeMessageBoxEndWithCancelBeforeTheClose)
{
    // The modal run gives the answer that Cancel gives.
    const auto expectEndedBeforeTheClose = [this](const std::function<int()>& run, int cancelled)
    {
        m_events.clear();
        COneShot request([this] { m_request.Request(); });
        request.StartOnce(50);
        Note("returned " + std::to_string(run()));
        ASSERT_TRUE(HvTest::WaitUntil([this] { return !m_request.IsPending(); }));
        EXPECT_EQ(m_events, (std::vector<std::string>{"returned " + std::to_string(cancelled),
                                                      "closed with 0 dialogs open"}));
    };
    {
        SCOPED_TRACE("a dialog the toolkit draws");
        CProgramDialog dialog(nullptr, wxID_ANY, wxS("settings"));
        expectEndedBeforeTheClose([&dialog] { return dialog.ShowModal(); }, wxID_CANCEL);
    }
    {
        // Runs the platform's own dialog loop.
        SCOPED_TRACE("the toolkit's native message box");
        SetMessageBoxPresenter(nullptr);
        expectEndedBeforeTheClose(
            [] {
                return ShowMessageBoxEx(wxS("Save the modified task?"), wxS("H&V MEVA"), wxYES_NO | wxCANCEL,
                                        nullptr);
            },
            wxCANCEL);
    }
}

TEST_F(CloseRequestTest, NestedDialogsEndInnermostFirstAndARepeatedRequestClosesOnce)
{
    CProgramDialog outer(nullptr, wxID_ANY, wxS("outer"));
    COneShot openInner(
        [&]
        {
            CProgramDialog inner(&outer, wxID_ANY, wxS("inner"));
            COneShot request(
                [this]
                {
                    m_request.Request();
                    m_request.Request();
                });
            request.StartOnce(50);
            Note("inner " + std::to_string(inner.ShowModal()));
        });
    openInner.StartOnce(50);
    Note("outer " + std::to_string(outer.ShowModal()));
    ASSERT_TRUE(HvTest::WaitUntil([this] { return !m_request.IsPending(); }));
    const std::string cancel = std::to_string(wxID_CANCEL);
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"inner " + cancel, "outer " + cancel, "closed with 0 dialogs open"}));
}
// A popup menu's run stays on its window's stack until the menu closes: a
// close that went on meanwhile destroyed the window under it, and the
// program never ended (the menu stayed on an empty screen).
TEST_F(CloseRequestTest, APopupMenuClosesBeforeTheCloseAlsoOverADialog)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("window"), wxPoint(50, 50), wxSize(300, 200));
    frame->Show();
    ASSERT_TRUE(HvTest::WaitUntil([frame] { return frame->IsShownOnScreen(); }));
    const auto popUp = [this](wxWindow* window, const std::string& name)
    {
        wxMenu menu;
        menu.Append(wxID_ANY, wxS("Record..."));
        wxMenu* submenu = new wxMenu;
        submenu->Append(wxID_ANY, wxS("Meas 1"));
        menu.AppendSubMenu(submenu, wxS("More"));
        // A menu nobody closes would hold the case until its time-out.
        COneShot watchdog(
            [&menu]
            {
                ADD_FAILURE() << "the popup menu stayed open";
                ClosePopupMenu(menu);
            });
        watchdog.StartOnce(5000);
        window->PopupMenu(&menu, wxPoint(20, 20));
        Note(name + " returned");
    };
    {
        SCOPED_TRACE("a popup menu of a window");
        COneShot request([this] { m_request.Request(); });
        request.StartOnce(100);
        popUp(frame, "menu");
        ASSERT_TRUE(HvTest::WaitUntil([this] { return !m_request.IsPending(); }));
        EXPECT_EQ(m_events, (std::vector<std::string>{"menu returned", "closed with 0 dialogs open"}));
        EXPECT_FALSE(m_dialogs.HasOpenPopupMenu());
    }
    {
        SCOPED_TRACE("a popup menu over a dialog");
        m_events.clear();
        CProgramDialog dialog(frame, wxID_ANY, wxS("settings"));
        COneShot openMenu([&] { popUp(&dialog, "menu"); });
        COneShot request([this] { m_request.Request(); });
        openMenu.StartOnce(50);
        request.StartOnce(200);
        Note("dialog " + std::to_string(dialog.ShowModal()));
        ASSERT_TRUE(HvTest::WaitUntil([this] { return !m_request.IsPending(); }));
        EXPECT_EQ(m_events,
                  (std::vector<std::string>{"menu returned", "dialog " + std::to_string(wxID_CANCEL),
                                            "closed with 0 dialogs open"}));
    }
    frame->Destroy();
}

// F1 in a modal dialog opens the help viewer beside it (the toolkit's own
// ran a loop of its own inside the dialog's, and a close that only ended the
// dialog waited for ever): a close closes the viewer and ends the dialog.
TEST_F(CloseRequestTest, AHelpViewerOpenedFromADialogClosesBeforeTheDialogEnds)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("window"), wxPoint(50, 50), wxSize(300, 200));
    frame->Show();
    CProgramDialog dialog(frame, wxID_ANY, wxS("settings"));
    // A viewer nobody closes would hold the case until its time-out.
    COneShot watchdog(
        [&dialog]
        {
            ADD_FAILURE() << "the help viewer or the dialog stayed open";
            CMEVAHelp::CloseViewer();
            dialog.CallAfter([&dialog] { dialog.EndModal(wxID_ABORT); });
        });
    COneShot request(
        [this]
        {
            Note("request");
            m_request.Request();
        });
    COneShot openHelp(
        [&]
        {
            watchdog.StartOnce(5000);
            request.StartOnce(300);
            CMEVAHelp::GetInstance(frame)->DisplaySection(HELP_TOPIC_TRIGGER);
            Note("help returned");
        });
    openHelp.StartOnce(50);
    Note("dialog " + std::to_string(dialog.ShowModal()));
    ASSERT_TRUE(HvTest::WaitUntil([this] { return !m_request.IsPending(); }));
    watchdog.Stop();
    // The viewer holds nothing up: it opens and the dialog goes on.
    EXPECT_EQ(m_events, (std::vector<std::string>{"help returned", "request", "dialog " + std::to_string(wxID_CANCEL),
                                                  "closed with 0 dialogs open"}));
    EXPECT_EQ(nullptr, CMEVAHelp::GetInstance()->GetFrame()) << "the viewer stayed open";
    CMEVAHelp::DestroyInstance();
    frame->Destroy();
}
} // namespace
