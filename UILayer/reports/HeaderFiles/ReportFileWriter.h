// Writes a report file: numbers little-endian field by field, texts as an
// int32 byte count followed by UTF-16LE code units and one zero unit.
// Buffered; remembers whether every byte reached the file, so that a report
// that was not written completely is never shown, and the system's error of
// the first failure, so that the user can be told why.
#pragma once

#include <wx/file.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class CReportFileWriter
{
public:
    CReportFileWriter() = default;
    ~CReportFileWriter();
    CReportFileWriter(const CReportFileWriter&) = delete;
    CReportFileWriter& operator=(const CReportFileWriter&) = delete;

    // Takes over a file opened for writing (by the temporary-file service).
    void Attach(int descriptor);
    // Opens a file for writing, emptying it; owner access only when made.
    bool Open(const wxString& name);
    bool IsOpen() const { return m_file.IsOpened(); }

    void WriteInt16(int16_t value);
    void WriteInt32(int32_t value);
    void WriteUInt32(uint32_t value);
    void WriteDouble(double value);
    void WriteBytes(const void* bytes, size_t count);
    void WriteText(const wxString& text);

    // Overwrites four bytes at an offset of what has been written; the next
    // write continues at the end.
    void WriteInt32At(wxFileOffset offset, int32_t value);

    // Writes what is buffered and closes the file; false when any byte did
    // not reach it.
    bool Close();
    bool HasFailed() const { return m_failed; }
    // The system error number of the first failure (0: none, or not known).
    int GetError() const { return m_error; }

private:
    // Writes the buffer once it is full.
    void Flush();
    void WriteBuffer();
    // Writes all the bytes; false (the failure kept) when not all reached
    // the file.
    bool WriteAll(const void* bytes, size_t count);
    void Fail(int error);

    wxFile m_file;
    std::vector<uint8_t> m_buffer;
    bool m_failed = false;
    int m_error = 0;
};

// The bytes of a text as the report file stores it.
std::vector<uint8_t> EncodeReportText(const wxString& text);
