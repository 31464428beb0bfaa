/*
 * Writes a file through a buffer and remembers the first error. Write only collects bytes;
 * WriteBuffer hands them to the system once BUFFER_SIZE is reached, at Flush and at Close. After
 * an error further writes are refused and the file is cut back to its last whole line where
 * possible. Since a successful Write may mean no more than buffered, the result is known only from
 * Close.
 */
#include "OutputFile.h"

#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

COutputFile::~COutputFile()
{
    Close();
}

void COutputFile::KeepError(int error)
{
    // The first error wins, as later ones often just follow from it. Zero becomes EIO, because
    // m_error == 0 means no error.
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

bool COutputFile::Open(const wxString& path, const char* mode)
{
    if (m_fd >= 0)
        return false;
    m_path = path;
    m_error = 0;
    m_created = false;
    m_buffer.clear();
    m_size = 0;
    m_lineEnd = 0;
    // Only the first letter counts: "a" appends, anything else, a null mode included, empties the
    // file.
    const bool append = mode && mode[0] == 'a';
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const std::string name(static_cast<const char*>(path.fn_str()));
    // Made exclusively first, so that the file is known to be this object's
    // own; one that exists is opened as it is.
    m_fd = ::open(name.c_str(), flags | O_EXCL, 0666);
    if (m_fd >= 0)
        m_created = true;
    else if (errno == EEXIST)
        m_fd = ::open(name.c_str(), flags, 0666);
    if (m_fd < 0)
    {
        KeepError(errno);
        return false;
    }
    if (append)
    {
        struct stat status = {};
        // Content already there counts as whole lines, so CutToLastLine never removes any of it.
        if (::fstat(m_fd, &status) == 0)
            m_size = m_lineEnd = status.st_size;
    }
    return true;
}

bool COutputFile::Write(const void* data, size_t size)
{
    if (m_fd < 0 || m_error != 0)
        return false;
    if (size == 0)
        return true;
    m_buffer.append(static_cast<const char*>(data), size);
    return m_buffer.size() < BUFFER_SIZE || WriteBuffer();
}

bool COutputFile::WriteBuffer()
{
    size_t done = 0;
    while (done < m_buffer.size())
    {
        // The system may take fewer bytes than offered; the loop goes on with the rest.
        const ssize_t got = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            KeepError(got < 0 ? errno : EIO);
            break;
        }
        // The end of the last whole line among the bytes just taken.
        const char* taken = m_buffer.data() + done;
        for (ssize_t i = got; i > 0; --i)
        {
            if (taken[i - 1] == '\n')
            {
                // Example: with 100 bytes written before and a line feed as the 4th byte of this
                // piece, the last line ends at 104.
                m_lineEnd = m_size + i;
                break;
            }
        }
        m_size += got;
        done += static_cast<size_t>(got);
    }
    // Emptied after a failure too, so that no later call writes the rest behind a gap.
    m_buffer.clear();
    if (m_error == 0)
        return true;
    CutToLastLine();
    return false;
}

void COutputFile::CutToLastLine()
{
    if (m_size > m_lineEnd && ::ftruncate(m_fd, static_cast<off_t>(m_lineEnd)) == 0)
        m_size = m_lineEnd;
}

bool COutputFile::Flush()
{
    if (m_fd < 0 || m_error != 0)
        return false;
    return WriteBuffer();
}

bool COutputFile::Close()
{
    if (m_fd < 0)
        return true;
    if (m_error == 0)
        WriteBuffer();
    m_buffer.clear();
    const int fd = m_fd;
    // Forgotten before the close: the descriptor is released even when the
    // close fails, so it must never be closed a second time.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        KeepError(errno);
    // Removes only a file that this object created and that holds nothing, also after the cut to
    // the last line; one that existed before stays.
    if (m_error != 0 && m_created && m_size == 0)
        ::unlink(static_cast<const char*>(m_path.fn_str()));
    return m_error == 0;
}

wxString COutputFile::GetErrorText() const
{
    if (m_error == 0)
        return wxString();
    return wxSysErrorMsgStr(static_cast<unsigned long>(m_error));
}
