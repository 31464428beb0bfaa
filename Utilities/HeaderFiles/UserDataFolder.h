// The per-user folder where the program keeps its data (task files, crash
// logs, templates, recordings): the XDG data home ($XDG_DATA_HOME, else
// ~/.local/share) followed by "Halvik/MEVA/". Any thread.
#pragma once

#include <wx/string.h>

// The data folder, ending in a path separator. Not created.
wxString GetUserDataFolder();
// The data folder, created with its parents when missing. A folder that
// cannot be made is not reported here (writing into it fails).
wxString GetUserDataDirectory();
// The data folder, the name and a separator; created when missing, as above.
wxString GetUserDataSubdirectory(const wxString& name);
