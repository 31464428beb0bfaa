// A task opened and saved unchanged is the file it was read from, in
// whatever state of the measurement the user saves: the real main window
// with the simulated sensors "A" and "B", one window of each kind opened by
// the Measure menu, saved stopped after a run, right after Start, or after
// it measured a while; opened again, brought to the same state and saved.
#include "../TaskFileWindowsFixture.h"

#include "ChannelNode.h"
#include "ContinuousNumericalDisplay.h"
#include "LLChannelManager.h"
#include "UIContinuousNumericalFrame.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

using namespace HvTest;

namespace
{
struct SSavedWindowKind
{
    const char* Name;
    int Command;
};

const SSavedWindowKind SAVED_WINDOW_KINDS[] = {
    {"Trace", ID_MENU_TRACE_WINDOW},         {"Continuous", ID_MENU_CONTINUOUS_WINDOW},
    {"Burst", ID_MENU_BURST_AVERAGE_WINDOW}, {"Gated", ID_MENU_GATED_WINDOW},
    {"TimeSlot", ID_MENU_TIMESLOT_WINDOW},   {"Statistics", ID_MENU_STATISTICS_WINDOW},
};

enum class ESavedState
{
    // Started, measured, stopped.
    StoppedAfterARun,
    // Saved at once after Start: the sensors' first reports are on their way.
    RightAfterStart,
    // Saved while measuring, once results came in.
    Measuring,
};

const char* SavedStateName(ESavedState state)
{
    switch (state)
    {
    case ESavedState::StoppedAfterARun:
        return "StoppedAfterARun";
    case ESavedState::RightAfterStart:
        return "RightAfterStart";
    case ESavedState::Measuring:
        return "Measuring";
    }
    return "";
}

using SSavedCase = std::tuple<SSavedWindowKind, ESavedState>;

void PrintTo(const SSavedWindowKind& kind, std::ostream* out)
{
    *out << kind.Name;
}

void PrintTo(ESavedState state, std::ostream* out)
{
    *out << SavedStateName(state);
}

// Generous: under a sanitizer on a loaded machine the first results after a
// start may take many seconds.
constexpr std::chrono::seconds RESULTS_WAIT(60);

class TaskFileSavedWhileMeasuringTest : public CTaskFileWindowsTest
{
protected:
    // Waits until the active window has shown new results from its first
    // measurement.
    bool WaitForResults()
    {
        IMeasWindow* window = m_frame->GetActiveMeasWindowEntry();
        if (auto* trace = dynamic_cast<CUITraceFrame*>(window))
        {
            HvZOR::CUITraceDisplay* display = trace->GetTraceDisplay();
            const std::uint64_t seen = display->GetIntakeBlockCount(0);
            return WaitUntil([&] { return display->GetIntakeBlockCount(0) > seen + 2; }, RESULTS_WAIT);
        }
        if (auto* numerical = dynamic_cast<CUIContinuousNumericalFrame*>(window))
        {
            CUIContinuousNumericalDisplay* display = numerical->GetDisplay();
            const std::uint64_t seen = display->GetUpdateCount(0);
            return WaitUntil([&] { return display->GetUpdateCount(0) >= seen + 3; }, RESULTS_WAIT);
        }
        if (auto* timeSlot = dynamic_cast<CUITimeSlotFrame*>(window))
        {
            const int seen = timeSlot->GetDataNoticeCount();
            return WaitUntil([&] { return timeSlot->GetDataNoticeCount() >= seen + 3; }, RESULTS_WAIT);
        }
        if (auto* statistics = dynamic_cast<HvZOR::CUIStatisticalFrame*>(window))
        {
            HvZOR::CUIStatisticalDisplay* display = statistics->GetDisplay();
            return WaitUntil([&]
                             { return display->IsDataAvailable(0) && display->GetStoredPointCount(0) > 0; },
                             RESULTS_WAIT);
        }
        ADD_FAILURE() << "no active measurement window";
        return false;
    }

    // The node of the connected sensor of this channel name.
    CChannelNode* Channel(const wxString& name)
    {
        return m_frame->GetChannelManager()->GetConnectedChannelNode(name);
    }
};

class TaskFileSavedInEachStateTest : public TaskFileSavedWhileMeasuringTest,
                                     public testing::WithParamInterface<SSavedCase>
{
protected:
    // Brings the measurement of the set-up just opened by the menu, or
    // loaded from its file, to the state.
    void Reach(ESavedState state, bool loaded)
    {
        if (loaded)
        {
            // A file saved while measuring measures when opened.
            ASSERT_EQ(state != ESavedState::StoppedAfterARun, m_frame->IsMeasuring());
            if (state == ESavedState::StoppedAfterARun)
                return;
        }
        else
        {
            ASSERT_FALSE(m_frame->IsMeasuring());
            Command(ID_MENU_START);
            ASSERT_TRUE(m_frame->IsMeasuring());
        }
        if (state == ESavedState::RightAfterStart)
            return;
        ASSERT_TRUE(WaitForResults());
        if (state == ESavedState::StoppedAfterARun)
            Command(ID_MENU_STOP);
    }
};
} // namespace

TEST_P(TaskFileSavedInEachStateTest, ATaskOpenedAndSavedUnchangedIsTheSameFile)
{
    const SSavedWindowKind& kind = std::get<0>(GetParam());
    const ESavedState state = std::get<1>(GetParam());
    // The sensors find their own trigger level: whenever their report comes,
    // the file keeps the level set.
    for (const wxString name : {wxS("A"), wxS("B")})
    {
        CChannelNode* channel = Channel(name);
        ASSERT_NE(channel, nullptr);
        ASSERT_FALSE(channel->Settings.Trigger.TriggerMode.Get());
    }
    Command(kind.Command);
    ASSERT_EQ(1u, m_frame->GetMeasWindowCount());
    ASSERT_NO_FATAL_FAILURE(Reach(state, false));
    const wxString first = m_files.SaveAs(*m_frame, "first.tsk");
    const std::string saved = CTaskFileWindows::Bytes(first);
    ASSERT_NE(saved.find("<GlobalStartFlag>"), std::string::npos);

    m_files.Load(*m_frame, first);
    ASSERT_EQ(1u, m_frame->GetMeasWindowCount());
    ASSERT_NO_FATAL_FAILURE(Reach(state, true));
    const std::string again = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "again.tsk"));
    EXPECT_EQ(saved, again) << CTaskFileWindows::FirstDifferingLine(saved, again);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndStates, TaskFileSavedInEachStateTest,
    testing::Combine(testing::ValuesIn(SAVED_WINDOW_KINDS),
                     testing::Values(ESavedState::StoppedAfterARun, ESavedState::RightAfterStart,
                                     ESavedState::Measuring)),
    [](const testing::TestParamInfo<SSavedCase>& info)
    { return std::string(std::get<0>(info.param).Name) + SavedStateName(std::get<1>(info.param)); });

// What a sensor reports reaches its channel at once and a trace's marks
// only with the notice queued after it: a save in between writes the
// channel's trigger level and delay, and the task opened again shows them.
TEST_F(TaskFileSavedWhileMeasuringTest, ATraceSavedBeforeItsChannelsNoticeArrivedKeepsTheChannelsTrigger)
{
    Command(ID_MENU_TRACE_WINDOW);
    auto* window = CTaskFileWindows::WindowAt<CUITraceFrame>(*m_frame, 0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(wxS("B"), window->GetTraceRecord(1).SelectedChannel);
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    ASSERT_NE(display->GetTriggerLevelMark(1).m_level, -20.0);
    CChannelNode* b = Channel(wxS("B"));
    ASSERT_NE(b, nullptr);
    // -20 dBm and 2 us, as "B" reports them; the notice is not sent.
    b->Settings.Trigger.TriggerLevel.Set(1e-5);
    b->Settings.Trigger.TriggerDelay.Set(2e-6);

    const wxString first = m_files.SaveAs(*m_frame, "first.tsk");
    const std::string saved = CTaskFileWindows::Bytes(first);
    EXPECT_NE(saved.find("<TriggerBar2>-20</TriggerBar2>"), std::string::npos);
    EXPECT_NE(saved.find("<PhysicalTrig2>2e-06</PhysicalTrig2>"), std::string::npos);

    m_files.Load(*m_frame, first);
    window = CTaskFileWindows::WindowAt<CUITraceFrame>(*m_frame, 0);
    ASSERT_NE(window, nullptr);
    display = window->GetTraceDisplay();
    EXPECT_NEAR(-20.0, display->GetTriggerLevelMark(1).m_level, 1e-9);
    EXPECT_NEAR(2e-6, display->GetTriggerDelayMark(1).m_delay, 1e-15);
    const std::string again = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "again.tsk"));
    EXPECT_EQ(saved, again) << CTaskFileWindows::FirstDifferingLine(saved, again);
}
