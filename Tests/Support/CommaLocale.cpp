#include "CommaLocale.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <clocale>
#include <cstdlib>

namespace HvTest
{
CCommaLocale::CCommaLocale()
{
    char folder[] = "/tmp/hvmeva-locale-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        m_problem = "no temporary folder";
        return;
    }
    m_folder = folder;
    const std::string command = "localedef -i de_DE -f UTF-8 " + m_folder + "/de_DE.UTF-8 >/dev/null 2>&1";
    (void)std::system(command.c_str());
    if (!wxDirExists(m_folder + "/de_DE.UTF-8"))
        m_problem = "the German locale cannot be built on this machine";
}

CCommaLocale::~CCommaLocale()
{
    Leave();
    if (!m_folder.empty())
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
}

bool CCommaLocale::Use()
{
    if (!m_problem.empty())
        return false;
    setenv("LOCPATH", m_folder.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
    {
        unsetenv("LOCPATH");
        m_problem = "the German locale cannot be loaded";
        return false;
    }
    return true;
}

void CCommaLocale::Leave()
{
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}
} // namespace HvTest
