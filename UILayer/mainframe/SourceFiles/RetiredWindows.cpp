#include "RetiredWindows.h"

#include <wx/app.h>

#include <algorithm>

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

void CRetiredWindows::ReleaseAll()
{
    Stop();
    std::vector<wxWeakRef<wxWindow>> windows;
    windows.swap(m_windows);
    for (const wxWeakRef<wxWindow>& window : windows)
        if (window && wxTheApp)
            wxTheApp->ScheduleForDestruction(window.get());
}

size_t CRetiredWindows::Count() const
{
    return static_cast<size_t>(
        std::count_if(m_windows.begin(), m_windows.end(), [](const wxWeakRef<wxWindow>& window) { return window.get() != nullptr; }));
}
