// A fresh temporary folder for one test, removed with everything in it when
// the object goes; with helpers to write the files a test reads.
#pragma once

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace HvTest
{
class CTempFolder
{
public:
    CTempFolder()
    {
        char pattern[] = "/tmp/hvmeva-test-XXXXXX";
        if (char* made = mkdtemp(pattern))
            m_path = made;
    }
    ~CTempFolder()
    {
        if (!m_path.empty())
            wxFileName::Rmdir(wxString::FromUTF8(m_path), wxPATH_RMDIR_RECURSIVE);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    // The full path of a name inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    wxString FileName(const std::string& name) const { return wxString::FromUTF8(File(name)); }

    // Writes the bytes as the whole content of the named file (made or
    // replaced in place); returns its full path.
    wxString Write(const std::string& name, const std::string& content) const
    {
        std::ofstream stream(File(name), std::ios::binary | std::ios::trunc);
        stream << content;
        return FileName(name);
    }
    // Writes the content to a new file and moves it over the named one, so
    // that no one ever sees the file half written (as editors save).
    wxString Replace(const std::string& name, const std::string& content) const
    {
        Write(name + ".new", content);
        std::rename(File(name + ".new").c_str(), File(name).c_str());
        return FileName(name);
    }
    // Names of the files in the folder, hidden ones included, sorted.
    wxArrayString List() const
    {
        wxArrayString names;
        wxDir folder(wxString::FromUTF8(m_path));
        wxString name;
        for (bool found = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); found;
             found = folder.GetNext(&name))
            names.Add(name);
        names.Sort();
        return names;
    }

private:
    std::string m_path;
};
} // namespace HvTest
