// F1 typed with real keys opens the help page of what has the keyboard:
// in every dialog of the Configure, Trigger and Options menus and of every
// kind of measurement window, that dialog's page; in the main window, the
// active measurement window's page, and without one the main window's. GTK
// sends no help event of its own for F1.
#include "../StripKeyboardWalk.h"

#include "HelpTopic.h"
#include "MEVAHelp.h"
#include "MainFrameIds.h"
#include "OneWindowAtATime.h"
#include "ProgramDialog.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
// The help topics asked for while it lives.
class CHelpTopicsAsked
{
public:
    // The handler captures `this`, so the topics land in this very object, and its address must
    // stay the same for as long as the handler is set.
    CHelpTopicsAsked()
    {
        SetHelpTopicHandler([this](int topic) { m_topics.push_back(topic); });
    }
    // Sets the handler to null, not back to an earlier one. Two of these must not overlap: the end
    // of either would stop the other from hearing further topics.
    ~CHelpTopicsAsked() { SetHelpTopicHandler(nullptr); }
    // A copy would collect nothing itself, since the handler points at the original, yet its
    // destructor would take the handler away from the original.
    CHelpTopicsAsked(const CHelpTopicsAsked&) = delete;
    CHelpTopicsAsked& operator=(const CHelpTopicsAsked&) = delete;
    void Clear() { m_topics.clear(); }
    const std::vector<int>& Topics() const { return m_topics; }

private:
    std::vector<int> m_topics;
};

// A dialog counts by its class and by being shown. One that is merely hidden on closing drops out
// of the set at once, even if its object still exists, and TopicsOfF1In relies on this to see that
// a dialog has gone.
std::set<wxWindow*> ShownDialogs()
{
    std::set<wxWindow*> dialogs;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CProgramDialog*>(window) && window->IsShown())
            dialogs.insert(window);
    return dialogs;
}

// Compares the dialogs shown now with the snapshot `before`. The set is ordered by pointer, so if
// several were new, the one returned would not necessarily be the latest. Null means that no new
// one is on screen.
wxWindow* NewDialog(const std::set<wxWindow*>& before)
{
    for (wxWindow* dialog : ShownDialogs())
        if (!before.count(dialog))
            return dialog;
    return nullptr;
}

class HelpKeyRealInputTest : public COneWindowAtATimeTest
{
protected:
    // Runs `open`, which shows a dialog (modal or not); once it is on
    // screen, gives it the keyboard, types F1 and closes it again. Answers
    // the topics F1 asked for, or {-1} when no dialog came.
    std::vector<int> TopicsOfF1In(const std::function<void()>& open, std::string& title)
    {
        CHelpTopicsAsked asked;
        const std::set<wxWindow*> before = ShownDialogs();
        // Tells the final wait that the queued step has run to its end, which an empty screen
        // alone would not: before a dialog appears there is none to see either.
        bool done = false;
        // The -1 also stays when the dialog came but could not be given the keyboard. An F1 that
        // asked for nothing within the wait gives an empty vector instead, so a failed comparison
        // shows which of the two happened.
        std::vector<int> topics{-1};
        // Declared before it is assigned, because the lambda queues itself again by this name.
        std::function<void()> whenShown;
        whenShown = [&]
        {
            wxWindow* dialog = NewDialog(before);
            if (!dialog)
            {
                // The dialog is not up yet, so the step goes to the back of the event queue and
                // looks again on a later pass.
                wxTheApp->CallAfter(whenShown);
                return;
            }
            title = dialog->GetLabel().ToStdString();
            if (GiveRealKeyboardTo(dynamic_cast<wxTopLevelWindow*>(dialog)))
            {
                // Drops topics asked for while the dialog was opening, so that what follows can
                // only come from the key.
                asked.Clear();
                wxUIActionSimulator().Char(WXK_F1);
                WaitUntil([&] { return !asked.Topics().empty(); }, std::chrono::milliseconds(2000));
                // Takes the whole list, not just the first topic: a key that had opened two pages
                // by now would fail the callers' comparison with a single one.
                topics = asked.Topics();
            }
            // Done even when the keyboard could not be given: a modal dialog left open would keep
            // `open` from returning.
            dialog->Close();
            done = true;
        };
        // Queued before `open` is called, since a modal dialog returns from there only once it is
        // closed. Its own event loop then runs the queued step.
        wxTheApp->CallAfter(whenShown);
        open();
        // A dialog that is not modal lets `open` return before the queued step has run. The step
        // uses this method's locals by reference, so they have to last until it is done.
        WaitUntil([&] { return done && !NewDialog(before); }, std::chrono::seconds(10));
        DispatchPendingEvents();
        return topics;
    }
};
} // namespace

TEST_F(HelpKeyRealInputTest, F1InEveryDialogOpensThatDialogsPage)
{
    // The dialogs of the menus, each tried once, with a window active for
    // which the menu offers it.
    const std::map<int, int> menuDialogs = {
        {ID_MENU_STARTUP_CONFIGURATION, HELP_TOPIC_STARTUP_CONFIGURATION},
        {ID_MENU_COLOUR_SETTINGS, HELP_TOPIC_COLOUR_SETTINGS},
        {ID_MENU_VISA_SENSORS, HELP_TOPIC_VISA_SENSORS},
        {ID_MENU_CHANNEL_ASSIGNMENT, HELP_TOPIC_CHANNEL_ASSIGNMENT},
        {ID_MENU_FREQUENCY_DIALOG, HELP_TOPIC_FREQUENCY},
        {ID_MENU_CHANNEL_SETTINGS, HELP_TOPIC_CHANNEL_SETTINGS},
        {ID_MENU_CONTINUOUS_DIALOG, HELP_TOPIC_CONTINUOUS_AVERAGE},
        {ID_MENU_BURST_AVERAGE_DIALOG, HELP_TOPIC_BURST_AVERAGE},
        {ID_MENU_STATISTICS_DIALOG, HELP_TOPIC_STATISTICS_SETTINGS},
        {ID_MENU_TIMESLOT_DIALOG, HELP_TOPIC_TIMESLOT_SETTINGS},
        {ID_MENU_GATES_DIALOG, HELP_TOPIC_GATES},
        {ID_MENU_PULSE_DIALOG, HELP_TOPIC_PULSE_MEASUREMENT},
        {ID_MENU_LOAD_TEMPLATE, HELP_TOPIC_SIGNAL_TEMPLATES},
        {ID_MENU_TRIGGER_SETTINGS, HELP_TOPIC_TRIGGER},
        {ID_MENU_TRIGGER_MASTER_SYNC, HELP_TOPIC_TRIGGER_MASTER_SYNC},
    };
    // The dialogs of the windows' control strips, by the window's kind and
    // the button's label.
    const std::map<std::pair<unsigned, std::string>, int> windowDialogs = {
        {{MEAS_WINDOW_TRACE, "Trace..."}, HELP_TOPIC_TRACE_CONFIGURATION},
        {{MEAS_WINDOW_TRACE, "Math..."}, HELP_TOPIC_TRACE_MATH},
        {{MEAS_WINDOW_TRACE, "Diagram..."}, HELP_TOPIC_TRACE_DIAGRAM},
        {{MEAS_WINDOW_TRACE, "Settings..."}, HELP_TOPIC_TRIGGER},
        {{MEAS_WINDOW_STATISTICS, "Meas..."}, HELP_TOPIC_STATISTICS_MEASUREMENT},
        {{MEAS_WINDOW_STATISTICS, "Diagram..."}, HELP_TOPIC_STATISTICS_AXES},
        {{MEAS_WINDOW_STATISTICS, "Marker..."}, HELP_TOPIC_STATISTICS_MARKERS},
        {{MEAS_WINDOW_CONTINUOUS, "Meas..."}, HELP_TOPIC_MEASUREMENT_CONFIGURATION},
        {{MEAS_WINDOW_CONTINUOUS, "Math..."}, HELP_TOPIC_MATH_CONFIGURATION},
        {{MEAS_WINDOW_CONTINUOUS, "Display..."}, HELP_TOPIC_DISPLAY_CONFIGURATION},
        {{MEAS_WINDOW_GATED, "Meas..."}, HELP_TOPIC_MEASUREMENT_CONFIGURATION},
        {{MEAS_WINDOW_GATED, "Math..."}, HELP_TOPIC_MATH_CONFIGURATION},
        {{MEAS_WINDOW_GATED, "Display..."}, HELP_TOPIC_DISPLAY_CONFIGURATION},
        {{MEAS_WINDOW_BURST, "Meas..."}, HELP_TOPIC_MEASUREMENT_CONFIGURATION},
        {{MEAS_WINDOW_BURST, "Math..."}, HELP_TOPIC_MATH_CONFIGURATION},
        {{MEAS_WINDOW_BURST, "Display..."}, HELP_TOPIC_DISPLAY_CONFIGURATION},
        {{MEAS_WINDOW_TIMESLOT, "Meas..."}, HELP_TOPIC_TIMESLOT_MEASUREMENT},
        {{MEAS_WINDOW_TIMESLOT, "Diagram..."}, HELP_TOPIC_TIMESLOT_AXES},
    };

    std::set<int> menuTried;
    std::set<std::pair<unsigned, std::string>> windowTried;
    for (unsigned kind : EveryMeasWindowKind)
    {
        ASSERT_TRUE(OpenAlone(kind)) << kind;
        // IsEnabled reads the state stored in the menu item, so the states are first brought up to
        // date for the window just opened.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (const auto& dialog : menuDialogs)
        {
            // A lambda may not take a structured binding before C++20.
            const int id = dialog.first;
            const int topic = dialog.second;
            // An item is tried with the first kind of window that enables it and skipped for the
            // later kinds. One that is disabled now stays untried and gets its chance with the
            // next kind.
            if (menuTried.count(id) || !m_frame->GetMenuBar()->IsEnabled(id))
                continue;
            menuTried.insert(id);
            std::string title;
            const std::vector<int> topics = TopicsOfF1In([&] { Command(id); }, title);
            EXPECT_EQ(topics, std::vector<int>{topic})
                << "menu command " << id << ", dialog '" << title << "'";
            m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        }

        // The buttons are gathered before any is pressed, so no dialog opens or closes in the
        // middle of the walk.
        std::vector<wxButton*> buttons;
        // A stack of windows still to visit replaces recursion: each one popped pushes its
        // children, so buttons at any depth are reached.
        std::vector<wxWindow*> pending{m_alone->GetFrame()};
        while (!pending.empty())
        {
            wxWindow* window = pending.back();
            pending.pop_back();
            pending.insert(pending.end(), window->GetChildren().begin(), window->GetChildren().end());
            auto* button = dynamic_cast<wxButton*>(window);
            if (button && button->IsShownOnScreen() && button->IsEnabled() &&
                windowDialogs.count({kind, button->GetLabel().ToStdString()}))
                buttons.push_back(button);
        }
        for (wxButton* button : buttons)
        {
            // The kind belongs to the key because labels repeat: "Meas..." leads to
            // HELP_TOPIC_STATISTICS_MEASUREMENT in a statistics window but to
            // HELP_TOPIC_TIMESLOT_MEASUREMENT in a time-slot window.
            const std::pair<unsigned, std::string> key{kind, button->GetLabel().ToStdString()};
            windowTried.insert(key);
            std::string title;
            const std::vector<int> topics = TopicsOfF1In(
                [button]
                {
                    // The press is an event sent straight to the button; only F1 has to be a real
                    // key here. ProcessEvent returns after the handler has, so with a modal dialog
                    // it blocks until the dialog closes.
                    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                    click.SetEventObject(button);
                    button->GetEventHandler()->ProcessEvent(click);
                },
                title);
            EXPECT_EQ(topics, std::vector<int>{windowDialogs.at(key)})
                << "window kind " << kind << ", button " << key.second << ", dialog '" << title << "'";
        }
    }
    // Only ids from the table enter `menuTried`, each once, so equal sizes mean that all 15 were
    // tried. An item that no kind of window enables would leave 14 and fail here.
    EXPECT_EQ(menuTried.size(), menuDialogs.size());
    for (const auto& [key, topic] : windowDialogs)
        EXPECT_TRUE(windowTried.count(key)) << "window kind " << key.first << ", button " << key.second;
}

TEST_F(HelpKeyRealInputTest, F1InTheMainWindowOpensTheActiveWindowsPage)
{
    // The continuous, gated and burst windows share one page, so these six kinds lead to four
    // different topics.
    const std::map<unsigned, int> pages = {{MEAS_WINDOW_TRACE, HELP_TOPIC_TRACE_WINDOW},
                                           {MEAS_WINDOW_STATISTICS, HELP_TOPIC_STATISTICS_WINDOW},
                                           {MEAS_WINDOW_CONTINUOUS, HELP_TOPIC_NUMERICAL_WINDOW},
                                           {MEAS_WINDOW_GATED, HELP_TOPIC_NUMERICAL_WINDOW},
                                           {MEAS_WINDOW_BURST, HELP_TOPIC_NUMERICAL_WINDOW},
                                           {MEAS_WINDOW_TIMESLOT, HELP_TOPIC_TIMESLOT_WINDOW}};
    CHelpTopicsAsked asked;
    ASSERT_TRUE(GiveRealKeyboardTo(m_frame));
    wxUIActionSimulator().Char(WXK_F1);
    EXPECT_TRUE(WaitUntil([&] { return !asked.Topics().empty(); }));
    EXPECT_EQ(asked.Topics(), std::vector<int>{HELP_TOPIC_MAIN_WINDOW}) << "no window";

    for (const auto& [kind, page] : pages)
    {
        ASSERT_TRUE(OpenAlone(kind)) << kind;
        ASSERT_TRUE(GiveRealKeyboardTo(m_frame));
        // Without this the topic of the turn before would end the wait at once, and the comparison
        // would see the old page.
        asked.Clear();
        wxUIActionSimulator().Char(WXK_F1);
        EXPECT_TRUE(WaitUntil([&] { return !asked.Topics().empty(); })) << kind;
        EXPECT_EQ(asked.Topics(), std::vector<int>{page}) << "window kind " << kind;
    }

    // The recorder, a window beside the main window, has a page of its own.
    ASSERT_TRUE(OpenAlone(MEAS_WINDOW_CONTINUOUS));
    Command(ID_MENU_RECORDER);
    wxTopLevelWindow* recorder = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            // The recorder is found by its title among the top-level windows, and looked for
            // repeatedly because it may not be on screen as soon as the command returns.
            for (wxWindow* window : wxTopLevelWindows)
                if (window != m_frame && window->IsShownOnScreen() && window->GetLabel() == wxS("Recorder"))
                    recorder = dynamic_cast<wxTopLevelWindow*>(window);
            return recorder != nullptr;
        }));
    ASSERT_TRUE(GiveRealKeyboardTo(recorder));
    asked.Clear();
    wxUIActionSimulator().Char(WXK_F1);
    EXPECT_TRUE(WaitUntil([&] { return !asked.Topics().empty(); })) << "recorder";
    // The continuous window is still open, so HELP_TOPIC_NUMERICAL_WINDOW here would mean that F1
    // went by the active measurement window and not by the window that has the keyboard.
    EXPECT_EQ(asked.Topics(), std::vector<int>{HELP_TOPIC_RECORDER}) << "recorder";
}
