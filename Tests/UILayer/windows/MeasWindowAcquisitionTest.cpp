// A numerical window over the window base against the simulated sensors:
// only the active window acquires, a channel shared by two measurements
// starts once, results reach the window through its data thread, a sensor
// that leaves resets exactly its measurements, and renamed channels follow.
#include "../MeasWindowTestSupport.h"

#include "CountedSleep.h"
#include "SensorText.h"
#include "UIDataVisManager.h"

#include <wx/eventfilter.h>

#include <functional>

using namespace HvTest;

namespace
{
const std::string CONTINUOUS_START = "SENS:FUNC \"POW:AVG\"";

class MeasWindowAcquisitionTest : public CMeasWindowsTest
{
protected:
    void ClearLogs()
    {
        KylSimClearCommandLog("100001");
        KylSimClearCommandLog("100002");
    }
    bool Running(const char* channel)
    {
        CChannelNode* node = Channel(channel);
        return node && node->RunState.Running;
    }
    // A menu command served at once, without the events it queues.
    void CommandServedAtOnce(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
};
} // namespace

TEST_F(MeasWindowAcquisitionTest, OnlyTheActiveWindowAcquiresAndASharedChannelStartsOnce)
{
    CTestNumericWindow* shared = OpenNumeric();
    ASSERT_NE(shared, nullptr);
    shared->BindMeasurement(0, wxS("A"));
    shared->BindMeasurement(1, wxS("A"), wxS("Peak"));
    CTestNumericWindow* other = OpenNumeric();
    ASSERT_NE(other, nullptr);
    other->UnbindAll();
    other->BindMeasurement(0, wxS("B"));
    Activate(shared);
    ClearLogs();

    Command(ID_MENU_START);
    EXPECT_TRUE(Running("A"));
    EXPECT_FALSE(Running("B"));
    // The driver's commands reach the sensor through its communication thread.
    EXPECT_TRUE(WaitUntil([] { return CountInLog("100001", CONTINUOUS_START) >= 1; }));
    EXPECT_EQ(CountInLog("100001", CONTINUOUS_START), 1);
    EXPECT_EQ(CountInLog("100002", CONTINUOUS_START), 0);
    EXPECT_TRUE(shared->IsMeasuring(0));
    EXPECT_TRUE(shared->IsMeasuring(1));
    // Results travel through the data thread to the measurement that owns
    // the channel's buffer entry.
    EXPECT_TRUE(WaitUntil([&] { return shared->ResultCount(0) >= 2; }, std::chrono::seconds(20)));

    // Activating the other window stops the first one's channel and, once
    // its sensor has drained, starts its own.
    Activate(other);
    ASSERT_TRUE(WaitUntil([this] { return !m_frame->IsStartWaitingForDrain(); }));
    EXPECT_TRUE(IsPending(shared));
    EXPECT_FALSE(Running("A"));
    EXPECT_TRUE(Running("B"));
    EXPECT_FALSE(shared->IsMeasuring(0));
    EXPECT_FALSE(shared->IsMeasuring(1));
    EXPECT_TRUE(WaitUntil([] { return CountInLog("100002", CONTINUOUS_START) >= 1; }));
    EXPECT_EQ(CountInLog("100002", CONTINUOUS_START), 1);
    EXPECT_TRUE(WaitUntil([&] { return other->ResultCount(0) >= 1; }, std::chrono::seconds(20)));

    Command(ID_MENU_STOP);
    EXPECT_FALSE(Running("B"));
    EXPECT_FALSE(m_frame->IsMeasuring());
}

// The window that gives up the active place stops its channels together:
// both still wait for their sensors' last results (until 50 ms after the
// stop), in one wait of at most three sleeps, not one after the other's.
// (A slow machine may have spent the first of them before the wait.) The
// window switched to, which never measured, waits unseen meanwhile.
TEST_F(MeasWindowAcquisitionTest, TheWindowLeftStopsItsChannelsInOneDrain)
{
    CTestNumericWindow* left = OpenNumeric();
    ASSERT_NE(left, nullptr);
    left->UnbindAll();
    left->BindMeasurement(0, wxS("A"));
    left->BindMeasurement(1, wxS("B"));
    CTestNumericWindow* other = OpenNumeric();
    ASSERT_NE(other, nullptr);
    other->UnbindAll();
    ASSERT_TRUE(Activate(left));
    Command(ID_MENU_START);
    ASSERT_TRUE(Running("A"));
    ASSERT_TRUE(Running("B"));

    const long sleepsBefore = CountedSleep::ThisThreadCount();
    const auto switched = std::chrono::steady_clock::now();
    ASSERT_TRUE(Activate(other));
    ASSERT_TRUE(WaitUntil([this] { return !m_frame->IsStartWaitingForDrain(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - switched, CLLChannelManager::DrainTime);
    ASSERT_TRUE(WaitUntil([&] { return !Running("A") && !Running("B"); }));
    EXPECT_LE(CountedSleep::ThisThreadCount() - sleepsBefore, 3);
    EXPECT_FALSE(left->IsMeasuring(0));
    EXPECT_FALSE(left->IsMeasuring(1));
    Command(ID_MENU_STOP);
}

namespace
{
// Counts the paints of a window within the frame that come before its
// start.
class CPaintsBeforeStart : public wxEventFilter
{
public:
    CPaintsBeforeStart(wxWindow* frame, std::function<bool()> started)
        : m_frame(frame), m_started(std::move(started))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~CPaintsBeforeStart() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_PAINT && !m_started())
            for (auto* window = wxDynamicCast(event.GetEventObject(), wxWindow); window; window = window->GetParent())
                Count += window == m_frame ? 1 : 0;
        return Event_Skip;
    }
    int Count = 0;

private:
    wxWindow* m_frame;
    std::function<bool()> m_started;
};
} // namespace

// A window left during the measurement and switched to again is drawn as
// the active one at once, with its last results; its sensors start once the
// sensors of the window left have drained, and the GUI thread does not
// sleep through that drain. A switch overtaken within the drain starts only
// the window switched to last, and a window closed within it starts
// nothing. The case checks the order of what happens (drawn, drained,
// started), never the state at a moment of wall time, which a slow machine
// may spend beyond the drain.
TEST_F(MeasWindowAcquisitionTest, AWindowSwitchedBackToIsDrawnWhileTheWindowLeftDrains)
{
    CTestNumericWindow* first = OpenNumeric();
    ASSERT_NE(first, nullptr);
    first->UnbindAll();
    first->BindMeasurement(0, wxS("A"));
    CTestNumericWindow* second = OpenNumeric();
    ASSERT_NE(second, nullptr);
    second->UnbindAll();
    second->BindMeasurement(0, wxS("B"));
    Command(ID_MENU_START);
    ASSERT_TRUE(Running("B"));
    ASSERT_TRUE(Activate(first));
    ASSERT_TRUE(WaitUntil([&] { return Running("A") && first->ResultCount(0) >= 1; }, std::chrono::seconds(20)));

    // Back to the second window, left while it measured, by a click on its
    // tab.
    const auto asleepBefore = CountedSleep::ThisThreadTotal();
    const size_t startsBefore = second->StartsWhileDraining.size();
    CPaintsBeforeStart paints(second, [&] { return second->StartsWhileDraining.size() > startsBefore; });
    second->Activate();
    ASSERT_TRUE(WaitUntil([&] { return Running("B"); }));
    EXPECT_FALSE(IsPending(second));
    EXPECT_TRUE(IsPending(first));
    EXPECT_FALSE(Running("A"));
    ASSERT_EQ(second->StartsWhileDraining.size(), startsBefore + 1);
    EXPECT_FALSE(second->StartsWhileDraining.back()) << "started before the sensor of the window left had drained";
    EXPECT_GE(paints.Count, 1) << "the window switched to was not drawn before its start";
    EXPECT_LT(CountedSleep::ThisThreadTotal() - asleepBefore, CLLChannelManager::DrainTime / 2);
    EXPECT_TRUE(second->IsMeasuring(0));
    EXPECT_TRUE(WaitUntil([&] { return second->ResultCount(0) >= 1; }, std::chrono::seconds(20)));

    // Two switches within one drain (Window > Activate Next, served at once,
    // no event loop between them): only the last one's window starts.
    const size_t firstStarts = first->StartsWhileDraining.size();
    CommandServedAtOnce(ID_MENU_WINDOW_NEXT);
    ASSERT_EQ(m_frame->GetActiveMeasWindowEntry(), first);
    CommandServedAtOnce(ID_MENU_WINDOW_NEXT);
    ASSERT_EQ(m_frame->GetActiveMeasWindowEntry(), second);
    ASSERT_TRUE(m_frame->IsStartWaitingForDrain());
    ASSERT_TRUE(WaitUntil([&] { return !m_frame->IsStartWaitingForDrain() && Running("B"); }));
    EXPECT_EQ(first->StartsWhileDraining.size(), firstStarts);
    EXPECT_FALSE(Running("A"));
    EXPECT_TRUE(IsPending(first));
    EXPECT_FALSE(first->IsMeasuring(0));

    // Closed within the drain, the window switched to starts nothing; the
    // window that takes its place measures.
    CommandServedAtOnce(ID_MENU_WINDOW_NEXT);
    ASSERT_EQ(m_frame->GetActiveMeasWindowEntry(), first);
    ASSERT_TRUE(m_frame->IsStartWaitingForDrain());
    first->Close();
    ASSERT_EQ(m_frame->GetMeasWindowCount(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return !m_frame->IsStartWaitingForDrain() && Running("B"); }));
    EXPECT_FALSE(Running("A"));
    EXPECT_FALSE(IsPending(second));
    Command(ID_MENU_STOP);
}

namespace
{
// Counts the paints of the tabbed client (tabs and pages) that happen while
// both windows' titles say " (pending)": the state between the one's stop
// and the other's start within one activation.
class CHalfSwitchPaints : public wxEventFilter
{
public:
    CHalfSwitchPaints(IMeasWindow* left, IMeasWindow* activated) : m_left(left), m_activated(activated)
    {
        wxEvtHandler::AddFilter(this);
    }
    ~CHalfSwitchPaints() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_PAINT && Pending(m_left) && Pending(m_activated) &&
            InClient(wxDynamicCast(event.GetEventObject(), wxWindow)))
            ++Count;
        return Event_Skip;
    }
    int Count = 0;

private:
    static bool Pending(IMeasWindow* window) { return window->GetFrame()->GetTitle().Contains(PENDING_TITLE_SUFFIX); }
    // The tabbed client (its tabs and pages) or a window within it.
    bool InClient(const wxWindow* window) const
    {
        const wxWindow* client = m_left->GetFrame()->GetParent();
        for (; window; window = window->GetParent())
            if (window == client)
                return true;
        return false;
    }
    IMeasWindow* m_left;
    IMeasWindow* m_activated;
};
} // namespace

// Both titles change at a switch; the tabs are painted once the switch is
// done, never halfway with both windows pending (and the GUI thread does
// not paint them once per title meanwhile).
TEST_F(MeasWindowAcquisitionTest, ASwitchPaintsNothingHalfDone)
{
    CTestNumericWindow* left = OpenNumeric();
    ASSERT_NE(left, nullptr);
    left->UnbindAll();
    left->BindMeasurement(0, wxS("A"));
    CTestNumericWindow* other = OpenNumeric();
    ASSERT_NE(other, nullptr);
    other->UnbindAll();
    other->BindMeasurement(0, wxS("B"));
    ASSERT_TRUE(Activate(left));
    Command(ID_MENU_START);
    ASSERT_TRUE(IsPending(other));

    CHalfSwitchPaints paints(left, other);
    ASSERT_TRUE(Activate(other));
    ASSERT_TRUE(WaitUntil([&] { return IsPending(left) && !IsPending(other); }));
    DispatchPendingEvents();
    EXPECT_EQ(paints.Count, 0);
    Command(ID_MENU_STOP);
}

TEST_F(MeasWindowAcquisitionTest, AWindowOpenedDuringAMeasurementTakesOverItsChannelsWhenActivated)
{
    CTestNumericWindow* first = OpenNumeric();
    ASSERT_NE(first, nullptr);
    first->UnbindAll();
    first->BindMeasurement(0, wxS("A"));
    Command(ID_MENU_START);
    ASSERT_TRUE(first->IsMeasuring(0));

    // The new window copies the first one's set-up: the same channel, which
    // the first window still holds while the new one is being built.
    CTestNumericWindow* second = OpenNumeric();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(m_frame->GetActiveMeasWindowEntry(), second);
    // It starts once the sensor of the first one has drained.
    ASSERT_TRUE(WaitUntil([this] { return !m_frame->IsStartWaitingForDrain(); }));
    EXPECT_TRUE(m_frame->IsMeasuring());
    EXPECT_TRUE(IsPending(first));
    EXPECT_FALSE(IsPending(second));
    EXPECT_FALSE(first->IsMeasuring(0));
    EXPECT_TRUE(second->IsMeasuring(0));
    EXPECT_TRUE(Running("A"));
    EXPECT_TRUE(WaitUntil([&] { return second->ResultCount(0) >= 2; }, std::chrono::seconds(20)));
    Command(ID_MENU_STOP);
    EXPECT_FALSE(Running("A"));
}

TEST_F(MeasWindowAcquisitionTest, StoppingOneOfTwoMeasurementsOfAChannelKeepsItRunning)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    window->BindMeasurement(0, wxS("A"));
    window->BindMeasurement(2, wxS("A"));
    Command(ID_MENU_START);
    ASSERT_TRUE(Running("A"));

    window->StopMeasurementChannel(0, true);
    EXPECT_TRUE(Running("A"));
    EXPECT_TRUE(window->IsMeasuring(2));
    window->StopMeasurementChannel(2, true);
    EXPECT_FALSE(Running("A"));
    // The entry of the stopped channel is empty.
    CBuffers* read = reinterpret_cast<CBuffers*>(1);
    window->GetDataThread()->GetBuffers(0, nullptr, &read, nullptr);
    EXPECT_EQ(read, nullptr);
}

TEST_F(MeasWindowAcquisitionTest, ASensorThatLeavesResetsExactlyItsMeasurements)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    window->BindMeasurement(0, wxS("A"));
    window->BindMeasurement(1, wxS("B"));
    window->BindMeasurement(3, wxS("A"));
    Command(ID_MENU_START);
    ASSERT_TRUE(Running("A"));

    ASSERT_EQ(KylSimUnplug("100001"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return Settled(1) && window->ResetIndexes.size() >= 2; }, std::chrono::seconds(30)));
    EXPECT_EQ(window->ResetIndexes, (std::vector<int>{0, 3}));
    EXPECT_EQ(window->Entities.MeasEntities[1].SelectedChannel, wxS("B"));
    // The active window used the sensor: its measurement stopped, as Stop
    // would stop it, also on the other channel.
    EXPECT_FALSE(window->IsMeasuring(0));
    EXPECT_FALSE(window->IsMeasuring(1));
    EXPECT_FALSE(m_frame->IsMeasuring());
}

TEST_F(MeasWindowAcquisitionTest, RenamedChannelsFollowAndTheTableTakesAtMost128Pairs)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    window->BindMeasurement(0, wxS("A"));
    window->BindMeasurement(1, wxS("B"));
    window->BindMeasurement(2, wxS("C"));

    std::vector<wxString> oldNames(130);
    std::vector<wxString> newNames(130);
    for (size_t row = 0; row < oldNames.size(); ++row)
    {
        oldNames[row] = wxString::Format(wxS("X%d"), static_cast<int>(row));
        newNames[row] = wxString::Format(wxS("Y%d"), static_cast<int>(row));
    }
    oldNames[5] = wxS("A");
    newNames[5] = wxS("First");
    oldNames[127] = wxS("B");
    newNames[127] = wxS("Second");
    // Row 128 lies beyond the table.
    oldNames[128] = wxS("C");
    newNames[128] = wxS("Third");
    m_frame->NotifyOnChannelNamesChange(130, oldNames.data(), newNames.data());
    EXPECT_EQ(window->GetRenameCount(), 128);
    EXPECT_EQ(window->Entities.MeasEntities[0].SelectedChannel, wxS("First"));
    EXPECT_EQ(window->Entities.MeasEntities[1].SelectedChannel, wxS("Second"));
    EXPECT_EQ(window->Entities.MeasEntities[2].SelectedChannel, wxS("C"));
    EXPECT_EQ(window->Received.Count(NOTIFY_WINDOW_CHANNEL_NAMES), 1);
}

TEST_F(MeasWindowAcquisitionTest, ANameWithoutAnExactNarrowFormStartsNoChannel)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    // "A" followed by a character the channel names cannot hold.
    window->BindMeasurement(0, wxString(wxS("A")) + wxUniChar(0x4E2D));
    ClearLogs();
    Command(ID_MENU_START);
    EXPECT_FALSE(Running("A"));
    EXPECT_FALSE(window->IsMeasuring(0));
    EXPECT_EQ(CountInLog("100001", CONTINUOUS_START), 0);
}

TEST_F(MeasWindowAcquisitionTest, ClosingAMeasuringWindowStopsItsChannelsAndEndsItsThreads)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    window->BindMeasurement(0, wxS("A"));
    window->BindMeasurement(1, wxS("B"));
    Command(ID_MENU_START);
    ASSERT_TRUE(Running("A") && Running("B"));
    ASSERT_TRUE(WaitUntil([&] { return window->ResultCount(0) >= 1; }, std::chrono::seconds(20)));

    window->Close();
    EXPECT_FALSE(Running("A"));
    EXPECT_FALSE(Running("B"));
    EXPECT_TRUE(window->IsShutDown());
    EXPECT_EQ(window->GetDataThread(), nullptr);
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 0u);
    // Without a window the measuring flag goes.
    EXPECT_FALSE(m_frame->IsMeasuring());
}
