// Making the folders the program keeps its files in, without the toolkit's
// own complaint: when a folder cannot be made, the caller learns which part
// of its path stopped it and why, and decides what the user is told.
#pragma once

#include <wx/string.h>

struct SFolderFailure
{
    // The folder that was wanted.
    wxString Folder;
    // The part of its path where making it failed: a file in a folder's
    // place, or the folder that could not be made.
    wxString Blocking;
    // The system's error number; EEXIST when a file is in a folder's place.
    int Error = 0;
};

// Makes the folder with every missing parent, each new one with the mode
// (less the user's umask). True when the folder exists afterwards; else
// false, with the failure told when one is given.
bool MakeFolderPath(const wxString& folder, int mode, SFolderFailure* failure = nullptr);

// Why the folder could not be made, in the user's words, naming the part
// of the path that stopped it: "'<part>' exists as a file", "'<part>' cannot
// be created: permission denied", "...: the file system is read-only",
// "...: the disk is full", else the system's text of the error.
wxString DescribeFolderFailure(const SFolderFailure& failure);
