/*
 * Checks the main window from construction to close, with the user's folders redirected to
 * temporary ones and message boxes recorded instead of shown. The frame tests share one path:
 * settings are written to the store, the frame is built and reads them, and its menus, geometry or
 * task names are compared. Closing the frame then writes settings back to the same file, which
 * some tests open directly or hand to a second frame. Order matters, because the startup task is
 * static state of the application class and has to be set before the frame is built. The last
 * tests need no frame: they check argument parsing, the data folders and the bytes of the
 * generated sounds.
 */
#include "UIMainFrame.h"
#include "../TempUserFolders.h"
#include "GuiEvents.h"
#include "MachineNeeds.h"
#include "MainFrameIds.h"
#include "ProgramSounds.h"
#include "RecordingMessageBoxes.h"
#include "SettingsStore.h"
#include "SmallFileSystem.h"
#include "TestDisplay.h"
#include "UIMainFrameApp.h"
#include "UIStatusBar.h"
#include "UserDataFolder.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

using HvTest::CRecordingMessageBoxes;
using HvTest::CTempUserFolders;

namespace
{
// Fixture for the tests that build a real frame. A test may leave its last frame open, since
// TearDown closes it, but it has to close one frame before building the next, because GetMainFrame
// names a single current frame.
class MainFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        // The startup task is static and outlives a frame, so a path left by an earlier test would
        // count here as one given on the command line.
        CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
    }
    // Runs also after a failed ASSERT has cut a test short, so the next test starts with
    // GetMainFrame returning null. The fixture's members still exist here, so what the close
    // writes goes to the temporary folders.
    void TearDown() override
    {
        if (CUIMainFrame::GetMainFrame())
            CloseFrame(CUIMainFrame::GetMainFrame());
    }

    // The caller gets a plain pointer but must not delete it: the frame goes away through its own
    // close. Position and size are left at the defaults so that the geometry a test sees is what
    // the constructor took from the settings. Call WriteSettings and SetStartupTaskFile before
    // this.
    static CUIMainFrame* BuildFrame()
    {
        return new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN | wxFRAME_NO_WINDOW_MENU);
    }
    // Closes the frame as its close box does and waits until it is gone.
    static void CloseFrame(CUIMainFrame* frame)
    {
        // True means that the close handler cannot veto the close.
        frame->Close(true);
        // A top-level window is destroyed later, from the event loop, so events have to run until
        // the frame has deregistered itself. Only then may the settings file be read or another
        // frame be built.
        ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
    }
    // Lets a test prepare the settings that the next frame will read. It has no effect on a frame
    // already built, and a frame closed afterwards may overwrite the values.
    static void WriteSettings(const std::function<void(wxFileConfig&)>& write)
    {
        // The store lives only for this call. wxFileConfig flushes its changes when destroyed, so
        // the file is complete on disk once the method returns.
        std::unique_ptr<wxFileConfig> store = CreateSettingsStore();
        write(*store);
    }

    // Tests take the expected paths from here. Being a member, it lasts through TearDown, which
    // the closing frame needs for its last writes.
    CTempUserFolders m_folders;
    // Records the boxes the program opens, so that a test can count them, read their text or run
    // code while one is open.
    CRecordingMessageBoxes m_boxes;
};

// One expected menu item, looked up by id, so the order of the rows does not matter.
struct SMenuRow
{
    int id;
    // The raw label, with the ampersand of the mnemonic and, after a tab, the accelerator. A
    // changed shortcut therefore fails the test as a changed word does.
    const char* label;
    const char* help;
    bool enabled;
};

// Every command item of the menu bar with its label, help text and state
// after the start.
// The channel settings commands wait for a channel with settings.
const SMenuRow MENU_ROWS[] = {
    {ID_MENU_NEW_TRACE, "&Trace Window", "Open Trace Measurement Window", true},
    {ID_MENU_NEW_STATISTICS, "&Statistics Window", "Open Statistics Measurement Window", true},
    {ID_MENU_NEW_CONTINUOUS, "&Continuous Window", "Open Continuous Measurement Window", true},
    {ID_MENU_NEW_GATED, "&Gated Window", "Open Gated Measurement Window", true},
    {ID_MENU_NEW_BURST_AVERAGE, "&Burst Average Window", "Open Burst Average Measurement Window", true},
    {ID_MENU_NEW_TIMESLOT, "T&imeslot Window", "Open Timeslot Measurement Window", true},
    {ID_MENU_OPEN_TASK, "&Open Task...\tCtrl+O", "Open/Load Task File", true},
    {ID_MENU_CLOSE_TASK, "&Close Task", "Close Task File", false},
    {ID_MENU_SAVE_TASK, "&Save Task\tCtrl+S", "Save Task File", false},
    {ID_MENU_SAVE_TASK_AS, "Save Task &As...", "Save Task As File", false},
    {ID_MENU_OPEN_DATA_FOLDER, "Open MEV&A Data Folder", "Open folder where MEVA stores data", true},
    {ID_MENU_EXIT, "E&xit\tCtrl+X", "Exit The Application", true},
    {ID_MENU_STARTUP_CONFIGURATION, "Startup Configuration...", "", true},
    {ID_MENU_VISA_SENSORS, "VISA Sensor Configuration...", "", true},
    {ID_MENU_COLOUR_SETTINGS, "Colour Settings...", "", true},
    {ID_MENU_CHANNEL_ASSIGNMENT, "Channel &Assignment...\tCtrl+A", "Opens Channel Assignment", false},
    {ID_MENU_FREQUENCY_DIALOG, "Signal Frequency...", "Signal Frequency", false},
    {ID_MENU_CHANNEL_SETTINGS, "Channel Settings...", "C&hannel Settings", false},
    {ID_MENU_CONTINUOUS_DIALOG, "&Continuous...\tCtrl+C", "Open Continuous Measurement Dialog", false},
    {ID_MENU_BURST_AVERAGE_DIALOG, "&Burst Average...\tCtrl+B", "Open Burst Average Dialog", false},
    {ID_MENU_STATISTICS_DIALOG, "Stat&istics...\tCtrl+I", "Open Statistics Dialog", false},
    {ID_MENU_TIMESLOT_DIALOG, "&Timeslots...\tCtrl+T", "Open Timeslot Dialog", true},
    {ID_MENU_GATES_DIALOG, "&Gates...\tCtrl+G", "Open Gates Dialog", true},
    {ID_MENU_PULSE_DIALOG, "P&ulse Measurement...\tCtrl+U", "Open Pulse measurement Dialog", true},
    {ID_MENU_LOAD_TEMPLATE, "Load Template...", "Open Load Dialog", true},
    {ID_MENU_TRIGGER_SETTINGS, "Settings...", "Settings Dialog", false},
    {ID_MENU_TRIGGER_MASTER_SYNC, "Trigger Master and Sync...", "Trigger Master and Sync Dialog", true},
    {ID_MENU_TRACE_WINDOW, "&Trace...\tF2", "Open Trace window", true},
    {ID_MENU_STATISTICS_WINDOW, "&Statistics...\tF3", "Open Statistics Window", true},
    {ID_MENU_CONTINUOUS_WINDOW, "&Continuous...\tF4", "Open Continuous Window", true},
    {ID_MENU_GATED_WINDOW, "&Gated...\tF5", "Open Gated Window", true},
    {ID_MENU_BURST_AVERAGE_WINDOW, "&Burst Average...\tF6", "Open Burst Average Window", true},
    {ID_MENU_TIMESLOT_WINDOW, "T&imeslot...\tF7", "Open Timeslot Window", true},
    {ID_MENU_START, "Star&t\tF10", "Start Measurement", false},
    {ID_MENU_STOP, "Sto&p\tF11", "Stop Measurement", false},
    {ID_MENU_RECORDER, "&Data Recorder\tF12", "Recorder", true},
    {ID_MENU_ZERO_ALL, "&All Channels\tCtrl+Z", "Zeroing For All Assigned Channels", true},
    {ID_MENU_WINDOW_TILE, "&Tile\tAlt+T", "Tile All Open Windows", false},
    {ID_MENU_WINDOW_CASCADE, "&Cascade\tAlt+C", "Cascade All Open Windows", false},
    {ID_MENU_WINDOW_NEXT, "Activate Next\tAlt+Right", "Activates Next Window", false},
    {ID_MENU_WINDOW_PREVIOUS, "Activate Previous\tAlt+Left", "Activates Previous Window", false},
    {ID_MENU_WINDOW_CLOSE, "C&lose", "Closes The Window", false},
    {ID_MENU_WINDOW_CLOSE_ALL, "Cl&ose All", "Close All Open Windows", false},
    {ID_MENU_HELP_INDEX, "&Index...\tF1", "Opens Help Index", true},
    {ID_MENU_ABOUT, "&About...", "About the application", true},
};

// One expected toolbar button. The short help is the tooltip and the long help is the text for the
// status bar.
struct SToolRow
{
    int id;
    const char* shortHelp;
    const char* longHelp;
    bool enabled;
};

// Separators have no row here. A new button needs a row, because the test derives the expected
// tool count from the size of this table.
const SToolRow TOOL_ROWS[] = {
    {ID_TOOL_NEW_TASK, "New Task", "New Task File", true},
    {ID_TOOL_LOAD_TASK, "Load Task", "Load Task File", true},
    {ID_TOOL_SAVE_TASK, "Save Task", "Save Task File", false},
    {ID_TOOL_TRACE, "Trace Window", "Open Trace Window", true},
    {ID_TOOL_STATISTICS, "Statistics", "Open Statistics Window", true},
    {ID_TOOL_CONTINUOUS, "Continuous", "Open Continuous Window", true},
    {ID_TOOL_GATED, "Gated", "Open Gated Window", true},
    {ID_TOOL_BURST_AVERAGE, "Burst Average", "Open Burst Average Window", true},
    {ID_TOOL_TIMESLOT, "Timeslot", "Open Timeslot Window", true},
    {ID_TOOL_START, "Start Measurement", "Start Measurement", false},
    {ID_TOOL_STOP, "Stop Measurement", "Stop Measurement", false},
    {ID_TOOL_TRIGGER, "Trigger Settings", "Trigger Settings", false},
    {ID_TOOL_CHANNEL_SETTINGS, "Channel Settings", "Channel Settings", false},
    {ID_TOOL_RECORDER, "Data Recorder", "Data Recorder", true},
    {ID_TOOL_HELP, "Help", "Open Help Index", true},
};
} // namespace

TEST_F(MainFrameTest, StartsWithTitleMenusToolsAndStatusPanes)
{
    CUIMainFrame* frame = BuildFrame();
    // The constructor itself registers the frame as the main frame, and the waits for its end rely
    // on that.
    EXPECT_EQ(frame, CUIMainFrame::GetMainFrame());
    EXPECT_EQ(wxString(wxS("H&V  MEVA Oskamer")), frame->GetTitle());

    wxMenuBar* menuBar = frame->GetMenuBar();
    ASSERT_NE(nullptr, menuBar);
    const wxString titles[] = {wxS("&File"), wxS("C&onfigure"), wxS("T&rigger"), wxS("&Measure"),
                               wxS("&Zero"), wxS("&Window"),    wxS("&Help")};
    // An ASSERT, because the loop below uses the same index for the expected titles and for the
    // menus.
    ASSERT_EQ(std::size(titles), menuBar->GetMenuCount());
    for (size_t i = 0; i < std::size(titles); ++i)
        EXPECT_EQ(titles[i], menuBar->GetMenuLabel(i));

    for (const SMenuRow& row : MENU_ROWS)
    {
        // Adds the id to a failure message, since the checks below would otherwise not tell which
        // row failed.
        SCOPED_TRACE(row.id);
        // The search covers submenus as well, so a row does not say in which menu its item lies.
        wxMenuItem* item = menuBar->FindItem(row.id);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(wxString::FromUTF8(row.label), item->GetItemLabel());
        EXPECT_EQ(wxString::FromUTF8(row.help), item->GetHelp());
        EXPECT_EQ(row.enabled, item->IsEnabled());
    }

    // The File menu: three separators, the recent-task submenu still empty.
    wxMenu* fileMenu = menuBar->GetMenu(0);
    int separators = 0;
    wxMenu* recentMenu = nullptr;
    for (wxMenuItem* item : fileMenu->GetMenuItems())
    {
        // Separators have no id to look up, so they are counted on the way through the items. The
        // recent-task submenu is found by its label for the same reason.
        separators += item->IsSeparator() ? 1 : 0;
        if (item->GetItemLabel() == wxS("Recent Task Files"))
            recentMenu = item->GetSubMenu();
    }
    EXPECT_EQ(3, separators);
    ASSERT_NE(nullptr, recentMenu);
    EXPECT_EQ(0u, recentMenu->GetMenuItemCount());

    wxToolBar* toolBar = frame->GetToolBar();
    ASSERT_NE(nullptr, toolBar);
    EXPECT_EQ(ID_TOOLBAR, toolBar->GetId());
    // The tool count includes separators: 15 rows and 5 separators make 20.
    EXPECT_EQ(static_cast<int>(std::size(TOOL_ROWS)) + 5, toolBar->GetToolsCount()); // five separators
    for (const SToolRow& row : TOOL_ROWS)
    {
        SCOPED_TRACE(row.id);
        ASSERT_NE(nullptr, toolBar->FindById(row.id));
        EXPECT_EQ(wxString::FromUTF8(row.shortHelp), toolBar->GetToolShortHelp(row.id));
        EXPECT_EQ(wxString::FromUTF8(row.longHelp), toolBar->GetToolLongHelp(row.id));
        EXPECT_EQ(row.enabled, toolBar->GetToolEnabled(row.id));
    }

    auto* statusBar = dynamic_cast<CUIStatusBar*>(frame->GetStatusBar());
    ASSERT_NE(nullptr, statusBar);
    // Guards the reads of field 0 and of the slot panels below.
    ASSERT_EQ(CUIStatusBar::FIELD_COUNT, statusBar->GetFieldsCount());
    EXPECT_EQ(wxString(wxS("Welcome to H&V  MEVA Oskamer")), statusBar->GetStatusText(0));
    EXPECT_TRUE(statusBar->GetSlotPanel(0)->IsShown());
    EXPECT_FALSE(statusBar->GetSlotPanel(3)->IsShown());
    // A start with empty settings must not bring up a message.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MainFrameTest, CloseBoxWritesSettingsAndRestartRestoresGeometry)
{
    CUIMainFrame* frame = BuildFrame();
    // The temporary folders hold no settings yet, so this is the built-in default size.
    EXPECT_EQ(wxSize(1028, 738), frame->GetSize());
    // The task-file folder is made at start.
    EXPECT_TRUE(wxFileName::DirExists(m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles")));

    frame->SetSize(40, 30, 900, 650);
    // The window system answers a move or resize through events, so these have to be handled
    // before the position is read.
    HvTest::DispatchPendingEvents();
    // Read back instead of expecting 40, 30, because a window manager may place the frame
    // elsewhere. What counts is that the position at closing is the one stored.
    const wxPoint closedAt = frame->GetPosition();
    CloseFrame(frame);

    {
        // Opens the file itself, not through the program's store. The fallbacks passed below (-1,
        // or true where false is expected) differ from the expected values, so a missing key fails
        // instead of passing by chance.
        wxFileConfig stored(wxEmptyString, wxEmptyString, GetSettingsFilePath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_EQ(900, stored.ReadLong(wxS("/MEVA/WindowSizeX"), -1));
        EXPECT_EQ(650, stored.ReadLong(wxS("/MEVA/WindowSizeY"), -1));
        EXPECT_EQ(closedAt.x, stored.ReadLong(wxS("/MEVA/WindowPosX"), -1));
        EXPECT_EQ(closedAt.y, stored.ReadLong(wxS("/MEVA/WindowPosY"), -1));
        ASSERT_TRUE(stored.Exists(wxS("/MEVA/HasLogWindow")));
        EXPECT_FALSE(stored.ReadBool(wxS("/MEVA/HasLogWindow"), true));
        EXPECT_FALSE(stored.ReadBool(wxS("/MEVA/WindowMaximized"), true));
        EXPECT_EQ(0, stored.ReadLong(wxS("/MEVA/StartupMode"), -1));
    }

    frame = BuildFrame();
    // This second frame got no size from the test, so 900 x 650 can only come from the file.
    // TearDown closes it.
    EXPECT_EQ(wxSize(900, 650), frame->GetSize());
    EXPECT_EQ(closedAt, frame->GetPosition());
}

// Each stored number is unusable in its own way: a position far off to the right and above, a
// width too large for a 32-bit int, and a negative height. The frame has to replace them when
// reading, and the replaced values are the ones stored at closing.
TEST_F(MainFrameTest, StoredGeometryThatFitsNoDisplayGivesTheDefaultsAndIsNeverWrittenBack)
{
    const wxRect display = wxDisplay(0u).GetClientArea();
    WriteSettings(
        [&](wxFileConfig& store)
        {
            store.Write(wxS("/MEVA/WindowPosX"), 100000L);
            store.Write(wxS("/MEVA/WindowPosY"), -100000L);
            store.Write(wxS("/MEVA/WindowSizeX"), 99999999999L);
            store.Write(wxS("/MEVA/WindowSizeY"), -3L);
            // Closed while iconized, the frame writes back what it read.
            store.Write(wxS("/MEVA/WindowIconized"), true);
        });
    CUIMainFrame* frame = BuildFrame();
    const wxRect placed = frame->GetRect();
    // Overlapping the display is enough here; the frame need not lie wholly inside it.
    EXPECT_TRUE(display.Intersects(placed)) << placed.x << "," << placed.y;
    EXPECT_LE(placed.width, display.width);
    EXPECT_LE(placed.height, display.height);
    CloseFrame(frame);

    wxFileConfig stored(wxEmptyString, wxEmptyString, GetSettingsFilePath(), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    // The position falls back to 0, 0, and the fallback -1 shows that the keys were really
    // written.
    EXPECT_EQ(0, stored.ReadLong(wxS("/MEVA/WindowPosX"), -1));
    EXPECT_EQ(0, stored.ReadLong(wxS("/MEVA/WindowPosY"), -1));
    // The default size is cut to the display: on one 1920 wide the stored width is 1028, on one
    // 1024 wide it is 1024.
    EXPECT_EQ(std::min(1028, display.width), stored.ReadLong(wxS("/MEVA/WindowSizeX"), -1));
    EXPECT_EQ(std::min(738, display.height), stored.ReadLong(wxS("/MEVA/WindowSizeY"), -1));
}

TEST_F(MainFrameTest, ExitCommandStoresTheGeometryAsTheCloseBoxDoes)
{
    WriteSettings(
        [](wxFileConfig& store)
        {
            // Differs both from the default 1028 x 738 and from the size set below, so neither the
            // default nor an untouched stored value can pass for the geometry at exit.
            store.Write(wxS("/MEVA/WindowSizeX"), 800L);
            store.Write(wxS("/MEVA/WindowSizeY"), 600L);
        });
    CUIMainFrame* frame = BuildFrame();
    frame->SetSize(700, 500);
    HvTest::DispatchPendingEvents();
    const wxSize size = frame->GetSize();
    wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
    // Sends the command straight to the frame's handler, as choosing the menu item would, without
    // needing a real click.
    frame->GetEventHandler()->ProcessEvent(exitCommand);
    // The file may be read only after the frame is gone, as in CloseFrame.
    ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));

    wxFileConfig stored(wxEmptyString, wxEmptyString, GetSettingsFilePath(), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(size.x, stored.ReadLong(wxS("/MEVA/WindowSizeX"), -1));
    EXPECT_EQ(size.y, stored.ReadLong(wxS("/MEVA/WindowSizeY"), -1));
}

// The close runs once: what asks for another close while it runs (here
// while it shows that the current task could not be kept) changes nothing.
TEST_F(MainFrameTest, CloseBoxExitAndACloseThatCannotBeRefusedWhileTheCloseRunsAreIgnored)
{
    CUIMainFrame* frame = BuildFrame();
    // The frame has to be built first, because its start makes the folder this small file system
    // is mounted on.
    HvTest::CSmallFileSystem taskFolder((m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles")).ToStdString(),
                                        "size=8k");
    if (!taskFolder.IsMounted())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    // With no space left, keeping the current task fails during the close, and the message about
    // it gives the test a moment inside the running close.
    ASSERT_TRUE(taskFolder.Fill());
    bool asked = false;
    m_boxes.SetWhileOpen(
        [&](const HvTest::SRecordedBox&)
        {
            // The exchange returns the old value: false for the first box, which goes on, and true
            // for a later one, which returns at once. A repeated close would thus end in a wrong
            // box count and not in endless nesting.
            if (std::exchange(asked, true))
                return;
            // The three ways to ask again: a close that may be vetoed, the Exit command and a
            // close that may not be vetoed.
            frame->Close(false);
            wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
            frame->GetEventHandler()->ProcessEvent(exitCommand);
            frame->Close(true);
        });

    frame->Close(false);
    ASSERT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
    const std::vector<HvTest::SRecordedBox> boxes = m_boxes.Boxes();
    // A second run of the close would meet the same full folder and show a second box.
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(wxNOT_FOUND, boxes[0].text.Find(wxS("could not be saved: No space left on device"))) << boxes[0].text;
}

TEST_F(MainFrameTest, RecentTaskItemsShowTheirPathsAndNameTheirEntryByTheirId)
{
    // 102 characters (11 + 80 + 11), long enough that the menu has to shorten it.
    const wxString longPath = wxS("/home/user/") + wxString(wxS('f'), 80) + wxS("/result.tsk");
    WriteSettings(
        [&](wxFileConfig& store)
        {
            // The ampersand and the tab both have a meaning in a menu label, as mnemonic and as
            // start of the accelerator. The next entry, TaskFile01, is left out on purpose to make
            // a gap.
            store.Write(wxS("/MEVA/History/TaskFile00"), wxS("/data/R&D\tlab/x.tsk"));
            store.Write(wxS("/MEVA/History/TaskFile02"), longPath);
        });
    CUIMainFrame* frame = BuildFrame();
    wxMenuBar* menuBar = frame->GetMenuBar();
    wxMenuItem* first = menuBar->FindItem(ID_MENU_RECENT_TASK_FIRST);
    ASSERT_NE(nullptr, first);
    // GetItemLabelText drops mnemonics and accelerators, so the ampersand is seen here only if the
    // frame escaped it. The tab has become a space.
    EXPECT_EQ(wxString(wxS("1. /data/R&D lab/x.tsk")), first->GetItemLabelText());
    // An empty entry gets no item, and the ones after it do not move up: entry 02 keeps the number
    // 3 and the id FIRST + 2. The id can therefore be turned back into the entry.
    EXPECT_EQ(nullptr, menuBar->FindItem(ID_MENU_RECENT_TASK_FIRST + 1));
    wxMenuItem* third = menuBar->FindItem(ID_MENU_RECENT_TASK_FIRST + 2);
    ASSERT_NE(nullptr, third);
    EXPECT_TRUE(third->GetItemLabelText().StartsWith(wxS("3. /home/user/")));
    // Shortening takes out the middle and keeps the file name, the part that tells entries apart.
    EXPECT_TRUE(third->GetItemLabelText().EndsWith(wxS(".../result.tsk")));

    // The path comes from the stored entry and not from the label, so the tab and the full length
    // are intact. An id past the last one gives an empty string.
    EXPECT_EQ(wxString(wxS("/data/R&D\tlab/x.tsk")),
              frame->GetRecentTaskFileOfMenuItem(ID_MENU_RECENT_TASK_FIRST));
    EXPECT_EQ(longPath, frame->GetRecentTaskFileOfMenuItem(ID_MENU_RECENT_TASK_FIRST + 2));
    EXPECT_EQ(wxString(), frame->GetRecentTaskFileOfMenuItem(ID_MENU_RECENT_TASK_LAST + 1));
}

TEST_F(MainFrameTest, StartupModeChoosesTheStartupTask)
{
    const wxString taskFolder = m_folders.DataHome() + wxS("/Halvik/MEVA/TaskFiles/");
    // Made here because the files must exist before the first frame is built. The flag creates the
    // missing parent folders too.
    wxFileName::Mkdir(taskFolder, 0777, wxPATH_MKDIR_FULL);
    const wxString currentTask = taskFolder + wxS("_currtsk.tmp");
    // The temporary wxFFile closes at the end of the statement, so the content is on disk before a
    // frame looks for it.
    wxFFile(currentTask, wxS("w")).Write(wxS("<Version/>"));
    const wxString userTask = m_folders.Root() + wxS("/user.tsk");
    wxFFile(userTask, wxS("w")).Write(wxS("<Version/>"));

    struct SCase
    {
        long mode;
        wxString commandLineTask;
        // What GetStartupTaskFile gives once the frame is built; the constructor fills it in when
        // the command line named nothing.
        wxString expectedStartupTask;
        // The task name the frame shows as its own. Only mode 2 without a command-line task clears
        // it.
        wxString expectedLastTask;
    };
    // Mode 0 takes the task kept at the last close, mode 1 the file the user chose, and mode 2
    // none.
    const SCase cases[] = {
        {0, wxEmptyString, currentTask, wxS("last.tsk")},
        {1, wxEmptyString, userTask, wxS("last.tsk")},
        {2, wxEmptyString, wxEmptyString, wxEmptyString},
        // A task file on the command line wins; mode 2 then keeps the last task.
        {2, wxS("given.tsk"), wxS("given.tsk"), wxS("last.tsk")},
        {0, wxS("given.tsk"), wxS("given.tsk"), wxS("last.tsk")},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.commandLineTask);
        // Written anew for each case, because the frame of the case before stored its own settings
        // when it closed.
        WriteSettings(
            [&](wxFileConfig& store)
            {
                store.Write(wxS("/MEVA/StartupMode"), c.mode);
                store.Write(wxS("/MEVA/StartupUserFile"), userTask);
                store.Write(wxS("/MEVA/LastTaskFile"), wxS("last.tsk"));
                store.Write(wxS("/MEVA/History/TaskFile00"), wxS("recent.tsk"));
            });
        // Set in every case, also to empty, since the frame before may have left its choice in the
        // static value.
        CUIMainFrameApp::SetStartupTaskFile(c.commandLineTask);
        CUIMainFrame* frame = BuildFrame();
        EXPECT_EQ(c.expectedStartupTask, CUIMainFrameApp::GetStartupTaskFile());
        EXPECT_EQ(c.expectedLastTask, frame->GetTaskFileName());
        EXPECT_EQ(wxString(wxS("recent.tsk")), frame->GetRecentTaskFiles()[0]);
        EXPECT_EQ(taskFolder, frame->GetDefaultTaskFolder());
        // Closed inside the loop so that the next case builds its frame with no other one alive
        // and with the settings file no longer in use.
        CloseFrame(frame);
    }
}

TEST(MainFrameAppTest, LastArgumentNotStartingWithDashNamesTheStartupTask)
{
    struct SCase
    {
        std::vector<const char*> arguments;
        const char* expected;
    };
    // The first argument is the program's own name and never counts, as the row with it alone
    // shows. Options are passed over wherever they stand: in the last row "-x" comes last and
    // "a.tsk" is still found.
    const SCase cases[] = {
        {{"hvmeva", "a.tsk", "-x", "b.tsk"}, "b.tsk"},
        {{"hvmeva", "-x"}, ""},
        {{"hvmeva", "-a.tsk"}, ""},
        {{"hvmeva"}, ""},
        {{"hvmeva", "a.tsk", "-x"}, "a.tsk"},
    };
    for (const SCase& c : cases)
    {
        wxArrayString arguments;
        for (const char* argument : c.arguments)
            arguments.push_back(argument);
        EXPECT_EQ(wxString(c.expected), CUIMainFrameApp::ParseStartupTaskFile(arguments));
    }
}

TEST(MainFrameAppTest, DataFolderLiesBelowTheXdgDataHomeAndIsMadeOnDemand)
{
    CTempUserFolders folders;
    const wxString expected = folders.DataHome() + wxS("/Halvik/MEVA/");
    // Shows that the folder is missing beforehand, so its existence below is the work of
    // GetUserDataDirectory.
    EXPECT_FALSE(wxFileName::DirExists(expected));
    EXPECT_EQ(expected, GetUserDataDirectory());
    EXPECT_TRUE(wxFileName::DirExists(expected));
    for (const wxChar* name :
         {wxS("TaskFiles"), wxS("Marker"), wxS("Recording"), wxS("Snapshots"), wxS("CrashLog")})
    {
        // The returned paths end in a slash, so callers can append a file name directly.
        EXPECT_EQ(expected + name + wxS("/"), GetUserDataSubdirectory(name));
        EXPECT_TRUE(wxFileName::DirExists(expected + name));
    }
    // The program folder is the executable's, whatever the working folder.
    EXPECT_TRUE(
        wxFileName::FileExists(CUIMainFrameApp::GetExecutableDirectory() + wxS("/HV MEVA Messages.xml")));
}

TEST(ProgramSoundsTest, SoundsAreWholeWavFilesOfTheirSize)
{
    for (const auto& wav : {MakeStartSoundWav(), MakeAlarmSoundWav()})
    {
        // 44 bytes is the length of a plain PCM WAV header. The check also keeps the fixed offsets
        // below, up to byte 43, inside the data.
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(0, std::memcmp(wav.data(), "RIFF", 4));
        EXPECT_EQ(0, std::memcmp(wav.data() + 8, "WAVEfmt ", 8));
        // RIFF sizes are little-endian and leave out the first 8 bytes. A file of 1044 bytes would
        // hold 1036 here, as the bytes 12, 4, 0, 0 (12 + 4 * 256).
        const auto riffSize = wav[4] | (wav[5] << 8) | (wav[6] << 16) | (wav[7] << 24);
        EXPECT_EQ(wav.size() - 8, static_cast<size_t>(riffSize));
        // Offset 40 holds the data size only when a 16-byte format chunk is followed directly by
        // the data chunk. For 1044 bytes it would be 1000.
        const auto dataSize = wav[40] | (wav[41] << 8) | (wav[42] << 16) | (wav[43] << 24);
        EXPECT_EQ(wav.size() - 44, static_cast<size_t>(dataSize));
    }
    // The constants have to change together with the generated sounds.
    EXPECT_EQ(START_SOUND_BYTES, MakeStartSoundWav().size());
    EXPECT_EQ(ALARM_SOUND_BYTES, MakeAlarmSoundWav().size());
}
