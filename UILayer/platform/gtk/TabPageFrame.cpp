#include "TabPageFrame.h"

#include "ToolkitInternals.h"

void CTabPageFrame::GTKHandleRealized()
{
    // The window's own step, without the top-level window's.
    wxWindow::GTKHandleRealized();
}
