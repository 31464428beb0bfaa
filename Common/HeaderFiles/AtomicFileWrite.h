// Writes a file so that it is replaced whole or not at all: the bytes go to a
// new temporary file in the target's folder, are synced to the disk and the
// temporary file is then renamed over the target. When anything fails the
// target keeps its old content and no temporary file stays behind.
//
// A path that is a symbolic link is written through: the file the link leads
// to gets the new bytes and the link stays. A new file gets 0666 less the
// umask; a replaced one keeps its mode and, where the program may, its owner
// and group: an owner it may not keep takes the set-user-ID and set-group-ID
// bits with it, a group the set-group-ID bit. A file the user may not write
// is not replaced.
//
// The temporary file is unnamed where the file system allows, and linked into
// the folder for the rename; where that link is refused (no /proc, and a
// kernel that links a descriptor only for a process that may read any file)
// a named one takes its place.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// Writes the bytes to the path (UTF-8 file name). On failure returns false
// and sets reason to what went wrong, in words for the user.
bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& reason);

// False, with the system's reason, when the path (through its links) names
// an existing file the user may not write; true otherwise, also when it
// names no file yet. WriteFileAtomically refuses such a file the same way.
bool MayReplaceFile(const wxString& path, wxString& reason);

// The temporary files a save leaves only when the program dies between
// writing and renaming are named ".hvmeva~" and six letters or digits; a save
// removes the program's own ones older than this from the target's folder.
constexpr int StaleTemporaryFileSeconds = 60 * 60;

// The step that writes one piece of the temporary file: POSIX write
// semantics (bytes written, or -1 with errno set). Tests put a failing one in
// place; null restores the system's write.
using FileChunkWriter = long (*)(int descriptor, const void* data, std::size_t length);
void SetFileChunkWriter(FileChunkWriter writer);

// The step that gives the unnamed temporary file its name: linkat's
// semantics. Tests put one in place that refuses, as a kernel may; null
// restores the system's linkat.
using FileLinker = int (*)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
void SetFileLinker(FileLinker linker);

// Tests write through a named temporary file, as on a file system without
// unnamed ones; false restores the normal choice.
void SetNamedTemporaryFilesOnly(bool namedOnly);
