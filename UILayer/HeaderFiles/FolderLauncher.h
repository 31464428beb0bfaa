// Opens a folder in the user's file browser: the desktop's opener program
// ("xdg-open") with the folder as the one argument (no shell). Tests put a
// recording launcher in its place. GUI thread only.
#pragma once

#include <wx/string.h>

class wxWindow;

// True when the browser was started; else false with the reason in words
// for the user.
using FolderLauncher = bool (*)(const wxString& folder, wxString& reason);
// Null restores the desktop's launcher.
void SetFolderLauncher(FolderLauncher launcher);
bool OpenFolderInFileBrowser(const wxString& folder, wxString& reason);
// Opens the folder; when no file browser can be started an "Error" box
// names the folder and the reason.
void OpenFolderOrSayWhy(const wxString& folder, wxWindow* parent);
