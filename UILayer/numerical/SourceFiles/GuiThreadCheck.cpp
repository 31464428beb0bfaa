#include "GuiThreadCheck.h"

#include <wx/debug.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>

namespace
{
std::atomic<int> g_offGuiThreadCalls{0};
}

bool CheckGuiThread(const char* where)
{
    if (wxThread::IsMain())
        return true;
    g_offGuiThreadCalls.fetch_add(1);
    wxFAIL_MSG(wxString::Format("toolkit call off the GUI thread: %s", where));
    return false;
}

int GetOffGuiThreadCallCount()
{
    return g_offGuiThreadCalls.load();
}
