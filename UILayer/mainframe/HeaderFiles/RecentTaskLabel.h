// The label of an entry of the File menu's recent task files: its number, a
// full stop, a blank and the path as it can be shown in a menu. The path is
// for display only; the item's id names the entry whose path is opened.
#pragma once

#include <wx/string.h>

// Paths longer than this many characters are shortened in the label.
constexpr size_t RECENT_TASK_LABEL_PATH_LENGTH = 60;

// "&" is doubled (a single one would mark a mnemonic), tabs and line breaks
// become blanks (a tab would start an accelerator), and a long path keeps
// its start and its end with "..." between them; the file name stays whole
// where the length allows.
wxString MakeRecentTaskLabel(int number, const wxString& path);
