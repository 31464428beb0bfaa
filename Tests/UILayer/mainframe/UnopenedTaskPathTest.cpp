// A task path that cannot be opened (missing, or refused as damaged) changes
// nothing: the start-up argument, File > Open and the recent files leave the
// set-up on screen, its name in the status bar and its modified mark as
// they were, so that no save question writes the shown set-up into a file it
// did not come from. The refusal of a damaged file names the file and why.
#include "MainFrameTaskFilesFixture.h"

#include "FileCRC32.h"
#include "MessageCatalogue.h"
#include "UIMainFrameApp.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
const wxChar* const DAMAGED_FILE_TEXT = wxS("Task file cannot be loaded\n");
const wxChar* const SETTINGS_KEPT_TEXT = wxS("The current settings are kept.");

class UnopenedTaskPathTest : public CMainFrameTaskFilesTest
{
protected:
    void SetUp() override
    {
        // The program's own catalogue, as the application loads it.
        ASSERT_TRUE(LoadMessagesFile(GetMessagesFilePath()));
        CMainFrameTaskFilesTest::SetUp();
    }

    wxString KeptSetUp() const { return m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME; }

    // How many windows a task file holds (the stand-ins write one "Kind"
    // each).
    static size_t WindowsInFile(const wxString& path)
    {
        const std::string text = ReadBytes(path);
        size_t count = 0;
        for (size_t at = text.find("<Kind>"); at != std::string::npos; at = text.find("<Kind>", at + 1))
            ++count;
        return count;
    }

    // A copy of the file with one digit of its content changed, so that its
    // check value no longer matches.
    wxString DamagedCopyOf(const wxString& path, const std::string& name)
    {
        std::string bytes = ReadBytes(path);
        const size_t count = bytes.find("<NumOfTimeslots>");
        EXPECT_NE(std::string::npos, count);
        if (count != std::string::npos)
            bytes[count + 16] = bytes[count + 16] == '9' ? '8' : '9';
        const wxString damaged = m_folder.FileName(name);
        WriteBytes(damaged, bytes);
        return damaged;
    }

    // "bench1.tsk" saved with a trace and a continuous window, then a gated
    // window added: the status bar shows "bench1.tsk *".
    wxString ModifiedBench()
    {
        OpenModifiedTask();
        const wxString bench = SaveAs("bench1.tsk");
        Command(ID_MENU_GATED_WINDOW);
        EXPECT_EQ(wxString(wxS("bench1.tsk *")), StatusTaskName());
        return bench;
    }

    void Exit(int answer)
    {
        m_boxes.SetAnswer(answer);
        wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
        m_frame->GetEventHandler()->ProcessEvent(exitCommand);
        HvTest::DispatchPendingEvents();
    }
    bool Closed() const { return CUIMainFrame::GetMainFrame() == nullptr; }
};

const std::vector<int> BENCH_WINDOWS{MEAS_WINDOW_TRACE, MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_GATED};

// The bench of the first report: a set-up kept at Exit ("No" to saving it
// into bench1.tsk), and a next start naming a task that is not there or is
// damaged. The program comes up as the start-up mode has it, names what it
// shows, and neither the save question nor Save nor Exit writes bench1.tsk
// with a set-up that did not come from it.
TEST_F(UnopenedTaskPathTest, AStartNamingATaskThatCannotOpenComesUpAsWithoutIt)
{
    const struct
    {
        const char* name;
        int startupMode;
        bool damaged;
    } cases[] = {
        {"missing, kept set-up", STARTUP_MODE_LAST_ACTIVE, false},
        {"damaged, kept set-up", STARTUP_MODE_LAST_ACTIVE, true},
        {"missing, default start", STARTUP_MODE_DEFAULT, false},
        {"damaged, default start", STARTUP_MODE_DEFAULT, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString bench = ModifiedBench();
        const wxString argument =
            c.damaged ? DamagedCopyOf(bench, "damaged.tsk") : m_folder.FileName("nothere.tsk");
        m_frame->SetStartupMode(c.startupMode);
        Exit(wxNO);
        ASSERT_TRUE(HvTest::WaitUntil([this] { return Closed(); }));
        const std::string benchBytes = ReadBytes(bench);
        ASSERT_EQ(3u, WindowsInFile(KeptSetUp()));

        const size_t boxesBefore = m_boxes.Boxes().size();
        CUIMainFrameApp::SetStartupTaskFile(argument);
        BuildAgain();
        ASSERT_EQ(boxesBefore + 1, m_boxes.Boxes().size());
        const wxString told = m_boxes.Boxes().back().text;
        if (c.damaged)
            EXPECT_TRUE(told.Contains(wxS("\n\n") + argument + wxS(": "))) << told;
        else
            EXPECT_EQ(argument + wxS(" was not found."), told);

        if (c.startupMode == STARTUP_MODE_LAST_ACTIVE)
        {
            // The kept set-up, under the file it came from, marked as it
            // differs from it.
            EXPECT_EQ(BENCH_WINDOWS, WindowKinds());
            EXPECT_EQ(bench, m_frame->GetTaskFileName());
            EXPECT_EQ(wxString(wxS("bench1.tsk *")), StatusTaskName());
            // Open's save question writes the set-up on screen, the one of
            // bench1.tsk with its change.
            m_boxes.SetAnswer(wxYES);
            m_choosers.QueueAnswer(wxString());
            Command(ID_MENU_OPEN_TASK);
            EXPECT_EQ(wxString(MODIFIED_QUESTION), m_boxes.Boxes().back().text);
            EXPECT_EQ(3u, WindowsInFile(bench));
            EXPECT_EQ(wxString(wxS("bench1.tsk")), StatusTaskName());
        }
        else
        {
            // The program's own window, unnamed: Save proposes no file, and
            // the save question asks for one.
            EXPECT_EQ(std::vector<int>{MEAS_WINDOW_CONTINUOUS}, WindowKinds());
            EXPECT_TRUE(m_frame->GetTaskFileName().empty());
            EXPECT_EQ(wxString(wxS("(unnamed task)")), StatusTaskName());
            Command(ID_MENU_TIMESLOT_WINDOW);
            EXPECT_EQ(wxString(wxS("(unnamed task) *")), StatusTaskName());
            m_choosers.QueueAnswer(wxString());
            Command(ID_MENU_SAVE_TASK);
            ASSERT_FALSE(m_choosers.Requests().empty());
            EXPECT_TRUE(m_choosers.Requests().back().FileName.empty());
            m_boxes.SetAnswer(wxYES);
            m_choosers.QueueAnswer(wxString());
            Command(ID_MENU_OPEN_TASK);
            EXPECT_EQ(wxString(wxS("Save Modified Task")), m_choosers.Requests().back().Title);
            EXPECT_EQ(benchBytes, ReadBytes(bench));
        }

        // Exit keeps what is on screen for the next start, and leaves
        // bench1.tsk alone.
        const size_t shown = m_frame->GetMeasWindowCount();
        Exit(wxNO);
        ASSERT_TRUE(HvTest::WaitUntil([this] { return Closed(); }));
        EXPECT_EQ(shown, WindowsInFile(KeptSetUp()));
        if (c.startupMode == STARTUP_MODE_DEFAULT)
        {
            EXPECT_EQ(benchBytes, ReadBytes(bench));
        }
        BuildAgain();
        m_frame->SetStartupMode(STARTUP_MODE_LAST_ACTIVE);
        m_boxes.SetAnswer(wxNO);
        Command(ID_MENU_CLOSE_TASK);
        ASSERT_EQ(0u, m_frame->GetMeasWindowCount());
    }
}

// With the set-up "bench1.tsk *" on screen and "No" to saving it, a file
// that cannot be opened leaves it as it was: its windows, its name and its
// mark, so that the next command asks again.
TEST_F(UnopenedTaskPathTest, OpenAndRecentFilesThatCannotOpenLeaveTheSetUpAsItWas)
{
    enum class EWay
    {
        OpenMissing,
        OpenDamaged,
        OpenCancelled,
        RecentMissing,
        RecentDamaged
    };
    const struct
    {
        EWay way;
        const char* name;
        bool asked;
    } cases[] = {
        {EWay::OpenMissing, "Open of a file gone since it was chosen", true},
        {EWay::OpenDamaged, "Open of a damaged file", true},
        {EWay::OpenCancelled, "Open with the chooser cancelled", true},
        {EWay::RecentDamaged, "recent file damaged", true},
        // Last: the entry is forgotten.
        {EWay::RecentMissing, "recent file gone", false},
    };
    OpenModifiedTask();
    const wxString other = SaveAs("other.tsk");
    const std::string otherBytes = ReadBytes(other);
    Command(ID_MENU_CLOSE_TASK);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(other, otherBytes);
        const wxString bench = ModifiedBench();
        const std::string benchBytes = ReadBytes(bench);
        ASSERT_EQ(other, m_frame->GetRecentTaskFiles()[1]);

        const size_t boxesBefore = m_boxes.Boxes().size();
        m_boxes.SetAnswer(wxNO);
        switch (c.way)
        {
        case EWay::OpenMissing:
            m_choosers.QueueAnswer(m_folder.FileName("gone.tsk"));
            Command(ID_MENU_OPEN_TASK);
            break;
        case EWay::OpenDamaged:
            m_choosers.QueueAnswer(DamagedCopyOf(other, "damaged.tsk"));
            Command(ID_MENU_OPEN_TASK);
            break;
        case EWay::OpenCancelled:
            m_choosers.QueueAnswer(wxString());
            Command(ID_MENU_OPEN_TASK);
            break;
        case EWay::RecentMissing:
            wxRemoveFile(other);
            Command(ID_MENU_RECENT_TASK_FIRST + 1);
            break;
        case EWay::RecentDamaged:
            WriteBytes(other, ReadBytes(DamagedCopyOf(other, "damaged.tsk")));
            Command(ID_MENU_RECENT_TASK_FIRST + 1);
            break;
        }
        ASSERT_LT(boxesBefore, m_boxes.Boxes().size());
        EXPECT_EQ(c.asked, m_boxes.Boxes()[boxesBefore].text == MODIFIED_QUESTION);

        EXPECT_EQ(BENCH_WINDOWS, WindowKinds());
        EXPECT_EQ(bench, m_frame->GetTaskFileName());
        EXPECT_EQ(wxString(wxS("bench1.tsk *")), StatusTaskName());
        EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(ID_MENU_SAVE_TASK));
        EXPECT_EQ(benchBytes, ReadBytes(bench));

        // The set-up still differs from bench1.tsk: Close Task asks again.
        const size_t boxesAfter = m_boxes.Boxes().size();
        Command(ID_MENU_CLOSE_TASK);
        ASSERT_EQ(boxesAfter + 1, m_boxes.Boxes().size());
        EXPECT_EQ(wxString(MODIFIED_QUESTION), m_boxes.Boxes().back().text);
        ASSERT_EQ(0u, m_frame->GetMeasWindowCount());
        EXPECT_EQ(benchBytes, ReadBytes(bench));
    }
}

// Message 85 keeps its text and adds a line of its own: the file's whole
// path and why it was refused.
TEST_F(UnopenedTaskPathTest, ADamagedTaskFileIsNamedWithWhatIsWrongWithIt)
{
    OpenModifiedTask();
    const wxString good = SaveAs("good.tsk");
    const std::string saved = ReadBytes(good);
    const size_t crcStart = saved.rfind("<CRC>");
    ASSERT_NE(std::string::npos, crcStart);
    const std::string body = saved.substr(0, crcStart);
    std::string deep = "<Version>0.61</Version>\n";
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    for (int i = 0; i < 100; ++i)
        deep += "</a>";
    std::string old = body;
    old.replace(old.find("<Version>0.61</Version>"), 23, "<Version>0.5</Version>");
    const auto withCRC = [](const std::string& document)
    {
        char value[32];
        std::snprintf(value, sizeof(value), "<CRC>%10lu</CRC>\n",
                      static_cast<unsigned long>(ComputeCRC32(document.data(), document.size())));
        return document + value;
    };

    const struct
    {
        const char* name;
        std::string bytes;
        wxString cause;
    } cases[] = {
        {"crc.tsk", "", wxS("Its check value (\"CRC\") does not match its contents")},
        {"nocrc.tsk", body, wxS("No check value (\"CRC\") at its end")},
        {"crcword.tsk", body + "<CRC>twelve</CRC>\n", wxS("Its check value (\"CRC\") is not a valid number")},
        {"deep.tsk", withCRC(deep), wxS("Elements nested deeper than 32 levels")},
        {"notxml.tsk", "<Version>0.61</Version>\n<Globals>\n", wxS("Not well-formed XML")},
        {"empty.tsk", "", wxS("Empty")},
        {"old.tsk", withCRC(old), wxS("Older than version 0.61, the oldest this program reads")},
        {"large.tsk", "", wxS("Larger than 16 MB, the most a task file may have")},
        {"folder.tsk", "", wxS("Is a directory")},
    };
    Command(ID_MENU_CLOSE_TASK);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        wxString path = m_folder.FileName(name);
        if (name == "crc.tsk")
            path = DamagedCopyOf(good, name);
        else if (name == "large.tsk")
        {
            WriteBytes(path, saved);
            // Beyond the limit without writing it: the file is never read.
            ASSERT_EQ(0, ::truncate(path.utf8_str().data(), 17 * 1024 * 1024));
        }
        else if (name == "folder.tsk")
            ASSERT_TRUE(wxFileName::Mkdir(path));
        else
            WriteBytes(path, c.bytes);

        m_choosers.QueueAnswer(path);
        Command(ID_MENU_OPEN_TASK);
        ASSERT_FALSE(m_boxes.Boxes().empty());
        const HvTest::SRecordedBox box = m_boxes.Boxes().back();
        if (name == "old.tsk")
        {
            // Too old is not damaged: the box says what it is.
            EXPECT_EQ(wxString(wxS("Message")), box.caption);
            EXPECT_TRUE(box.text.StartsWith(TASK_FILE_OLD_VERSION_TEXT)) << box.text;
            EXPECT_FALSE(box.text.Contains(DAMAGED_FILE_TEXT)) << box.text;
            EXPECT_TRUE(box.text.EndsWith(wxS("\n\n") + path + wxS(": ") + c.cause + wxS("."))) << box.text;
        }
        else
        {
            EXPECT_EQ(wxString(wxS("Error [H&V MEVA]")), box.caption);
            EXPECT_TRUE(box.text.Contains(DAMAGED_FILE_TEXT)) << box.text;
            EXPECT_TRUE(box.text.EndsWith(wxString(SETTINGS_KEPT_TEXT) + wxS("\n\n") + path + wxS(": ") +
                                          c.cause + wxS(".")))
                << box.text;
        }
        EXPECT_EQ(0u, m_frame->GetMeasWindowCount());
        EXPECT_TRUE(m_frame->GetTaskFileName().empty());
    }
}
} // namespace
