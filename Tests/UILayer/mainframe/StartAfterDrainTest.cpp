// A window switched to while the measurement runs starts once the sensor of
// the window left has drained (50 ms after its stop). What ends the
// measurement or the windows within that drain ends the wait as well: Stop,
// Close Task, a task load; and a window closed meanwhile is never asked to
// start. The program's own continuous windows on the simulated sensors.
#include "../TaskFileWindowsFixture.h"

#include "CountedSleep.h"
#include "DialogAnsweredWhen.h"
#include "WindowDraws.h"

#include <wx/app.h>
#include <wx/file.h>
#include <wx/weakref.h>

#include <chrono>
#include <string>

using namespace HvTest;

namespace
{
const std::string CONTINUOUS_FUNCTION = "SENS:FUNC \"POW:AVG\"";

class StartAfterDrainTest : public CTaskFileWindowsTest
{
protected:
    // Two continuous windows on sensor "A", the second measuring; then
    // Window > Activate Next switches to the first, left while it measured.
    // Served at once and with no event loop run, so no timer can fire
    // before the case looks: the first window waits for its start while the
    // sensor drains.
    void SwitchWithinTheDrain()
    {
        Command(ID_MENU_CONTINUOUS_WINDOW);
        m_first = m_frame->GetActiveMeasWindowEntry();
        ASSERT_NE(m_first, nullptr);
        if (!m_frame->IsMeasuring())
            Command(ID_MENU_START);
        Command(ID_MENU_CONTINUOUS_WINDOW);
        m_second = m_frame->GetActiveMeasWindowEntry();
        ASSERT_NE(m_second, nullptr);
        ASSERT_NE(m_second, m_first);
        ASSERT_TRUE(WaitUntil([this] { return !IsPending(m_second) && Running("A"); }));
        m_frame->SetTaskModified(false);
        KylSimClearCommandLog("100001");

        wxCommandEvent next(wxEVT_MENU, ID_MENU_WINDOW_NEXT);
        m_frame->GetEventHandler()->ProcessEvent(next);
        ASSERT_EQ(m_frame->GetActiveMeasWindowEntry(), m_first);
        ASSERT_FALSE(IsPending(m_first));
        ASSERT_TRUE(IsPending(m_second));
        ASSERT_FALSE(Running("A"));
        ASSERT_TRUE(Manager().HasPendingDrains());
        ASSERT_TRUE(m_frame->IsStartWaitingForDrain());
        m_drainEnd = Manager().PendingDrainsEnd();
    }

    CLLChannelManager& Manager() { return *m_frame->GetChannelManager(); }
    bool Running(const char* channel)
    {
        CChannelNode* node = Channel(channel);
        return node && node->RunState.Running;
    }
    // Serves events until the moment the drain would have ended has passed.
    void ServeBeyondTheDrain()
    {
        const auto beyond = m_drainEnd + 4 * CLLChannelManager::DrainTime;
        WaitUntil([beyond] { return std::chrono::steady_clock::now() > beyond; });
    }

    IMeasWindow* m_first = nullptr;
    IMeasWindow* m_second = nullptr;
    std::chrono::steady_clock::time_point m_drainEnd;
};
} // namespace

// A window with nothing of the measurement to show (opened before the
// start, never activated since) waits unseen: the GUI thread does not sleep
// through the drain, the main window draws nothing meanwhile, and Stop
// within the drain gives the drawing back.
TEST_F(StartAfterDrainTest, AWindowWithNothingToShowWaitsUnseen)
{
    ASSERT_TRUE(WaitUntil([this] { return !m_frame->IsStartWaitingForDrain(); }));
    Command(ID_MENU_CONTINUOUS_WINDOW);
    IMeasWindow* unseen = m_frame->GetActiveMeasWindowEntry();
    Command(ID_MENU_CONTINUOUS_WINDOW);
    IMeasWindow* measuring = m_frame->GetActiveMeasWindowEntry();
    ASSERT_TRUE(unseen && measuring && unseen != measuring);
    if (!m_frame->IsMeasuring())
        Command(ID_MENU_START);
    ASSERT_TRUE(WaitUntil([&] { return !m_frame->IsStartWaitingForDrain() && !IsPending(measuring) && Running("A"); }));
    int drawnWhileWaiting = 0;
    CWindowDraws draws(m_frame,
                       [this, &drawnWhileWaiting]
                       {
                           if (m_frame->IsStartWaitingForDrain())
                               ++drawnWhileWaiting;
                       });
    ASSERT_TRUE(draws.IsWatching());

    const auto asleepBefore = CountedSleep::ThisThreadTotal();
    wxCommandEvent next(wxEVT_MENU, ID_MENU_WINDOW_NEXT);
    m_frame->GetEventHandler()->ProcessEvent(next);
    ASSERT_EQ(unseen, m_frame->GetActiveMeasWindowEntry());
    EXPECT_LT(CountedSleep::ThisThreadTotal() - asleepBefore, CLLChannelManager::DrainTime / 2);
    ASSERT_TRUE(m_frame->IsStartWaitingForDrain());
    m_frame->Refresh();
    ASSERT_TRUE(WaitUntil([this] { return !m_frame->IsStartWaitingForDrain(); }));
    EXPECT_EQ(0, drawnWhileWaiting);
    ASSERT_TRUE(WaitUntil([this] { return Running("A"); }));

    // Switched again, and stopped within the drain: drawn as it stands.
    Command(ID_MENU_WINDOW_NEXT);
    ASSERT_TRUE(WaitUntil([this] { return !m_frame->IsStartWaitingForDrain(); }));
    Command(ID_MENU_STOP);
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitUntil([this] { return Running("A"); }));
    m_frame->GetEventHandler()->ProcessEvent(next);
    ASSERT_TRUE(m_frame->IsStartWaitingForDrain());
    wxCommandEvent stop(wxEVT_MENU, ID_MENU_STOP);
    m_frame->GetEventHandler()->ProcessEvent(stop);
    const int drawsBefore = draws.Count();
    m_frame->Refresh();
    EXPECT_TRUE(WaitUntil([&] { return draws.Count() > drawsBefore; }));
}

// Close Task ends the wait with the windows: no start waits for a window
// that is gone, and the sensor's last results are dropped by the close.
TEST_F(StartAfterDrainTest, CloseTaskWithinTheDrainEndsTheWait)
{
    ASSERT_NO_FATAL_FAILURE(SwitchWithinTheDrain());
    wxCommandEvent close(wxEVT_MENU, ID_MENU_CLOSE_TASK);
    m_frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(0u, m_frame->GetMeasWindowCount());
    EXPECT_FALSE(m_frame->IsStartWaitingForDrain());
    EXPECT_FALSE(Manager().HasPendingDrains());

    ServeBeyondTheDrain();
    EXPECT_FALSE(Running("A"));
    EXPECT_FALSE(m_frame->IsMeasuring());
}

// Stop ends the wait: the window switched to does not start after the
// drain, and a Start within it starts the sensor once.
TEST_F(StartAfterDrainTest, StopWithinTheDrainEndsTheWait)
{
    ASSERT_NO_FATAL_FAILURE(SwitchWithinTheDrain());
    wxCommandEvent stop(wxEVT_MENU, ID_MENU_STOP);
    m_frame->GetEventHandler()->ProcessEvent(stop);
    EXPECT_FALSE(m_frame->IsStartWaitingForDrain());
    EXPECT_FALSE(Manager().HasPendingDrains());
    EXPECT_FALSE(Running("A"));

    wxCommandEvent start(wxEVT_MENU, ID_MENU_START);
    m_frame->GetEventHandler()->ProcessEvent(start);
    ASSERT_TRUE(Running("A"));
    ServeBeyondTheDrain();
    EXPECT_TRUE(Running("A"));
    EXPECT_TRUE(WaitUntil([] { return CountInLog("100001", START_COMMAND) >= 1; }));
    EXPECT_EQ(1, CountInLog("100001", CONTINUOUS_FUNCTION)) << CommandLog("100001");
    Command(ID_MENU_STOP);
}

// A task load within the drain: the task's own windows measure, and nothing
// waits to start a window of the task before.
TEST_F(StartAfterDrainTest, ATaskLoadWithinTheDrainEndsTheWait)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    if (!m_frame->IsMeasuring())
        Command(ID_MENU_START);
    const wxString path = m_files.SaveAs(*m_frame, "one.tsk");
    Command(ID_MENU_CLOSE_TASK);
    ASSERT_NO_FATAL_FAILURE(SwitchWithinTheDrain());

    EXPECT_TRUE(m_frame->LoadTaskFile(path, false));
    EXPECT_FALSE(m_frame->IsStartWaitingForDrain());
    ASSERT_EQ(1u, m_frame->GetMeasWindowCount());
    IMeasWindow* loaded = m_frame->GetActiveMeasWindowEntry();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return !IsPending(loaded) && Running("A"); }));
    ServeBeyondTheDrain();
    EXPECT_EQ(loaded, m_frame->GetActiveMeasWindowEntry());
    EXPECT_TRUE(Running("A"));
    Command(ID_MENU_STOP);
}

// A load refused within the drain replaces nothing: the window switched to
// measures, also when the box that tells of the refusal is open past the
// drain's end.
TEST_F(StartAfterDrainTest, ATaskLoadRefusedWithinTheDrainLeavesTheWindowSwitchedToMeasuring)
{
    const wxString path = m_files.WriteFile("old.tsk", "");
    {
        wxFile file(path, wxFile::write);
        const std::string old = "<Version>0.50</Version>\n<CRC>0</CRC>\n";
        ASSERT_TRUE(file.IsOpened() && file.Write(old.data(), old.size()) == old.size());
    }
    ASSERT_NO_FATAL_FAILURE(SwitchWithinTheDrain());

    // Answered once the drain is over.
    CDialogAnsweredWhen answer([this] { return !Manager().HasPendingDrains(); });
    // The toolkit's box, with its modal loop, in place of the recording one.
    SetMessageBoxPresenter(nullptr);
    EXPECT_FALSE(m_frame->LoadTaskFile(path, false));
    SetMessageBoxPresenter(&m_boxes);
    answer.Stop();
    ASSERT_TRUE(answer.DialogSeen());

    EXPECT_EQ(m_first, m_frame->GetActiveMeasWindowEntry());
    EXPECT_FALSE(IsPending(m_first));
    EXPECT_TRUE(WaitUntil([this] { return Running("A"); })) << "the window switched to did not start";
    Command(ID_MENU_STOP);
}

// Closed one after the other within the drain, the window left and then
// the window switched to: the start that waited is never made, nor is the
// window it waited for asked anything once it has gone.
TEST_F(StartAfterDrainTest, AWindowClosedWithinTheDrainIsNeverStarted)
{
    ASSERT_NO_FATAL_FAILURE(SwitchWithinTheDrain());
    const wxWeakRef<wxWindow> switchedTo(m_first->GetFrame());
    m_second->GetFrame()->Close();
    m_first->GetFrame()->Close();
    EXPECT_EQ(0u, m_frame->GetMeasWindowCount());
    // The toolkit's idle time destroys the closed windows, still within the
    // drain (no event loop has run since the switch); then the deferral's
    // end is served.
    wxTheApp->ProcessIdle();
    ASSERT_FALSE(switchedTo);
    EXPECT_TRUE(WaitUntil([this] { return !Manager().HasPendingDrains(); }));
    ServeBeyondTheDrain();
    EXPECT_FALSE(Running("A"));
    EXPECT_FALSE(m_frame->IsMeasuring());
}
