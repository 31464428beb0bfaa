// Writes a file so that it is replaced whole or not at all: the bytes go to a
// new temporary file in the target's folder, are synced to the disk and the
// temporary file is then renamed over the target. When anything fails the
// target keeps its old content and no temporary file stays behind.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// Writes the bytes to the path (UTF-8 file name). On failure returns false
// and sets reason to what went wrong, in words for the user.
bool WriteFileAtomically(const wxString& path, const std::string& bytes, wxString& reason);

// The step that writes one piece of the temporary file: POSIX write
// semantics (bytes written, or -1 with errno set). Tests put a failing one in
// place; null restores the system's write.
using FileChunkWriter = long (*)(int descriptor, const void* data, std::size_t length);
void SetFileChunkWriter(FileChunkWriter writer);
