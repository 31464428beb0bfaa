// A fresh folder under /tmp for the lifetime of the object, removed with
// everything in it.
#pragma once

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdlib>
#include <string>

namespace HvTest
{
class CTempFolder
{
public:
    CTempFolder()
    {
        char pattern[] = "/tmp/hvmeva-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_path = made ? wxString::FromUTF8(made) : wxString();
    }
    ~CTempFolder()
    {
        if (!m_path.empty())
            wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    const wxString& Path() const { return m_path; }
    wxString File(const wxString& name) const { return m_path + wxS("/") + name; }
    // Names of the files in the folder, hidden ones included.
    wxArrayString List() const
    {
        wxArrayString names;
        wxDir folder(m_path);
        wxString name;
        for (bool found = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); found;
             found = folder.GetNext(&name))
            names.Add(name);
        names.Sort();
        return names;
    }

private:
    wxString m_path;
};
} // namespace HvTest
