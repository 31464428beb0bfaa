/*
 * Keeps a process-wide, mutex-guarded set of the report files this program has finished, so that
 * only those can be deleted through it. Names are compared in absolute form without dots:
 * /tmp/a/../r.ulp matches /tmp/r.ulp.
 */
#include "ReportFileOwnership.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <mutex>
#include <set>

namespace
{
std::mutex g_madeFilesMutex;
std::set<wxString> g_madeFiles;

wxString CanonicalName(const wxString& fileName)
{
    wxFileName name(fileName);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}
} // namespace

void RememberMadeReportFile(const wxString& fileName)
{
    std::lock_guard<std::mutex> lock(g_madeFilesMutex);
    g_madeFiles.insert(CanonicalName(fileName));
}

bool IsMadeReportFile(const wxString& fileName)
{
    std::lock_guard<std::mutex> lock(g_madeFilesMutex);
    return g_madeFiles.count(CanonicalName(fileName)) != 0;
}

bool RemoveMadeReportFile(const wxString& fileName)
{
    const wxString name = CanonicalName(fileName);
    {
        std::lock_guard<std::mutex> lock(g_madeFilesMutex);
        // Erasing first means that of two simultaneous callers only one goes on to delete. A file
        // already gone counts as removed.
        if (g_madeFiles.erase(name) == 0)
            return false;
    }
    return !wxFileExists(name) || wxRemoveFile(name);
}
