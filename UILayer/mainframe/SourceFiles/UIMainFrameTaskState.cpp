// Whether the set-up changed since it was last saved or loaded: the Save
// commands and the task name in the status bar follow it.
#include "UIMainFrame.h"

#include "MainFrameIds.h"
#include "UIStatusBar.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

void CUIMainFrame::SetTaskModified(bool modified)
{
    // The windows a task file rebuilds set their controls through the same
    // paths as the user does; what a load restores is no change of the task.
    if (modified && m_loadingTask)
        return;
    m_taskModified = modified;
    m_unsavedChanges = modified;
    const bool anyWindow = !m_measWindows.empty();
    const auto enableItem = [this](int id, bool enable) {
        if (m_menuBar && m_menuBar->FindItem(id))
            m_menuBar->Enable(id, enable);
    };
    if (!modified)
    {
        enableItem(ID_MENU_SAVE_TASK, false);
        if (m_toolBar)
            m_toolBar->EnableTool(ID_TOOL_SAVE_TASK, false);
    }
    else
    {
        if (anyWindow)
            enableItem(ID_MENU_CLOSE_TASK, true);
        enableItem(ID_MENU_SAVE_TASK_AS, anyWindow);
        enableItem(ID_MENU_SAVE_TASK, anyWindow);
        if (m_toolBar)
            m_toolBar->EnableTool(ID_TOOL_SAVE_TASK, anyWindow);
    }
    if (m_statusBar)
        m_statusBar->UpdateTaskName();
}
