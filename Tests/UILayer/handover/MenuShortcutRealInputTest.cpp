// The main menu's accelerators typed with real keys while each kind of
// measurement window is active, with the keyboard on each kind of control
// the window holds: every accelerator reaches its menu command. A results
// sheet or a plot takes arrow keys whatever the modifiers, so a shortcut
// the main window does not see first dies there.
#include "../StripKeyboardWalk.h"
#include "../numerical/NumericalWindowFixture.h"

#include "MainFrameIds.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
struct SMenuShortcut
{
    int Id = 0;
    int KeyCode = 0;
    int Modifiers = 0;
    std::string Label;
};

void CollectShortcuts(const wxMenu* menu, std::vector<SMenuShortcut>& shortcuts)
{
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->GetSubMenu())
            CollectShortcuts(item->GetSubMenu(), shortcuts);
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel)
            shortcuts.push_back({item->GetId(), accel->GetKeyCode(), accel->GetFlags(),
                                 item->GetItemLabelText().ToStdString() + " " + accel->ToString().ToStdString()});
    }
}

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
        if (child->GetChildren().empty() && child->AcceptsFocus() && !seen[child->GetClassInfo()->GetClassName()])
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

// Types every enabled accelerator with the keyboard on each kind of
// control of the window; each must reach its menu command. Answers how many
// controls took the keyboard.
int ExpectEveryShortcutWorks(CUIMainFrame& frame, CMenuCommandTrap& trap, const std::vector<SMenuShortcut>& shortcuts,
                             wxWindow* window, const std::string& what)
{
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
        for (const SMenuShortcut& shortcut : shortcuts)
        {
            if (!frame.GetMenuBar()->IsEnabled(shortcut.Id))
                continue;
            const bool functionKey = shortcut.KeyCode >= WXK_F1 && shortcut.KeyCode <= WXK_F24;
            // A text field keeps its editing keys (Ctrl+C copies there).
            if (textField && !functionKey && (shortcut.Modifiers & wxACCEL_ALT) == 0)
                continue;
            trap.Clear();
            const int key = shortcut.KeyCode < 128 ? std::tolower(shortcut.KeyCode) : shortcut.KeyCode;
            wxUIActionSimulator().Char(key, shortcut.Modifiers);
            EXPECT_TRUE(WaitUntil([&] { return trap.Got(shortcut.Id); }, std::chrono::milliseconds(1500)))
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

using MenuShortcutRealInputTest = CNumericalWindowTest;
} // namespace

TEST_F(MenuShortcutRealInputTest, EveryAcceleratorWorksWhicheverWindowAndControlHasTheKeyboard)
{
    std::vector<IMeasWindow*> windows;
    for (int id : {ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW, ID_MENU_CONTINUOUS_WINDOW, ID_MENU_GATED_WINDOW,
                   ID_MENU_BURST_AVERAGE_WINDOW, ID_MENU_TIMESLOT_WINDOW})
    {
        Command(id);
        windows.push_back(m_frame->GetActiveMeasWindowEntry());
        ASSERT_NE(windows.back(), nullptr) << id;
    }
    const std::vector<SMenuShortcut> shortcuts = MenuShortcuts(*m_frame->GetMenuBar());
    ASSERT_GE(shortcuts.size(), 20u);

    CMenuCommandTrap trap;
    m_frame->PushEventHandler(&trap);
    const auto pop = [](wxFrame* frame) { frame->PopEventHandler(); };
    const std::unique_ptr<wxFrame, decltype(pop)> popTrap(m_frame, pop);
    for (IMeasWindow* window : windows)
    {
        window->GetFrame()->Activate();
        DispatchPendingEvents();
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        const int focused = ExpectEveryShortcutWorks(*m_frame, trap, shortcuts, window->GetFrame(),
                                                     "window kind " + std::to_string(window->GetWindowType()));
        EXPECT_GE(focused, 1) << "window kind " << window->GetWindowType();
    }
}

// The recorder is a window of its own beside the main window, and takes the
// keyboard when it opens: the main menu's accelerators work there too (F12
// closes it again).
TEST_F(MenuShortcutRealInputTest, EveryAcceleratorWorksWhileTheRecorderHasTheKeyboard)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    Command(ID_MENU_RECORDER);
    wxTopLevelWindow* recorder = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* frame = dynamic_cast<wxTopLevelWindow*>(window);
            if (frame && frame != m_frame && frame->IsShownOnScreen() && frame->GetTitle() == wxS("Recorder"))
                recorder = frame;
        }
        return recorder != nullptr;
    }));
    const std::vector<SMenuShortcut> shortcuts = MenuShortcuts(*m_frame->GetMenuBar());

    CMenuCommandTrap trap;
    m_frame->PushEventHandler(&trap);
    const auto pop = [](wxFrame* frame) { frame->PopEventHandler(); };
    const std::unique_ptr<wxFrame, decltype(pop)> popTrap(m_frame, pop);
    EXPECT_GE(ExpectEveryShortcutWorks(*m_frame, trap, shortcuts, recorder, "recorder"), 1);
}
