// Every item of the main menu and of the measurement windows' context menus
// shows beside its label the accelerator the label gives it, and none where
// it gives none. The toolkit gives an item with a stock id (print, copy,
// save as) the stock accelerator of its kind: "Copy to Clipboard" showed
// Ctrl+C, which is the main menu's Continuous settings.
#include "../numerical/NumericalWindowFixture.h"

#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

using namespace HvTest;

namespace
{
// How many accelerators the toolkit shows beside the item; -1 when it
// cannot be asked.
int ShownAcceleratorCount(const wxMenuItem& item)
{
    if (!item.GetMenuItem())
        return -1;
    GList* closures = gtk_widget_list_accel_closures(item.GetMenuItem());
    const int count = static_cast<int>(g_list_length(closures));
    g_list_free(closures);
    return count;
}

// The items, of the menu and its submenus, that show other accelerators
// than their labels give.
void CollectWrongAccelerators(const wxMenu& menu, const std::string& where, std::vector<std::string>& wrong)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            continue;
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        const int shown = ShownAcceleratorCount(*item);
        if (shown != (accel ? 1 : 0))
            wrong.push_back(where + ": \"" + item->GetItemLabel().utf8_string() + "\" shows " +
                            std::to_string(shown) + " accelerator(s)");
        if (item->GetSubMenu())
            CollectWrongAccelerators(*item->GetSubMenu(), where, wrong);
    }
}

using MenuAcceleratorTextsTest = CNumericalWindowTest;
} // namespace

TEST_F(MenuAcceleratorTextsTest, EveryItemShowsTheAcceleratorOfItsLabelAndNoOther)
{
    std::vector<std::string> wrong;
    const wxMenuBar& menuBar = *m_frame->GetMenuBar();
    for (size_t menu = 0; menu < menuBar.GetMenuCount(); ++menu)
        CollectWrongAccelerators(*menuBar.GetMenu(menu), "main menu", wrong);

    const auto check = [&wrong](wxMenu* menu, const std::string& where)
    {
        const std::unique_ptr<wxMenu> owned(menu);
        ASSERT_NE(menu, nullptr) << where;
        CollectWrongAccelerators(*menu, where, wrong);
    };
    // One window at a time: the main window opens only so many.
    IMeasWindow* last = nullptr;
    const auto open = [this, &last](unsigned kind)
    {
        if (last)
            m_frame->CloseMeasWindow(last, wxString(), true);
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        last = record ? record->GetWindow() : nullptr;
        return last;
    };
    auto* trace = dynamic_cast<CUITraceFrame*>(open(MEAS_WINDOW_TRACE));
    ASSERT_NE(trace, nullptr);
    check(trace->GetTraceDisplay()->BuildContextMenu(), "trace display");
    for (unsigned kind : {MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_GATED, MEAS_WINDOW_BURST})
    {
        auto* window = dynamic_cast<CUIContinuousNumericalFrame*>(open(kind));
        ASSERT_NE(window, nullptr) << kind;
        check(Panel(window, 0)->BuildContextMenu().release(),
              "result panel of window kind " + std::to_string(kind));
    }
    auto* statistics = dynamic_cast<HvZOR::CUIStatisticalFrame*>(open(MEAS_WINDOW_STATISTICS));
    ASSERT_NE(statistics, nullptr);
    check(statistics->BuildContextMenu(), "statistics display");
    auto* timeslot = dynamic_cast<CUITimeSlotFrame*>(open(MEAS_WINDOW_TIMESLOT));
    ASSERT_NE(timeslot, nullptr);
    check(timeslot->BuildDiagramMenu(), "time-slot diagram");

    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}
