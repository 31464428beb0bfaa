#include "OutputFile.h"

#include <wx/log.h>

#include <cerrno>

COutputFile::~COutputFile()
{
    Close();
}

void COutputFile::KeepError(int error)
{
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

bool COutputFile::Open(const wxString& path, const char* mode)
{
    if (m_file)
        return false;
    m_path = path;
    m_error = 0;
    m_file = std::fopen(static_cast<const char*>(path.fn_str()), mode);
    if (!m_file)
    {
        KeepError(errno);
        return false;
    }
    return true;
}

bool COutputFile::Write(const void* data, size_t size)
{
    if (!m_file)
        return false;
    if (size == 0)
        return true;
    errno = 0;
    if (std::fwrite(data, 1, size, m_file) == size)
        return true;
    KeepError(errno);
    return false;
}

bool COutputFile::Flush()
{
    if (!m_file)
        return false;
    errno = 0;
    if (std::fflush(m_file) == 0)
        return true;
    KeepError(errno);
    return false;
}

bool COutputFile::Close()
{
    if (!m_file)
        return true;
    std::FILE* file = m_file;
    // Forgotten before the close: fclose releases the stream even when it
    // fails, so it must never be closed a second time.
    m_file = nullptr;
    errno = 0;
    if (std::fclose(file) != 0)
        KeepError(errno);
    return m_error == 0;
}

wxString COutputFile::GetErrorText() const
{
    if (m_error == 0)
        return wxString();
    return wxSysErrorMsgStr(static_cast<unsigned long>(m_error));
}
