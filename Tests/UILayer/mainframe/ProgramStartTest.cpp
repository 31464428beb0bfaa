// Runs the real program as a child process with its own user folders: it
// must come up, stay up and, closed as at the end of a session (SIGTERM),
// end cleanly through its normal close path, which writes the settings.
#include "ProgramProcess.h"
#include "RecordingMessageBoxes.h"
#include "../TempUserFolders.h"
#include "UIMainFrameApp.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
// Waits up to the time-out for the child to end; its wait status, or -1.
int WaitForExit(pid_t child, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

bool WaitForFolder(const wxString& folder, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (wxFileName::DirExists(folder))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

TEST(ProgramStartTest, ProgramComesUpAndClosesCleanlyKeepingItsSettings)
{
    ASSERT_NE(nullptr, std::getenv("DISPLAY"));
    HvTest::CTempUserFolders folders;
    const std::string program =
        (wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxS("/hvmeva")).ToStdString();
    ASSERT_TRUE(wxFileName::FileExists(program)) << program;

    // The child inherits the temporary user folders; the toolkit's own
    // libraries are not leak-checked in it.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0)
            environment.emplace_back(*entry);
    }
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    environment.emplace_back("NO_AT_BRIDGE=1");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};

    pid_t child = 0;
    ASSERT_EQ(0, posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()));

    // The main window makes the task-file folder while it is built; then the
    // splash screen stands for 2 s before the window is shown and the
    // program takes SIGTERM over.
    const bool built =
        WaitForFolder(folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles"), std::chrono::seconds(60)) &&
        HvTest::WaitForCaughtSignal(child, SIGTERM, std::chrono::seconds(60));
    int status = 0;
    const bool stillRunning = waitpid(child, &status, WNOHANG) == 0;

    // While it runs, a second start by the same user is refused, in a box
    // and on standard error.
    std::vector<HvTest::SRecordedBox> secondStartBoxes;
    bool secondStartRefused = false;
    std::string secondStartError;
    {
        HvTest::CRecordingMessageBoxes boxes;
        testing::internal::CaptureStderr();
        secondStartRefused = CUIMainFrameApp::CheckSingleInstance() == nullptr;
        secondStartError = testing::internal::GetCapturedStderr();
        secondStartBoxes = boxes.Boxes();
    }
    kill(child, SIGTERM);
    status = WaitForExit(child, std::chrono::seconds(60));
    if (status == -1)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the program did not end after SIGTERM";
    }
    ASSERT_TRUE(built);
    ASSERT_TRUE(stillRunning);
    EXPECT_TRUE(secondStartRefused);
    ASSERT_EQ(1u, secondStartBoxes.size());
    EXPECT_EQ(wxString(wxS("Another program instance is already running, aborting.")),
              secondStartBoxes[0].text);
    EXPECT_EQ(wxString(wxS("Message")), secondStartBoxes[0].caption);
    EXPECT_EQ("Another program instance is already running, aborting.\n", secondStartError);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status));

    wxFileConfig stored(wxEmptyString, wxEmptyString, folders.ConfigHome() + wxS("/Halvik/Halvik.conf"),
                        wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    ASSERT_TRUE(stored.Exists(wxS("/MEVA/HasLogWindow")));
    EXPECT_FALSE(stored.ReadBool(wxS("/MEVA/HasLogWindow"), true));
    EXPECT_EQ(1028, stored.ReadLong(wxS("/MEVA/WindowSizeX"), -1));
    EXPECT_EQ(738, stored.ReadLong(wxS("/MEVA/WindowSizeY"), -1));

    // Once it has ended, a new start is accepted.
    EXPECT_NE(nullptr, CUIMainFrameApp::CheckSingleInstance());
}
