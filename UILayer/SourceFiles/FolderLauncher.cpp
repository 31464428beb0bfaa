#include "FolderLauncher.h"

#include <wx/utils.h>

namespace
{
FolderLauncher g_launcher = nullptr;
} // namespace

void SetFolderLauncher(FolderLauncher launcher)
{
    g_launcher = launcher;
}

bool OpenFolderInFileBrowser(const wxString& folder)
{
    if (g_launcher)
        return g_launcher(folder);
    return wxLaunchDefaultApplication(folder);
}
