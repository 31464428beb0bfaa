// A file the program writes (recordings, snapshots): a C stream that is
// closed exactly once, whatever the close reports, and that remembers the
// first failure (a failed open, a short write, a failed flush or close) so
// that the caller can tell the user. A full disk usually shows only when the
// buffered data is flushed, that is at Flush or Close.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdio>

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
    bool IsOpened() const { return m_file != nullptr; }
    // False (and the error kept) when not every byte was taken.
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

private:
    void KeepError(int error);

    std::FILE* m_file = nullptr;
    wxString m_path;
    int m_error = 0;
};
