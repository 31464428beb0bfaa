/*
 * Writes the little-endian numbers and texts of a report file through a buffer that goes to the
 * system in blocks of 64 KiB or more. The Write methods return nothing: the first error is held by
 * Fail, and Close reports it for the whole run. Attach and Open each close the file before and
 * clear that error. A caller therefore has to check Close, since data may still be in the buffer
 * until then.
 */
#include "ReportFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Written to the file whenever this much is buffered.
constexpr size_t WRITE_BUFFER_SIZE = 64 * 1024;

// Lowest byte first: 0x1234 in two bytes is appended as 34 12.
void AppendLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendUtf16Unit(std::vector<uint8_t>& bytes, uint32_t unit) { AppendLittleEndian(bytes, unit, 2); }
} // namespace

// Gives a 4-byte length, then UTF-16 units with a closing zero. The length includes the zero but
// not itself: "Ab" is 06 00 00 00 41 00 62 00 00 00. DecodeReportText stops at the first zero, so
// text after an embedded one is not read back.
std::vector<uint8_t> EncodeReportText(const wxString& text)
{
    std::vector<uint8_t> units;
    units.reserve(text.length() * 2 + 2);
    for (const wxUniChar character : text)
    {
        const uint32_t code = character.GetValue();
        if (code >= 0x10000 && code <= 0x10FFFF)
        {
            // Splits the 20-bit offset into two halves: 0x1F600 gives 0xF600, hence D83D and DE00.
            const uint32_t offset = code - 0x10000;
            AppendUtf16Unit(units, 0xD800 + (offset >> 10));
            AppendUtf16Unit(units, 0xDC00 + (offset & 0x3FF));
        }
        else
        {
            AppendUtf16Unit(units, code > 0x10FFFF ? 0xFFFD : code);
        }
    }
    AppendUtf16Unit(units, 0);

    std::vector<uint8_t> bytes;
    bytes.reserve(units.size() + 4);
    AppendLittleEndian(bytes, static_cast<uint32_t>(units.size()), 4);
    bytes.insert(bytes.end(), units.begin(), units.end());
    return bytes;
}

CReportFileWriter::~CReportFileWriter() { Close(); }

void CReportFileWriter::Attach(int descriptor)
{
    Close();
    m_file.Attach(descriptor);
    m_failed = false;
    m_error = 0;
}

bool CReportFileWriter::Open(const wxString& name)
{
    Close();
    m_failed = false;
    m_error = 0;
    // The file is created for this user alone, and O_CLOEXEC keeps the descriptor from programs
    // started later.
    const int descriptor =
        ::open(name.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
    {
        Fail(errno);
        return false;
    }
    m_file.Attach(descriptor);
    return true;
}

// Keeps the first error number, as that names the cause; later calls only confirm the failure.
void CReportFileWriter::Fail(int error)
{
    if (!m_failed)
        m_error = error;
    m_failed = true;
}

bool CReportFileWriter::WriteAll(const void* bytes, size_t count)
{
    if (!IsOpen())
    {
        Fail(EBADF);
        return false;
    }
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (count > 0)
    {
        // The system's own write: a short write is followed by one that
        // says why the rest does not fit.
        const ssize_t written = ::write(m_file.fd(), next, count);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A write of zero bytes sets no errno, so it is reported as a full disk; going on
            // would loop for ever.
            Fail(written < 0 ? errno : ENOSPC);
            return false;
        }
        next += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

void CReportFileWriter::WriteInt16(int16_t value)
{
    AppendLittleEndian(m_buffer, static_cast<uint16_t>(value), 2);
    Flush();
}

void CReportFileWriter::WriteInt32(int32_t value)
{
    AppendLittleEndian(m_buffer, static_cast<uint32_t>(value), 4);
    Flush();
}

void CReportFileWriter::WriteUInt32(uint32_t value)
{
    AppendLittleEndian(m_buffer, value, 4);
    Flush();
}

void CReportFileWriter::WriteDouble(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    AppendLittleEndian(m_buffer, bits, 8);
    Flush();
}

void CReportFileWriter::WriteBytes(const void* bytes, size_t count)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    m_buffer.insert(m_buffer.end(), first, first + count);
    Flush();
}

void CReportFileWriter::WriteText(const wxString& text)
{
    const std::vector<uint8_t> bytes = EncodeReportText(text);
    WriteBytes(bytes.data(), bytes.size());
}

// Overwrites four bytes in the middle of the file and returns to the end, so that writing can
// continue.
void CReportFileWriter::WriteInt32At(wxFileOffset offset, int32_t value)
{
    if (!IsOpen())
        return;
    // The buffered bytes must go out first: they belong at the current end, and Tell would not
    // count them.
    WriteBuffer();
    const wxFileOffset end = m_file.Tell();
    std::vector<uint8_t> bytes;
    AppendLittleEndian(bytes, static_cast<uint32_t>(value), 4);
    if (m_file.Seek(offset) == wxInvalidOffset)
        Fail(m_file.GetLastError());
    else
        WriteAll(bytes.data(), bytes.size());
    if (end == wxInvalidOffset || m_file.Seek(end) == wxInvalidOffset)
        Fail(m_file.GetLastError());
}

void CReportFileWriter::Flush()
{
    if (m_buffer.size() >= WRITE_BUFFER_SIZE)
        WriteBuffer();
}

void CReportFileWriter::WriteBuffer()
{
    if (m_buffer.empty())
        return;
    WriteAll(m_buffer.data(), m_buffer.size());
    // Emptied even after a failed write; the failure is already recorded, and keeping the bytes
    // would let the buffer grow without limit.
    m_buffer.clear();
}

// The result stays the same when called again, because m_failed is cleared only by Attach and
// Open.
bool CReportFileWriter::Close()
{
    if (!IsOpen())
    {
        m_buffer.clear();
        return !m_failed;
    }
    WriteBuffer();
    if (!m_file.Close())
        Fail(m_file.GetLastError());
    return !m_failed;
}
