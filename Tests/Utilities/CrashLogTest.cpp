/*
 * Tests how a call stack becomes lines of text and how these lines reach a crash log on disk.
 * FormatFrame is checked alone with frames filled by hand, CZORStackWalker with a real deep
 * recursion, and the writing and naming of the log with temporary folders. The last test joins
 * these steps: a child process traps, the fatal-exception hook writes the log, and the parent
 * reads it back. Tests that need the user's data folder point XDG_DATA_HOME to a temporary folder
 * and restore the old value at the end.
 */
#include "CrashLog.h"
#include "UserDataFolder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A frame with everything set by hand.
class CFakeFrame : public wxStackFrame
{
public:
    struct SParam
    {
        // False makes GetParam fail, which stands for a parameter whose details could not be
        // found.
        bool known;
        wxString type, name, value;
    };

    CFakeFrame(size_t level, const wxString& module, const wxString& name, std::vector<SParam> params,
               const wxString& file, size_t line, void* address)
        : wxStackFrame(level, address), m_params(std::move(params))
    {
        m_module = module;
        m_name = name;
        m_filename = file;
        m_line = line;
    }

    size_t GetParamCount() const override { return m_params.size(); }
    // Needs n below GetParamCount, as the index is not checked. For an unknown parameter the three
    // outputs stay untouched.
    bool GetParam(size_t n, wxString* type, wxString* name, wxString* value) const override
    {
        const SParam& param = m_params[n];
        if (!param.known)
            return false;
        *type = param.type;
        *name = param.name;
        *value = param.value;
        return true;
    }

protected:
    // The base class calls these two hooks to look up the name and the location on demand. Left
    // empty, they keep the values set in the constructor.
    void OnGetName() override {}
    void OnGetLocation() override {}

private:
    std::vector<SParam> m_params;
};

// A fresh folder under the build's temporary folder, removed afterwards.
class CCrashLogFolder
{
public:
    CCrashLogFolder() : m_path(wxFileName::CreateTempFileName(wxS("hvcrash")))
    {
        // CreateTempFileName leaves an empty file to reserve the name; it has to go before a
        // folder can take its place.
        wxRemoveFile(m_path);
        wxFileName::Mkdir(m_path, 0700);
    }
    // Takes over a folder made elsewhere; the destructor deletes it with its contents just the
    // same.
    explicit CCrashLogFolder(const wxString& existing) : m_path(existing) {}
    ~CCrashLogFolder() { wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE); }
    const wxString& Path() const { return m_path; }

private:
    wxString m_path;
};

// Opens in binary mode so that CR and LF arrive unchanged. A file that cannot be opened reads as
// empty text.
std::string ReadAll(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString content;
    if (!file.IsOpened())
        return std::string();
    std::string bytes(file.Length(), '\0');
    file.Read(&bytes[0], bytes.size());
    return bytes;
}

// Returns the lines without their ends and stops at the first one not closed by CR LF. "ab\r\ncd"
// gives just "ab" and a false flag; empty text also gives false, so an empty log does not pass as
// well formed.
std::vector<std::string> SplitCrLfLines(const std::string& text, bool* everyLineCrLf)
{
    std::vector<std::string> lines;
    *everyLineCrLf = !text.empty();
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        // The end == start test comes before text[end - 1], which for a bare LF would look at the
        // previous line or, at position 0, before the text.
        if (end == std::string::npos || end == start || text[end - 1] != '\r')
        {
            *everyLineCrLf = false;
            break;
        }
        // Leaves out the CR: for "ab\r\n" start is 0 and end is 3, so two characters are taken.
        lines.push_back(text.substr(start, end - 1 - start));
        start = end + 1;
    }
    return lines;
}

// Walks the stack from the innermost of depth + 1 nested calls. Without noinline the calls could
// be merged and the stack would be shallower than asked for.
void __attribute__((noinline)) WalkAtDepth(CZORStackWalker& walker, int depth)
{
    if (depth > 0)
        WalkAtDepth(walker, depth - 1);
    else
        walker.Walk(0, CZORStackWalker::WALK_DEPTH);
    asm volatile(""); // keeps the recursion from becoming a loop
}
} // namespace

// An unknown parameter leaves an empty place between its commas, a value of 60 characters is cut
// to 48, and the address, in hex without a prefix, appears where there is no source location.
TEST(CrashLog, FrameLineLayout)
{
    const wxString longValue(60, 'v');
    const struct
    {
        const char* name;
        CFakeFrame frame;
        wxString line;
    } cases[] = {
        {"parameters and source",
         CFakeFrame(3, wxS("/opt/meva/libcore.so"), wxS("CTrace::Update"),
                    {{true, wxS("int"), wxS("count"), wxS("7")},
                     {false, {}, {}, {}},
                     {true, wxS("wxString"), wxS("text"), longValue}},
                    wxS("Trace.cpp"), 42, reinterpret_cast<void*>(0x1234)),
         wxS("/opt/meva/libcore.so CTrace::Update(int count=7,,wxString text=") + wxString(48, 'v') +
             wxS(") Trace.cpp(42)")},
        {"no parameters, no source",
         CFakeFrame(0, wxS("hvmeva"), wxS("main"), {}, wxString(), 0, reinterpret_cast<void*>(0xABCDEF0)),
         wxS("hvmeva main() abcdef0")},
        {"last parameter unknown",
         CFakeFrame(1, wxS("m"), wxS("f"), {{true, wxS("double"), wxS("x"), wxS("1.5")}, {false, {}, {}, {}}},
                    wxString(), 0, reinterpret_cast<void*>(0x10)),
         wxS("m f(double x=1.5,) 10")},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(testCase.line, CZORStackWalker::FormatFrame(testCase.frame)) << testCase.name;
}

TEST(CrashLog, FramesAboveLevelFiftyAreLeftOut)
{
    CCrashLogFolder folder;
    CZORStackWalker walker(folder.Path() + wxS("/deep.log"));
    ASSERT_TRUE(walker.GetFile().Create());
    WalkAtDepth(walker, 70);
    walker.AddFrameLines();
    // Levels 0 to 50 make 51 lines; the 71 nested calls alone are more than that.
    EXPECT_EQ(51u, walker.GetFile().GetLineCount());
    for (size_t i = 0; i < walker.GetFile().GetLineCount(); ++i)
        EXPECT_EQ(wxTextFileType_Dos, walker.GetFile().GetLineType(i));
}

TEST(CrashLog, ReplacesAnOlderFileAndWritesCrLfLines)
{
    CCrashLogFolder folder;
    // The block closes the old file before WriteCrashLog opens the same path. Its lines end in a
    // bare LF, so leftovers would also fail the CR LF check.
    const wxString path = folder.Path() + wxS("/CrashLog_old.log");
    {
        wxFFile old(path, "w");
        old.Write(wxS("line of an older crash\nanother one\n"));
    }
    WriteCrashLog(path);
    const std::string text = ReadAll(path);
    bool crlf = false;
    const std::vector<std::string> lines = SplitCrLfLines(text, &crlf);
    EXPECT_TRUE(crlf) << text;
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(std::string::npos, text.find("older crash"));

    // A path that cannot be created leaves nothing and reports nothing.
    WriteCrashLog(folder.Path() + wxS("/missing/sub/CrashLog.log"));
    EXPECT_FALSE(wxFileName::FileExists(folder.Path() + wxS("/missing/sub/CrashLog.log")));
}

TEST(CrashLog, PathLiesInTheUserOnlyCrashLogSubfolderOfTheDataFolder)
{
    CCrashLogFolder folder;
    wxString previous;
    // Remembers whether the variable existed at all, since an unset variable must be unset again
    // at the end rather than set to empty.
    const bool hadPrevious = wxGetEnv(wxS("XDG_DATA_HOME"), &previous);
    wxSetEnv(wxS("XDG_DATA_HOME"), folder.Path());

    EXPECT_EQ(folder.Path() + wxS("/Halvik/MEVA/"), GetUserDataFolder());
    const wxDateTime moment(3, wxDateTime::Feb, 2017, 14, 5, 9);
    const wxString path = MakeCrashLogPath(moment);
    const wxString expectedFolder = folder.Path() + wxS("/Halvik/MEVA/CrashLog/");
    EXPECT_TRUE(path.StartsWith(expectedFolder + wxS("CrashLog_"))) << path;
    EXPECT_TRUE(path.EndsWith(wxS(".log")));
    // What follows the folder must be a plain file name. Date and time texts often contain
    // slashes, colons and spaces, so none of these may be left in it.
    const wxString name = path.Mid(expectedFolder.length());
    EXPECT_EQ(wxNOT_FOUND, name.Find('/'));
    EXPECT_EQ(wxNOT_FOUND, name.Find(':'));
    EXPECT_EQ(wxNOT_FOUND, name.Find(' '));
    // The hour depends on the locale's clock (14 or 02 PM); minutes and
    // seconds do not.
    EXPECT_NE(wxNOT_FOUND, name.Find(wxS("05_09"))) << name;

    // The word struct is needed because stat also names the function called below.
    struct stat info
    {
    };
    ASSERT_EQ(0, stat(expectedFolder.fn_str(), &info));
    // The mask removes the file type bits, leaving the permissions: full access for the owner,
    // none for others.
    EXPECT_EQ(0700u, info.st_mode & 0777u);

    if (hadPrevious)
        wxSetEnv(wxS("XDG_DATA_HOME"), previous);
    else
        wxUnsetEnv(wxS("XDG_DATA_HOME"));
}

namespace
{
// Stands in for the application object in the crashing child: its
// fatal-exception hook writes the crash log as the program's does.
class CCrashLoggingApp : public wxApp
{
public:
    void OnFatalException() override { WriteCrashLog(MakeCrashLogPath()); }
};

// Volatile forces a read at run time, so the compiler cannot conclude that the innermost call
// never returns.
volatile bool g_crash = true;

void __attribute__((noinline)) CrashInsideMeasurement(int depth)
{
    if (depth > 0)
        CrashInsideMeasurement(depth - 1);
    else if (g_crash)
        __builtin_trap(); // an illegal instruction: SIGILL
    asm volatile("");
}
} // namespace

// The child is this test binary run again by the death test ("threadsafe"
// style: a fresh process, not a fork of this multithreaded one). It crashes
// with an illegal instruction: the toolkit's fatal-signal handler catches
// SIGILL, calls the hook and then aborts. SIGILL rather than SIGSEGV because
// AddressSanitizer keeps SIGSEGV for itself, while it leaves SIGILL alone.
TEST(CrashLog, FatalExceptionInAChildProcessLeavesTheStackInTheLog)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Parent and child must agree on the data folder: the parent makes it and
    // hands it down in the environment.
    wxString previousDataHome;
    const bool hadDataHome = wxGetEnv(wxS("XDG_DATA_HOME"), &previousDataHome);
    wxString dataHome;
    // The child runs this body again from the top, finds the variable set by its parent and uses
    // the same folder instead of making a second one.
    if (!wxGetEnv(wxS("HVMEVA_CRASH_TEST_HOME"), &dataHome))
    {
        dataHome = wxFileName::CreateTempFileName(wxS("hvcrash"));
        wxRemoveFile(dataHome);
        wxFileName::Mkdir(dataHome, 0700);
        wxSetEnv(wxS("HVMEVA_CRASH_TEST_HOME"), dataHome);
    }
    // Removes the folder in the parent only: the child is killed by a signal and runs no
    // destructors.
    const CCrashLogFolder removedAtTheEnd(dataHome);
    wxSetEnv(wxS("XDG_DATA_HOME"), dataHome);

    // The statement runs in the child alone. The parent waits for it and expects SIGABRT, not
    // SIGILL, because the handler aborts after the hook has run.
    EXPECT_EXIT(
        {
            new CCrashLoggingApp; // becomes the toolkit's application object
            wxHandleFatalExceptions(true);
            CrashInsideMeasurement(5);
        },
        testing::KilledBySignal(SIGABRT), "");

    const wxString crashFolder = dataHome + wxS("/Halvik/MEVA/CrashLog");
    wxArrayString logs;
    wxDir::GetAllFiles(crashFolder, &logs, wxS("CrashLog_*.log"), wxDIR_FILES);
    // Fatal, because logs[0] is read next.
    ASSERT_EQ(1u, logs.size());
    const std::string text = ReadAll(logs[0]);
    bool crlf = false;
    const std::vector<std::string> lines = SplitCrLfLines(text, &crlf);
    EXPECT_TRUE(crlf) << text;
    // CrashInsideMeasurement(5) alone puts six calls on the stack, for depths 5 down to 0.
    EXPECT_GE(lines.size(), 6u) << text;
    EXPECT_LE(lines.size(), 51u);
    EXPECT_NE(std::string::npos, text.find("CrashInsideMeasurement")) << text;
    EXPECT_NE(std::string::npos, text.find("OnFatalException")) << text;

    // Cleared so that a repeated run in this process makes a new folder rather than reusing the
    // deleted one.
    wxUnsetEnv(wxS("HVMEVA_CRASH_TEST_HOME"));
    if (hadDataHome)
        wxSetEnv(wxS("XDG_DATA_HOME"), previousDataHome);
    else
        wxUnsetEnv(wxS("XDG_DATA_HOME"));
}
