// The message catalogue: user-visible texts identified by a message code,
// read from the messages file in the program's folder. The file holds one
// top-level element per message kind ("Error", "Warning", "Information");
// inside it, messages named after the kind with "Code" appended carry the
// code in their "id" attribute and have two children, kind + "Name" (a short
// name) and kind + "Explanation".
#pragma once

#include <wx/string.h>

enum EMessageKind
{
    MESSAGE_KIND_ERROR = 0,
    MESSAGE_KIND_WARNING = 1,
    MESSAGE_KIND_INFORMATION = 2
};

// File name of the messages file: "HV", a blank, the product name and
// " Messages.xml".
extern const wxChar* const MESSAGES_FILE_NAME;

// The messages file in the folder of the executable (never the working
// directory).
wxString GetMessagesFilePath();

// Loads the file into the process-wide catalogue, replacing what was there.
// The program loads it once at start-up, on the GUI thread, before any
// window exists. On failure a box "Failed to open file: " and the path is
// shown and the catalogue stays empty, so every lookup gives the fall-backs.
// Returns whether the file loaded.
bool LoadMessagesFile(const wxString& path);

// Element name of a kind: "Error", "Warning", "Information"; empty for any
// other value.
wxString GetMessageKindName(int kind);

// The two texts of a message. For a listed code the name is prefixed with the
// kind name, three blanks, the code and ": " (no prefix for information
// messages). A code the catalogue does not list gives the name "Error " and
// the code; an empty explanation becomes "Unknown". A message lacking its
// name or explanation element counts as having an empty text there.
void LookupMessageText(int kind, int code, wxString& name, wxString& explanation);
