// A tmpfs of a few kB mounted on a fresh temporary folder for one test (the
// tests run as root), unmounted and removed when the object goes. Fill()
// takes up every free byte, so that the next write meets a full disk. When
// mounting is not permitted IsMounted() is false and the test skips.
//
// A test process killed by its time-out runs no destructor, so each mount is
// also noted in a record file named after the process; the next small file
// system made on the machine unmounts and removes what a process that is gone
// left (LeftoverSmallFileSystems.h).
#pragma once

#include "LeftoverSmallFileSystems.h"

#include <wx/string.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace HvTest
{
class CSmallFileSystem
{
public:
    explicit CSmallFileSystem(const char* size = "size=8k")
    {
        RemoveLeftoverSmallFileSystems();
        char pattern[] = "/tmp/hvmeva-small-fs-XXXXXX";
        if (char* made = mkdtemp(pattern))
        {
            m_path = made;
            Mount(size);
        }
    }
    // Mounted on an existing folder of the caller's instead (hiding what it
    // holds until the object goes).
    CSmallFileSystem(const std::string& folder, const char* size) : m_path(folder), m_ownFolder(false)
    {
        RemoveLeftoverSmallFileSystems();
        Mount(size);
    }
    ~CSmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        if (!m_path.empty() && m_ownFolder)
            ::rmdir(m_path.c_str());
        if (!m_record.empty())
            std::remove(m_record.c_str());
    }
    CSmallFileSystem(const CSmallFileSystem&) = delete;
    CSmallFileSystem& operator=(const CSmallFileSystem&) = delete;

    bool IsMounted() const { return m_mounted; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    wxString FileName(const std::string& name) const { return wxString::FromUTF8(File(name)); }

    // Writes a filler file until the file system refuses more; true when it
    // is full afterwards.
    bool Fill() const
    {
        std::FILE* filler = std::fopen(File(".filler").c_str(), "wb");
        if (!filler)
            return false;
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const std::vector<char> block(512, 'x');
        bool full = false;
        for (int i = 0; i < 100000 && !full; ++i)
            full = std::fwrite(block.data(), 1, block.size(), filler) != block.size();
        // Then single bytes until not even one more fits.
        full = false;
        for (int i = 0; i < 100000 && !full; ++i)
            full = std::fputc('x', filler) == EOF;
        std::fclose(filler);
        return full;
    }
    // Frees the space the filler took.
    void Empty() const { std::remove(File(".filler").c_str()); }
    // Makes the file system read-only (root cannot write to it either);
    // true when it is.
    bool MakeReadOnly() const
    {
        return m_mounted &&
               ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    void Mount(const char* size)
    {
        m_record = NoteSmallFileSystem(m_path, m_ownFolder);
        m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size) == 0;
        if (!m_mounted && !m_record.empty())
        {
            std::remove(m_record.c_str());
            m_record.clear();
        }
    }

    std::string m_path;
    std::string m_record;
    bool m_mounted = false;
    bool m_ownFolder = true;
};
} // namespace HvTest
