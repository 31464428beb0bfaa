// The real program, run as a child process under the test's X display, is
// closed in the states where a close used to pull the main window away
// under code that still used it: while the device merge's message is shown,
// and while a modal dialog runs. Every way out (close box, Exit, SIGTERM,
// SIGINT, SIGHUP) must end the program with exit code 0, no sanitizer report
// and its settings kept; so must a second close request while the close
// runs, and a close while the help window is open. A close by signal never
// waits for a person. The keys and clicks of the RealInput suites are real
// input on the shared display: those suites run alone. These cases also run
// under a window manager (see Tests/CMakeLists.txt).
#include "../TempUserFolders.h"
#include "MachineNeeds.h"
#include "ProgramProcess.h"
#include "SettingsStore.h"
#include "SmallFileSystem.h"
#include "TestDisplay.h"
#include "X11Windows.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/uiaction.h>

#include <csignal>
#include <memory>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
const char* const MAIN_WINDOW_TITLE = "H&V  MEVA Oskamer";
// The window of a device merge's message.
const char* const MERGE_MESSAGE_TITLE = "H&V MEVA";
const char* const ABOUT_DIALOG_TITLE = "About H&V MEVA";
const char* const CHANNEL_ASSIGNMENT_TITLE = "Channel Assignment";
// The help window, showing the page F1 opens: the active measurement
// window's, that of the continuous window the start opens.
const char* const HELP_WINDOW_TITLE = "Help: Numeric and time slot windows";
// The question whether to save a modified task, and the error boxes.
const char* const QUESTION_TITLE = "H&V MEVA";
const char* const ERROR_BOX_TITLE = "Error";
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

    HvTest::CProgramProcess& Program() { return *m_program; }
    // For one more run in the same test: a new process, and neither the
    // settings nor the current task of the run before.
    void StartAfresh()
    {
        m_program = std::make_unique<HvTest::CProgramProcess>();
        for (const wxString& file : {GetSettingsFilePath(), CurrentTaskFile()})
            if (wxFileName::FileExists(file))
                wxRemoveFile(file);
    }

    void StartProgram(const std::string& sensors) { ASSERT_TRUE(Program().Start({{"HVKYL_SIM", sensors}})); }

    unsigned long WaitForWindow(const char* title, std::chrono::milliseconds timeout = 60s)
    {
        return m_x11.WaitForWindow(Program().Pid(), title, timeout);
    }

    void WaitUntilGone(const char* title, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (m_x11.FindWindow(Program().Pid(), title) && std::chrono::steady_clock::now() < deadline)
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
            for (int attempt = 0; attempt < 3 && m_x11.FindWindow(Program().Pid(), MAIN_WINDOW_TITLE);
                 ++attempt)
            {
                TypeInto(m_mainWindow, 'x', wxMOD_CONTROL);
                WaitUntilGone(MAIN_WINDOW_TITLE, 500ms);
            }
            break;
        case ECloseWay::TerminateSignal:
        case ECloseWay::InterruptSignal:
        case ECloseWay::HangUpSignal:
            ASSERT_TRUE(HvTest::WaitForCaughtSignal(Program().Pid(), SignalOf(way), 60s));
            ::kill(Program().Pid(), SignalOf(way));
            break;
        }
    }

    void ExpectCleanEnd()
    {
        const bool ended = Program().WaitForExit(60s);
        if (!ended)
            Program().Kill();
        EXPECT_TRUE(ended) << "the program did not end";
        EXPECT_TRUE(Program().Exited() && Program().ExitCode() == 0) << Program().DescribeEnd() << "\n"
                                                                     << Program().StandardError();
        EXPECT_FALSE(Program().HasSanitizerReport()) << Program().StandardError();
    }

    bool StoredGeometry() const { return StoredKey(wxS("/MEVA/WindowSizeX")); }
    bool StoredKey(const wxString& key) const
    {
        wxFileConfig stored(wxEmptyString, wxEmptyString, GetSettingsFilePath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        return stored.Exists(key);
    }
    wxString CurrentTaskFile() const { return m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles/_currtsk.tmp"); }

    // Starts the program with one sensor and waits for its main window and
    // for its close signals to be taken over.
    void StartWithOneSensor()
    {
        StartProgram("KYL-18P:100001");
        m_mainWindow = WaitForWindow(MAIN_WINDOW_TITLE);
        ASSERT_NE(0u, m_mainWindow) << Program().StandardError();
        ASSERT_TRUE(HvTest::WaitForCaughtSignal(Program().Pid(), SIGTERM, 60s));
    }

    // Types the key into the main window until the window of the title
    // shows (another test's window may have taken the focus meanwhile).
    unsigned long OpenWith(int key, int modifiers, const char* title)
    {
        unsigned long window = 0;
        for (int attempt = 0; attempt < 5 && window == 0; ++attempt)
        {
            TypeInto(m_mainWindow, key, modifiers);
            window = WaitForWindow(title, 3s);
        }
        return window;
    }

    // The close asks whether to save the task once the first device scan
    // has opened the default window, which modifies it. Answers "No" (the
    // buttons are No, Cancel and Yes, with Yes focused) should it ask, and
    // returns once it is answered, the program has ended or the window of
    // the title shows.
    void AnswerNoIfAsked(const char* orUntil = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline && Program().IsRunning())
        {
            if (const unsigned long question = m_x11.FindWindow(Program().Pid(), QUESTION_TITLE))
            {
                TypeInto(question, WXK_LEFT);
                Type(WXK_LEFT);
                Type(WXK_RETURN);
                return;
            }
            if (orUntil && m_x11.FindWindow(Program().Pid(), orUntil))
                return;
            std::this_thread::sleep_for(10ms);
        }
    }

    HvTest::CTempUserFolders m_folders;
    HvTest::CX11Windows m_x11;
    std::unique_ptr<HvTest::CProgramProcess> m_program = std::make_unique<HvTest::CProgramProcess>();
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
    ASSERT_NE(0u, m_mainWindow) << Program().StandardError();
    ASSERT_NE(0u, WaitForWindow(MERGE_MESSAGE_TITLE)) << Program().StandardError();

    Close(GetParam());
    ExpectCleanEnd();
    EXPECT_TRUE(StoredGeometry());
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ProgramCloseDuringMergeMessageRealInputTest,
                         testing::Values(ECloseWay::CloseBox, ECloseWay::ExitCommand,
                                         ECloseWay::TerminateSignal, ECloseWay::InterruptSignal,
                                         ECloseWay::HangUpSignal),
                         [](const testing::TestParamInfo<ECloseWay>& info) { return Describe(info.param); });

// A sensor that never answers its open holds the first device merge inside
// the driver for good. The close gives up on the merge after its wait, keeps
// the settings and the current set-up, and the program ends with exit code
// 0 and no sanitizer report, that thread still inside the driver.
TEST_F(ProgramCloseRealInputTest, ATerminateSignalEndsTheProgramWhileAMergeIsStuckInASensorCall)
{
    const wxString held = m_folders.Root() + wxS("/open-held");
    ASSERT_TRUE(Program().Start({{"HVKYL_SIM", "KYL-18P:100001 holdopen=1\n"},
                                 {"HVKYL_SIM_HOLD_NOTICE", held.ToStdString()}}));
    m_mainWindow = WaitForWindow(MAIN_WINDOW_TITLE);
    ASSERT_NE(0u, m_mainWindow) << Program().StandardError();
    ASSERT_TRUE(HvTest::WaitForCaughtSignal(Program().Pid(), SIGTERM, 60s));
    // The first device scan's merge is in the sensor's open.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!wxFileName::FileExists(held) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(wxFileName::FileExists(held)) << Program().StandardError();

    ::kill(Program().Pid(), SIGTERM);
    ExpectCleanEnd();
    EXPECT_TRUE(StoredGeometry());
    EXPECT_TRUE(wxFileName::FileExists(CurrentTaskFile()));
    EXPECT_NE(std::string::npos, Program().StandardError().find("did not end within"))
        << Program().StandardError();
}

// The main window comes back where it was left, start after start: the
// close stores where the window's frame lies (under a window manager its
// title bar lies above the window itself), which is where the next start
// puts the frame. Four starts, each closed where the window came up.
TEST_F(ProgramCloseRealInputTest, TheMainWindowKeepsItsPlaceOverThreeRestarts)
{
    {
        std::unique_ptr<wxFileConfig> store = CreateSettingsStore();
        store->Write(wxS("/MEVA/WindowPosX"), 2L);
        store->Write(wxS("/MEVA/WindowPosY"), 40L);
        store->Write(wxS("/MEVA/WindowSizeX"), 900L);
        store->Write(wxS("/MEVA/WindowSizeY"), 700L);
    }
    for (int start = 1; start <= 4; ++start)
    {
        SCOPED_TRACE(testing::Message() << "start " << start);
        m_program = std::make_unique<HvTest::CProgramProcess>();
        ASSERT_NO_FATAL_FAILURE(StartWithOneSensor());
        HvTest::SServerRect frame;
        ASSERT_TRUE(m_x11.GetOuterRect(m_mainWindow, frame));
        EXPECT_EQ(2, frame.x);
        EXPECT_EQ(40, frame.y);

        ::kill(Program().Pid(), SIGTERM);
        ExpectCleanEnd();
        wxFileConfig stored(wxEmptyString, wxEmptyString, GetSettingsFilePath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(2, stored.ReadLong(wxS("/MEVA/WindowPosX"), -1));
        EXPECT_EQ(40, stored.ReadLong(wxS("/MEVA/WindowPosY"), -1));
        if (HasFailure())
            return;
    }
}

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
    ASSERT_NE(0u, m_mainWindow) << Program().StandardError();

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
    ASSERT_NE(0u, m_mainWindow) << Program().StandardError();

    // Help > About, through the menu's mnemonics; the keys are typed again
    // should another test's window have taken the focus meanwhile.
    unsigned long about = 0;
    for (int attempt = 0; attempt < 5 && about == 0; ++attempt)
    {
        TypeInto(m_mainWindow, 'h', wxMOD_ALT);
        Type('a');
        about = WaitForWindow(ABOUT_DIALOG_TITLE, 3s);
    }
    ASSERT_NE(0u, about) << Program().StandardError();

    ::kill(Program().Pid(), SIGTERM);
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
    ASSERT_TRUE(wxFileName::DirExists(taskFiles)) << Program().StandardError();
    ASSERT_EQ(0u, m_x11.FindWindow(Program().Pid(), MAIN_WINDOW_TITLE)) << "already up";

    ::kill(Program().Pid(), SIGTERM);
    ExpectCleanEnd();
    EXPECT_TRUE(StoredGeometry());
}

// A second close signal while the close runs (a session manager, Ctrl+C
// pressed twice) is ignored: the close runs once. The signals meet the
// program at another point each run: the first while it still starts up or
// once it measures in its default window, the second after another pause.
class ProgramRepeatedSignalTest : public ProgramCloseRealInputTest, public testing::WithParamInterface<int>
{
};

TEST_P(ProgramRepeatedSignalTest, ClosesOnceAndKeepsSettingsAndCurrentTask)
{
    const std::pair<std::chrono::milliseconds, std::chrono::milliseconds> runs[] = {
        {0ms, 200ms}, {500ms, 200ms}, {1000ms, 100ms}, {1500ms, 200ms}, {1500ms, 300ms}, {2000ms, 200ms}};
    for (const auto& [firstAfter, secondAfter] : runs)
    {
        SCOPED_TRACE(testing::Message() << "first signal " << firstAfter.count() << " ms after the window showed, "
                                        << "second " << secondAfter.count() << " ms later");
        StartAfresh();
        ASSERT_NO_FATAL_FAILURE(StartWithOneSensor());

        std::this_thread::sleep_for(firstAfter);
        ::kill(Program().Pid(), GetParam());
        std::this_thread::sleep_for(secondAfter);
        ::kill(Program().Pid(), GetParam());

        ExpectCleanEnd();
        EXPECT_TRUE(StoredGeometry());
        EXPECT_TRUE(wxFileName::FileExists(CurrentTaskFile()));
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(TwiceEach, ProgramRepeatedSignalTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info)
                         { return info.param == SIGTERM ? std::string("Terminate") : std::string("Interrupt"); });

TEST_F(ProgramCloseRealInputTest, TwoTerminateSignalsWithASettingsDialogOpenCloseOnce)
{
    for (int run = 1; run <= 5; ++run)
    {
        SCOPED_TRACE(testing::Message() << "run " << run);
        StartAfresh();
        ASSERT_NO_FATAL_FAILURE(StartWithOneSensor());
        ASSERT_NE(0u, OpenWith('a', wxMOD_CONTROL, CHANNEL_ASSIGNMENT_TITLE)) << Program().StandardError();

        ::kill(Program().Pid(), SIGTERM);
        // The first has been taken: the close ends the dialog before the
        // main window goes. The second comes while the close runs.
        WaitUntilGone(CHANNEL_ASSIGNMENT_TITLE, 60s);
        ::kill(Program().Pid(), SIGTERM);

        ExpectCleanEnd();
        EXPECT_TRUE(StoredGeometry());
        EXPECT_TRUE(wxFileName::FileExists(CurrentTaskFile()));
        if (HasFailure())
            return;
    }
}

// The help window keeps its place in the settings: it is closed, and writes
// it, before the settings go with the main window. A question whether to
// save the task is answered "No".
class ProgramCloseWithHelpOpenRealInputTest : public ProgramCloseRealInputTest,
                                              public testing::WithParamInterface<ECloseWay>
{
};

TEST_P(ProgramCloseWithHelpOpenRealInputTest, EndsCleanlyAndKeepsTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartWithOneSensor());
    const unsigned long help = OpenWith(WXK_F1, wxMOD_NONE, HELP_WINDOW_TITLE);
    ASSERT_NE(0u, help) << Program().StandardError();

    switch (GetParam())
    {
    case ECloseWay::CloseBox:
        m_x11.RequestClose(m_mainWindow);
        break;
    case ECloseWay::ExitCommand:
        TypeInto(m_mainWindow, 'x', wxMOD_CONTROL);
        break;
    default:
        ::kill(Program().Pid(), SIGTERM);
        break;
    }
    if (GetParam() != ECloseWay::TerminateSignal)
        AnswerNoIfAsked();
    ExpectCleanEnd();
    EXPECT_TRUE(StoredGeometry());
    EXPECT_TRUE(StoredKey(wxS("/wxWindows/wxHtmlHelpController/hcW")));
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ProgramCloseWithHelpOpenRealInputTest,
                         testing::Values(ECloseWay::CloseBox, ECloseWay::ExitCommand, ECloseWay::TerminateSignal),
                         [](const testing::TestParamInfo<ECloseWay>& info) { return Describe(info.param); });

// The current task cannot be kept on a full data folder. A close nobody
// asked for in person reports that to standard error and ends; the close
// box shows it and waits for OK.
class ProgramCloseOnAFullDiskRealInputTest : public ProgramCloseRealInputTest
{
protected:
    void SetUp() override
    {
        ProgramCloseRealInputTest::SetUp();
        ASSERT_TRUE(wxFileName::Mkdir(m_folders.DataHome(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        m_dataFolder = std::make_unique<HvTest::CSmallFileSystem>(m_folders.DataHome().ToStdString(), "size=64k");
        if (!m_dataFolder->IsMounted())
            HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
        ASSERT_NO_FATAL_FAILURE(StartWithOneSensor());
        ASSERT_TRUE(m_dataFolder->Fill());
    }
    void TearDown() override
    {
        // The program goes before the file system it writes to.
        m_program.reset();
        m_dataFolder.reset();
    }

    std::unique_ptr<HvTest::CSmallFileSystem> m_dataFolder;
};

const char* const NO_SPACE_REPORT = "could not be saved: No space left on device";

TEST_F(ProgramCloseOnAFullDiskRealInputTest, ATerminateSignalReportsToStandardErrorAndEnds)
{
    ::kill(Program().Pid(), SIGTERM);
    ExpectCleanEnd();
    EXPECT_NE(std::string::npos, Program().StandardError().find(NO_SPACE_REPORT)) << Program().StandardError();
    EXPECT_TRUE(StoredGeometry());
}

TEST_F(ProgramCloseOnAFullDiskRealInputTest, TheCloseBoxShowsTheErrorAndEndsOnOk)
{
    m_x11.RequestClose(m_mainWindow);
    AnswerNoIfAsked(ERROR_BOX_TITLE);
    const unsigned long error = WaitForWindow(ERROR_BOX_TITLE);
    ASSERT_NE(0u, error) << Program().StandardError();
    EXPECT_TRUE(Program().IsRunning());
    TypeInto(error, WXK_RETURN);
    ExpectCleanEnd();
    EXPECT_EQ(std::string::npos, Program().StandardError().find(NO_SPACE_REPORT));
    EXPECT_TRUE(StoredGeometry());
}
} // namespace
