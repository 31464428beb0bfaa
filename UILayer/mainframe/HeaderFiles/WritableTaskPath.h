// Saving a task over a file the user may not write (made read-only, or on a
// read-only disk) writes nothing: the user is told which file and why, and
// may save the task under another name. GUI thread only.
#pragma once

#include <wx/string.h>

class wxWindow;

// The path itself when the task may be written there (also when no file of
// that name exists yet). Else, after the message, the file chosen with the
// Save As chooser (asked again until it is one the user may write); empty
// when the user declines or cancels.
wxString ChooseWritableTaskPath(const wxString& path, wxWindow* parent);
