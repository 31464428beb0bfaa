// The main menu's accelerators as keys a user types: collected from the
// menus and typed through the toolkit's input simulator.
#pragma once

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace HvTest
{
struct SMenuShortcut
{
    int Id = 0;
    int KeyCode = 0;
    int Modifiers = 0;
    std::string Label;
};

// Every item of the menu and its submenus that has an accelerator.
inline void CollectShortcuts(const wxMenu* menu, std::vector<SMenuShortcut>& shortcuts)
{
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->GetSubMenu())
            CollectShortcuts(item->GetSubMenu(), shortcuts);
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel)
            shortcuts.push_back(
                {item->GetId(), accel->GetKeyCode(), accel->GetFlags(),
                 item->GetItemLabelText().ToStdString() + " " + accel->ToString().ToStdString()});
    }
}

inline void TypeShortcut(const SMenuShortcut& shortcut)
{
    const int key = shortcut.KeyCode < 128 ? std::tolower(shortcut.KeyCode) : shortcut.KeyCode;
    wxUIActionSimulator().Char(key, shortcut.Modifiers);
}
} // namespace HvTest
