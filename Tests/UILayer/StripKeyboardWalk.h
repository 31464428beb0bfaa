// Walks a window's control strip with real keys on the shared test display:
// the window's frame gets the display server's keyboard focus, and Tab,
// Shift+Tab, Space and Return go through the toolkit's input simulator as a
// user's keys would. Suites using it are named *RealInputTest: they run
// alone.
#pragma once

#include "GuiEvents.h"
#include "X11Windows.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace HvTest
{
// The names of the controls of a strip a user works with from the keyboard,
// in alphabetical order: buttons, fields, choices, check boxes and spin
// controls that are shown and enabled.
inline std::vector<std::string> StripKeyboardControlNames(wxWindow* strip)
{
    std::vector<std::string> names;
    for (wxWindow* child : strip->GetChildren())
    {
        const bool kind = dynamic_cast<wxButton*>(child) || dynamic_cast<wxTextCtrl*>(child) ||
                          dynamic_cast<wxComboBox*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                          dynamic_cast<wxSpinCtrl*>(child);
        if (kind && child->IsShown() && child->IsEnabled())
            names.push_back(child->GetName().ToStdString());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the frame the display's keyboard focus; true once it is active.
inline bool GiveRealKeyboardTo(wxTopLevelWindow* top)
{
    if (!top)
        return false;
    top->Raise();
    SettleDisplay();
    CX11Windows display;
    const unsigned long window =
        display.WaitForWindow(getpid(), top->GetTitle().ToStdString(), std::chrono::seconds(10));
    if (!window)
        return false;
    display.Focus(window);
    return WaitUntil([top] { return top->IsActive(); });
}

// Gives the control's frame the display's keyboard focus and the control
// the toolkit's; true when the control has it. Within an active frame the
// toolkit moves the keyboard at once, so a control that hands it on (a
// table to its cells, a box to a neighbour) is answered without a wait.
inline bool FocusWithRealKeyboard(wxWindow* control)
{
    if (!GiveRealKeyboardTo(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(control))))
        return false;
    control->SetFocus();
    SettleDisplay();
    return wxWindow::FindFocus() == control;
}

// The toolkit's widget that has the keyboard in the window's frame.
inline GtkWidget* KeyboardWidget(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    return top && top->GetHandle() && GTK_IS_WINDOW(top->GetHandle())
               ? gtk_window_get_focus(GTK_WINDOW(top->GetHandle()))
               : nullptr;
}

// The control of the strip that has the keyboard, also where it is on an
// inner widget the toolkit's windows do not know (a choice's button); null
// when it is outside the strip.
inline wxWindow* KeyboardControl(wxWindow* strip)
{
    for (GtkWidget* widget = KeyboardWidget(strip); widget; widget = gtk_widget_get_parent(widget))
        for (wxWindow* control : strip->GetChildren())
            if (control->GetHandle() == widget)
                return control;
    return nullptr;
}

// Presses the key as a user would and waits until the keyboard moved; false
// when it stayed where it was.
inline bool PressKey(wxWindow* strip, int key, int modifiers = wxMOD_NONE)
{
    void* before = KeyboardWidget(strip);
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    return WaitUntil([strip, before] { return KeyboardWidget(strip) != before; });
}

// The key that works a control, and the event it gives: Space a button or a
// check box, Return a field. wxEVT_NULL for the others.
inline int WorkingKey(wxWindow* control, wxEventTypeTag<wxCommandEvent>& type)
{
    if (dynamic_cast<wxButton*>(control))
        type = wxEVT_BUTTON;
    else if (dynamic_cast<wxCheckBox*>(control))
        type = wxEVT_CHECKBOX;
    else if (dynamic_cast<wxTextCtrl*>(control))
        type = wxEVT_TEXT_ENTER;
    else
        return 0;
    return type == wxEVT_TEXT_ENTER ? WXK_RETURN : WXK_SPACE;
}

// Presses the control's working key; true when its event came. The event is
// taken away from the window, so that no dialog opens.
inline bool WorksFromTheKeyboard(wxWindow* control)
{
    wxEventTypeTag<wxCommandEvent> type(wxEVT_NULL);
    const int key = WorkingKey(control, type);
    if (key == 0)
        return true;
    int received = 0;
    const auto take = [&received](wxCommandEvent&) { ++received; };
    control->Bind(type, take);
    wxUIActionSimulator keys;
    keys.Char(key);
    const bool worked = WaitUntil([&received] { return received > 0; });
    control->Unbind(type, take);
    return worked;
}

// The controls Tab (or Shift+Tab) gives the keyboard to, from the one that
// has it, until `count` controls were reached; with `work`, each is worked
// by its key once reached ("(dead)" is added to its name when that did
// nothing). A control reached on two inner widgets in a row (a choice's
// field and button) counts once; a stop outside the strip is "<outside>",
// a key that did not move the keyboard ends the walk with "<stuck>".
inline std::vector<std::string> WalkWithTab(wxWindow* strip, size_t count, bool backwards, bool work)
{
    std::vector<std::string> names;
    std::string last;
    for (size_t press = 0; press < 2 * count && names.size() < count; ++press)
    {
        if (!PressKey(strip, WXK_TAB, backwards ? wxMOD_SHIFT : wxMOD_NONE))
        {
            names.push_back("<stuck>");
            break;
        }
        wxWindow* control = KeyboardControl(strip);
        std::string name = control ? control->GetName().ToStdString() : std::string("<outside>");
        if (name == last)
            continue;
        last = name;
        if (work && control && !WorksFromTheKeyboard(control))
            name += " (dead)";
        names.push_back(name);
    }
    return names;
}

// Walks the strip with real keys: it has exactly the keyboard controls named
// in `order`; from the first, Tab reaches each of them in that order, once,
// and each works by its key there; from the last, Shift+Tab goes the same
// way back.
inline void ExpectKeyboardWalksTheStrip(wxWindow* strip, const std::vector<std::string>& order)
{
    ASSERT_GE(order.size(), 2u);
    std::vector<std::string> present = order;
    std::sort(present.begin(), present.end());
    ASSERT_EQ(StripKeyboardControlNames(strip), present);
    wxWindow* first = wxWindow::FindWindowByName(order.front(), strip);
    wxWindow* last = wxWindow::FindWindowByName(order.back(), strip);
    ASSERT_TRUE(first && last);

    ASSERT_TRUE(FocusWithRealKeyboard(first));
    EXPECT_TRUE(WorksFromTheKeyboard(first)) << order.front();
    std::vector<std::string> forwards = WalkWithTab(strip, order.size() - 1, false, true);
    forwards.insert(forwards.begin(), order.front());
    EXPECT_EQ(forwards, order);

    ASSERT_TRUE(FocusWithRealKeyboard(last));
    std::vector<std::string> backwards = WalkWithTab(strip, order.size() - 1, true, false);
    backwards.insert(backwards.begin(), order.back());
    EXPECT_EQ(backwards, std::vector<std::string>(order.rbegin(), order.rend()));
}
} // namespace HvTest
