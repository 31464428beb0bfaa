// The main window against the simulated driver: device changes, sensor
// errors and states arrive on the driver's threads and are worked off on
// the GUI thread; the close waits for a running device merge, and leaves
// one stuck in a sensor call the driver it is in.
#include "ChannelList.h"
#include "ChannelNode.h"
#include "DLSensorComm.h"
#include "GuiEvents.h"
#include "KylSimControl.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "RecorderFrame.h"
#include "RecordingMessageBoxes.h"
#include "SensorConfigureHost.h"
#include "../TempUserFolders.h"
#include "TestDisplay.h"
#include "UIMainFrame.h"
#include "UIMainFrameApp.h"
#include "UINumericalMeasurementFrame.h"
#include "UIStatusBar.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/thread.h>
#include <wx/toolbar.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace
{
std::atomic<int> g_toolkitAsserts{0};

// The event handlers assert that they run on the GUI thread; any toolkit
// assertion fails the test (from whatever thread it comes).
void RecordToolkitAssert(const wxString& file, int line, const wxString&, const wxString& condition,
                         const wxString& message)
{
    ++g_toolkitAsserts;
    ADD_FAILURE() << "toolkit assertion at " << file.utf8_str().data() << ":" << line << ": "
                  << condition.utf8_str().data() << " " << message.utf8_str().data();
}

// Runs an action once on the GUI thread, just before the channel manager
// takes the merger's end (NOTIFY_MERGER_FINISHED): the merge is over on its
// thread, the window has not heard of it yet, so for the window the merge
// still runs.
class CAtMergerEnd : public wxEventFilter
{
public:
    explicit CAtMergerEnd(std::function<void()> action) : m_action(std::move(action)) { wxEvtHandler::AddFilter(this); }
    ~CAtMergerEnd() override { wxEvtHandler::RemoveFilter(this); }
    CAtMergerEnd(const CAtMergerEnd&) = delete;
    CAtMergerEnd& operator=(const CAtMergerEnd&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (m_action && wxThread::IsMain() && event.GetEventType() == wxEVT_BUTTON &&
            event.GetId() == NOTIFY_MERGER_FINISHED)
        {
            const std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            action();
            m_ran = true;
        }
        return Event_Skip;
    }
    bool Ran() const { return m_ran; }

private:
    std::function<void()> m_action;
    bool m_ran = false;
};

// A main window whose driver handler can hold one device-change call inside
// itself: the call says it is in, waits until it is let go, and then goes on
// into the window's own handler, as a driver thread that had loaded the
// handler just before a detach would.
struct SHeldDriverCall
{
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    bool inside = false;
    bool letGo = false;
    bool ended = false;

    void LetGo()
    {
        std::lock_guard<std::mutex> lock(mutex);
        letGo = true;
        changed.notify_all();
    }
};
SHeldDriverCall g_heldDriverCall;

class CFrameHoldingADriverCall : public CUIMainFrame
{
public:
    CFrameHoldingADriverCall()
        : CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxDefaultSize,
                       wxDEFAULT_FRAME_STYLE)
    {
    }
    void OnDeviceChanged() override
    {
        SHeldDriverCall& held = g_heldDriverCall;
        bool hold = false;
        {
            std::unique_lock<std::mutex> lock(held.mutex);
            hold = held.armed;
            held.armed = false;
            if (hold)
            {
                held.inside = true;
                held.changed.notify_all();
                held.changed.wait(lock, [&] { return held.letGo; });
            }
        }
        CUIMainFrame::OnDeviceChanged();
        if (hold)
        {
            std::lock_guard<std::mutex> lock(held.mutex);
            held.ended = true;
        }
    }
};

class MainFrameDeviceChainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HvTest::HasDisplay());
        CUIMainFrameApp::SetStartupTaskFile(wxEmptyString);
        g_toolkitAsserts = 0;
        m_previousAssertHandler = wxSetAssertHandler(RecordToolkitAssert);
    }
    void TearDown() override
    {
        if (CUIMainFrame* frame = CUIMainFrame::GetMainFrame())
        {
            frame->Close(true);
            EXPECT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }));
        }
        // As at the program's end.
        VisaSensorList::DestroyInstance();
        VisaLibrary::DestroyInstance();
        wxSetAssertHandler(m_previousAssertHandler);
        EXPECT_EQ(g_toolkitAsserts, 0);
    }

    CUIMainFrame* BuildFrame(const char* bench)
    {
        EXPECT_EQ(KylSimReset(bench), KYL_SUCCESS);
        m_frame = new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxDefaultSize,
                                   wxDEFAULT_FRAME_STYLE);
        return m_frame;
    }
    // The chain has ended: no merge, no pending device change, and the
    // expected number of channels.
    bool Settled(int channels)
    {
        CLLChannelManager* manager = m_frame->GetChannelManager();
        return m_frame->GetMergerThread() == nullptr && !manager->IsMergerRunning() &&
               m_frame->GetPendingDeviceChangeCount() == 0 && manager->GetChannelCount() == channels;
    }
    bool WaitSettled(int channels)
    {
        return HvTest::WaitUntil([&] { return Settled(channels); }, std::chrono::seconds(30));
    }
    // Lets the merge held in 100001's open go and frees what the close left
    // it.
    static void EndTheMergeTheCloseLeft(CLLChannelManager* manager, ISensorConfigureHost* configureHost,
                                        CDLSensorComm* comm)
    {
        ASSERT_EQ(KylSimHoldOpen("100001", 0), KYL_SUCCESS);
        ASSERT_TRUE(manager->WaitForMergerEnd(30000));
        // Its end event reaches the manager it was left, which tells nobody.
        HvTest::DispatchPendingEvents();
        // What the program's quick end leaves to the system.
        delete manager;
        delete configureHost;
        comm->CloseComm();
        delete comm;
    }
    CChannelNode* Node(const char* serial)
    {
        for (CChannelNode* node = m_frame->GetFirstListNode(); node; node = node->GetNext())
            if (std::string(node->SerialNumber) == serial)
                return node;
        return nullptr;
    }

    HvTest::CTempUserFolders m_folders;
    HvTest::CRecordingMessageBoxes m_boxes;
    CUIMainFrame* m_frame = nullptr;
    wxAssertHandler_t m_previousAssertHandler = nullptr;
};
} // namespace

TEST_F(MainFrameDeviceChainTest, TheFirstScanMakesNamedChannelsAndStartsTheRefreshTimer)
{
    BuildFrame("KYL-18P:100001,KYL-18P:100002");
    ASSERT_TRUE(WaitSettled(2));
    EXPECT_EQ(m_frame->GetChannelManager()->GetConnectedChannelNode("A"), Node("100001"));
    EXPECT_EQ(m_frame->GetChannelManager()->GetConnectedChannelNode("B"), Node("100002"));
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_frame->IsRefreshTimerRunning(); }));
    // The first scan is not counted; nothing was shown.
    EXPECT_EQ(m_frame->GetNewSensorCount(), 2);
    EXPECT_TRUE(m_frame->GetPendingSensorMessage().empty());
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // The channels got their settings; the Zero menu lists them and the
    // channel settings commands are enabled.
    EXPECT_TRUE(Node("100001")->HasSettings());
    wxMenuBar* menuBar = m_frame->GetMenuBar();
    const char* const names[] = {"A", "B"};
    for (int i = 0; i < 2; ++i)
    {
        wxMenuItem* item = menuBar->FindItem(ID_MENU_ZERO_CHANNEL_FIRST + i);
        ASSERT_NE(item, nullptr) << names[i];
        EXPECT_EQ(item->GetItemLabelText(), wxString::FromUTF8(names[i]));
        EXPECT_EQ(item->GetHelp(), wxS("Channel ") + wxString::FromUTF8(names[i]));
    }
    EXPECT_EQ(menuBar->FindItem(ID_MENU_ZERO_CHANNEL_FIRST + 2), nullptr);
    EXPECT_TRUE(menuBar->IsEnabled(ID_MENU_ZERO_ALL));
    EXPECT_TRUE(menuBar->IsEnabled(ID_MENU_CHANNEL_ASSIGNMENT));
    EXPECT_TRUE(menuBar->IsEnabled(ID_MENU_TRIGGER_SETTINGS));
    EXPECT_TRUE(m_frame->GetToolBar()->GetToolEnabled(ID_TOOL_CHANNEL_SETTINGS));
}

TEST_F(MainFrameDeviceChainTest, ASensorInUseIsShownAsTheMergersMessage)
{
    ASSERT_EQ(KylSimReset("KYL-18P:100001,KYL-18P:100002"), KYL_SUCCESS);
    ASSERT_EQ(KylSimSetInUse("100002", 1), KYL_SUCCESS);
    m_frame = new CUIMainFrame(nullptr, ID_MAINFRAME, PRODUCT_TITLE, wxDefaultPosition, wxDefaultSize,
                               wxDEFAULT_FRAME_STYLE);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return !m_frame->GetPendingSensorMessage().empty(); },
                                  std::chrono::seconds(30)));
    EXPECT_EQ(m_frame->GetPendingSensorMessage(), wxString(wxS("Sensor 'HVKYL::KYL-18P::100002' is in use!")));
    ASSERT_TRUE(WaitSettled(1));
    EXPECT_FALSE(Node("100002")->IsPresent());
}

TEST_F(MainFrameDeviceChainTest, SensorErrorsAndStatesFromDriverThreadsReachTheStoresOnTheGuiThread)
{
    BuildFrame("KYL-18P:100001,KYL-18P:100002");
    ASSERT_TRUE(WaitSettled(2));
    const int handle = Node("100001")->GetDriverHandle();
    HvZOR::CMessageStorage& errors = m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS);
    HvZOR::CMessageStorage& states = m_frame->GetMessageStore(CUIMainFrame::STORE_SENSOR_STATES);
    HvZOR::CMessageStorage& staging = m_frame->GetMessageStore(CUIMainFrame::STORE_STAGING);

    // Ignored codes (listed, and statuses without the sign bit), then one
    // that is stored; events arrive in order, so once the last is there the
    // others have been handled.
    // Above 0xE0000000 an error is not stored either.
    const uint32_t ignored[] = {0xD0000040u, 0xD0000089u, 0x00000005u, 0xE0000001u};
    for (uint32_t code : ignored)
        ASSERT_EQ(KylSimInjectError("100001", code), KYL_SUCCESS);
    ASSERT_EQ(KylSimInjectError("100001", KYL_ERROR_ZEROING_FAILED), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil(
        [&] { return errors.IsMessageAvailable(static_cast<int>(KYL_ERROR_ZEROING_FAILED), handle); }));
    const HvZOR::SMessageInfo entry = errors.GetMessageInfo(static_cast<int>(KYL_ERROR_ZEROING_FAILED), handle);
    EXPECT_EQ(entry.m_text, wxString(wxS("Zeroing failed: switch off the signal at the sensor input")));
    EXPECT_EQ(entry.m_title, entry.m_text);
    for (uint32_t code : ignored)
        EXPECT_FALSE(errors.IsMessageAvailable(static_cast<int>(code), handle)) << code;
    // The other sensor has nothing.
    EXPECT_FALSE(errors.IsSensorMessageAvailable(Node("100002")->GetDriverHandle()));
    // A truncated averaging filter has its own title and text.
    ASSERT_EQ(KylSimInjectError("100002", 0xD000000Cu), KYL_SUCCESS);
    const int other = Node("100002")->GetDriverHandle();
    ASSERT_TRUE(HvTest::WaitUntil([&] { return errors.IsMessageAvailable(static_cast<int>(0xD000000Cu), other); }));
    const HvZOR::SMessageInfo truncated = errors.GetMessageInfo(static_cast<int>(0xD000000Cu), other);
    EXPECT_EQ(truncated.m_title, wxS("Averaging Filter Truncated") + wxString(wxS(' '), 42));
    EXPECT_TRUE(truncated.m_text.StartsWith(wxS("The accuracy of the measurement may be restrained")));

    // A state is stored at once; waiting for a trigger only staged.
    ASSERT_EQ(KylSimInjectState("100001", 1), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return states.IsMessageAvailable(1, handle); }));
    EXPECT_EQ(Node("100001")->RunState.SensorState, 1);
    ASSERT_EQ(KylSimInjectState("100001", 2), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return staging.IsMessageAvailable(2, handle); }));
    EXPECT_FALSE(states.IsMessageAvailable(2, handle));
    ASSERT_EQ(KylSimInjectState("100001", 0), KYL_SUCCESS);
    ASSERT_TRUE(HvTest::WaitUntil([&] { return states.IsMessageAvailable(0, handle); }));
    EXPECT_FALSE(staging.IsSensorMessageAvailable(handle));
    EXPECT_FALSE(states.IsMessageAvailable(1, handle));
}

TEST_F(MainFrameDeviceChainTest, DeviceChangesDuringAMergeAreWorkedOffByFurtherScans)
{
    BuildFrame("KYL-18P:100001,KYL-18P:100002");
    ASSERT_TRUE(WaitSettled(2));
    // Three notifications in quick succession, the later ones while the
    // first one's merge still opens sensors.
    ASSERT_EQ(KylSimPlug("KYL-18P", "100003"), KYL_SUCCESS);
    ASSERT_EQ(KylSimPlug("KYL-18P", "100004"), KYL_SUCCESS);
    ASSERT_EQ(KylSimPlug("KYL-18P", "100005"), KYL_SUCCESS);
    ASSERT_TRUE(WaitSettled(5));
    const char* const names[] = {"A", "B", "C", "D", "E"};
    const char* const serials[] = {"100001", "100002", "100003", "100004", "100005"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_frame->GetChannelManager()->GetConnectedChannelNode(names[i]), Node(serials[i])) << names[i];

    // Unplugged, the sensor is closed and its node stays; plugged again it
    // gets its name back.
    ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
    ASSERT_TRUE(WaitSettled(4));
    EXPECT_FALSE(Node("100001")->IsPresent());
    EXPECT_EQ(Node("100001")->SensorHandle, 0u);
    EXPECT_EQ(m_frame->GetRemovedSensorCount(), 1);
    ASSERT_EQ(KylSimPlug("KYL-18P", "100001"), KYL_SUCCESS);
    ASSERT_TRUE(WaitSettled(5));
    EXPECT_EQ(m_frame->GetChannelManager()->GetConnectedChannelNode("A"), Node("100001"));
    EXPECT_EQ(m_frame->GetNewSensorCount(), 1);
}

TEST_F(MainFrameDeviceChainTest, ClosingWhileAMergeRunsWaitsForItWithoutDeadlock)
{
    BuildFrame("KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004");
    // Let the first scan start its merge, then close at once.
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_frame->GetMergerThread() != nullptr; }));
    m_frame->Close(true);
    EXPECT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; },
                                  std::chrono::seconds(30)));
}

TEST_F(MainFrameDeviceChainTest, DestroyingWhileAMergeRunsWaitsForIt)
{
    BuildFrame("KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004");
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_frame->GetMergerThread() != nullptr; }));
    // File > Exit destroys the frame without its close handler.
    wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
    m_frame->ProcessWindowEvent(exitCommand);
    EXPECT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; },
                                  std::chrono::seconds(30)));
}

// A sensor that never answers its open holds the first merge inside the
// driver. The close gives up on it after its wait and goes on without
// closing the driver under it or freeing what it uses; let go, the merge
// ends on them and its end reaches no window. Should the close wait for the
// merge, a watchdog lets the open go after a minute, so that the test ends.
TEST_F(MainFrameDeviceChainTest, AMergeStuckInASensorCallIsLeftItsDriverAndTheCloseEnds)
{
    BuildFrame("KYL-18P:100001 holdopen=1");
    ASSERT_TRUE(HvTest::WaitUntil([] { return KylSimCountHeldOpens() == 1; }, std::chrono::seconds(30)));
    CLLChannelManager* manager = m_frame->GetChannelManager();
    CDLSensorComm* comm = m_frame->GetSensorComm();
    ISensorConfigureHost* configureHost = m_frame->GetSensorConfigureHost();

    std::mutex watchdogMutex;
    std::condition_variable closeEnded;
    bool closed = false;
    std::atomic<bool> letGoByWatchdog{false};
    std::thread watchdog(
        [&]
        {
            std::unique_lock<std::mutex> lock(watchdogMutex);
            if (!closeEnded.wait_for(lock, std::chrono::seconds(60), [&] { return closed; }))
            {
                letGoByWatchdog = true;
                KylSimHoldOpen("100001", 0);
            }
        });
    m_frame->Close(true);
    const bool gone =
        HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }, std::chrono::seconds(90));
    {
        std::lock_guard<std::mutex> lock(watchdogMutex);
        closed = true;
    }
    closeEnded.notify_all();
    watchdog.join();
    m_frame = nullptr;
    EXPECT_TRUE(gone);
    EXPECT_FALSE(letGoByWatchdog) << "the close waited for the stuck merge";
    EXPECT_EQ(KylSimCountClosesDuringOpens(), 0) << "the driver was closed under the merge's open";
    EXPECT_TRUE(CUIMainFrame::WasDeviceMergeLeftRunning());

    EndTheMergeTheCloseLeft(manager, configureHost, comm);
}

// The close that leaves a stuck merge its driver detaches the window as the
// driver's handler. A driver call that had entered the handler before is
// held there while the close runs: the window goes only once that call has
// ended, so the call never goes on in a freed window.
TEST_F(MainFrameDeviceChainTest, ADriverCallInTheWindowsHandlerEndsBeforeTheCloseFreesTheWindow)
{
    ASSERT_EQ(KylSimReset("KYL-18P:100001 holdopen=1"), KYL_SUCCESS);
    m_frame = new CFrameHoldingADriverCall();
    ASSERT_TRUE(HvTest::WaitUntil([] { return KylSimCountHeldOpens() == 1; }, std::chrono::seconds(30)));
    CLLChannelManager* manager = m_frame->GetChannelManager();
    CDLSensorComm* comm = m_frame->GetSensorComm();
    ISensorConfigureHost* configureHost = m_frame->GetSensorConfigureHost();

    SHeldDriverCall& held = g_heldDriverCall;
    {
        std::lock_guard<std::mutex> lock(held.mutex);
        held.armed = true;
        held.inside = held.letGo = held.ended = false;
    }
    // A sensor plugged in: the driver's thread calls the handler.
    ASSERT_EQ(KylSimPlug("KYL-18P", "100002"), KYL_SUCCESS);
    {
        std::unique_lock<std::mutex> lock(held.mutex);
        ASSERT_TRUE(held.changed.wait_for(lock, std::chrono::seconds(30), [&] { return held.inside; }));
    }

    // The held call is let go once the close's detach waits for it.
    std::atomic<bool> testOver{false};
    std::thread letGo(
        [&]
        {
            while (!testOver && !comm->IsEventHandlerDetachWaiting())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            held.LetGo();
        });
    m_frame->Close(true);
    const bool gone =
        HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; }, std::chrono::seconds(90));
    bool endedBeforeTheWindowWent = false;
    {
        std::lock_guard<std::mutex> lock(held.mutex);
        endedBeforeTheWindowWent = held.ended;
    }
    testOver = true;
    letGo.join();
    m_frame = nullptr;
    ASSERT_TRUE(gone);
    EXPECT_TRUE(CUIMainFrame::WasDeviceMergeLeftRunning());
    EXPECT_TRUE(endedBeforeTheWindowWent) << "the window went while the driver's call was still in it";
    EXPECT_FALSE(comm->HasEventHandler());

    EndTheMergeTheCloseLeft(manager, configureHost, comm);
}

// F6, F7, F4 and F12 pressed as soon as the window shows, while the first
// merge still opens the sensors, and Tile queued behind them: the commands
// wait for the merge and the start-up task (here: the default window), then
// run in their order; nothing asks to save the set-up, the windows show their
// sensors, the menus work and the program closes.
TEST_F(MainFrameDeviceChainTest, CommandsDuringTheFirstMergeRunAfterTheStartupTask)
{
    bool chainRan = false;
    size_t windowsDuringMerge = 99;
    CAtMergerEnd duringMerge(
        [&]
        {
            chainRan = m_frame->IsDeviceChainRunning() && m_frame->GetMergerThread() != nullptr;
            for (int id : {ID_MENU_BURST_AVERAGE_WINDOW, ID_MENU_TIMESLOT_WINDOW, ID_MENU_CONTINUOUS_WINDOW,
                           ID_MENU_RECORDER})
            {
                wxCommandEvent command(wxEVT_MENU, id);
                m_frame->ProcessWindowEvent(command);
            }
            m_frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, ID_MENU_WINDOW_TILE));
            windowsDuringMerge = m_frame->GetMeasWindowCount();
        });
    BuildFrame("KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004");
    m_frame->Show();
    ASSERT_TRUE(HvTest::WaitUntil(
        [&] { return Settled(4) && !m_frame->IsDeviceChainRunning() && m_frame->GetMeasWindowCount() == 4; },
        std::chrono::seconds(60)));
    ASSERT_TRUE(duringMerge.Ran());
    EXPECT_TRUE(chainRan);
    // Nothing ran while the merger wrote the channel list.
    EXPECT_EQ(windowsDuringMerge, 0u);
    HvTest::DispatchPendingEvents();
    for (const HvTest::SRecordedBox& box : m_boxes.Boxes())
        ADD_FAILURE() << "box: " << box.text.utf8_str().data();
    EXPECT_TRUE(m_frame->IsEnabled());

    const int kinds[] = {MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_BURST, MEAS_WINDOW_TIMESLOT, MEAS_WINDOW_CONTINUOUS};
    for (size_t position = 0; position < 4; ++position)
    {
        CMeasWindowData* record = m_frame->GetMeasWindowRecord(position);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetWindowKind(), kinds[position]) << position;
        IMeasWindow* window = record->GetWindow();
        ASSERT_NE(window, nullptr);
        bool usesSensor = false;
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            usesSensor = usesSensor || window->UsesChannel(node);
        EXPECT_TRUE(usesSensor) << "window " << position << " shows no sensor";
    }
    // The last window opened is the active one; F12 showed its recorder.
    IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active, m_frame->GetMeasWindowRecord(3)->GetWindow());
    auto* numerical = dynamic_cast<CUINumericalMeasurementFrame*>(active->GetFrame());
    ASSERT_NE(numerical, nullptr);
    ASSERT_NE(numerical->GetRecorderWindow(), nullptr);
    EXPECT_TRUE(static_cast<wxWindow*>(numerical->GetRecorderWindow())->IsShown());

    EXPECT_TRUE(m_frame->GetUIStatusBar()->HasSensors());
    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_frame->IsRefreshTimerRunning(); }));
    wxMenuBar* menuBar = m_frame->GetMenuBar();
    EXPECT_TRUE(menuBar->IsEnabled(ID_MENU_ZERO_ALL));
    EXPECT_TRUE(menuBar->IsEnabled(ID_MENU_CHANNEL_ASSIGNMENT));
    EXPECT_NE(menuBar->FindItem(ID_MENU_ZERO_CHANNEL_FIRST + 3), nullptr);
    EXPECT_TRUE(menuBar->IsEnabled(ID_MENU_WINDOW_TILE));

    // With the chain over a command runs at once.
    wxCommandEvent closeWindow(wxEVT_MENU, ID_MENU_WINDOW_CLOSE);
    m_frame->ProcessWindowEvent(closeWindow);
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 3u);

    m_frame->Close(true);
    EXPECT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; },
                                  std::chrono::seconds(60)));
}

// A sensor plugged in later runs the same chain: a command that comes during
// its merge waits for it as well, while Exit does not wait and ends the
// program, dropping what waits.
TEST_F(MainFrameDeviceChainTest, CommandsDuringALaterMergeWaitForItAndExitDoesNot)
{
    BuildFrame("KYL-18P:100001,KYL-18P:100002");
    ASSERT_TRUE(HvTest::WaitUntil([&] { return Settled(2) && !m_frame->IsDeviceChainRunning(); },
                                  std::chrono::seconds(60)));
    const size_t openAtStart = m_frame->GetMeasWindowCount();
    {
        size_t windowsDuringMerge = 99;
        CAtMergerEnd duringMerge(
            [&]
            {
                wxCommandEvent open(wxEVT_MENU, ID_MENU_CONTINUOUS_WINDOW);
                m_frame->ProcessWindowEvent(open);
                windowsDuringMerge = m_frame->GetMeasWindowCount();
            });
        ASSERT_EQ(KylSimPlug("KYL-18P", "100003"), KYL_SUCCESS);
        ASSERT_TRUE(HvTest::WaitUntil(
            [&] { return Settled(3) && !m_frame->IsDeviceChainRunning() && duringMerge.Ran(); },
            std::chrono::seconds(60)));
        EXPECT_EQ(windowsDuringMerge, openAtStart);
        ASSERT_TRUE(HvTest::WaitUntil([&] { return m_frame->GetMeasWindowCount() == openAtStart + 1; }));
    }

    CAtMergerEnd duringMerge(
        [&]
        {
            wxCommandEvent another(wxEVT_MENU, ID_MENU_TRACE_WINDOW);
            m_frame->ProcessWindowEvent(another);
            wxCommandEvent exitCommand(wxEVT_MENU, ID_MENU_EXIT);
            m_frame->ProcessWindowEvent(exitCommand);
        });
    ASSERT_EQ(KylSimPlug("KYL-18P", "100004"), KYL_SUCCESS);
    EXPECT_TRUE(HvTest::WaitUntil([] { return CUIMainFrame::GetMainFrame() == nullptr; },
                                  std::chrono::seconds(60)));
    EXPECT_TRUE(duringMerge.Ran());
}
