/*
 * Reads the little-endian numbers, length-prefixed texts and byte blocks of a report file through
 * one buffer. Every typed read goes through ReadBytes, which checks the bytes left, has Fill load
 * the buffer and then moves the position. A failed ReadBytes leaves the position where it was.
 * Lengths that cannot be true are marked corrupt before memory is taken for them, and the mark
 * lasts until Seek, Close or Open.
 */
#include "ReportFileReader.h"

#include <algorithm>
#include <cstring>

namespace
{
// Read from the file at a time, unless a field asks for more.
constexpr size_t READ_BUFFER_SIZE = 64 * 1024;
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Starts at the last byte, the most significant one: 34 12 gives 0x12, then 0x1234. The result
// does not depend on the machine's byte order.
uint64_t LittleEndian(const uint8_t* bytes, int byteCount)
{
    uint64_t value = 0;
    for (int i = byteCount - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}
} // namespace

// Turns UTF-16 units into text, stopping at the first zero unit or at unitCount. A surrogate
// without its partner becomes the replacement character.
wxString DecodeReportText(const uint8_t* units, size_t unitCount)
{
    wxString text;
    text.reserve(unitCount);
    for (size_t i = 0; i < unitCount; ++i)
    {
        const uint32_t unit = static_cast<uint32_t>(LittleEndian(units + 2 * i, 2));
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < unitCount)
        {
            const uint32_t low = static_cast<uint32_t>(LittleEndian(units + 2 * (i + 1), 2));
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra step of i skips the low half.
                text += wxUniChar(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            text += wxUniChar(REPLACEMENT_CHARACTER);
        else
            text += wxUniChar(unit);
    }
    return text;
}

bool CReportFileReader::Open(const wxString& name)
{
    Close();
    if (!m_file.Open(name, wxFile::read))
        return false;
    m_length = m_file.Length();
    // Without a length no bounds check would work, so the file counts as not opened.
    if (m_length == wxInvalidOffset)
    {
        m_file.Close();
        m_length = 0;
        return false;
    }
    return true;
}

void CReportFileReader::Close()
{
    if (m_file.IsOpened())
        m_file.Close();
    m_length = 0;
    m_position = 0;
    m_buffer.clear();
    m_bufferStart = 0;
    m_corrupt = false;
}

// Only moves the position; the buffer stays and is reused if it covers the new place. The end of
// the file itself is a valid target.
bool CReportFileReader::Seek(wxFileOffset offset)
{
    if (!IsOpen() || offset < 0 || offset > m_length)
        return false;
    m_position = offset;
    m_corrupt = false;
    return true;
}

// Makes count bytes available from m_position. The caller has checked that so many are left, so
// the subtraction below cannot go negative.
bool CReportFileReader::Fill(size_t count)
{
    const wxFileOffset bufferEnd = m_bufferStart + static_cast<wxFileOffset>(m_buffer.size());
    if (m_position >= m_bufferStart && m_position + static_cast<wxFileOffset>(count) <= bufferEnd)
        return true;
    const size_t wanted =
        static_cast<size_t>(std::min<wxFileOffset>(std::max(count, READ_BUFFER_SIZE), m_length - m_position));
    m_buffer.resize(wanted);
    m_bufferStart = m_position;
    const ssize_t got = m_file.Seek(m_position) == wxInvalidOffset ? -1 : m_file.Read(m_buffer.data(), wanted);
    // After a short or failed read the buffer keeps only what arrived, so old bytes are not taken
    // for file content.
    m_buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return m_buffer.size() >= count;
}

bool CReportFileReader::ReadBytes(void* bytes, size_t count)
{
    if (!IsOpen() || static_cast<wxFileOffset>(count) > BytesLeft() || !Fill(count))
        return false;
    if (count > 0)
        std::memcpy(bytes, m_buffer.data() + (m_position - m_bufferStart), count);
    m_position += static_cast<wxFileOffset>(count);
    return true;
}

bool CReportFileReader::ReadInt16(int16_t& value)
{
    uint8_t bytes[2];
    if (!ReadBytes(bytes, sizeof bytes))
        return false;
    value = static_cast<int16_t>(LittleEndian(bytes, 2));
    return true;
}

bool CReportFileReader::ReadInt32(int32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, sizeof bytes))
        return false;
    value = static_cast<int32_t>(LittleEndian(bytes, 4));
    return true;
}

bool CReportFileReader::ReadUInt32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, sizeof bytes))
        return false;
    value = static_cast<uint32_t>(LittleEndian(bytes, 4));
    return true;
}

bool CReportFileReader::ReadDouble(double& value)
{
    uint8_t bytes[8];
    if (!ReadBytes(bytes, sizeof bytes))
        return false;
    const uint64_t bits = LittleEndian(bytes, 8);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// The length counts bytes, not characters, and zero or less means an empty text. Units are two
// bytes wide, so an odd length is corrupt. On failure text keeps its old value.
bool CReportFileReader::ReadText(wxString& text)
{
    int32_t byteCount = 0;
    if (!ReadInt32(byteCount))
        return false;
    if (byteCount <= 0)
    {
        text.clear();
        return true;
    }
    if (byteCount % 2 != 0 || byteCount > BytesLeft())
    {
        MarkCorrupt();
        return false;
    }
    std::vector<uint8_t> units;
    if (!ReadByteBlock(byteCount, units))
        return false;
    text = DecodeReportText(units.data(), units.size() / 2);
    return true;
}

bool CReportFileReader::ReadByteBlock(int32_t count, std::vector<uint8_t>& bytes)
{
    if (count < 0 || count > BytesLeft())
    {
        MarkCorrupt();
        return false;
    }
    // Read into a local block and swapped at the end, so the caller's vector changes only on
    // success.
    std::vector<uint8_t> block(static_cast<size_t>(count));
    if (!ReadBytes(block.data(), block.size()))
        return false;
    bytes.swap(block);
    return true;
}
