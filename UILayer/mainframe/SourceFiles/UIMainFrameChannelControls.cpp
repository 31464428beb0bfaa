// The menu items and tools of the main window that depend on the channels.
#include "ChannelNode.h"
#include "MainFrameIds.h"
#include "MeasWindowEvents.h"
#include "SensorText.h"
#include "UIMainFrame.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

namespace
{
// Configure and Trigger menu items that set up channels.
const int CHANNEL_SETTINGS_ITEMS[] = {ID_MENU_CHANNEL_ASSIGNMENT,   ID_MENU_CHANNEL_SETTINGS,
                                      ID_MENU_FREQUENCY_DIALOG,     ID_MENU_BURST_AVERAGE_DIALOG,
                                      ID_MENU_CONTINUOUS_DIALOG,    ID_MENU_STATISTICS_DIALOG,
                                      ID_MENU_TRIGGER_SETTINGS};
} // namespace

void CUIMainFrame::UpdateZeroChannelMenu()
{
    // The Select submenu is rebuilt from nothing on each call, so entries of channels that are
    // gone cannot linger.
    if (!m_zeroMenu)
        return;
    // Position 0 stays; a second item is the Select submenu of an earlier call. Destroying it also
    // deletes the wxMenu that m_zeroSelectMenu points to, so that pointer must be replaced
    // straight away.
    if (m_zeroMenu->GetMenuItemCount() > 1)
        m_zeroMenu->Destroy(m_zeroMenu->FindItemByPosition(1));
    m_zeroSelectMenu = new wxMenu;
    m_zeroMenu->AppendSubMenu(m_zeroSelectMenu, wxS("Select"), wxEmptyString);

    bool anyChannel = false;
    int index = 0;
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        if (!node->HasSettings())
            continue;
        anyChannel = true;
        const wxString name = SensorTextToString(node->Settings.ChannelName.Get().c_str());
        if (!name.empty() && name != wxS("None") && ID_MENU_ZERO_CHANNEL_FIRST + index <= ID_MENU_ZERO_CHANNEL_LAST)
            m_zeroSelectMenu->Append(ID_MENU_ZERO_CHANNEL_FIRST + index, name, wxS("Channel ") + name);
        // Skipped names still use up a number: with channels A, None and C, the entries get FIRST
        // + 0 and FIRST + 2, so an id gives the place among the nodes with settings.
        ++index;
    }
    m_zeroMenu->Enable(ID_MENU_ZERO_ALL, anyChannel);
}

void CUIMainFrame::UpdateChannelDependentControls()
{
    bool anyNode = false;
    bool usable = false;
    for (CChannelNode* node = GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
    {
        anyNode = true;
        usable = usable || node->HasSettings();
    }
    if (m_toolBar)
    {
        m_toolBar->EnableTool(ID_TOOL_TRIGGER, usable);
        m_toolBar->EnableTool(ID_TOOL_CHANNEL_SETTINGS, usable);
    }
    // Without a usable channel the open settings dialogs close.
    if (!usable)
        QueueNotification(NOTIFY_FRAME_CLOSE_DIALOGS, 0, 0);
    // Nodes without settings leave the menu items as they were, though the tools above are already
    // disabled; with no node at all the items are disabled too.
    if (!m_menuBar || (!usable && anyNode))
        return;
    for (int id : CHANNEL_SETTINGS_ITEMS)
    {
        // wxMenuBar::Enable asserts on an id it cannot find.
        if (m_menuBar->FindItem(id))
            m_menuBar->Enable(id, usable);
    }
}
