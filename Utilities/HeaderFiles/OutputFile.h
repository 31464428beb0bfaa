// A file the program writes line by line (recordings, snapshots): buffered
// here and handed to the system in whole buffers, closed exactly once, and
// remembering the first failure (a failed open, write, flush or close) so
// that the caller can tell the user. A full disk usually shows only when the
// buffered data is handed on, that is at Flush, at Close, or when the buffer
// is full.
//
// A failure never leaves a cut line behind: the file is cut back to the end
// of the last whole line that reached it (never below the size it had when
// it was opened), and takes no more writes. A file that this object created
// and that holds nothing after a failure is removed; a file that existed
// before is never removed.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class COutputFile
{
public:
    COutputFile() = default;
    // Closes an open file; a failure is no longer reported then.
    ~COutputFile();

    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // Opens the path with the fopen mode ("wb" creates or overwrites, "ab"
    // appends); false, with the error kept, when it cannot be opened or a
    // file is open already. Files get the user's umask.
    bool Open(const wxString& path, const char* mode);
    bool IsOpened() const { return m_fd >= 0; }
    // False (and the error kept) when the bytes could not be taken, or after
    // an earlier failure.
    bool Write(const void* data, size_t size);
    // Hands the buffered bytes to the system.
    bool Flush();
    // Closes the file; the handle is gone afterwards even when the close
    // failed. False when the close (or an earlier write) failed; true when
    // no file was open.
    bool Close();

    // The system error number of the first failure since the open; 0 when
    // none.
    int GetError() const { return m_error; }
    // The text of that error, empty when none.
    wxString GetErrorText() const;
    wxString GetPath() const { return m_path; }

    // Bytes gathered before they are handed to the system.
    static constexpr size_t BUFFER_SIZE = 8192;

private:
    void KeepError(int error);
    // Hands the buffer to the system; on a failure cuts the file back.
    bool WriteBuffer();
    // Cuts the file back to the end of its last whole line.
    void CutToLastLine();

    int m_fd = -1;
    wxString m_path;
    int m_error = 0;
    // Made by this object's open (it did not exist before).
    bool m_created = false;
    std::string m_buffer;
    // The file's size as far as this object knows it, and the end of its
    // last whole line (at least the size it had when it was opened).
    int64_t m_size = 0;
    int64_t m_lineEnd = 0;
};
