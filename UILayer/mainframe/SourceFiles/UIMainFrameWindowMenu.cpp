// The Window menu: its commands' state, one radio entry per measurement
// window (ids from 10331, labelled with the title), activation from an
// entry, and the check mark of the active window when a menu opens.
#include "UIMainFrame.h"

#include "HVLog.h"
#include "MainFrameIds.h"

#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace
{
// Both lists hold the commands that open a window; UpdateWindowMenuState greys them together once
// MAX_MEAS_WINDOWS are open.
const int OPEN_WINDOW_ITEMS[] = {ID_MENU_TRACE_WINDOW,         ID_MENU_STATISTICS_WINDOW, ID_MENU_CONTINUOUS_WINDOW,
                                 ID_MENU_GATED_WINDOW,         ID_MENU_BURST_AVERAGE_WINDOW,
                                 ID_MENU_TIMESLOT_WINDOW};
const int OPEN_WINDOW_TOOLS[] = {ID_TOOL_TRACE, ID_TOOL_CONTINUOUS, ID_TOOL_BURST_AVERAGE,
                                 ID_TOOL_GATED, ID_TOOL_TIMESLOT,   ID_TOOL_STATISTICS};

bool IsWindowEntry(int id)
{
    return id >= ID_MENU_ACTIVATE_WINDOW_FIRST && id <= ID_MENU_ACTIVATE_WINDOW_LAST;
}
} // namespace

// Rebuilds the entries from m_measWindows instead of patching them, because an entry's id encodes
// its record's list position, which shifts when an earlier record is erased.
void CUIMainFrame::UpdateWindowMenu()
{
    if (!m_windowMenu)
        return;
    // Backwards, since destroying an item moves the later ones down and a forward walk would skip
    // some.
    for (size_t position = m_windowMenu->GetMenuItemCount(); position > 0; --position)
    {
        wxMenuItem* item = m_windowMenu->FindItemByPosition(position - 1);
        if (item && IsWindowEntry(item->GetId()))
            m_windowMenu->Destroy(item);
    }
    // The menu ends with one separator before the window entries.
    if (const size_t count = m_windowMenu->GetMenuItemCount())
        m_windowMenu->Destroy(m_windowMenu->FindItemByPosition(count - 1));
    // Appended even with no window open: the next rebuild destroys the last remaining item and
    // would otherwise take a real command.
    m_windowMenu->AppendSeparator();
    for (size_t position = 0; position < m_measWindows.size(); ++position)
    {
        // Position 2 gives 10333. A record skipped below still uses up its number, so
        // OnActivateWindowItem can subtract the first id to get the position back.
        const int id = ID_MENU_ACTIVATE_WINDOW_FIRST + static_cast<int>(position);
        wxAuiMDIChildFrame* frame = m_measWindows[position]->GetFrame();
        if (id > ID_MENU_ACTIVATE_WINDOW_LAST || !frame)
            continue;
        m_windowMenu->AppendRadioItem(id, frame->GetTitle(), wxS("Activate Measurement Window"));
    }
}

// Reads m_openWindowCount, so callers count a window in or out before calling this.
void CUIMainFrame::UpdateWindowMenuState(bool anyWindow)
{
    if (m_menuBar)
    {
        for (int id : {ID_MENU_WINDOW_TILE, ID_MENU_WINDOW_CASCADE, ID_MENU_WINDOW_CLOSE, ID_MENU_WINDOW_CLOSE_ALL})
            if (m_menuBar->FindItem(id))
                m_menuBar->Enable(id, anyWindow);
        // Next and previous need a second window to go to.
        const bool several = anyWindow && m_openWindowCount > 1;
        for (int id : {ID_MENU_WINDOW_NEXT, ID_MENU_WINDOW_PREVIOUS})
            if (m_menuBar->FindItem(id))
                m_menuBar->Enable(id, several);
    }
    const bool roomForMore = m_openWindowCount < MAX_MEAS_WINDOWS;
    for (int id : OPEN_WINDOW_ITEMS)
        if (m_menuBar && m_menuBar->FindItem(id))
            m_menuBar->Enable(id, roomForMore);
    for (int id : OPEN_WINDOW_TOOLS)
        if (m_toolBar && m_toolBar->FindById(id))
            m_toolBar->EnableTool(id, roomForMore);
}

void CUIMainFrame::OnActivateWindowItem(wxCommandEvent& event)
{
    // An id below the first wraps to a huge position, for which GetMeasWindowRecord returns null.
    const size_t position = static_cast<size_t>(event.GetId() - ID_MENU_ACTIVATE_WINDOW_FIRST);
    CMeasWindowData* record = GetMeasWindowRecord(position);
    if (!record || !record->GetWindow())
    {
        HVLog::Error(wxT("No window found"));
        return;
    }
    if (record->GetGroup() != MEAS_WINDOW_GROUP_TRACE && record->GetGroup() != MEAS_WINDOW_GROUP_OTHER)
    {
        HVLog::Error(wxT("Unknown type of measurement window"));
        return;
    }
    // Activated first, as the call after it names no window and relies on the active one.
    record->GetFrame()->Activate();
    MeasureInActiveWindow();
}

void CUIMainFrame::OnMenuOpen(wxMenuEvent& event)
{
    size_t position = 0;
    // With no active window the lookup returns null and position is not used.
    if (GetChildWindowNode(GetActiveMeasWindowEntry(), position) && m_menuBar)
    {
        // Checking one radio item clears the others in its group, so no entry needs unchecking.
        if (wxMenuItem* item = m_menuBar->FindItem(ID_MENU_ACTIVATE_WINDOW_FIRST + static_cast<int>(position)))
            if (item->IsCheckable())
                item->Check(true);
    }
    if (event.GetMenu())
        event.GetMenu()->UpdateUI(this);
    event.Skip();
}
