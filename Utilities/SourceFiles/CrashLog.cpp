#include "CrashLog.h"

#include "SourceLocator.h"
#include "UserDataFolder.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cstdint>
#include <ctime>

CZORStackWalker::CZORStackWalker(const wxString& path) : m_file(path)
{
}

CZORStackWalker::SFrameText CZORStackWalker::Describe(const wxStackFrame& frame)
{
    SFrameText text;
    text.m_level = frame.GetLevel();
    text.m_module = frame.GetModule();
    text.m_function = frame.GetName();
    const size_t paramCount = frame.GetParamCount();
    for (size_t i = 0; i < paramCount; ++i)
    {
        wxString type, name, value;
        // A parameter the walker cannot describe leaves only its separator.
        if (frame.GetParam(i, &type, &name, &value))
            text.m_params << type << wxS(' ') << name << wxS('=') << value.Left(VALUE_CHARS);
        if (i + 1 < paramCount)
            text.m_params << wxS(',');
    }
    if (frame.HasSourceLocation())
    {
        text.m_file = frame.GetFileName();
        text.m_line = frame.GetLine();
    }
    text.m_address = frame.GetAddress();
    return text;
}

wxString CZORStackWalker::FormatLine(const SFrameText& frame)
{
    wxString line;
    line.reserve(2048);
    line << frame.m_module << wxS(' ') << frame.m_function << wxS('(') << frame.m_params << wxS(") ");
    if (!frame.m_file.empty())
        line << frame.m_file << wxS('(') << frame.m_line << wxS(')');
    else
        line << wxString::Format(
            wxS("%llx"), static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frame.m_address)));
    return line;
}

wxString CZORStackWalker::FormatFrame(const wxStackFrame& frame)
{
    return FormatLine(Describe(frame));
}

void CZORStackWalker::OnStackFrame(const wxStackFrame& frame)
{
    if (frame.GetLevel() > m_frameLimit)
        return;
    m_frames.push_back(Describe(frame));
}

void CZORStackWalker::AddFrameLines()
{
    LookUpSourceLocations(m_frames);
    for (const SFrameText& frame : m_frames)
        m_file.AddLine(FormatLine(frame), wxTextFileType_Dos);
    m_frames.clear();
}

void WriteCrashLog(const wxString& path)
{
    // Nothing is reported: the process is dying, and a log box now would
    // never be seen through.
    wxLogNull noLog;
    CZORStackWalker walker(path);
    wxTextFile& file = walker.GetFile();
    const bool ready = file.Exists() ? file.Open() : file.Create();
    if (!ready)
        return;
    file.Clear(); // a crash log always replaces an older file of the same name
    walker.WalkFromException(CZORStackWalker::WALK_DEPTH);
    walker.AddFrameLines();
    file.Write(wxTextFileType_None, wxConvUTF8); // each line keeps its CR LF
    file.Close();
}

wxString GetCrashLogFolder()
{
    const wxString folder = GetUserDataFolder() + wxS("CrashLog/");
    // A folder that cannot be made is not reported: writing the log fails.
    wxLogNull noLog;
    if (!wxFileName::DirExists(folder))
    {
        wxFileName::Mkdir(GetUserDataFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(folder, 0700);
    }
    return folder;
}

wxString MakeCrashLogPath(const wxDateTime& moment)
{
    const time_t ticks = moment.GetTicks();
    tm local{};
    localtime_r(&ticks, &local);
    char text[128] = {};
    if (std::strftime(text, sizeof(text), "%c", &local) == 0)
        text[0] = '\0';

    wxString name = wxString::FromUTF8(text);
    if (name.empty())
        name = wxString(text, wxConvLibc);
    for (wxString::iterator it = name.begin(); it != name.end(); ++it)
    {
        if (*it == '/' || *it == ':' || *it == ' ')
            *it = '_';
    }
    return GetCrashLogFolder() + wxS("CrashLog_") + name + wxS(".log");
}
