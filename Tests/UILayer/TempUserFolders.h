// Points HOME and the XDG configuration and data folders at a fresh
// temporary folder for the lifetime of the object, so that a test never sees
// or changes the real user's settings, data or instance lock.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace HvTest
{
class CTempUserFolders
{
public:
    CTempUserFolders()
    {
        char pattern[] = "/tmp/hvmeva-user-XXXXXX";
        m_root = mkdtemp(pattern);
        Save("HOME");
        Save("XDG_CONFIG_HOME");
        Save("XDG_DATA_HOME");
        setenv("HOME", m_root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    }
    ~CTempUserFolders()
    {
        for (const auto& saved : m_saved)
        {
            if (saved.wasSet)
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            else
                unsetenv(saved.name.c_str());
        }
        wxFileName::Rmdir(wxString::FromUTF8(m_root), wxPATH_RMDIR_RECURSIVE);
    }
    CTempUserFolders(const CTempUserFolders&) = delete;
    CTempUserFolders& operator=(const CTempUserFolders&) = delete;

    wxString Root() const { return wxString::FromUTF8(m_root); }
    wxString ConfigHome() const { return Root() + wxS("/config"); }
    wxString DataHome() const { return Root() + wxS("/data"); }

private:
    struct SSaved
    {
        std::string name;
        std::string value;
        bool wasSet;
    };
    void Save(const char* name)
    {
        const char* value = std::getenv(name);
        m_saved.push_back({name, value ? value : "", value != nullptr});
    }

    std::string m_root;
    std::vector<SSaved> m_saved;
};
} // namespace HvTest
