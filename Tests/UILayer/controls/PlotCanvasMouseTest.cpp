// Plot canvas: zoom box, zoom stack, reference-marker drags, panning and the
// wheel, driven by synthetic mouse events under the test display.
#include "../PlotCanvasFixture.h"

using HvTest::PlotCanvasTest;
using HvZOR::CUIPlotCanvas;

namespace
{
// Graph (40, 30, 400, 500): 40 x 50 pixels per division. The X marker's
// hit square is centred 5 below its tip at (40 + 40 x position, 529).
wxPoint XMarkerGrip(int position)
{
    return wxPoint(40 + 40 * position, 534);
}

std::vector<std::string> Take(std::vector<std::string>& hooks)
{
    std::vector<std::string> taken;
    taken.swap(hooks);
    return taken;
}
} // namespace

TEST_F(PlotCanvasTest, ZoomBoxOnePixelWideZoomsNothingAndOnePixelHighZoomsXOnly)
{
    m_canvas->SetMouseMode(CUIPlotCanvas::MOUSE_ZOOM_BOX);
    Press({100, 100});
    Drag({100, 300});
    EXPECT_EQ(wxPoint(100, 100), m_canvas->GetZoomBoxStart());
    Release({100, 300});
    EXPECT_FALSE(m_canvas->IsZoomed());
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetXAxis().m_valuePerDivision);
    EXPECT_EQ(CUIPlotCanvas::NO_POINT, m_canvas->GetZoomBoxStart());

    // From graph x 60 to 159 (100 pixels = 25 units at 4 pixels per unit).
    Press({100, 100});
    Drag({199, 100});
    Release({199, 100});
    EXPECT_EQ(1u, m_canvas->GetZoomDepth());
    EXPECT_DOUBLE_EQ(2.475, m_canvas->GetXAxis().m_valuePerDivision); // (39.75 - 15) / 10
    // Reference 20 lies 5 units right of the box's left edge (15): division 2.
    EXPECT_EQ(2, m_canvas->GetXAxis().m_referencePosition);
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetYAxis().m_valuePerDivision);
    EXPECT_EQ((std::vector<std::string>{"zoomedIn0"}), Take(m_canvas->hooks)); // mode 4: no press hook

    m_canvas->ZoomOut(false);
    EXPECT_FALSE(m_canvas->IsZoomed());
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetXAxis().m_valuePerDivision);
    EXPECT_EQ(2, m_canvas->GetXAxis().m_referencePosition);
    EXPECT_EQ((std::vector<std::string>{"zoomedOut0", "zoomedOut1"}), Take(m_canvas->hooks));

    // Nothing to step back to: no hook.
    m_canvas->ZoomOut(false);
    m_canvas->ResetZoom();
    EXPECT_TRUE(m_canvas->hooks.empty());
}

TEST_F(PlotCanvasTest, TheZoomStackHoldsTwentyStepsAndResetRestoresTheFirst)
{
    // Graph rectangles: halve X and Y each time.
    m_canvas->ZoomToRect(0, 0, 201, 251);
    const double afterFirstX = m_canvas->GetXAxis().m_valuePerDivision;
    m_canvas->ZoomToRect(0, 0, 201, 251);
    m_canvas->ZoomToRect(0, 0, 201, 251);
    EXPECT_LT(m_canvas->GetXAxis().m_valuePerDivision, afterFirstX);
    m_canvas->ResetZoom();
    EXPECT_FALSE(m_canvas->IsZoomed());
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetXAxis().m_valuePerDivision);
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetYAxis().m_valuePerDivision);
    EXPECT_EQ(2, m_canvas->GetXAxis().m_referencePosition);
    EXPECT_EQ(2, m_canvas->GetYAxis().m_referencePosition);

    for (int i = 0; i < CUIPlotCanvas::MAX_ZOOM_DEPTH; ++i)
        m_canvas->ZoomToRect(0, 0, 300, 300);
    EXPECT_EQ(20u, m_canvas->GetZoomDepth());
    const double x = m_canvas->GetXAxis().m_valuePerDivision;
    m_canvas->hooks.clear();
    m_canvas->ZoomToRect(0, 0, 300, 300);
    EXPECT_EQ(20u, m_canvas->GetZoomDepth());
    EXPECT_DOUBLE_EQ(x, m_canvas->GetXAxis().m_valuePerDivision);
    EXPECT_TRUE(m_canvas->hooks.empty());

    // An empty stack gives the neutral entry.
    m_canvas->ResetZoom();
    const HvZOR::CZoomAttributes none = m_canvas->PopZoomAttributes(false);
    EXPECT_EQ(0, none.m_xReferencePosition);
    EXPECT_DOUBLE_EQ(1.0, none.m_yValuePerDivision);
}

TEST_F(PlotCanvasTest, AReleasedMarkerSnapsToTheNearestDivisionHalfwayDown)
{
    const struct
    {
        int releaseX;
        int position;
    } cases[] = {
        {40 + 3 * 40 + 20, 3}, // exactly half a division past 3: down
        {40 + 3 * 40 + 21, 4}, // one pixel more: up
        {1000, 10},            // beyond the right edge: the last column, division N
        {-50, 0},              // beyond the left edge
    };
    int position = 2;
    for (const auto& c : cases)
    {
        Press(XMarkerGrip(position));
        Drag({c.releaseX, 400});
        if (c.releaseX > 440)
        {
            EXPECT_EQ(439, m_canvas->GetXReferenceDragPoint().x);
        }
        Release({c.releaseX, 400});
        EXPECT_EQ(c.position, m_canvas->GetXAxis().m_referencePosition) << c.releaseX;
        EXPECT_DOUBLE_EQ(20.0, m_canvas->GetXAxis().m_referenceValue);
        position = c.position;
        Render(wxSize(460, 560)); // the marker where a paint puts it
    }
    const auto hooks = Take(m_canvas->hooks);
    EXPECT_EQ(4, std::count(hooks.begin(), hooks.end(), "reference0"));
    EXPECT_EQ(0, std::count(hooks.begin(), hooks.end(), "panStart"));
}

TEST_F(PlotCanvasTest, TheYMarkerDragsInModeZeroAndSnapsByYPixelToDivision)
{
    m_canvas->SetMouseMode(CUIPlotCanvas::MOUSE_NONE);
    // Y marker tip at (40, 430); its hit square is centred 5 to the left.
    Press({35, 430});
    Drag({300, 253}); // 26 pixels above division 5 (d = 276): past the half, up
    Release({300, 280});
    EXPECT_EQ(6, m_canvas->GetYAxis().m_referencePosition);
    // Mode 0: a drag inside the graph starts no pan.
    Press({200, 200});
    Drag({260, 200});
    Release({260, 200});
    EXPECT_DOUBLE_EQ(20.0, m_canvas->GetXAxis().m_referenceValue);
}

TEST_F(PlotCanvasTest, APanFollowsTheMouseAndPausesOutsideTheGraph)
{
    Press({200, 200});
    Drag({240, 200}); // 40 pixels = 10 units to the right
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetXAxis().m_referenceValue);
    Drag({600, 200}); // outside: nothing
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetXAxis().m_referenceValue);
    EXPECT_EQ(wxPoint(240, 200), m_canvas->GetLastPanPoint());
    Drag({260, 190}); // back inside: measured from the last point inside
    EXPECT_DOUBLE_EQ(5.0, m_canvas->GetXAxis().m_referenceValue);
    EXPECT_DOUBLE_EQ(20.0 - 10 / 5.0, m_canvas->GetYAxis().m_referenceValue);
    Release({260, 190});
    const auto hooks = Take(m_canvas->hooks);
    EXPECT_EQ("press", hooks.front());
    EXPECT_EQ(1, std::count(hooks.begin(), hooks.end(), "panStart"));
    EXPECT_EQ("panFinished", hooks.back());
    EXPECT_EQ("release", hooks[hooks.size() - 2]);
    EXPECT_EQ(CUIPlotCanvas::NO_POINT, m_canvas->GetLastPanPoint());
}

TEST_F(PlotCanvasTest, AClaimedPressStartsNoDrag)
{
    m_canvas->claimPress = true;
    Press({200, 200});
    Drag({240, 200}); // motion goes to the display's motion hook
    Release({240, 200});
    EXPECT_DOUBLE_EQ(20.0, m_canvas->GetXAxis().m_referenceValue);
    EXPECT_EQ((std::vector<std::string>{"press", "motion", "release"}), Take(m_canvas->hooks));
}

TEST_F(PlotCanvasTest, TheWheelScalesByATenthPerNotchAndNeverToZero)
{
    m_canvas->SetMouseMode(CUIPlotCanvas::MOUSE_NONE);
    Wheel(120);
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetXAxis().m_valuePerDivision);
    m_canvas->SetMouseMode(CUIPlotCanvas::MOUSE_ZOOM_BOX);
    Wheel(120);
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetXAxis().m_valuePerDivision);
    EXPECT_TRUE(m_canvas->hooks.empty());

    m_canvas->SetMouseMode(CUIPlotCanvas::MOUSE_PAN_X);
    Wheel(120);
    EXPECT_DOUBLE_EQ(11.0, m_canvas->GetXAxis().m_valuePerDivision);
    EXPECT_DOUBLE_EQ(10.0, m_canvas->GetYAxis().m_valuePerDivision);

    m_canvas->SetMouseMode(CUIPlotCanvas::MOUSE_PAN_XY);
    Wheel(-120);
    EXPECT_DOUBLE_EQ(9.9, m_canvas->GetXAxis().m_valuePerDivision);
    EXPECT_DOUBLE_EQ(9.0, m_canvas->GetYAxis().m_valuePerDivision);
    EXPECT_EQ((std::vector<std::string>{"scale0", "scale0", "scale1"}), Take(m_canvas->hooks));

    // Twelve notches back in one event would reach below 0: halved instead.
    Wheel(-12 * 120);
    EXPECT_DOUBLE_EQ(9.9 / 2, m_canvas->GetXAxis().m_valuePerDivision);
    EXPECT_DOUBLE_EQ(4.5, m_canvas->GetYAxis().m_valuePerDivision);
    // Ten notches reach exactly 0: halved as well.
    Wheel(-10 * 120);
    EXPECT_GT(m_canvas->GetXAxis().m_valuePerDivision, 0.0);
    EXPECT_GT(m_canvas->GetYAxis().m_valuePerDivision, 0.0);
}

TEST_F(PlotCanvasTest, TheTooltipFollowsTheDisplaysTextAndAPressClearsIt)
{
    m_canvas->toolTip = wxS("-12.5 dBm");
    Mouse(wxEVT_MOTION, {200, 200}, false);
    EXPECT_EQ(wxS("-12.5 dBm"), m_canvas->GetShownToolTipText());
    EXPECT_EQ(wxS("-12.5 dBm"), m_canvas->wxWindow::GetToolTipText());
    m_canvas->ClearToolTip();
    EXPECT_EQ(wxString(), m_canvas->GetShownToolTipText());
    m_canvas->toolTip = wxS("Marker 1");
    Press({200, 200});
    EXPECT_EQ(wxS("Marker 1"), m_canvas->GetShownToolTipText());
    Release({200, 200});
}
