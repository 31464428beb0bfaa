// Tab and Shift+Tab out of a result table, with real keys on the shared test
// display. Suites using it are named *RealInputTest: they run alone.
#pragma once

#include "StripKeyboardWalk.h"

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/uiaction.h>

namespace HvTest
{
// True when the keyboard of the window's frame is on the window or on a
// widget inside it.
inline bool KeyboardWithin(wxWindow* window)
{
    for (GtkWidget* widget = KeyboardWidget(window); widget; widget = gtk_widget_get_parent(widget))
        if (widget == window->GetHandle())
            return true;
    return false;
}

// From the table's cells, Tab and Shift+Tab each give the keyboard to a
// control of the same frame outside the table.
inline void ExpectTabLeavesTheTable(wxGrid* table)
{
    for (const int modifiers : {int(wxMOD_NONE), int(wxMOD_SHIFT)})
    {
        SCOPED_TRACE(modifiers == wxMOD_SHIFT ? "Shift+Tab" : "Tab");
        // The grid hands the keyboard to its cell area or keeps it itself.
        FocusWithRealKeyboard(table->GetGridWindow());
        ASSERT_TRUE(WaitUntil([table] { return KeyboardWithin(table); }));
        wxUIActionSimulator keys;
        keys.Char(WXK_TAB, modifiers);
        EXPECT_TRUE(WaitUntil([table] { return !KeyboardWithin(table); }, std::chrono::milliseconds(3000)));
        EXPECT_NE(KeyboardWidget(table), nullptr);
    }
}
} // namespace HvTest
