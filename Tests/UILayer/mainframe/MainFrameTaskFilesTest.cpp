// The main window's task commands, driven through its menu and tool
// commands with the simulated sensors "A" and "B": New, Open, Save, Save As,
// Close Task, the recent files, the start-up task and the kept set-up
// "_currtsk.tmp" on close and Exit (MainFrameTaskFilesFixture.h).
#include "MainFrameTaskFilesFixture.h"

#include "ChannelList.h"
#include "FileCRC32.h"
#include "LoggedComplaints.h"
#include "RecorderFrame.h"
#include "SettingsStore.h"
#include "WithoutPermissionOverride.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace
{
long FailAfterFirstChunk(int descriptor, const void* data, std::size_t length)
{
    static bool wrote = false;
    if (wrote)
    {
        wrote = false;
        errno = ENOSPC;
        return -1;
    }
    wrote = true;
    return static_cast<long>(::write(descriptor, data, length < 64 ? length : 64));
}

class MainFrameTaskFilesTest : public CMainFrameTaskFilesTest
{
};

TEST_F(MainFrameTaskFilesTest, WholeSetUpSurvivesSaveAndOpenInAFreshMainWindow)
{
    OpenModifiedTask();
    CChannelNode* a = Channel("A");
    ASSERT_NE(nullptr, a);
    a->Settings.RfPath.FrequencyLocal = 1.8e9;
    a->Settings.RfPath.Attenuation.GlobalAtt = 10.5;
    a->Settings.Trigger.TriggerLevel = 2.5e-5;
    a->Settings.ContinuousAverage.AverageCount = 64;
    CChannelNode* b = Channel("B");
    ASSERT_NE(nullptr, b);
    b->Settings.BurstAverage.TriggerDropout = 2e-6;
    b->Settings.Statistics.SampWinLen = 0.01;
    // A sensor of the set-up that is not plugged in.
    CSensorIdentification unplugged;
    CSensorIdentification::CopyText(unplugged.SensorType, "KYL-18P");
    CSensorIdentification::CopyText(unplugged.SerialNumber, "300003");
    unplugged.ConnectionType = SENSOR_CONNECTION_DRIVER;
    m_frame->GetChannelManager()->GetChannelList()->FindOrAddNode(unplugged)->SetName(wxS("C"));
    CGlobalConfig& config = *m_frame->GetGlobalConfig();
    config.m_gateParams[1].GateLength = 5e-5;
    config.m_timeslotParams.NumOfTimeslots = 12;
    config.m_pulseMeasParams.Distal = 90.0;
    config.SetText(wxS("B"));
    CColourScheme::GetScheme()->SetColour(ZORCOL_GRID, wxColour(10, 20, 30));

    const wxString first = SaveAs("first.tsk");
    ASSERT_FALSE(m_frame->IsTaskModified());
    const std::string saved = ReadBytes(first);
    ASSERT_NE(std::string::npos, saved.find("300003"));

    // The fresh window restored the kept set-up at its start (and named
    // its sensor that is not plugged in): what the file holds is undone
    // before it is opened.
    RebuildFrame();
    const size_t afterStart = BoxTexts().size();
    CColourScheme::GetScheme()->SetColour(ZORCOL_GRID, *wxWHITE);
    Channel("A")->Settings.RfPath.FrequencyLocal = 1e9;
    Channel("A")->Settings.ContinuousAverage.AverageCount = 1;
    Channel("B")->Settings.BurstAverage.TriggerDropout = 0.0;
    *m_frame->GetGlobalConfig() = CGlobalConfig();
    m_choosers.QueueAnswer(first);
    Command(ID_MENU_OPEN_TASK);

    // Only the sensor that is not plugged in is told.
    const std::vector<wxString> all = BoxTexts();
    const std::vector<wxString> boxes(all.begin() + static_cast<std::ptrdiff_t>(afterStart), all.end());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_TRUE(boxes[0].Contains(wxS("C: KYL-18P, 300003"))) << boxes[0];
    ASSERT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
    EXPECT_EQ(1e9 * 1.8, Channel("A")->Settings.RfPath.FrequencyLocal);
    EXPECT_EQ(64, Channel("A")->Settings.ContinuousAverage.AverageCount);
    EXPECT_EQ(2e-6, Channel("B")->Settings.BurstAverage.TriggerDropout);
    EXPECT_EQ(12, m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots);
    EXPECT_EQ(wxString(wxS("B")), m_frame->GetGlobalConfig()->GetText());
    EXPECT_EQ(wxColour(10, 20, 30), CColourScheme::GetScheme()->GetColour(ZORCOL_GRID));
    EXPECT_EQ(first, m_frame->GetTaskFileName());
    EXPECT_FALSE(m_frame->IsTaskModified());
    EXPECT_TRUE(ItemEnabled(ID_MENU_CLOSE_TASK));
    EXPECT_TRUE(ItemEnabled(ID_MENU_SAVE_TASK_AS));
    EXPECT_FALSE(ItemEnabled(ID_MENU_SAVE_TASK));
    EXPECT_EQ(wxString(wxS("first.tsk")), StatusTaskName());
    // The last window of the file is the active one, the others wait.
    EXPECT_FALSE(IsPending(m_frame->GetMeasWindowRecord(1)->GetWindow()));
    EXPECT_TRUE(IsPending(m_frame->GetMeasWindowRecord(0)->GetWindow()));

    // Everything came back: saved again, the file is the same to the byte,
    // the sensor that is not plugged in included.
    const wxString second = SaveAs("second.tsk");
    EXPECT_EQ(saved, ReadBytes(second));
}

TEST_F(MainFrameTaskFilesTest, SaveCommandsAndWhatTheyOffer)
{
    // Save does nothing while the task is unchanged; Save As always asks.
    Command(ID_MENU_SAVE_TASK);
    Command(ID_TOOL_SAVE_TASK);
    EXPECT_TRUE(m_choosers.Requests().empty());
    Command(ID_MENU_SAVE_TASK_AS);
    ASSERT_EQ(1u, m_choosers.Requests().size());
    EXPECT_EQ(wxString(wxS("Save Task As")), m_choosers.Requests()[0].Title);
    // Upper-case names are listed too.
    EXPECT_TRUE(m_choosers.Requests()[0].Wildcard.Contains(wxS("*.TSK")));
    EXPECT_TRUE(m_choosers.Requests()[0].Style & wxFD_OVERWRITE_PROMPT);

    OpenModifiedTask();
    EXPECT_EQ(wxString(wxS("(unnamed task) *")), StatusTaskName());
    const wxString path = SaveAs("named.tsk");
    EXPECT_EQ(path, m_frame->GetTaskFileName());
    EXPECT_EQ(path, m_frame->GetRecentTaskFiles()[0]);
    EXPECT_EQ(m_folder.FileName("").BeforeLast('/') + wxS("/"), m_frame->GetDefaultTaskFolder());
    EXPECT_EQ(wxString(wxS("named.tsk")), StatusTaskName());

    // Save proposes the task's own name once something changed.
    m_choosers.Clear();
    Command(ID_MENU_CONTINUOUS_WINDOW);
    m_choosers.QueueAnswer(path);
    Command(ID_TOOL_SAVE_TASK);
    ASSERT_EQ(1u, m_choosers.Requests().size());
    EXPECT_EQ(wxString(wxS("Save Task")), m_choosers.Requests()[0].Title);
    EXPECT_EQ(wxString(wxS("named.tsk")), m_choosers.Requests()[0].FileName);
    EXPECT_FALSE(m_frame->IsTaskModified());
    EXPECT_NE(std::string::npos, ReadBytes(path).find("MeasWindow3"));
}

TEST_F(MainFrameTaskFilesTest, AFailedSaveCostsNeitherTheOldFileNorTheUnsavedTask)
{
    OpenModifiedTask();
    const wxString path = SaveAs("kept.tsk");
    const std::string old = ReadBytes(path);
    Command(ID_MENU_GATED_WINDOW);
    ASSERT_TRUE(m_frame->IsTaskModified());

    SetFileChunkWriter(&FailAfterFirstChunk);
    m_choosers.QueueAnswer(path);
    Command(ID_MENU_SAVE_TASK);
    SetFileChunkWriter(nullptr);
    m_choosers.QueueAnswer(m_folder.FileName("missing/elsewhere.tsk"));
    Command(ID_MENU_SAVE_TASK_AS);

    const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
    ASSERT_EQ(2u, boxes.size());
    for (const HvTest::SRecordedBox& box : boxes)
        EXPECT_EQ(wxString(wxS("Error")), box.caption);
    EXPECT_TRUE(boxes[0].text.Contains(path));
    EXPECT_EQ(old, ReadBytes(path));
    EXPECT_EQ(1u, m_folder.List().size()) << "no temporary file stays";
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_EQ(path, m_frame->GetTaskFileName());

    // The save question's Yes fails the same way: the caller must not go on.
    SetFileChunkWriter(&FailAfterFirstChunk);
    m_boxes.SetAnswer(wxYES);
    Command(ID_MENU_CLOSE_TASK);
    Command(ID_MENU_NEW_STATISTICS);
    SetFileChunkWriter(nullptr);
    EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_GATED}), WindowKinds());
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_EQ(old, ReadBytes(path));
}

// A task file the user made read-only, in a folder they may write: neither
// the save question's Yes nor Save writes it; the user is told which file and
// why, and may save the task under another name.
TEST_F(MainFrameTaskFilesTest, AReadOnlyTaskFileIsKeptAndSaveAsIsOffered)
{
    OpenModifiedTask();
    const wxString path = SaveAs("finished.tsk");
    const std::string finished = ReadBytes(path);
    ASSERT_EQ(0, ::chmod(path.utf8_str(), 0444));
    Command(ID_MENU_GATED_WINDOW);
    ASSERT_TRUE(m_frame->IsTaskModified());
    const wxString copy = m_folder.FileName("copy.tsk");
    {
        // As an ordinary user: root writes past the file's mode.
        const HvTest::CWithoutPermissionOverride asUser;
        ASSERT_TRUE(asUser.IsDropped());
        m_boxes.SetAnswer(wxYES);
        m_choosers.Clear();
        m_choosers.QueueAnswer(copy);
        Command(ID_MENU_CLOSE_TASK);
    }
    std::vector<wxString> texts = BoxTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(MODIFIED_QUESTION, texts[0]);
    EXPECT_EQ(wxS("The task file\n") + path +
                  wxS("\ncannot be written: Permission denied.\n\nDo you want to save the task under another "
                      "name?"),
              texts[1]);
    ASSERT_EQ(1u, m_choosers.Requests().size());
    EXPECT_EQ(wxString(wxS("Save Task As")), m_choosers.Requests()[0].Title);
    EXPECT_EQ(finished, ReadBytes(path));
    struct stat info;
    ASSERT_EQ(0, ::stat(path.utf8_str(), &info));
    EXPECT_EQ(0444u, info.st_mode & 07777);
    EXPECT_NE(std::string::npos, ReadBytes(copy).find("MeasWindow3"));
    EXPECT_EQ(copy, m_frame->GetRecentTaskFiles()[0]);

    // File > Save onto it, the offer declined: nothing written, the task
    // stays modified.
    OpenModifiedTask();
    {
        const HvTest::CWithoutPermissionOverride asUser;
        ASSERT_TRUE(asUser.IsDropped());
        m_boxes.SetAnswer(wxNO);
        m_choosers.Clear();
        m_choosers.QueueAnswer(path);
        Command(ID_MENU_SAVE_TASK);
    }
    texts = BoxTexts();
    ASSERT_EQ(3u, texts.size());
    EXPECT_TRUE(texts[2].StartsWith(wxS("The task file\n") + path + wxS("\ncannot be written: ")))
        << texts[2];
    EXPECT_EQ(1u, m_choosers.Requests().size());
    EXPECT_EQ(finished, ReadBytes(path));
    EXPECT_TRUE(m_frame->IsTaskModified());
    const wxArrayString names = m_folder.List();
    EXPECT_EQ((std::vector<wxString>{wxS("copy.tsk"), wxS("finished.tsk")}),
              std::vector<wxString>(names.begin(), names.end()));
}

TEST_F(MainFrameTaskFilesTest, SavingOverTheStartupFileAsksFirst)
{
    OpenModifiedTask();
    const wxString startup = m_folder.FileName("startup.tsk");
    WriteBytes(startup, "before");
    m_frame->SetStartupUserFile(startup);
    m_boxes.SetAnswer(wxNO);
    m_choosers.QueueAnswer(startup);
    Command(ID_MENU_SAVE_TASK_AS);

    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ(wxString(wxS("Attention")), m_boxes.Boxes()[0].caption);
    EXPECT_EQ(wxString(wxS("This will overwrite your selected\nUser Startup File\n\nDo you want to continue?\n")),
              m_boxes.Boxes()[0].text);
    EXPECT_EQ(wxYES_NO | wxNO_DEFAULT, m_boxes.Boxes()[0].style & (wxYES_NO | wxNO_DEFAULT | wxCANCEL));
    EXPECT_EQ("before", ReadBytes(startup));
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_TRUE(m_frame->GetTaskFileName().empty());

    // Yes writes the task over it.
    m_boxes.SetAnswer(wxYES);
    m_choosers.QueueAnswer(startup);
    Command(ID_MENU_SAVE_TASK_AS);
    EXPECT_EQ(2u, m_boxes.Boxes().size());
    EXPECT_NE("before", ReadBytes(startup));
    EXPECT_FALSE(m_frame->IsTaskModified());
    EXPECT_EQ(startup, m_frame->GetTaskFileName());
}

TEST_F(MainFrameTaskFilesTest, SaveQuestionGuardsNewOpenAndCloseTask)
{
    OpenModifiedTask();
    m_boxes.SetAnswer(wxCANCEL);
    Command(ID_MENU_NEW_GATED);
    Command(ID_MENU_OPEN_TASK);
    Command(ID_MENU_CLOSE_TASK);
    for (const HvTest::SRecordedBox& box : m_boxes.Boxes())
    {
        EXPECT_EQ(wxString(MODIFIED_QUESTION), box.text);
        EXPECT_EQ(wxString(PRODUCT_TITLE), box.caption);
        EXPECT_TRUE(box.style & wxCANCEL);
    }
    EXPECT_EQ(3u, m_boxes.Boxes().size());
    EXPECT_TRUE(m_choosers.Requests().empty());
    EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
    EXPECT_TRUE(m_frame->IsTaskModified());

    // Yes for an unnamed task asks for a file; cancelling it cancels.
    m_boxes.SetAnswer(wxYES);
    Command(ID_MENU_CLOSE_TASK);
    ASSERT_EQ(1u, m_choosers.Requests().size());
    EXPECT_EQ(wxString(wxS("Save Modified Task")), m_choosers.Requests()[0].Title);
    EXPECT_EQ(2u, m_frame->GetMeasWindowCount());

    // No: closed without saving; the task commands go off.
    m_boxes.SetAnswer(wxNO);
    Command(ID_MENU_CLOSE_TASK);
    EXPECT_EQ(0u, m_frame->GetMeasWindowCount());
    EXPECT_FALSE(m_frame->IsTaskModified());
    EXPECT_EQ(wxString(wxS("(unnamed task)")), StatusTaskName());
    for (int id : {ID_MENU_CLOSE_TASK, ID_MENU_SAVE_TASK, ID_MENU_SAVE_TASK_AS})
        EXPECT_FALSE(ItemEnabled(id)) << id;
    EXPECT_FALSE(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_SAVE_TASK));
}

// The save question at the close stands over the main window, and above the
// recorder (which stays on top of the other windows) while that is open.
TEST_F(MainFrameTaskFilesTest, TheCloseQuestionStandsAboveTheOpenRecorder)
{
    OpenModifiedTask();
    auto* recorder = new CRecorderFrame(m_frame, wxID_ANY, wxS("Recorder"), wxDefaultPosition, wxDefaultSize,
                                        CRecorderFrame::RECORDER_STYLE, m_folder.FileName("Recording"));
    recorder->Show();
    m_boxes.SetAnswer(wxCANCEL);
    m_frame->Close(false);
    ASSERT_TRUE(HvTest::WaitUntil([this] { return !m_boxes.Boxes().empty(); }));
    const HvTest::SRecordedBox box = m_boxes.Boxes()[0];
    EXPECT_EQ(wxString(MODIFIED_QUESTION), box.text);
    // The recorder's: a window manager keeps a box with the window it
    // belongs to, which would leave it beneath the recorder.
    EXPECT_EQ(recorder, box.parent);
    EXPECT_TRUE(box.style & wxSTAY_ON_TOP);
    EXPECT_EQ(m_frame, CUIMainFrame::GetMainFrame()) << "Cancel keeps the program open";
    recorder->Destroy();
    HvTest::DispatchPendingEvents();
}

TEST_F(MainFrameTaskFilesTest, NewTaskStartsWithOneWindowOfTheChosenKind)
{
    const struct
    {
        int command;
        int kind;
    } cases[] = {{ID_MENU_NEW_TRACE, MEAS_WINDOW_TRACE},         {ID_MENU_NEW_STATISTICS, MEAS_WINDOW_STATISTICS},
                 {ID_MENU_NEW_CONTINUOUS, MEAS_WINDOW_CONTINUOUS}, {ID_MENU_NEW_GATED, MEAS_WINDOW_GATED},
                 {ID_MENU_NEW_BURST_AVERAGE, MEAS_WINDOW_BURST},  {ID_MENU_NEW_TIMESLOT, MEAS_WINDOW_TIMESLOT}};
    OpenModifiedTask();
    m_boxes.SetAnswer(wxNO);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Command(c.command);
        EXPECT_EQ(std::vector<int>{c.kind}, WindowKinds());
        EXPECT_TRUE(m_frame->IsTaskModified());
        EXPECT_TRUE(m_frame->GetTaskFileName().empty());
    }
}

TEST_F(MainFrameTaskFilesTest, OpeningAFileThatFailsItsCheckChangesNothing)
{
    OpenModifiedTask();
    const wxString path = SaveAs("good.tsk");
    // One digit of the file changed.
    std::string bytes = ReadBytes(path);
    const wxString damaged = m_folder.FileName("damaged.tsk");
    const size_t count = bytes.find("<NumOfTimeslots>");
    ASSERT_NE(std::string::npos, count);
    bytes[count + 16] = bytes[count + 16] == '9' ? '8' : '9';
    WriteBytes(damaged, bytes);
    Command(ID_MENU_CLOSE_TASK);
    Command(ID_MENU_NEW_GATED);

    m_boxes.SetAnswer(wxNO);
    m_choosers.QueueAnswer(damaged);
    Command(ID_TOOL_LOAD_TASK);
    ASSERT_EQ(2u, m_boxes.Boxes().size());
    EXPECT_EQ(wxString(MODIFIED_QUESTION), m_boxes.Boxes()[0].text);
    EXPECT_EQ(wxString(wxS("Error [H&V MEVA]")), m_boxes.Boxes()[1].caption);
    EXPECT_EQ(std::vector<int>{MEAS_WINDOW_GATED}, WindowKinds());
    EXPECT_TRUE(m_frame->GetTaskFileName().empty()) << "a failed open names nothing";
    EXPECT_FALSE(m_frame->IsLoadingTask());
    EXPECT_EQ(path, m_frame->GetRecentTaskFiles()[0]);

    // The CR LF copy of a good file checks and loads.
    wxString crlfText = wxString::FromUTF8(ReadBytes(path));
    crlfText.Replace(wxS("\n"), wxS("\r\n"));
    const wxString crlf = m_folder.FileName("crlf.tsk");
    WriteBytes(crlf, std::string(crlfText.utf8_str()));
    m_boxes.SetAnswer(wxNO);
    m_choosers.QueueAnswer(crlf);
    Command(ID_MENU_OPEN_TASK);
    EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
    EXPECT_EQ(crlf, m_frame->GetTaskFileName());
}

// A file the program refuses is told in one box, naming the file and the
// reason it was refused for: a file of an older version is refused for its
// age, whatever check value it carries (older programs wrote 0 when their
// check failed), and is not called damaged; a file without a check value
// is refused for that. No other box and no log entry come with it.
TEST_F(MainFrameTaskFilesTest, ARefusedFileIsToldInOneBoxWithItsRealReason)
{
    OpenModifiedTask();
    const std::string saved = ReadBytes(SaveAs("good.tsk"));
    const size_t crcStart = saved.find("<CRC>");
    ASSERT_NE(std::string::npos, crcStart);
    std::string old = saved.substr(0, crcStart);
    const size_t version = old.find("<Version>0.61</Version>");
    ASSERT_NE(std::string::npos, version);
    old.replace(version, 23, "<Version>0.50</Version>");
    const struct
    {
        const char* name;
        std::string bytes;
        const wxChar* reason;
        bool old;
    } cases[] = {
        {"old-no-check.tsk", old + "<CRC>         0</CRC>\n", wxS("Older than version 0.61"), true},
        {"old-checked.tsk",
         old + wxString::Format("<CRC>%10lu</CRC>\n",
                                static_cast<unsigned long>(ComputeCRC32(old.data(), old.size())))
                   .ToStdString(),
         wxS("Older than version 0.61"), true},
        {"old-without-crc.tsk", old, wxS("Older than version 0.61"), true},
        {"no-check.tsk", saved.substr(0, crcStart), wxS("No check value (\"CRC\") at its end"), false},
    };
    Command(ID_MENU_CLOSE_TASK);
    Command(ID_MENU_NEW_GATED);
    m_boxes.SetAnswer(wxNO);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = m_folder.FileName(c.name);
        WriteBytes(path, c.bytes);
        // Saved first, so that the only boxes are those of the refusal.
        SaveAs("before.tsk");
        HvTest::CLoggedComplaints logged;
        const size_t before = m_boxes.Boxes().size();
        m_choosers.QueueAnswer(path);
        Command(ID_MENU_OPEN_TASK);
        HvTest::DispatchPendingEvents();
        ASSERT_EQ(before + 1, m_boxes.Boxes().size());
        const HvTest::SRecordedBox box = m_boxes.Boxes().back();
        EXPECT_TRUE(box.text.Contains(path + wxS(": ") + c.reason)) << box.text;
        EXPECT_EQ(c.old, box.text.StartsWith(TASK_FILE_OLD_VERSION_TEXT)) << box.text;
        EXPECT_EQ(!c.old, box.text.Contains(wxS("check value"))) << box.text;
        EXPECT_TRUE(logged.Texts().empty()) << logged.Texts()[0];
        EXPECT_EQ(std::vector<int>{MEAS_WINDOW_GATED}, WindowKinds());
        EXPECT_EQ(m_folder.FileName("before.tsk"), m_frame->GetTaskFileName());
    }
}

// A path that names a FIFO (no writer), a device or a folder is refused at
// once with the load error, through Open and through the path the start-up
// task and the command line take; nothing blocks in open().
TEST_F(MainFrameTaskFilesTest, SpecialFilesAreRefusedWithTheLoadError)
{
    const std::string fifo = m_folder.File("pipe.tsk");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    ASSERT_TRUE(wxFileName::Mkdir(m_folder.FileName("folder.tsk")));
    const wxString paths[] = {wxString::FromUTF8(fifo), m_folder.FileName("folder.tsk"), wxS("/dev/zero")};
    Command(ID_MENU_NEW_GATED);
    m_boxes.SetAnswer(wxNO);
    for (const wxString& path : paths)
    {
        SCOPED_TRACE(path.ToStdString());
        for (bool throughOpen : {true, false})
        {
            const size_t before = m_boxes.Boxes().size();
            if (throughOpen)
            {
                m_choosers.QueueAnswer(path);
                Command(ID_MENU_OPEN_TASK);
            }
            else
                m_frame->LoadTaskFile(path, false);
            ASSERT_LT(before, m_boxes.Boxes().size());
            EXPECT_EQ(wxString(wxS("Error [H&V MEVA]")), m_boxes.Boxes().back().caption);
            EXPECT_EQ(std::vector<int>{MEAS_WINDOW_GATED}, WindowKinds());
            EXPECT_TRUE(m_frame->GetTaskFileName().empty());
            EXPECT_FALSE(m_frame->IsLoadingTask());
        }
    }
}

// A task file that is not there is reported as not found, with its whole
// path, however it was asked for: File > Open (the file went after it was
// chosen), the command line (relative to the folder the program started
// in) and the load itself. It is not called damaged.
TEST_F(MainFrameTaskFilesTest, AMissingTaskFileIsReportedNotFoundWithItsPath)
{
    Command(ID_MENU_NEW_GATED);
    m_boxes.SetAnswer(wxNO);
    const wxString missing = m_folder.FileName("gone.tsk");
    const wxString relative = wxS("not-here-either.tsk");
    const wxString relativeWhole = wxFileName::GetCwd() + wxS("/") + relative;
    enum class EWay { Open, CommandLine, Load };
    const struct
    {
        EWay way;
        wxString path;
        wxString shown;
    } cases[] = {{EWay::Open, missing, missing},
                 {EWay::CommandLine, relative, relativeWhole},
                 {EWay::Load, missing, missing}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.ToStdString());
        const size_t before = m_boxes.Boxes().size();
        if (c.way == EWay::Open)
        {
            m_choosers.QueueAnswer(c.path);
            Command(ID_MENU_OPEN_TASK);
        }
        else if (c.way == EWay::CommandLine)
        {
            Command(ID_MENU_CLOSE_TASK);
            CUIMainFrameApp::SetStartupTaskFile(CUIMainFrameApp::ParseStartupTaskFile(
                wxArrayString(2, std::vector<wxString>{wxS("hvmeva"), c.path}.data())));
            RunStartupStep();
        }
        else
            m_frame->LoadTaskFile(c.path, false);
        // After the save question, if any: the one message.
        ASSERT_LT(before, m_boxes.Boxes().size());
        for (size_t box = before; box < m_boxes.Boxes().size(); ++box)
            EXPECT_NE(wxString(wxS("Error [H&V MEVA]")), m_boxes.Boxes()[box].caption) << "called damaged";
        EXPECT_EQ(c.shown + wxS(" was not found."), m_boxes.Boxes().back().text);
        EXPECT_EQ(wxString(PRODUCT_TITLE), m_boxes.Boxes().back().caption);
        EXPECT_TRUE(m_frame->GetTaskFileName().empty());
        EXPECT_FALSE(m_frame->IsLoadingTask());
    }
}

TEST_F(MainFrameTaskFilesTest, LoadAsksToSaveTheModifiedTaskFirst)
{
    OpenModifiedTask();
    const wxString path = SaveAs("task.tsk");
    Command(ID_MENU_CLOSE_TASK);
    Command(ID_MENU_NEW_TIMESLOT);

    m_boxes.SetAnswer(wxCANCEL);
    m_frame->LoadTaskFile(path, false);
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ(wxString(wxS("Do you want to save the current task?")), m_boxes.Boxes()[0].text);
    EXPECT_EQ(std::vector<int>{MEAS_WINDOW_TIMESLOT}, WindowKinds());
    EXPECT_TRUE(m_frame->IsTaskModified());

    m_boxes.SetAnswer(wxNO);
    m_frame->LoadTaskFile(path, false);
    EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
    EXPECT_FALSE(m_frame->IsTaskModified());
    EXPECT_EQ(path, m_frame->GetTaskFileName());
}

TEST_F(MainFrameTaskFilesTest, RecentFilesOpenFindAndForgetTheirPaths)
{
    OpenModifiedTask();
    // Letter case tells files apart; "&" and dots in folders stay as they are.
    wxFileName::Mkdir(m_folder.FileName("v1.2 & more"));
    const wxString lower = SaveAs("v1.2 & more/task.tsk");
    const wxString upper = SaveAs("v1.2 & more/TASK.tsk");
    ASSERT_EQ(upper, m_frame->GetRecentTaskFiles()[0]);
    ASSERT_EQ(lower, m_frame->GetRecentTaskFiles()[1]);

    wxMenuItem* item = m_frame->GetMenuBar()->FindItem(ID_MENU_RECENT_TASK_FIRST + 1);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(wxString(wxS("2. ")) + lower, item->GetItemLabelText());

    Command(ID_MENU_CLOSE_TASK);
    Command(ID_MENU_RECENT_TASK_FIRST + 1);
    EXPECT_EQ(lower, m_frame->GetTaskFileName());
    EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
    EXPECT_EQ(lower, m_frame->GetRecentTaskFiles()[0]);
    EXPECT_EQ(upper, m_frame->GetRecentTaskFiles()[1]);
    EXPECT_TRUE(m_frame->GetRecentTaskFiles()[2].empty()) << "one entry per file";

    // A file that went away is reported and forgotten.
    wxRemoveFile(upper);
    Command(ID_MENU_RECENT_TASK_FIRST + 1);
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ(upper + wxS(" was not found."), m_boxes.Boxes()[0].text);
    EXPECT_TRUE(m_frame->GetRecentTaskFiles()[1].empty());
    EXPECT_EQ(nullptr, m_frame->GetMenuBar()->FindItem(ID_MENU_RECENT_TASK_FIRST + 1));
    EXPECT_EQ(lower, m_frame->GetTaskFileName());
}

TEST_F(MainFrameTaskFilesTest, ClosingKeepsTheSetUpForTheNextStart)
{
    OpenModifiedTask();
    // Cancel vetoes the close.
    m_boxes.SetAnswer(wxCANCEL);
    EXPECT_FALSE(m_frame->Close(false));
    EXPECT_EQ(wxString(MODIFIED_QUESTION), m_boxes.Boxes().at(0).text);
    EXPECT_NE(nullptr, CUIMainFrame::GetMainFrame());
    EXPECT_EQ(2u, m_frame->GetMeasWindowCount());

    // The next start restores it, still unnamed and marked: its changes are
    // in no file.
    m_boxes.SetAnswer(wxNO);
    const wxString kept = m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME;
    RebuildFrame(true);
    EXPECT_EQ(2u, m_boxes.Boxes().size()) << "the close box's question";
    EXPECT_EQ(TASK_FILE_OK, CTaskFile().VerifyCRC(kept));
    EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
    EXPECT_TRUE(m_frame->GetTaskFileName().empty());
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_EQ(2u, m_boxes.Boxes().size());

    // Exit keeps it too; a window-less main window never asks.
    Command(ID_MENU_CLOSE_TASK);
    const size_t boxesBefore = m_boxes.Boxes().size();
    EXPECT_EQ(3u, boxesBefore) << "Close Task asks";
    wxRemoveFile(kept);
    wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
    m_frame->GetEventHandler()->ProcessEvent(exitCommand);
    ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
    EXPECT_TRUE(wxFileName::FileExists(kept));
    EXPECT_EQ(boxesBefore, m_boxes.Boxes().size());
}

// The kept set-up brought back at start names the sensors of its task that
// are not connected in the one message File > Open shows for them.
TEST_F(MainFrameTaskFilesTest, TheKeptSetUpNamesItsAbsentSensorsAtStart)
{
    OpenModifiedTask();
    CSensorIdentification unplugged;
    CSensorIdentification::CopyText(unplugged.SensorType, "KYL-18P");
    CSensorIdentification::CopyText(unplugged.SerialNumber, "300003");
    unplugged.ConnectionType = SENSOR_CONNECTION_DRIVER;
    m_frame->GetChannelManager()->GetChannelList()->FindOrAddNode(unplugged)->SetName(wxS("C"));
    const wxString named = SaveAs("named.tsk");
    const size_t before = m_boxes.Boxes().size();

    RebuildFrame();
    ASSERT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
    std::vector<wxString> boxes = BoxTexts();
    ASSERT_EQ(before + 1, boxes.size());
    EXPECT_TRUE(boxes.back().StartsWith(wxS("These sensors of the task are not connected:"))) << boxes.back();
    EXPECT_TRUE(boxes.back().Contains(wxS("C: KYL-18P, 300003"))) << boxes.back();
    EXPECT_FALSE(boxes.back().Contains(wxS("100001"))) << boxes.back();

    // File > Open of the same set-up says the same, in the same words.
    m_choosers.QueueAnswer(named);
    Command(ID_MENU_OPEN_TASK);
    boxes = BoxTexts();
    ASSERT_EQ(before + 2, boxes.size());
    EXPECT_EQ(boxes[before], boxes.back());
}

TEST_F(MainFrameTaskFilesTest, StartupTaskThatCannotLoadLeavesOneMeasuringWindow)
{
    const wxString kept = m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME;
    const wxString user = m_folder.FileName("user.tsk");
    for (const wxString& startup : {kept, user, wxString()})
    {
        SCOPED_TRACE(startup);
        if (!startup.empty())
            WriteBytes(startup, "<Version>0.61</Version>\n<CRC>         1</CRC>\n");
        Command(ID_MENU_CLOSE_TASK);
        const size_t boxesBefore = m_boxes.Boxes().size();
        CUIMainFrameApp::SetStartupTaskFile(startup);
        RunStartupStep();
        EXPECT_EQ(std::vector<int>{MEAS_WINDOW_CONTINUOUS}, WindowKinds());
        EXPECT_TRUE(m_frame->IsMeasuring());
        // The program's own default window is no change to save.
        EXPECT_FALSE(m_frame->IsTaskModified());
        EXPECT_TRUE(ItemEnabled(ID_MENU_SAVE_TASK_AS));
        // Only a damaged file of the user's is reported.
        EXPECT_EQ(boxesBefore + (startup == user ? 1 : 0), m_boxes.Boxes().size());
        wxCommandEvent stop(wxEVT_MENU, ID_MENU_STOP);
        m_frame->GetEventHandler()->ProcessEvent(stop);
        m_boxes.SetAnswer(wxNO);
    }
}
} // namespace

namespace
{
TEST_F(MainFrameTaskFilesTest, EveryWayOutKeepsTheSettingsForTheNextStart)
{
    enum class EWayOut
    {
        ExitAnsweredYes,
        ExitAnsweredNo,
        CloseBoxAnsweredNo,
        // What the end of the session and the signals that close the
        // program do: a close nobody is asked about.
        ForcedClose
    };
    const struct
    {
        EWayOut way;
        const char* name;
        bool asks;
    } ways[] = {{EWayOut::ExitAnsweredYes, "ExitAnsweredYes", true},
                {EWayOut::ExitAnsweredNo, "ExitAnsweredNo", true},
                {EWayOut::CloseBoxAnsweredNo, "CloseBoxAnsweredNo", true},
                {EWayOut::ForcedClose, "ForcedClose", false}};
    const wxString kept = m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME;
    int number = 0;
    for (const auto& c : ways)
    {
        SCOPED_TRACE(c.name);
        ++number;
        // A named task, modified since its save.
        Command(ID_MENU_TRACE_WINDOW);
        const wxString path = SaveAs("way" + std::to_string(number) + ".tsk");
        ASSERT_EQ(path, m_frame->GetTaskFileName());
        Command(ID_MENU_CONTINUOUS_WINDOW);
        ASSERT_TRUE(m_frame->IsTaskModified());
        m_frame->SetStartupMode(STARTUP_MODE_USER_DEFINED);
        const wxString startupFile = m_folder.FileName("startup" + std::to_string(number) + ".tsk");
        m_frame->SetStartupUserFile(startupFile);
        m_frame->SetSize(20 + number, 10 + number, 900 - 10 * number, 650 - 10 * number);
        HvTest::DispatchPendingEvents();
        const wxSize size = m_frame->GetSize();
        if (wxFileName::FileExists(kept))
            wxRemoveFile(kept);

        const size_t boxesBefore = m_boxes.Boxes().size();
        switch (c.way)
        {
        case EWayOut::ExitAnsweredYes:
        case EWayOut::ExitAnsweredNo:
        {
            m_boxes.SetAnswer(c.way == EWayOut::ExitAnsweredYes ? wxYES : wxNO);
            wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
            m_frame->GetEventHandler()->ProcessEvent(exitCommand);
            break;
        }
        case EWayOut::CloseBoxAnsweredNo:
            m_boxes.SetAnswer(wxNO);
            m_frame->Close(false);
            break;
        case EWayOut::ForcedClose:
            m_frame->Close(true);
            break;
        }
        ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        ASSERT_EQ(boxesBefore + (c.asks ? 1 : 0), m_boxes.Boxes().size());
        if (c.asks)
        {
            EXPECT_EQ(wxString(MODIFIED_QUESTION), m_boxes.Boxes().back().text);
        }
        EXPECT_TRUE(wxFileName::FileExists(kept)) << "the current set-up is kept";
        if (c.way == EWayOut::ExitAnsweredYes)
        {
            EXPECT_EQ(TASK_FILE_OK, CTaskFile().VerifyCRC(path));
        }

        {
            wxFileConfig stored(wxEmptyString, wxEmptyString, GetSettingsFilePath(), wxEmptyString,
                                wxCONFIG_USE_LOCAL_FILE);
            EXPECT_EQ(size.x, stored.ReadLong(wxS("/MEVA/WindowSizeX"), -1));
            EXPECT_EQ(size.y, stored.ReadLong(wxS("/MEVA/WindowSizeY"), -1));
            EXPECT_EQ(STARTUP_MODE_USER_DEFINED, stored.ReadLong(wxS("/MEVA/StartupMode"), -1));
            EXPECT_EQ(startupFile, stored.Read(wxS("/MEVA/StartupUserFile"), wxEmptyString));
            EXPECT_EQ(path, stored.Read(wxS("/MEVA/LastTaskFile"), wxEmptyString));
            EXPECT_EQ(path, stored.Read(wxS("/MEVA/History/TaskFile00"), wxEmptyString));
            if (number > 1)
            {
                EXPECT_EQ(m_folder.FileName("way" + std::to_string(number - 1) + ".tsk"),
                          stored.Read(wxS("/MEVA/History/TaskFile01"), wxEmptyString));
            }
        }

        // The next start offers them again.
        BuildAgain();
        EXPECT_EQ(path, m_frame->GetRecentTaskFiles()[0]);
        EXPECT_EQ(size, m_frame->GetSize());
        EXPECT_EQ(startupFile, m_frame->GetStartupUserFile());
        // The next round starts from no windows, whatever the start-up
        // opened.
        m_boxes.SetAnswer(wxNO);
        Command(ID_MENU_CLOSE_TASK);
        ASSERT_EQ(0u, m_frame->GetMeasWindowCount());
    }
}

TEST_F(MainFrameTaskFilesTest, FullRecentListTakesANewFileFirstAndDropsTheOldest)
{
    OpenModifiedTask();
    std::vector<wxString> saved;
    for (int n = 0; n < 6; ++n)
        saved.push_back(SaveAs("recent" + std::to_string(n) + ".tsk"));
    // Saving again under a name of the list moves it to the top.
    m_choosers.QueueAnswer(saved[3]);
    Command(ID_MENU_SAVE_TASK_AS);

    const wxArrayString& recent = m_frame->GetRecentTaskFiles();
    ASSERT_EQ(4u, recent.size());
    EXPECT_EQ(saved[3], recent[0]);
    EXPECT_EQ(saved[5], recent[1]);
    EXPECT_EQ(saved[4], recent[2]);
    EXPECT_EQ(saved[2], recent[3]);
}

TEST_F(MainFrameTaskFilesTest, SaveAsWithoutExtensionWritesATaskFileThatOpenLists)
{
    OpenModifiedTask();
    // "walk1" becomes walk1.tsk, in the folder Open then starts in, and its
    // name matches the dialog's filter.
    const wxString named = SaveAs("walk1");
    const wxString written = m_folder.FileName("walk1.tsk");
    EXPECT_FALSE(wxFileName::Exists(named));
    EXPECT_EQ(TASK_FILE_OK, CTaskFile().VerifyCRC(written));
    EXPECT_EQ(written, m_frame->GetTaskFileName());
    EXPECT_EQ(written, m_frame->GetRecentTaskFiles()[0]);

    m_choosers.QueueAnswer(wxString());
    Command(ID_MENU_OPEN_TASK);
    ASSERT_FALSE(m_choosers.Requests().empty());
    const SFileChooserRequest& open = m_choosers.Requests().back();
    EXPECT_EQ(wxFileName(written).GetPathWithSep(), open.Folder);
    bool listed = false;
    for (const wxString& pattern : wxSplit(open.Wildcard.AfterFirst(wxS('|')), wxS(';')))
        listed = listed || wxMatchWild(pattern, wxFileName(written).GetFullName());
    EXPECT_TRUE(listed) << open.Wildcard;

    // A name with an extension of its own keeps it; one without takes the
    // task extension, and replaces an existing file only when agreed to.
    const wxString other = SaveAs("walk2.xml");
    EXPECT_TRUE(wxFileName::FileExists(other));
    Command(ID_MENU_TRACE_WINDOW);
    m_boxes.SetAnswer(wxNO);
    const std::string before = ReadBytes(written);
    SaveAs("walk1");
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_EQ(wxString(wxS("File 'walk1.tsk' already exists.\nDo you want to replace it?")), m_boxes.Boxes()[0].text);
    EXPECT_EQ(before, ReadBytes(written));
    EXPECT_TRUE(m_frame->IsTaskModified());
    m_boxes.SetAnswer(wxYES);
    SaveAs("walk1");
    EXPECT_NE(before, ReadBytes(written));
    EXPECT_EQ(written, m_frame->GetTaskFileName());
    EXPECT_FALSE(m_frame->IsTaskModified());
}
} // namespace

namespace
{
TEST_F(MainFrameTaskFilesTest, TheKeptSetUpComesBackModifiedWhenItDiffersFromItsTaskFile)
{
    enum class EWayOut
    {
        UnchangedExit,
        ExitAnsweredYes,
        ExitAnsweredNo,
        ForcedClose
    };
    const struct
    {
        EWayOut way;
        const char* name;
        bool differs;
    } ways[] = {{EWayOut::UnchangedExit, "UnchangedExit", false},
                {EWayOut::ExitAnsweredYes, "ExitAnsweredYes", false},
                {EWayOut::ExitAnsweredNo, "ExitAnsweredNo", true},
                {EWayOut::ForcedClose, "ForcedClose", true}};
    int number = 0;
    for (const auto& c : ways)
    {
        SCOPED_TRACE(c.name);
        ++number;
        Command(ID_MENU_TRACE_WINDOW);
        const wxString path = SaveAs("kept" + std::to_string(number) + ".tsk");
        ASSERT_EQ(path, m_frame->GetTaskFileName());
        if (c.way != EWayOut::UnchangedExit)
            Command(ID_MENU_CONTINUOUS_WINDOW);
        const std::vector<int> kinds = WindowKinds();

        if (c.way == EWayOut::ForcedClose)
        {
            m_frame->Close(true);
        }
        else
        {
            m_boxes.SetAnswer(c.way == EWayOut::ExitAnsweredYes ? wxYES : wxNO);
            wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
            m_frame->GetEventHandler()->ProcessEvent(exitCommand);
        }
        ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        BuildAgain();

        // The working set-up comes back under its file's name, marked as
        // modified exactly when the file lacks some of it.
        EXPECT_EQ(kinds, WindowKinds());
        EXPECT_EQ(path, m_frame->GetTaskFileName());
        EXPECT_EQ(c.differs, m_frame->IsTaskModified());
        EXPECT_EQ(c.differs, StatusTaskName().EndsWith(wxS(" *"))) << StatusTaskName();
        EXPECT_EQ(c.differs, ItemEnabled(ID_MENU_SAVE_TASK));
        // A plain Save asks for the file first (and is cancelled here).
        const size_t requests = m_choosers.Requests().size();
        Command(ID_MENU_SAVE_TASK);
        EXPECT_EQ(requests + (c.differs ? 1 : 0), m_choosers.Requests().size());

        m_boxes.SetAnswer(wxNO);
        Command(ID_MENU_CLOSE_TASK);
        ASSERT_EQ(0u, m_frame->GetMeasWindowCount());
    }
}

// A set-up never saved comes back with its mark however it was closed: by a
// signal (a close nobody is asked about), or by the close box or Exit
// answered "No". Marked, it is not replaced without the question.
TEST_F(MainFrameTaskFilesTest, AnUnnamedSetUpComesBackMarkedHoweverItWasClosed)
{
    enum class EWayOut
    {
        Signal,
        CloseBoxAnsweredNo,
        ExitAnsweredNo
    };
    const struct
    {
        EWayOut way;
        const char* name;
    } ways[] = {{EWayOut::Signal, "close by a signal"},
                {EWayOut::CloseBoxAnsweredNo, "close box answered No"},
                {EWayOut::ExitAnsweredNo, "Exit answered No"}};
    Command(ID_MENU_TRACE_WINDOW);
    const wxString other = SaveAs("other.tsk");
    const std::string otherBytes = ReadBytes(other);
    m_boxes.SetAnswer(wxNO);
    Command(ID_MENU_CLOSE_TASK);
    for (const auto& c : ways)
    {
        SCOPED_TRACE(c.name);
        OpenModifiedTask();
        ASSERT_EQ(wxString(wxS("(unnamed task) *")), StatusTaskName());
        m_boxes.SetAnswer(wxNO);
        if (c.way == EWayOut::ExitAnsweredNo)
        {
            wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
            m_frame->GetEventHandler()->ProcessEvent(exitCommand);
            ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
            BuildAgain();
        }
        else
            RebuildFrame(c.way == EWayOut::CloseBoxAnsweredNo);

        EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
        EXPECT_TRUE(m_frame->GetTaskFileName().empty());
        EXPECT_EQ(wxString(wxS("(unnamed task) *")), StatusTaskName());
        EXPECT_TRUE(ItemEnabled(ID_MENU_SAVE_TASK));
        // File > Open asks first; cancelled, the set-up stays as it is.
        const size_t boxes = m_boxes.Boxes().size();
        m_boxes.SetAnswer(wxCANCEL);
        m_choosers.QueueAnswer(other);
        Command(ID_MENU_OPEN_TASK);
        ASSERT_EQ(boxes + 1, m_boxes.Boxes().size());
        EXPECT_EQ(wxString(MODIFIED_QUESTION), m_boxes.Boxes().back().text);
        EXPECT_EQ((std::vector<int>{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS}), WindowKinds());
        EXPECT_TRUE(m_frame->IsTaskModified());
        // Closing the task asks too.
        m_boxes.SetAnswer(wxNO);
        Command(ID_MENU_CLOSE_TASK);
        EXPECT_EQ(boxes + 2, m_boxes.Boxes().size());
        ASSERT_EQ(0u, m_frame->GetMeasWindowCount());
    }
    EXPECT_TRUE(otherBytes == ReadBytes(other)) << "changed: " << other;
}

// Each window in a pane of its own (tiled), or all in one (cascaded).
size_t PaneCount(CUIMainFrame& frame)
{
    std::vector<wxAuiTabCtrl*> panes;
    for (size_t position = 0; position < frame.GetMeasWindowCount(); ++position)
    {
        wxAuiTabCtrl* tabs = nullptr;
        int index = 0;
        if (frame.GetNotebook()->FindTab(frame.GetMeasWindowRecord(position)->GetWindow()->GetFrame(), &tabs,
                                         &index) &&
            std::find(panes.begin(), panes.end(), tabs) == panes.end())
            panes.push_back(tabs);
    }
    return panes.size();
}

// A window opened after Tile joins a pane as a tab: the windows are no
// longer tiled, and the file says so.
TEST_F(MainFrameTaskFilesTest, AWindowOpenedAfterTileIsSavedAsTheScreenShowsIt)
{
    OpenModifiedTask();
    Command(ID_MENU_WINDOW_TILE);
    ASSERT_EQ(2u, PaneCount(*m_frame));
    const std::string tiled = ReadBytes(SaveAs("tiled.tsk"));
    EXPECT_NE(std::string::npos, tiled.find("<WindowArrangement>Tiled</WindowArrangement>"));

    Command(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_EQ(3u, m_frame->GetMeasWindowCount());
    ASSERT_EQ(2u, PaneCount(*m_frame)) << "the third window is a tab";
    const wxString tabs = SaveAs("tabs.tsk");
    EXPECT_EQ(std::string::npos, ReadBytes(tabs).find("WindowArrangement"));

    m_boxes.SetAnswer(wxNO);
    Command(ID_MENU_CLOSE_TASK);
    m_choosers.QueueAnswer(tabs);
    Command(ID_MENU_OPEN_TASK);
    ASSERT_EQ(3u, m_frame->GetMeasWindowCount());
    EXPECT_EQ(1u, PaneCount(*m_frame));
    // Tiled again, each window has its pane and the file says so.
    Command(ID_MENU_WINDOW_TILE);
    ASSERT_EQ(3u, PaneCount(*m_frame));
    EXPECT_NE(std::string::npos,
              ReadBytes(SaveAs("again.tsk")).find("<WindowArrangement>Tiled</WindowArrangement>"));
}

TEST_F(MainFrameTaskFilesTest, TheWindowArrangementComesBackWithTheSetUp)
{
    const auto paneCount = [this] {
        std::vector<wxAuiTabCtrl*> panes;
        for (size_t position = 0; position < m_frame->GetMeasWindowCount(); ++position)
        {
            wxAuiTabCtrl* tabs = nullptr;
            int index = 0;
            if (m_frame->GetNotebook()->FindTab(m_frame->GetMeasWindowRecord(position)->GetWindow()->GetFrame(),
                                                &tabs, &index) &&
                std::find(panes.begin(), panes.end(), tabs) == panes.end())
                panes.push_back(tabs);
        }
        return panes.size();
    };
    OpenModifiedTask();
    ASSERT_EQ(1u, paneCount());
    Command(ID_MENU_WINDOW_TILE);
    ASSERT_EQ(2u, paneCount());
    const wxString path = SaveAs("tiled.tsk");

    RebuildFrame();
    ASSERT_EQ(2u, m_frame->GetMeasWindowCount());
    EXPECT_EQ(2u, paneCount());
    EXPECT_FALSE(m_frame->IsTaskModified());

    Command(ID_MENU_WINDOW_CASCADE);
    ASSERT_EQ(1u, paneCount());
    RebuildFrame();
    ASSERT_EQ(2u, m_frame->GetMeasWindowCount());
    EXPECT_EQ(1u, paneCount());
    // The cascade was not saved: the set-up differs from the tiled file.
    EXPECT_TRUE(m_frame->IsTaskModified());

    // The task file keeps the arrangement too.
    m_boxes.SetAnswer(wxNO);
    m_choosers.QueueAnswer(path);
    Command(ID_MENU_OPEN_TASK);
    EXPECT_EQ(2u, paneCount());
    EXPECT_FALSE(m_frame->IsTaskModified());
}
} // namespace
