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

int FindInMenu(const wxMenu* menu, int keyCode, int modifiers)
{
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator() || !item->IsEnabled())
            continue;
        if (const wxMenu* subMenu = item->GetSubMenu())
        {
            const int id = FindInMenu(subMenu, keyCode, modifiers);
            if (id != wxID_NONE)
                return id;
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && accel->GetKeyCode() == keyCode && (accel->GetFlags() & SHORTCUT_MODIFIERS) == modifiers)
            return item->GetId();
    }
    return wxID_NONE;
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

int FindMenuShortcut(const wxMenuBar* menuBar, const wxKeyEvent& key, const wxWindow* focus)
{
    if (!menuBar || !MayBeMenuShortcut(key, focus))
        return wxID_NONE;
    const int keyCode = key.GetKeyCode();
    const int modifiers = key.GetModifiers() & SHORTCUT_MODIFIERS;
    for (size_t index = 0; index < menuBar->GetMenuCount(); ++index)
    {
        if (!menuBar->IsEnabledTop(index))
            continue;
        const int id = FindInMenu(menuBar->GetMenu(index), keyCode, modifiers);
        if (id != wxID_NONE)
            return id;
    }
    return wxID_NONE;
}
