// The real program, run as a child process under the test's X display, is
// closed in the states where a close used to pull the main window away
// under code that still used it: while the device merge's message is shown,
// and while a modal dialog runs. Every way out (close box, Exit, SIGTERM,
// SIGINT, SIGHUP) must end the program with exit code 0, no sanitizer report
// and its settings kept. The keys and clicks of the RealInput suites are real
// input on the shared display: those suites run alone.
#include "ProgramProcess.h"
#include "SettingsStore.h"
#include "../TempUserFolders.h"
#include "TestDisplay.h"
#include "X11Windows.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include <csignal>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
const char* const MAIN_WINDOW_TITLE = "H&V  MEVA Oskamer";
const char* const BUSY_WINDOW_TITLE = "Busy";
const char* const ABOUT_DIALOG_TITLE = "About H&V MEVA";
// Both sensors are held by another program: the first scan reports them in
// the merge's message, and no channel means no start-up window whose
// modified task would bring the save question into the close.
const char* const SENSOR_IN_USE = "KYL-18P:100001 inuse=1\nKYL-18P:100002 inuse=1\n";

enum class ECloseWay
{
    CloseBox,
    ExitCommand,
    TerminateSignal,
    InterruptSignal,
    HangUpSignal
};

std::string Describe(ECloseWay way)
{
    switch (way)
    {
    case ECloseWay::CloseBox:
        return "CloseBox";
    case ECloseWay::ExitCommand:
        return "ExitCommand";
    case ECloseWay::TerminateSignal:
        return "TerminateSignal";
    case ECloseWay::InterruptSignal:
        return "InterruptSignal";
    default:
        return "HangUpSignal";
    }
}

int SignalOf(ECloseWay way)
{
    switch (way)
    {
    case ECloseWay::InterruptSignal:
        return SIGINT;
    case ECloseWay::HangUpSignal:
        return SIGHUP;
    default:
        return SIGTERM;
    }
}

void PrintTo(ECloseWay way, std::ostream* out)
{
    *out << Describe(way);
}

class ProgramCloseRealInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        ASSERT_TRUE(m_x11.IsOpen());
    }

    void StartProgram(const std::string& sensors) { ASSERT_TRUE(m_program.Start({{"HVKYL_SIM", sensors}})); }

    unsigned long WaitForWindow(const char* title, std::chrono::milliseconds timeout = 60s)
    {
        return m_x11.WaitForWindow(m_program.Pid(), title, timeout);
    }

    void WaitUntilGone(const char* title, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (m_x11.FindWindow(m_program.Pid(), title) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
    }

    // Types the keys into the window: the modifier held while the key is
    // pressed.
    void TypeInto(unsigned long window, int key, int modifiers = wxMOD_NONE)
    {
        m_x11.Focus(window);
        Type(key, modifiers);
    }
    // Types into whatever has the keyboard now (an open menu holds it).
    static void Type(int key, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator simulator;
        simulator.Char(key, modifiers);
    }

    void Close(ECloseWay way)
    {
        switch (way)
        {
        case ECloseWay::CloseBox:
            m_x11.RequestClose(m_mainWindow);
            break;
        case ECloseWay::ExitCommand:
            // Typed again should another test's window have taken the focus.
            for (int attempt = 0; attempt < 3 && m_x11.FindWindow(m_program.Pid(), MAIN_WINDOW_TITLE);
                 ++attempt)
            {
                TypeInto(m_mainWindow, 'x', wxMOD_CONTROL);
                WaitUntilGone(MAIN_WINDOW_TITLE, 500ms);
            }
            break;
        case ECloseWay::TerminateSignal:
        case ECloseWay::InterruptSignal:
        case ECloseWay::HangUpSignal:
            ASSERT_TRUE(HvTest::WaitForCaughtSignal(m_program.Pid(), SignalOf(way), 60s));
            ::kill(m_program.Pid(), SignalOf(way));
            break;
        }
    }

    void ExpectCleanEnd()
    {
        const bool ended = m_program.WaitForExit(60s);
        if (!ended)
            m_program.Kill();
        EXPECT_TRUE(ended) << "the program did not end";
        EXPECT_TRUE(m_program.Exited() && m_program.ExitCode() == 0) << m_program.DescribeEnd() << "\n"
                                                                     << m_program.StandardError();
        EXPECT_FALSE(m_program.HasSanitizerReport()) << m_program.StandardError();
    }

    bool StoredGeometry() const
    {
        wxFileConfig stored(wxEmptyString, wxEmptyString, GetSettingsFilePath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        return stored.Exists(wxS("/MEVA/WindowSizeX"));
    }

    HvTest::CTempUserFolders m_folders;
    HvTest::CX11Windows m_x11;
    HvTest::CProgramProcess m_program;
    unsigned long m_mainWindow = 0;
};

class ProgramCloseDuringMergeMessageRealInputTest : public ProgramCloseRealInputTest,
                                           public testing::WithParamInterface<ECloseWay>
{
};

TEST_P(ProgramCloseDuringMergeMessageRealInputTest, EndsCleanly)
{
    StartProgram(SENSOR_IN_USE);
    m_mainWindow = WaitForWindow(MAIN_WINDOW_TITLE);
    ASSERT_NE(0u, m_mainWindow) << m_program.StandardError();
    ASSERT_NE(0u, WaitForWindow(BUSY_WINDOW_TITLE)) << m_program.StandardError();

    Close(GetParam());
    ExpectCleanEnd();
    EXPECT_TRUE(StoredGeometry());
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ProgramCloseDuringMergeMessageRealInputTest,
                         testing::Values(ECloseWay::CloseBox, ECloseWay::ExitCommand,
                                         ECloseWay::TerminateSignal, ECloseWay::InterruptSignal,
                                         ECloseWay::HangUpSignal),
                         [](const testing::TestParamInfo<ECloseWay>& info) { return Describe(info.param); });

// The signals that end a program from outside close it as its close box
// does: the settings read at the start come back with the window geometry
// added, and the current set-up is kept for the next start. No input is
// typed here.
class ProgramSignalCloseTest : public ProgramCloseRealInputTest, public testing::WithParamInterface<ECloseWay>
{
};

TEST_P(ProgramSignalCloseTest, KeepsSettingsAndCurrentTask)
{
    const wxString recent = m_folders.Root() + wxS("/tasks/walk1.tsk");
    {
        std::unique_ptr<wxFileConfig> store = CreateSettingsStore();
        store->Write(wxS("/MEVA/History/TaskFile00"), recent);
        store->Write(wxS("/MEVA/StartupMode"), 1L);
        store->Write(wxS("/MEVA/StartupUserFile"), recent);
    }
    StartProgram("KYL-18P:100001");
    m_mainWindow = WaitForWindow(MAIN_WINDOW_TITLE);
    ASSERT_NE(0u, m_mainWindow) << m_program.StandardError();

    Close(GetParam());
    ExpectCleanEnd();
    wxFileConfig stored(wxEmptyString, wxEmptyString, GetSettingsFilePath(), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    EXPECT_TRUE(stored.Exists(wxS("/MEVA/WindowSizeX")));
    EXPECT_EQ(recent, stored.Read(wxS("/MEVA/History/TaskFile00"), wxEmptyString));
    EXPECT_EQ(1, stored.ReadLong(wxS("/MEVA/StartupMode"), -1));
    EXPECT_EQ(recent, stored.Read(wxS("/MEVA/StartupUserFile"), wxEmptyString));
    EXPECT_TRUE(wxFileName::FileExists(m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles/_currtsk.tmp")));
}

INSTANTIATE_TEST_SUITE_P(EverySignal, ProgramSignalCloseTest,
                         testing::Values(ECloseWay::TerminateSignal, ECloseWay::InterruptSignal,
                                         ECloseWay::HangUpSignal),
                         [](const testing::TestParamInfo<ECloseWay>& info) { return Describe(info.param); });

TEST_F(ProgramCloseRealInputTest, TerminateSignalEndsAnOpenModalDialogFirstAndThenCloses)
{
    StartProgram("KYL-18P:100001");
    m_mainWindow = WaitForWindow(MAIN_WINDOW_TITLE);
    ASSERT_NE(0u, m_mainWindow) << m_program.StandardError();

    // Help > About, through the menu's mnemonics; the keys are typed again
    // should another test's window have taken the focus meanwhile.
    unsigned long about = 0;
    for (int attempt = 0; attempt < 5 && about == 0; ++attempt)
    {
        TypeInto(m_mainWindow, 'h', wxMOD_ALT);
        Type('a');
        about = WaitForWindow(ABOUT_DIALOG_TITLE, 3s);
    }
    ASSERT_NE(0u, about) << m_program.StandardError();

    ::kill(m_program.Pid(), SIGTERM);
    ExpectCleanEnd();
    EXPECT_TRUE(StoredGeometry());
}
TEST_F(ProgramCloseRealInputTest, TerminateSignalWhileTheProgramStartsClosesItOnceItIsUp)
{
    StartProgram("KYL-18P:100001");
    // The task-file folder is made while the main window is built, before
    // the splash picture.
    const wxString taskFiles = m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles");
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!wxFileName::DirExists(taskFiles) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(wxFileName::DirExists(taskFiles)) << m_program.StandardError();
    ASSERT_EQ(0u, m_x11.FindWindow(m_program.Pid(), MAIN_WINDOW_TITLE)) << "already up";

    ::kill(m_program.Pid(), SIGTERM);
    ExpectCleanEnd();
    EXPECT_TRUE(StoredGeometry());
}
} // namespace
