// Files that come from outside the program (task files, correction files,
// the settings file): only regular files are opened, never a FIFO, a device
// or a folder, and only up to a size the caller names, so that no path can
// block the caller in open() or read() or make it read without end.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Size, modification time (ns since the epoch) and identity (device and
// file number) of a file on disk. A file replaced by another, as editors
// save, differs by its identity also where the two agree in size and time:
// the file system's clock can give writes a few milliseconds apart one time.
struct SFileStamp
{
    int64_t size = -1;
    int64_t time = -1; // -1: not known
    uint64_t device = 0;
    uint64_t file = 0;
    bool operator==(const SFileStamp& other) const
    {
        return size == other.size && time == other.time && device == other.device && file == other.file;
    }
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

// The stamp of the file the path names now (symbolic links followed); false
// when there is none to be read.
bool ReadFileStamp(const wxString& fileName, SFileStamp& stamp);
