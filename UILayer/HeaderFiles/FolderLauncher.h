// Opens a folder in the user's file browser: the desktop's default
// application for it, with the folder as the one argument (no shell). Tests
// put a recording launcher in its place. GUI thread only.
#pragma once

#include <wx/string.h>

using FolderLauncher = bool (*)(const wxString& folder);
// Null restores the desktop's launcher.
void SetFolderLauncher(FolderLauncher launcher);
bool OpenFolderInFileBrowser(const wxString& folder);
