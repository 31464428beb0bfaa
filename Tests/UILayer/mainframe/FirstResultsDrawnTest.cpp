// A window that starts with nothing of the measurement to show is first
// drawn with its sensors' first results: the windows of a task just opened,
// first activated, with the program's own windows on the simulated sensors
// "A" and "B", measuring. Not with "---" and an empty diagram that the
// results fill a moment later. The statistics window, whose results take
// about two seconds, is drawn at once; the opened task's own active window
// is drawn in the open's frame, with the busy cursor until then.
#include "../TaskFileWindowsFixture.h"

#include "ChannelNode.h"
#include "ContinuousNumericalDisplay.h"
#include "FirstResultsHold.h"
#include "LLChannelManager.h"
#include "RecordingFileChoosers.h"
#include "UIContinuousNumericalFrame.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"
#include "WindowDraws.h"

#include <wx/utils.h>

#include <string>
#include <vector>

using namespace HvTest;

namespace
{
class FirstResultsDrawnTest : public CTaskFileWindowsTest
{
protected:
    // Results come late on a slow machine: only they end a hold here.
    void SetUp() override
    {
        m_waitBefore = CFirstResultsHold::SetMaxWait(std::chrono::seconds(30));
        CTaskFileWindowsTest::SetUp();
    }
    void TearDown() override
    {
        CTaskFileWindowsTest::TearDown();
        CFirstResultsHold::SetMaxWait(m_waitBefore);
    }

    // The windows of the kinds, in tab order, measuring, saved tabbed and
    // opened again by File > Open: the last one is the active one, the
    // others were never activated since.
    void OpenTaskOfWindows(const std::vector<int>& menuIds)
    {
        for (int id : menuIds)
            Command(id);
        ASSERT_EQ(menuIds.size(), m_frame->GetMeasWindowCount());
        if (!m_frame->IsMeasuring())
            Command(ID_MENU_START);
        ASSERT_TRUE(m_frame->IsMeasuring());
        const wxString path = m_files.SaveAs(*m_frame, "opened.tsk");
        CRecordingFileChoosers chooser;
        chooser.QueueAnswer(path);
        m_frame->SetTaskModified(false);
        Command(ID_MENU_OPEN_TASK);
        ASSERT_EQ(menuIds.size(), m_frame->GetMeasWindowCount());
        IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
        ASSERT_TRUE(active && WaitUntil([active] { return !IsPending(active); }));
    }

    IMeasWindow* WindowOfKind(int kind) const
    {
        for (size_t position = 0; position < m_frame->GetMeasWindowCount(); ++position)
        {
            IMeasWindow* window = m_frame->GetMeasWindowRecord(position)->GetWindow();
            if (window->GetWindowType() == kind)
                return window;
        }
        return nullptr;
    }

    bool ChannelRuns(const wxString& name) const
    {
        const CChannelNode* node = m_frame->GetChannelManager()->GetConnectedChannelNode(name);
        return node && node->RunState.Running;
    }

    // Whether the window shows a result of each sensor it measures on: a
    // value in each measuring read-out, a trace of each running channel.
    bool ShowsResults(IMeasWindow* window) const
    {
        if (auto* numerical = dynamic_cast<CUIContinuousNumericalFrame*>(window))
        {
            bool any = false;
            for (int measurement = 0; measurement < CUINumericalMeasurementFrame::MAX_MEASUREMENTS;
                 ++measurement)
            {
                if (!numerical->IsMeasuring(measurement))
                    continue;
                any = true;
                if (!numerical->GetDisplay()->HasValue(measurement))
                    return false;
            }
            return any;
        }
        if (auto* trace = dynamic_cast<CUITraceFrame*>(window))
        {
            bool any = false;
            for (int t = 0; t < 4; ++t)
            {
                if (!ChannelRuns(trace->GetTraceSensorName(t)))
                    continue;
                any = true;
                if (!trace->GetTraceDisplay()->IsTraceValid(t))
                    return false;
            }
            return any;
        }
        return false;
    }

    // The window is the active one, its title no longer pending.
    bool ShownActive(IMeasWindow* window) const
    {
        return m_frame->GetActiveMeasWindowEntry() == window && !IsPending(window);
    }

    std::chrono::milliseconds m_waitBefore{};
};
} // namespace

// Window > Activate Next from the opened task's active time-slot window on,
// each window once: what the first drawing that shows it active holds.
TEST_F(FirstResultsDrawnTest, AJustOpenedTasksWindowsAreFirstDrawnWithTheirResults)
{
    OpenTaskOfWindows({ID_MENU_CONTINUOUS_WINDOW, ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW,
                       ID_MENU_TIMESLOT_WINDOW});
    ASSERT_EQ(MEAS_WINDOW_TIMESLOT, m_frame->GetActiveMeasWindowEntry()->GetWindowType());
    const struct
    {
        int Kind;
        bool DrawnWithResults;
    } switches[] = {
        {MEAS_WINDOW_CONTINUOUS, true}, {MEAS_WINDOW_TRACE, true}, {MEAS_WINDOW_STATISTICS, false}};
    for (const auto& to : switches)
    {
        IMeasWindow* window = WindowOfKind(to.Kind);
        ASSERT_TRUE(window);
        std::vector<bool> drawnWithResults;
        CWindowDraws draws(m_frame,
                           [&]
                           {
                               if (ShownActive(window))
                                   drawnWithResults.push_back(ShowsResults(window));
                           });
        ASSERT_TRUE(draws.IsWatching());
        Command(ID_MENU_WINDOW_NEXT);
        ASSERT_EQ(window, m_frame->GetActiveMeasWindowEntry());
        const std::string kind = MeasWindowKindName(to.Kind).ToStdString();
        // Started once the sensors of the window left have drained. The
        // statistics window's sensors average about two seconds for a
        // result: it holds nothing back meanwhile.
        ASSERT_TRUE(WaitUntil([this] { return !m_frame->IsStartWaitingForDrain(); })) << kind;
        if (!to.DrawnWithResults)
        {
            EXPECT_FALSE(window->HoldsDrawingForFirstResults()) << kind;
        }

        ASSERT_TRUE(WaitUntil([&] { return !drawnWithResults.empty(); })) << kind;
        EXPECT_EQ(to.DrawnWithResults, drawnWithResults.front()) << kind << " in its first drawing";
        EXPECT_FALSE(window->HoldsDrawingForFirstResults()) << kind;
    }
}

// The opened task's active window starts within the open: it is drawn with
// the other windows in the open's own frame, while the cursor is busy, not
// held for its results beyond it (the open ends the busy cursor with that
// frame).
TEST_F(FirstResultsDrawnTest, TheOpenedTasksActiveWindowIsDrawnInTheOpensFrame)
{
    OpenTaskOfWindows({ID_MENU_TRACE_WINDOW, ID_MENU_CONTINUOUS_WINDOW});
    const wxString path = m_files.FileName("opened.tsk");
    std::vector<bool> busyWhenDrawn;
    const IMeasWindow* before = m_frame->GetActiveMeasWindowEntry();
    CWindowDraws draws(m_frame,
                       [&]
                       {
                           IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
                           if (active && active != before && ShownActive(active))
                               busyWhenDrawn.push_back(wxIsBusy());
                       });
    ASSERT_TRUE(draws.IsWatching());
    CRecordingFileChoosers chooser;
    chooser.QueueAnswer(path);
    m_frame->SetTaskModified(false);

    wxCommandEvent open(wxEVT_MENU, ID_MENU_OPEN_TASK);
    m_frame->GetEventHandler()->ProcessEvent(open);
    IMeasWindow* active = m_frame->GetActiveMeasWindowEntry();
    ASSERT_TRUE(active && active != before);
    ASSERT_EQ(MEAS_WINDOW_CONTINUOUS, active->GetWindowType());
    EXPECT_FALSE(active->HoldsDrawingForFirstResults());

    ASSERT_TRUE(WaitUntil([&] { return !busyWhenDrawn.empty(); }));
    EXPECT_TRUE(busyWhenDrawn.front());
    EXPECT_TRUE(WaitUntil([] { return !wxIsBusy(); }));
}
