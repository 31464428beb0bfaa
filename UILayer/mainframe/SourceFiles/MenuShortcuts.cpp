#include "MenuShortcuts.h"

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include <memory>

namespace
{
constexpr int SHORTCUT_MODIFIERS = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;

bool IsFunctionKey(int keyCode)
{
    return keyCode >= WXK_F1 && keyCode <= WXK_F24;
}

// A field the user types into (a spin control's field is one, though the
// toolkit does not call it a text entry).
bool IsTextField(const wxWindow* window)
{
    return dynamic_cast<const wxTextEntry*>(window) || dynamic_cast<const wxSpinCtrl*>(window) ||
           dynamic_cast<const wxSpinCtrlDouble*>(window);
}

// Looks for the key's item in the menu and its submenus; an item counts as
// enabled only when its menu and every menu above it are.
void MatchInMenu(const wxMenu* menu, int keyCode, int modifiers, bool menuEnabled, SMenuShortcutMatch& match)
{
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (match.Enabled)
            return;
        if (item->IsSeparator())
            continue;
        const bool enabled = menuEnabled && item->IsEnabled();
        if (const wxMenu* subMenu = item->GetSubMenu())
        {
            MatchInMenu(subMenu, keyCode, modifiers, enabled, match);
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (!accel || accel->GetKeyCode() != keyCode || (accel->GetFlags() & SHORTCUT_MODIFIERS) != modifiers)
            continue;
        if (enabled || match.Id == wxID_NONE)
        {
            match.Id = item->GetId();
            match.Enabled = enabled;
        }
    }
}
} // namespace

bool MayBeMenuShortcut(const wxKeyEvent& key, const wxWindow* focus)
{
    const int keyCode = key.GetKeyCode();
    const int modifiers = key.GetModifiers() & SHORTCUT_MODIFIERS;
    if (IsFunctionKey(keyCode))
        return true;
    return modifiers != 0 && ((modifiers & wxMOD_ALT) != 0 || !IsTextField(focus));
}

SMenuShortcutMatch MatchMenuShortcut(const wxMenuBar* menuBar, const wxKeyEvent& key, const wxWindow* focus)
{
    SMenuShortcutMatch match;
    if (!menuBar || !MayBeMenuShortcut(key, focus))
        return match;
    const int keyCode = key.GetKeyCode();
    const int modifiers = key.GetModifiers() & SHORTCUT_MODIFIERS;
    for (size_t index = 0; index < menuBar->GetMenuCount() && !match.Enabled; ++index)
        MatchInMenu(menuBar->GetMenu(index), keyCode, modifiers, menuBar->IsEnabledTop(index), match);
    return match;
}
