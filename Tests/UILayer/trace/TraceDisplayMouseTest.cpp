// Grabbing and dragging on the trace display of the real trace window, with
// mouse events sent to the display as the toolkit sends them.
#include "TraceWindowFixture.h"

#include "ChannelNode.h"
#include "UITraceMarkerEntity.h"

using namespace HvTest;

namespace
{
class CMouse
{
public:
    explicit CMouse(HvZOR::CUITraceDisplay* display) : m_display(display) {}

    void Press(int x, int y) { Send(wxEVT_LEFT_DOWN, x, y, true); }
    void DragTo(int x, int y) { Send(wxEVT_MOTION, x, y, true); }
    void Release(int x, int y) { Send(wxEVT_LEFT_UP, x, y, false); }

    // Client pixels of a time, and the middle of the graph's height.
    int X(double time) const { return m_display->TimeToClientX(time); }
    int MidY() const { return m_display->GetGraphRect().y + m_display->GetGraphRect().height / 2; }

private:
    void Send(wxEventType type, int x, int y, bool leftDown)
    {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = leftDown;
        event.SetEventObject(m_display);
        m_display->GetEventHandler()->ProcessEvent(event);
    }

    HvZOR::CUITraceDisplay* m_display;
};

// Slots of 2 ms from 0 and gate 1 from 2 to 4 ms, both shown: the gate's end
// lies on slot 2's width handle.
void ShowSlotsAndGate(CUITraceFrame* window)
{
    window->GetDiagramRecord().TimeSlotViewable = true;
    window->GetDiagramRecord().ViewGate[0] = true;
    CUITimeSlotOverlay& slots = window->GetTraceDisplay()->GetTimeSlotOverlay();
    slots.m_start = 0.0;
    slots.m_width = 2e-3;
    slots.m_count = 2;
    slots.m_excludeStart = slots.m_excludeEnd = 0.0;
    slots.m_fenceOn = false;
    slots.m_locked = false;
    CUIGateOverlay& gate = window->GetTraceDisplay()->GetGateOverlay(0);
    gate.m_start = 2e-3;
    gate.m_length = 2e-3;
    gate.m_end = 4e-3;
    gate.m_fenceOn = false;
    gate.m_locked = false;
}
} // namespace

TEST_F(TraceWindowTest, ATimeSlotHandleBeatsACoincidentGateEdgeUnlessTheSlotsAreLocked)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    ASSERT_GT(display->GetGraphRect().width, 100);
    ShowSlotsAndGate(window);
    CMouse mouse(display);
    CUITimeSlotOverlay& slots = display->GetTimeSlotOverlay();
    CUIGateOverlay& gate = display->GetGateOverlay(0);

    mouse.Press(mouse.X(4e-3), mouse.MidY());
    EXPECT_TRUE(slots.m_dragWidth);
    EXPECT_FALSE(gate.m_dragEnd);
    // A width that leaves no room in the grabbed slot is ignored...
    slots.m_excludeStart = 1.5e-3;
    mouse.DragTo(mouse.X(1e-3), mouse.MidY());
    EXPECT_DOUBLE_EQ(slots.m_width, 2e-3);
    // ...one that does is taken.
    mouse.DragTo(mouse.X(5e-3), mouse.MidY());
    EXPECT_NEAR(slots.m_width, 2.5e-3, 1e-4);
    mouse.Release(mouse.X(5e-3), mouse.MidY());
    EXPECT_FALSE(slots.m_dragWidth);

    ShowSlotsAndGate(window);
    slots.m_locked = true;
    mouse.Press(mouse.X(4e-3), mouse.MidY());
    EXPECT_FALSE(slots.m_dragWidth);
    EXPECT_TRUE(gate.m_dragEnd);
    mouse.Release(mouse.X(4e-3), mouse.MidY());
}

TEST_F(TraceWindowTest, ALockedGateIsNotGrabbedAndSaysSo)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    ShowSlotsAndGate(window);
    window->GetDiagramRecord().TimeSlotViewable = false;
    CUIGateOverlay& gate = display->GetGateOverlay(0);
    gate.m_locked = true;
    CMouse mouse(display);
    mouse.Press(mouse.X(2e-3), mouse.MidY());
    EXPECT_FALSE(gate.m_dragStart);
    EXPECT_EQ(static_cast<wxWindow*>(display)->GetToolTipText(), wxS("Gate locked"));
    mouse.Release(mouse.X(2e-3), mouse.MidY());

    // Unlocked, a start dragged left of 0 stops at 0.
    gate.m_locked = false;
    mouse.Press(mouse.X(2e-3), mouse.MidY());
    ASSERT_TRUE(gate.m_dragStart);
    mouse.DragTo(display->GetGraphRect().x - 40, mouse.MidY());
    EXPECT_DOUBLE_EQ(gate.m_start, 0.0);
    EXPECT_DOUBLE_EQ(gate.m_end, 2e-3);
    mouse.Release(display->GetGraphRect().x - 40, mouse.MidY());
}

TEST_F(TraceWindowTest, AutomaticMarkersAndMarkersOnNoKnownTraceAreNotGrabbed)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    window->GetDiagramRecord().TimeSlotViewable = false;
    for (bool& view : window->GetDiagramRecord().ViewGate)
        view = false;
    CUITraceMarkerList& markers = window->GetMarkerList();
    markers.Clear();
    CUITraceMarker* peak = markers.AddMarker(wxS("Peak"));
    peak->SetType(CUITraceMarker::TYPE_AUTO_PEAK);
    CUITraceMarker* stray = markers.AddMarker(wxS("Stray"));
    stray->SetTraceIndex(9);
    CUITraceMarker* fixed = markers.AddMarker(wxS("Fixed"));
    for (CUITraceMarker* marker : {peak, stray, fixed})
    {
        marker->SetTimePosition(5e-3);
        marker->SetValid(true);
        marker->SetVisible(false);
    }
    CMouse mouse(display);
    for (CUITraceMarker* marker : {peak, stray})
    {
        marker->SetVisible(true);
        mouse.Press(mouse.X(5e-3), mouse.MidY());
        EXPECT_FALSE(marker->IsSelected()) << marker->GetName();
        mouse.Release(mouse.X(5e-3), mouse.MidY());
        marker->SetVisible(false);
    }
    // A fixed-time marker on no trace is grabbed and follows the mouse.
    fixed->SetVisible(true);
    mouse.Press(mouse.X(5e-3), mouse.MidY());
    ASSERT_TRUE(fixed->IsSelected());
    mouse.DragTo(mouse.X(6e-3), mouse.MidY());
    EXPECT_NEAR(fixed->GetTimePosition(), 6e-3, 1e-4);
    mouse.Release(mouse.X(6e-3), mouse.MidY());
    EXPECT_FALSE(fixed->IsSelected());
}

TEST_F(TraceWindowTest, ADelayMarkStopsAtTheSensorsRangeAndItsReleaseIsSentAndPublished)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    window->GetDiagramRecord().TimeSlotViewable = false;
    CUITriggerMark& mark = display->GetTriggerDelayMark(0);
    ASSERT_FALSE(mark.m_locked);
    // The sensor allows delays down to -1 ms.
    Channel("A")->ParamTable.SetNumericRange(9, 8, 5, 0.0f, 10.0f, -1e-3f);
    const double minimum = window->GetTriggerDelayMin(0);
    ASSERT_NEAR(minimum, -1e-3, 1e-9);
    CMouse mouse(display);
    const int above = display->GetGraphRect().y - 4;
    mouse.Press(mouse.X(mark.m_position), above);
    ASSERT_TRUE(mark.m_dragging.load());
    // Far right (-10 ms of delay): the mark stops at the sensor's -1 ms.
    const int right = display->GetGraphRect().x + display->GetGraphRect().width + 200;
    mouse.DragTo(right, above);
    EXPECT_DOUBLE_EQ(mark.m_delay, minimum);
    EXPECT_DOUBLE_EQ(mark.m_position, display->GetTriggerTimeMark().m_time - minimum);
    ClearLogs();
    mouse.Release(right, above);
    EXPECT_FALSE(mark.m_dragging.load());
    ASSERT_TRUE(LogHas("100001", "INIT:CONT ON"));
    const std::string log = CommandLog("100001");
    const size_t delay = log.find("TRIG:DEL ");
    ASSERT_NE(delay, std::string::npos);
    EXPECT_LT(delay, log.find("INIT:CONT ON"));
    EXPECT_DOUBLE_EQ(Channel("A")->Settings.Trigger.TriggerDelay.Get(), minimum);
}
