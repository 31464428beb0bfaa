#include "RetiredWindows.h"

#include <wx/app.h>

CRetiredWindows::~CRetiredWindows()
{
    Stop();
}

bool CRetiredWindows::Retire(wxWindow* window)
{
    if (!window || !wxTheApp || !wxTheApp->IsScheduledForDestruction(window))
        return false;
    // The toolkit offers no way to put a scheduled destruction off but
    // taking the window back off its list.
    wxPendingDelete.DeleteObject(window);
    m_windows.emplace_back(window);
    StartOnce(DELAY_MS);
    return true;
}

void CRetiredWindows::Notify()
{
    for (const wxWeakRef<wxWindow>& window : m_windows)
        if (window && wxTheApp)
            wxTheApp->ScheduleForDestruction(window.get());
    m_windows.clear();
}
