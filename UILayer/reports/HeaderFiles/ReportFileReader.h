// Reads a report file field by field (numbers little-endian, texts as a byte
// count and UTF-16LE) from any position. A report file may come from
// anywhere, so every length and count is checked against the bytes left
// before anything is allocated or read: a field that the file does not hold
// completely is not read and consumes nothing, and a length that cannot be
// right marks the file corrupt.
#pragma once

#include <wx/file.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class CReportFileReader
{
public:
    CReportFileReader() = default;
    CReportFileReader(const CReportFileReader&) = delete;
    CReportFileReader& operator=(const CReportFileReader&) = delete;

    // Opens a file for reading; its length is taken now.
    bool Open(const wxString& name);
    void Close();
    bool IsOpen() const { return m_file.IsOpened(); }

    wxFileOffset Tell() const { return m_position; }
    wxFileOffset Length() const { return m_length; }
    wxFileOffset BytesLeft() const { return m_length - m_position; }
    bool AtEnd() const { return m_position >= m_length; }
    // Moves to an offset inside the file and clears the corrupt mark.
    bool Seek(wxFileOffset offset);

    // Each returns false, consuming nothing, when the file does not hold
    // the whole field.
    bool ReadInt16(int16_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadDouble(double& value);
    bool ReadBytes(void* bytes, size_t count);

    // A length-prefixed text. A byte count of 0 or less gives an empty text
    // (four bytes consumed); an odd count, or one larger than the bytes
    // left, marks the file corrupt.
    bool ReadText(wxString& text);
    // A byte count read before (picture bytes): a negative count, or one
    // larger than the bytes left, marks the file corrupt.
    bool ReadByteBlock(int32_t count, std::vector<uint8_t>& bytes);

    // What the file holds cannot be a report: reading ends here.
    void MarkCorrupt() { m_corrupt = true; }
    bool IsCorrupt() const { return m_corrupt; }

private:
    bool Fill(size_t count);

    wxFile m_file;
    wxFileOffset m_length = 0;
    wxFileOffset m_position = 0;
    // Bytes of the file from m_bufferStart on.
    std::vector<uint8_t> m_buffer;
    wxFileOffset m_bufferStart = 0;
    bool m_corrupt = false;
};

// The text of UTF-16LE code units (without the byte count); it ends at the
// first zero unit. Units that pair no surrogate become U+FFFD.
wxString DecodeReportText(const uint8_t* units, size_t unitCount);
