// What a key is to the main menu: the key of no item stays the control's
// (Alt+H opens the Help menu by its mnemonic), a greyed item's key is found
// but does not run, an enabled item wins over a greyed one with the same
// key, and an item of a greyed menu is greyed.
#include "MenuShortcuts.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/menu.h>

#include <memory>

namespace
{
wxKeyEvent ShortcutKey(int keyCode, bool control, bool alt)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = keyCode;
    key.SetControlDown(control);
    key.SetAltDown(alt);
    return key;
}
} // namespace

TEST(MenuShortcutsTest, AKeyFindsItsItemAndWhetherItRuns)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    auto menuBar = std::make_unique<wxMenuBar>();
    auto* configure = new wxMenu;
    configure->Append(101, wxS("Stat&istics...\tCtrl+I"))->Enable(false);
    configure->Append(102, wxS("&Gates...\tCtrl+G"));
    configure->Append(103, wxS("Other Gates...\tCtrl+G"))->Enable(false);
    auto* window = new wxMenu;
    window->Append(201, wxS("&Tile\tAlt+T"));
    auto* greyedSub = new wxMenu;
    greyedSub->Append(301, wxS("&Deep\tCtrl+D"));
    window->AppendSubMenu(greyedSub, wxS("Sub"))->Enable(false);
    menuBar->Append(configure, wxS("C&onfigure"));
    menuBar->Append(window, wxS("&Window"));

    const struct
    {
        const char* Name;
        wxKeyEvent Key;
        int Id;
        bool Enabled;
    } cases[] = {
        {"Alt+H, no item's key", ShortcutKey('H', false, true), wxID_NONE, false},
        {"Ctrl+M, no item's key", ShortcutKey('M', true, false), wxID_NONE, false},
        {"Ctrl+I, a greyed item", ShortcutKey('I', true, false), 101, false},
        {"Ctrl+G, enabled and greyed items", ShortcutKey('G', true, false), 102, true},
        {"Alt+T, an enabled item", ShortcutKey('T', false, true), 201, true},
        {"Ctrl+D, in a greyed submenu", ShortcutKey('D', true, false), 301, false},
    };
    for (const auto& entry : cases)
    {
        const SMenuShortcutMatch match = MatchMenuShortcut(menuBar.get(), entry.Key, nullptr);
        EXPECT_EQ(match.Id, entry.Id) << entry.Name;
        EXPECT_EQ(match.Enabled, entry.Enabled) << entry.Name;
    }
}
