// The main menu's accelerators typed with real keys while each kind of
// measurement window is active, with the keyboard on each kind of control
// the window holds: every accelerator reaches its menu command exactly when
// the menu, opened now, shows the item enabled. A results sheet or a plot
// takes arrow keys whatever the modifiers, so a shortcut the main window
// does not see first dies there; and the menus follow the active window
// only when they open, so a key must not go by what they showed for the
// window active before.
#include "../StripKeyboardWalk.h"
#include "MenuShortcutKeys.h"
#include "OneWindowAtATime.h"

#include "HelpTopic.h"
#include "MainFrameIds.h"

#include <wx/accel.h>
#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
// One control of each kind in the window that can take the keyboard (the
// innermost windows: a container passes the keyboard on).
std::vector<wxWindow*> FocusTargets(wxWindow* window)
{
    std::vector<wxWindow*> targets;
    std::map<wxString, bool> seen;
    std::vector<wxWindow*> pending(window->GetChildren().begin(), window->GetChildren().end());
    while (!pending.empty())
    {
        wxWindow* child = pending.back();
        pending.pop_back();
        if (!child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        pending.insert(pending.end(), child->GetChildren().begin(), child->GetChildren().end());
        if (child->GetChildren().empty() && child->AcceptsFocus() &&
            !seen[child->GetClassInfo()->GetClassName()])
        {
            seen[child->GetClassInfo()->GetClassName()] = true;
            targets.push_back(child);
        }
    }
    return targets;
}

// Takes the main window's menu commands before they run: none opens a
// dialog or closes the program here.
class CMenuCommandTrap : public wxEvtHandler
{
public:
    CMenuCommandTrap()
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { m_ids.push_back(event.GetId()); });
    }
    void Clear() { m_ids.clear(); }
    bool Got(int id) const { return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end(); }

private:
    std::vector<int> m_ids;
};

// Whether the item is enabled in each window's menus as they open.
using MenuStates = std::map<int, bool>;

MenuStates MenuStatesAsOpened(CUIMainFrame& frame, const std::vector<SMenuShortcut>& shortcuts)
{
    frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    MenuStates enabled;
    for (const SMenuShortcut& shortcut : shortcuts)
        enabled[shortcut.Id] = frame.GetMenuBar()->IsEnabled(shortcut.Id);
    return enabled;
}

// Help > Index (F1) is always there: it opens the active measurement
// window's help page, or without one runs its menu command. Once either has
// come, a key typed before it has been handled too.
const SMenuShortcut HELP_INDEX = {ID_MENU_HELP_INDEX, WXK_F1, wxACCEL_NORMAL, "Index F1"};

// The help topics asked for while it lives.
class CHelpTopicRecorder
{
public:
    CHelpTopicRecorder()
    {
        SetHelpTopicHandler([this](int topic) { m_topics.push_back(topic); });
    }
    ~CHelpTopicRecorder() { SetHelpTopicHandler(nullptr); }
    CHelpTopicRecorder(const CHelpTopicRecorder&) = delete;
    CHelpTopicRecorder& operator=(const CHelpTopicRecorder&) = delete;
    void Clear() { m_topics.clear(); }
    const std::vector<int>& Topics() const { return m_topics; }

private:
    std::vector<int> m_topics;
};

bool HelpCame(const CMenuCommandTrap& trap, const CHelpTopicRecorder& help)
{
    return trap.Got(HELP_INDEX.Id) || !help.Topics().empty();
}

// Types the accelerator of an item the menu shows disabled; nothing may
// reach its command.
void ExpectShortcutRunsNothing(CMenuCommandTrap& trap, const SMenuShortcut& shortcut,
                               const std::string& where)
{
    CHelpTopicRecorder help;
    trap.Clear();
    TypeShortcut(shortcut);
    TypeShortcut(HELP_INDEX);
    ASSERT_TRUE(WaitUntil([&] { return HelpCame(trap, help); }, std::chrono::milliseconds(3000))) << where;
    EXPECT_FALSE(trap.Got(shortcut.Id))
        << shortcut.Label << " ran although its menu item is disabled; " << where;
}

// Types every accelerator with the keyboard on each kind of control of the
// window: one the menu shows enabled must reach its menu command, one it
// shows disabled nothing. The disabled ones are tried first, on the first
// control (where the keyboard is does not matter to them): the toolkit
// brings a menu up to date before it runs an accelerator of its own, so a
// key that reaches the toolkit hides a stale menu from the keys after it.
// `enabled` holds the states of the items the menu shows as it opens; the
// others are taken as they are. Answers how many controls took the
// keyboard.
int ExpectEveryShortcutRunsAsItsMenu(CUIMainFrame& frame, CMenuCommandTrap& trap,
                                     const std::vector<SMenuShortcut>& shortcuts, const MenuStates& enabled,
                                     wxWindow* window, const std::string& what)
{
    const auto isEnabled = [&frame, &enabled](int id)
    {
        const auto known = enabled.find(id);
        return known != enabled.end() ? known->second : frame.GetMenuBar()->IsEnabled(id);
    };
    int focused = 0;
    for (wxWindow* target : FocusTargets(window))
    {
        const std::string where = what + ", keyboard on " +
                                  wxString(target->GetClassInfo()->GetClassName()).ToStdString() + " " +
                                  target->GetName().ToStdString();
        // Some controls hand the keyboard on to a neighbour.
        if (!FocusWithRealKeyboard(target))
            continue;
        ++focused;
        const bool textField = dynamic_cast<wxTextEntry*>(target) || dynamic_cast<wxSpinCtrl*>(target) ||
                               dynamic_cast<wxSpinCtrlDouble*>(target);
        const auto typedHere = [textField](const SMenuShortcut& shortcut)
        {
            const bool functionKey = shortcut.KeyCode >= WXK_F1 && shortcut.KeyCode <= WXK_F24;
            // A text field keeps its editing keys (Ctrl+C copies there).
            return !textField || functionKey || (shortcut.Modifiers & wxACCEL_ALT) != 0;
        };
        if (focused == 1)
            for (const SMenuShortcut& shortcut : shortcuts)
                if (typedHere(shortcut) && !isEnabled(shortcut.Id))
                    ExpectShortcutRunsNothing(trap, shortcut, where);
        for (const SMenuShortcut& shortcut : shortcuts)
        {
            if (!typedHere(shortcut) || !isEnabled(shortcut.Id))
                continue;
            CHelpTopicRecorder help;
            trap.Clear();
            TypeShortcut(shortcut);
            const bool isHelp = shortcut.Id == HELP_INDEX.Id;
            EXPECT_TRUE(WaitUntil([&] { return isHelp ? HelpCame(trap, help) : trap.Got(shortcut.Id); },
                                  std::chrono::milliseconds(1500)))
                << shortcut.Label << " did nothing; " << where;
        }
    }
    return focused;
}

std::vector<SMenuShortcut> MenuShortcuts(const wxMenuBar& menuBar)
{
    std::vector<SMenuShortcut> shortcuts;
    for (size_t menu = 0; menu < menuBar.GetMenuCount(); ++menu)
        CollectShortcuts(menuBar.GetMenu(menu), shortcuts);
    return shortcuts;
}

class MenuShortcutRealInputTest : public COneWindowAtATimeTest
{
};
} // namespace

TEST_F(MenuShortcutRealInputTest, AnAcceleratorRunsExactlyWhereItsMenuWouldForEveryWindowKindAndControl)
{
    const std::vector<SMenuShortcut> shortcuts = MenuShortcuts(*m_frame->GetMenuBar());
    ASSERT_GE(shortcuts.size(), 20u);
    // The Configure menu's dialogs follow the kind of the active window,
    // each kind disabling some; the menu sets them when it opens.
    const int dialogs[] = {ID_MENU_TIMESLOT_DIALOG,      ID_MENU_GATES_DIALOG,
                           ID_MENU_PULSE_DIALOG,         ID_MENU_CONTINUOUS_DIALOG,
                           ID_MENU_BURST_AVERAGE_DIALOG, ID_MENU_STATISTICS_DIALOG};
    std::map<unsigned, MenuStates> asOpened;
    for (unsigned kind : EveryMeasWindowKind)
    {
        ASSERT_TRUE(OpenAlone(kind)) << kind;
        const MenuStates all = MenuStatesAsOpened(*m_frame, shortcuts);
        int disabled = 0;
        for (int id : dialogs)
        {
            asOpened[kind][id] = all.at(id);
            disabled += all.at(id) ? 0 : 1;
        }
        EXPECT_GE(disabled, 3) << "window kind " << kind;
    }

    CMenuCommandTrap trap;
    m_frame->PushEventHandler(&trap);
    const auto pop = [](wxFrame* frame) { frame->PopEventHandler(); };
    const std::unique_ptr<wxFrame, decltype(pop)> popTrap(m_frame, pop);
    // The menus are not opened from here on: each window finds them as the
    // window before it (the last for the first) left them.
    for (unsigned kind : EveryMeasWindowKind)
    {
        ASSERT_TRUE(OpenAlone(kind)) << kind;
        const std::string what = "window kind " + std::to_string(kind);
        EXPECT_GE(ExpectEveryShortcutRunsAsItsMenu(*m_frame, trap, shortcuts, asOpened[kind],
                                                   m_alone->GetFrame(), what),
                  1)
            << what;
    }
}

// Each of the Configure menu's dialogs is disabled for some kinds of window.
// Its shortcut opens nothing there, also when the window before enabled it
// and no menu has opened since (the menu's states are then still the other
// window's).
TEST_F(MenuShortcutRealInputTest, ADisabledDialogsShortcutRunsNothingWhateverWindowWasActiveBefore)
{
    const std::vector<SMenuShortcut> shortcuts = MenuShortcuts(*m_frame->GetMenuBar());
    std::vector<SMenuShortcut> dialogs;
    for (const SMenuShortcut& shortcut : shortcuts)
        for (int id : {ID_MENU_TIMESLOT_DIALOG, ID_MENU_GATES_DIALOG, ID_MENU_PULSE_DIALOG,
                       ID_MENU_CONTINUOUS_DIALOG, ID_MENU_BURST_AVERAGE_DIALOG, ID_MENU_STATISTICS_DIALOG})
            if (shortcut.Id == id)
                dialogs.push_back(shortcut);
    ASSERT_EQ(dialogs.size(), 6u);
    std::map<unsigned, MenuStates> asOpened;
    for (unsigned kind : EveryMeasWindowKind)
    {
        ASSERT_TRUE(OpenAlone(kind)) << kind;
        asOpened[kind] = MenuStatesAsOpened(*m_frame, shortcuts);
    }

    CMenuCommandTrap trap;
    m_frame->PushEventHandler(&trap);
    const auto pop = [](wxFrame* frame) { frame->PopEventHandler(); };
    const std::unique_ptr<wxFrame, decltype(pop)> popTrap(m_frame, pop);
    int tried = 0;
    for (unsigned kind : EveryMeasWindowKind)
        for (const SMenuShortcut& dialog : dialogs)
        {
            if (asOpened[kind].at(dialog.Id))
                continue;
            const auto before = std::find_if(std::begin(EveryMeasWindowKind), std::end(EveryMeasWindowKind),
                                             [&](unsigned other) { return asOpened[other].at(dialog.Id); });
            ASSERT_NE(before, std::end(EveryMeasWindowKind)) << dialog.Label;
            ASSERT_TRUE(OpenAlone(*before));
            MenuStatesAsOpened(*m_frame, shortcuts);
            ASSERT_TRUE(OpenAlone(kind));
            ASSERT_TRUE(GiveRealKeyboardTo(m_frame));
            ExpectShortcutRunsNothing(trap, dialog,
                                      "window kind " + std::to_string(kind) + " after kind " +
                                          std::to_string(*before));
            ++tried;
        }
    EXPECT_GE(tried, 20);
}

// The tab strip of the tabbed client takes Ctrl+I, the Tab character, for
// Ctrl+Tab: the next page, which then takes the sensors over. With the
// keyboard on the strip, in every kind of window, every menu shortcut runs
// its item where the menu shows it enabled and nothing at all where the
// menu greys it; the keys of no item that are control characters too
// (Ctrl+H, Ctrl+J, Ctrl+M) change nothing either. The window stays the
// active one throughout.
TEST_F(MenuShortcutRealInputTest, WithTheKeyboardOnTheTabStripAKeyDoesOnlyWhatItsItemDoes)
{
    const std::vector<SMenuShortcut> shortcuts = MenuShortcuts(*m_frame->GetMenuBar());
    std::vector<SMenuShortcut> keys = shortcuts;
    const size_t shortcutCount = keys.size();
    for (int letter : {'H', 'J', 'M'})
        keys.push_back({wxID_NONE, letter, wxACCEL_CTRL, std::string("Ctrl+") + static_cast<char>(letter)});

    CMenuCommandTrap trap;
    m_frame->PushEventHandler(&trap);
    const auto pop = [](wxFrame* frame) { frame->PopEventHandler(); };
    const std::unique_ptr<wxFrame, decltype(pop)> popTrap(m_frame, pop);
    int greyed = 0;
    for (unsigned kind : EveryMeasWindowKind)
    {
        const std::string what = "window kind " + std::to_string(kind);
        // The window, and another after it for Ctrl+Tab to go to.
        ASSERT_TRUE(OpenAlone(kind)) << what;
        IMeasWindow* window = m_alone;
        CMeasWindowData* next = m_frame->NewMeasurementFrame(
            kind == MEAS_WINDOW_CONTINUOUS ? MEAS_WINDOW_GATED : MEAS_WINDOW_CONTINUOUS);
        ASSERT_NE(next, nullptr);
        DispatchPendingEvents();
        ASSERT_TRUE(Activate(window)) << what;
        const MenuStates enabled = MenuStatesAsOpened(*m_frame, shortcuts);
        wxAuiNotebook* notebook = m_frame->GetClientWindow();
        ASSERT_NE(notebook, nullptr);
        const int page = notebook->GetSelection();
        wxWindow* strip = nullptr;
        for (wxWindow* child : notebook->GetChildren())
            if (dynamic_cast<wxAuiTabCtrl*>(child) && child->IsShownOnScreen())
                strip = child;
        ASSERT_NE(strip, nullptr) << what;
        ASSERT_TRUE(FocusWithRealKeyboard(strip)) << what;

        for (size_t index = 0; index < keys.size(); ++index)
        {
            const SMenuShortcut& key = keys[index];
            const bool shortcut = index < shortcutCount;
            const bool runs = shortcut && enabled.at(key.Id);
            if (wxWindow::FindFocus() != strip)
            {
                ASSERT_TRUE(FocusWithRealKeyboard(strip)) << what;
            }
            CHelpTopicRecorder help;
            trap.Clear();
            TypeShortcut(key);
            // The item's command, else F1 after the key, tells that the key
            // has been handled.
            const bool awaitsCommand = runs && key.Id != HELP_INDEX.Id;
            if (!awaitsCommand && key.Id != HELP_INDEX.Id)
                TypeShortcut(HELP_INDEX);
            EXPECT_TRUE(WaitUntil([&] { return awaitsCommand ? trap.Got(key.Id) : HelpCame(trap, help); },
                                  std::chrono::milliseconds(3000)))
                << key.Label << (awaitsCommand ? " did nothing; " : "; ") << what;
            DispatchPendingEvents();
            if (shortcut && !runs)
            {
                ++greyed;
                EXPECT_FALSE(trap.Got(key.Id)) << key.Label << " ran although greyed; " << what;
            }
            EXPECT_EQ(notebook->GetSelection(), page) << key.Label << " changed the page; " << what;
            EXPECT_EQ(m_frame->GetActiveMeasWindowEntry(), window) << key.Label << "; " << what;
            if (m_frame->GetActiveMeasWindowEntry() != window)
            {
                ASSERT_TRUE(Activate(window)) << what;
            }
        }
        m_frame->CloseMeasWindow(next->GetWindow(), wxString(), true);
        DispatchPendingEvents();
    }
    EXPECT_GE(greyed, 18);
}

// Without a measurement window Start, Stop, the recorder and the window
// arrangement have nothing to act on: the menu disables them, also after a
// window that enabled them has gone, and their keys run nothing.
TEST_F(MenuShortcutRealInputTest, WithoutAWindowTheKeysOfItsCommandsRunNothing)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    IMeasWindow* window = m_frame->GetActiveMeasWindowEntry();
    ASSERT_NE(window, nullptr);
    const std::vector<SMenuShortcut> shortcuts = MenuShortcuts(*m_frame->GetMenuBar());
    const MenuStates withWindow = MenuStatesAsOpened(*m_frame, shortcuts);
    EXPECT_TRUE(withWindow.at(ID_MENU_START));
    EXPECT_TRUE(withWindow.at(ID_MENU_RECORDER));
    Command(ID_MENU_WINDOW_CLOSE);
    ASSERT_EQ(m_frame->GetMeasWindowCount(), 0);

    const std::vector<int> withoutObject = {
        ID_MENU_START,          ID_MENU_STOP,        ID_MENU_RECORDER,       ID_MENU_WINDOW_TILE,
        ID_MENU_WINDOW_CASCADE, ID_MENU_WINDOW_NEXT, ID_MENU_WINDOW_PREVIOUS};
    ASSERT_TRUE(GiveRealKeyboardTo(m_frame));
    CMenuCommandTrap trap;
    m_frame->PushEventHandler(&trap);
    const auto pop = [](wxFrame* frame) { frame->PopEventHandler(); };
    const std::unique_ptr<wxFrame, decltype(pop)> popTrap(m_frame, pop);
    for (const SMenuShortcut& shortcut : shortcuts)
        if (std::find(withoutObject.begin(), withoutObject.end(), shortcut.Id) != withoutObject.end())
            ExpectShortcutRunsNothing(trap, shortcut, "no window");
    const MenuStates withoutWindow = MenuStatesAsOpened(*m_frame, shortcuts);
    for (int id : withoutObject)
        EXPECT_FALSE(withoutWindow.at(id)) << id;
}

// F10 with no measurement window, where the menu greys Start, starts
// nothing and leaves the task as it was, so that the exit does not ask to
// save an empty set-up; the main window's accelerator table (the tool's
// command) does not get it either. The Start tool is disabled as the menu
// item is.
TEST_F(MenuShortcutRealInputTest, StartWithoutAWindowDoesNothing)
{
    ASSERT_EQ(m_frame->GetMeasWindowCount(), 0);
    ASSERT_FALSE(m_frame->IsTaskModified());
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(m_frame->GetMenuBar()->IsEnabled(ID_MENU_START));
    EXPECT_FALSE(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_START));

    // Notes Start's commands and lets them run.
    std::vector<int> starts;
    const auto note = [&starts](wxCommandEvent& event)
    {
        starts.push_back(event.GetId());
        event.Skip();
    };
    m_frame->Bind(wxEVT_MENU, note, ID_MENU_START);
    m_frame->Bind(wxEVT_MENU, note, ID_TOOL_START);
    ASSERT_TRUE(GiveRealKeyboardTo(m_frame));
    CHelpTopicRecorder help;
    wxUIActionSimulator().Char(WXK_F10);
    TypeShortcut(HELP_INDEX);
    EXPECT_TRUE(WaitUntil([&help] { return !help.Topics().empty(); }));
    DispatchPendingEvents();
    EXPECT_TRUE(starts.empty());
    m_frame->Unbind(wxEVT_MENU, note, ID_MENU_START);
    m_frame->Unbind(wxEVT_MENU, note, ID_TOOL_START);
    EXPECT_FALSE(m_frame->IsMeasuring());
    EXPECT_FALSE(m_frame->IsTaskModified());

    Command(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_EQ(m_frame->GetMeasWindowCount(), 1);
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(ID_MENU_START));
    EXPECT_TRUE(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_START));
}

// The recorder is a window of its own beside the main window, and takes the
// keyboard when it opens: the main menu's accelerators work there too (F12
// closes it again).
TEST_F(MenuShortcutRealInputTest, EveryAcceleratorWorksWhileTheRecorderHasTheKeyboard)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    Command(ID_MENU_RECORDER);
    wxTopLevelWindow* recorder = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* frame = dynamic_cast<wxTopLevelWindow*>(window);
                if (frame && frame != m_frame && frame->IsShownOnScreen() &&
                    frame->GetTitle() == wxS("Recorder"))
                    recorder = frame;
            }
            return recorder != nullptr;
        }));
    const std::vector<SMenuShortcut> shortcuts = MenuShortcuts(*m_frame->GetMenuBar());
    const MenuStates enabled = MenuStatesAsOpened(*m_frame, shortcuts);

    CMenuCommandTrap trap;
    m_frame->PushEventHandler(&trap);
    const auto pop = [](wxFrame* frame) { frame->PopEventHandler(); };
    const std::unique_ptr<wxFrame, decltype(pop)> popTrap(m_frame, pop);
    EXPECT_GE(ExpectEveryShortcutRunsAsItsMenu(*m_frame, trap, shortcuts, enabled, recorder, "recorder"), 1);
}
