// Trace display overlays: gates and their too-short flags, the trigger marks
// (one per sensor, in the colour of its "Average" trace), time slots, the
// level text, the tooltips and the end of drags on a lost capture.
#include "TraceDisplayFixture.h"

using HvTest::CountColour;
using HvTest::IsColour;
using HvTest::TraceDisplayTest;

namespace
{
const wxColour RED(255, 0, 0);
const wxColour GREEN(0, 255, 0);
} // namespace

TEST_F(TraceDisplayTest, AGateShorterThanFourSampleSpacingsIsTooShort)
{
    // 0 .. 10 ms in 100 points: 0.1 ms between samples.
    ASSERT_TRUE(m_window->diagram.SetHorResolution(100));
    m_display->SetGate(0, STraceGateSpan{0.001, 3.9e-4, 0.0, 0.0, false, false}, false);
    m_display->SetGate(1, STraceGateSpan{0.001, 4.0e-4, 0.0, 0.0, false, true}, false);
    m_display->UpdateGateTooShortFlags();
    EXPECT_TRUE(m_display->GetGateOverlay(0).m_tooShort);
    EXPECT_FALSE(m_display->GetGateOverlay(1).m_tooShort);
    EXPECT_TRUE(m_window->Called("RebuildDescriptionEntries"));

    // Without a usable span or with two points nothing changes.
    m_window->calls.clear();
    m_display->SetGate(0, STraceGateSpan{0.001, 1.0, 0.0, 0.0, false, true}, false);
    m_window->diagram.XAxis.SetScale(0, 0.0, 1e-15); // a span of 1e-14
    m_display->UpdateGateTooShortFlags();
    ASSERT_TRUE(m_window->diagram.SetHorResolution(2));
    m_window->diagram.XAxis.SetScale(0, 0.0, 0.001);
    m_display->UpdateGateTooShortFlags();
    EXPECT_TRUE(m_display->GetGateOverlay(0).m_tooShort);
    EXPECT_FALSE(m_window->Called("RebuildDescriptionEntries"));
}

TEST_F(TraceDisplayTest, GatesOffTheGraphShowArrowsAndBarsAtTheEdge)
{
    m_window->diagram.ViewGate[0] = true;
    m_window->diagram.ViewGate[1] = true;
    m_window->diagram.GateColour = RED;
    m_window->diagram.FenceBarColour = GREEN;
    m_display->ApplyDiagramSettings();
    // Gate 1 lies left of the graph; gate 2 covers it.
    m_display->SetGate(0, STraceGateSpan{-0.005, 0.001, 0.0, 0.0, false, false}, false);
    m_display->SetGate(1, STraceGateSpan{-0.001, 0.02, 0.0, 0.0, false, false}, false);
    const wxImage image = Render();
    // Gate 2's bars run across the whole width, 5 pixels high at the bottom
    // and at the top of the graph.
    for (int x : {41, 240, 437})
    {
        EXPECT_TRUE(IsColour(image, x, 528, RED)) << x;
        EXPECT_TRUE(IsColour(image, x, 32, RED)) << x;
    }
    EXPECT_FALSE(IsColour(image, 240, 500, RED));
    // Gate 1's left arrow, 6 pixels below the top edge at the left.
    EXPECT_GT(CountColour(image, wxRect(41, 32, 6, 8), RED), 0);

    // Gates that are not shown draw nothing.
    m_window->diagram.ViewGate[1] = false;
    m_window->diagram.ViewGate[0] = false;
    EXPECT_EQ(CountColour(Render(), wxRect(40, 30, 400, 500), RED), 0);
}

TEST_F(TraceDisplayTest, TwoTracesOnOneSensorShowOneDelayAndOneLevelMarkInTheAverageColour)
{
    m_window->Bind(0, wxS("A"), PeakText);
    m_window->Bind(1, wxS("A"), AverageText);
    m_window->traces[0].Colour = RED;
    m_window->traces[1].Colour = GREEN;
    wxColour colour;
    ASSERT_TRUE(m_display->ChannelColourForSensor(wxS("A"), colour));
    EXPECT_EQ(colour, GREEN);
    EXPECT_FALSE(m_display->ChannelColourForSensor(wxS("B"), colour));

    // Channel 1's marks at 2 ms and -20 dBm, channel 2's at 6 ms and 0 dBm.
    m_display->SetTriggerDelayMark(-0.002, 0.002, 0);
    m_display->SetTriggerDelayMark(-0.006, 0.006, 1);
    m_display->SetTriggerLevelMark(0, -20.0, false, true);
    m_display->SetTriggerLevelMark(1, 0.0, false, true);
    m_display->SetShowTriggerLevel(true);
    const wxImage image = Render();
    // The delay mark: a triangle with its tip on the top edge (x 120).
    EXPECT_GT(CountColour(image, wxRect(117, 22, 7, 6), GREEN), 10);
    EXPECT_EQ(CountColour(image, wxRect(110, 15, 20, 15), RED), 0);
    EXPECT_EQ(CountColour(image, wxRect(270, 15, 20, 15), GREEN), 0);
    // The level mark: its box right of the graph at y 280.
    EXPECT_GT(CountColour(image, wxRect(441, 276, 8, 8), GREEN), 20);
    EXPECT_EQ(CountColour(image, wxRect(441, 176, 8, 8), GREEN), 0);
    EXPECT_EQ(CountColour(image, wxRect(441, 150, 9, 200), RED), 0);
}

TEST_F(TraceDisplayTest, ALevelOutsideTheGraphGivesOnlyAnArrowAtTheRightEdge)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].Colour = RED;
    m_display->SetShowTriggerLevel(true);
    m_display->SetTriggerLevelMark(0, 50.0, false, true); // above +30 dBm
    const wxImage above = Render();
    EXPECT_EQ(CountColour(above, wxRect(440, 30, 12, 500), RED), 0);
    EXPECT_GT(CountColour(above, wxRect(440, 19, 11, 11), RED), 0);
    // An external trigger has no level mark at all.
    m_display->SetTriggerLevelMark(0, -20.0, false, false);
    EXPECT_EQ(CountColour(Render(), wxRect(440, 0, 20, 560), RED), 0);
}

TEST_F(TraceDisplayTest, TheLevelTextIsInDbmWhateverTheDiagramUnit)
{
    struct Case
    {
        double level;
        const wxChar* unit;
        const char* text;
    };
    const Case cases[] = {
        {-20.0, DiagramUnitDbm, "   -20.0 dBm"},
        {86.99, DiagramUnitDbuv, "   -20.0 dBm"},
        {0.01, DiagramUnitWatt, "    10.0 dBm"},
        {-20.0, wxS("V"), "     0.0 dBm"},
        {5.0, DiagramUnitRatio, "     0.0 dBm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUITriggerLevelMark::LevelText(c.level, c.unit), c.text) << c.unit;
}

TEST_F(TraceDisplayTest, TimeSlotsDrawCountSlotsAndNothingForNone)
{
    m_window->diagram.TimeSlotViewable = true;
    const wxColour gates = CColourScheme::GetScheme()->GetColour(ZORCOL_GATES);
    const wxColour fence = CColourScheme::GetScheme()->GetColour(ZORCOL_FENCEBAR);
    STraceTimeSlotSpan span;
    span.firstSlotStart = 0.001;
    span.width = 0.002;
    m_display->SetTimeSlots(span, 0, false);
    EXPECT_EQ(CountColour(Render(), wxRect(40, 30, 400, 500), gates), 0);

    // One slot from 1 ms to 3 ms (x 80 to 160): bars 3 pixels high over the
    // slot, the closing line at its end.
    m_display->SetTimeSlots(span, 1, false);
    const wxImage one = Render();
    EXPECT_TRUE(IsColour(one, 120, 528, gates));
    EXPECT_FALSE(IsColour(one, 200, 528, gates) || IsColour(one, 200, 528, fence));
    EXPECT_GT(CountColour(one, wxRect(159, 40, 3, 480), gates), 100);
}

TEST_F(TraceDisplayTest, TooltipsNameTheReferenceMarksAndTriggerMarks)
{
    m_window->Bind(0, wxS("A"));
    m_display->SetTriggerDelayMark(-0.002, 0.002, 0); // x 120 above the graph
    m_display->SetTriggerLevelMark(0, -20.0, false, true);
    Render();
    const auto tooltipAt = [this](int x, int y)
    {
        Mouse(wxEVT_MOTION, wxPoint(x, y));
        return m_display->GetShownToolTipText();
    };
    EXPECT_EQ(tooltipAt(121, 20), "Physical Trigger (A) Delay -2.000 ms");
    EXPECT_EQ(tooltipAt(40, 20), "Delayed Trigger ");
    EXPECT_EQ(tooltipAt(40, 534), "Reference Time 0.000 s");
    EXPECT_EQ(tooltipAt(35, 180), "Reference Power 0.000 dBm");
    // Level marks only while shown.
    EXPECT_EQ(tooltipAt(200, 282), "");
    m_display->SetShowTriggerLevel(true);
    EXPECT_EQ(tooltipAt(200, 282), "Trigger Level (A)    -20.0 dBm");
    // A deselected channel has no marks to point at.
    m_window->traces[0].IsSelected = false;
    EXPECT_EQ(tooltipAt(121, 20), "");
}

TEST_F(TraceDisplayTest, MarkerTooltipsShowTheLinesOfTheMarkersType)
{
    m_window->Bind(0, wxS("A"));
    m_window->diagram.SetHorResolution(11);
    Feed(0, std::vector<double>(11, -20.0));
    CUITraceMarker* onTrace = m_markers.AddMarker(wxS("M1"));
    onTrace->SetTraceIndex(0);
    onTrace->SetType(CUITraceMarker::TYPE_FIXED_TIME);
    onTrace->SetTimePosition(0.005);
    CUITraceMarker* power = m_markers.AddMarker(wxS("M2"));
    power->SetType(CUITraceMarker::TYPE_FIXED_POWER);
    power->SetPowerLevel(DiagramUnitDbm, -50.0);
    const int evaluations = m_window->markerEvaluations;
    Render(); // evaluates the markers
    EXPECT_EQ(m_window->markerEvaluations, evaluations + 1);
    ASSERT_TRUE(onTrace->IsValid());
    ASSERT_TRUE(power->IsValid());

    wxString text;
    ASSERT_TRUE(m_display->GetMarkerToolTip(wxPoint(240, 280), text));
    EXPECT_EQ(text, "M1\r\n  T: 5.000 ms\r\n  P: -20.0 dBm");
    // A power marker without a trace: a line across at -50 dBm (y 430).
    ASSERT_TRUE(m_display->GetMarkerToolTip(wxPoint(100, 431), text));
    EXPECT_EQ(text, "M2\r\n  P: -50.0 dBm");
    EXPECT_FALSE(m_display->GetMarkerToolTip(wxPoint(100, 100), text));
}

TEST_F(TraceDisplayTest, ALostCaptureOutsideTheGraphEndsTheDragsLikeARelease)
{
    m_window->Bind(0, wxS("A"));
    m_display->GetTriggerDelayMark(0).m_dragging = true;
    m_display->SetTraceDragOffset(0, 12.0);
    Feed(0, {-20.0});
    m_display->SetTraceDragOffset(0, 12.0);

    // Inside the graph the drag goes on.
    Mouse(wxEVT_MOTION, wxPoint(200, 200));
    m_display->OnCaptureLost();
    EXPECT_TRUE(m_display->GetTriggerDelayMark(0).m_dragging.load());

    // Marks above the graph may be dragged up to 15 pixels below it.
    Mouse(wxEVT_MOTION, wxPoint(200, 540));
    m_display->OnCaptureLost();
    EXPECT_TRUE(m_display->GetTriggerDelayMark(0).m_dragging.load());

    Mouse(wxEVT_MOTION, wxPoint(440, 200));
    m_display->OnCaptureLost();
    EXPECT_FALSE(m_display->GetTriggerDelayMark(0).m_dragging.load());
    EXPECT_EQ(m_display->GetTraceDragOffset(0), 0.0);
    EXPECT_FALSE(m_display->IsTraceValid(0));
    const std::vector<std::string> expected = {"SendTriggerDelayToSensor 0", "PublishTriggerDelay 0"};
    EXPECT_EQ(m_window->calls, expected);

    // A gate drag ends with the gates published.
    m_window->calls.clear();
    m_display->GetGateOverlay(2).m_dragEnd = true;
    m_display->EndDrags();
    EXPECT_FALSE(m_display->GetGateOverlay(2).m_dragEnd);
    EXPECT_EQ(m_window->calls, std::vector<std::string>{"PublishGateOverlays"});
}
