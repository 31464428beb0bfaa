// Files that come from outside the program (task files, correction files,
// the settings file): only regular files are opened, never a FIFO, a device
// or a folder, and only up to a size the caller names, so that no path can
// block the caller in open() or read() or make it read without end.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Size and modification time (ns since the epoch) of a file on disk.
struct SFileStamp
{
    int64_t size = -1;
    int64_t time = -1; // -1: not known
    bool operator==(const SFileStamp& other) const { return size == other.size && time == other.time; }
    bool operator!=(const SFileStamp& other) const { return !(*this == other); }
};

// The whole of a regular file of at most limit bytes. False, with nothing
// read, for a file that cannot be opened or read or is not a regular file;
// true with tooLarge set (and nothing read) for one beyond the limit. The
// stamp is filled whenever a regular file was opened. The open never waits
// (a FIFO without a writer is refused at once). When nothing could be read,
// error (if given) tells why: the system's error number of the failed open
// or read, EISDIR for a folder, 0 for another kind of file that is no
// regular file (a FIFO, a device).
bool ReadRegularFile(const wxString& fileName, size_t limit, std::string& content, SFileStamp& stamp,
                     bool& tooLarge, int* error = nullptr);
// The same for callers that need neither the stamp nor why it failed: true
// only with the whole content read.
bool ReadRegularFile(const wxString& fileName, size_t limit, std::string& content);

// Whether the path names an existing regular file (symbolic links followed).
bool IsRegularFile(const wxString& fileName);
