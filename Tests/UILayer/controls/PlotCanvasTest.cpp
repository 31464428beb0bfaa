// Plot canvas: geometry, transforms, labels and the picture on a memory DC.
#include "../PlotCanvasFixture.h"

#include "ColourScheme.h"

#include <cmath>

using HvTest::CTestPlotDisplay;
using HvTest::HasColourNear;
using HvTest::PlotCanvasTest;
using HvZOR::CUIPlotCanvas;

TEST_F(PlotCanvasTest, GraphRectAndTransformsFollowTheScale)
{
    // 460 x 560 client: 400 x 500 graph, 40 and 50 pixels per division.
    EXPECT_EQ(wxRect(40, 30, 400, 500), m_canvas->GetGraphRect());
    // Defaults: reference 20 at division 2, 10 per division: the X axis
    // starts at 0, 4 pixels per unit; Y 5 pixels per unit.
    EXPECT_EQ(100, m_canvas->XValueToPixel(25.0));
    EXPECT_EQ(-1, m_canvas->XValueToPixel(-0.3)); // truncated towards zero
    EXPECT_EQ(0, m_canvas->XValueToPixel(-0.2));
    EXPECT_EQ(150, m_canvas->YValueToPixel(30.0));
    EXPECT_DOUBLE_EQ(25.0, m_canvas->XPixelToValue(100));
    EXPECT_DOUBLE_EQ(30.0, m_canvas->YPixelToValue(150));
    EXPECT_DOUBLE_EQ(10.0, m_canvas->XPixelsToValueSpan(40));
    EXPECT_DOUBLE_EQ(5.0, m_canvas->GetYPixelsPerUnit());
    EXPECT_EQ(40, m_canvas->GetXPixelsPerDivision());
    EXPECT_EQ(430, m_canvas->GetYDivisionPixel(2));
    EXPECT_EQ(wxPoint(60, 430), m_canvas->GraphToClient(wxPoint(20, 100)));
    EXPECT_EQ(wxPoint(20, 100), m_canvas->ClientToGraph(wxPoint(60, 430)));
    EXPECT_EQ(wxPoint(40, 529), m_canvas->ClampToGraphRect(wxPoint(-5, 900)));
    EXPECT_EQ(wxPoint(439, 30), m_canvas->ClampToGraphRect(wxPoint(1000, 0)));

    // Division of a client y: remainder of exactly half rounds down.
    const int bottom = 30 + 500;
    EXPECT_EQ(0, m_canvas->YPixelToDivision(bottom - 26)); // d = 25
    EXPECT_EQ(1, m_canvas->YPixelToDivision(bottom - 27)); // d = 26
    EXPECT_EQ(0, m_canvas->YPixelToDivision(bottom + 10));
    EXPECT_EQ(10, m_canvas->YPixelToDivision(30));

    // The 11 x 11 square of IsPointNear.
    const wxPoint centre(100, 100);
    for (const auto& [point, near] : std::vector<std::pair<wxPoint, bool>>{{{105, 105}, true},
                                                                           {{95, 95}, true},
                                                                           {{106, 100}, false},
                                                                           {{100, 94}, false},
                                                                           {{100, 100}, true}})
        EXPECT_EQ(near, CUIPlotCanvas::IsPointNear(point, centre, 5)) << point.x << "," << point.y;
}

TEST_F(PlotCanvasTest, AValuePerDivisionOfZeroNeverDividesByZero)
{
    m_canvas->GetXAxis().m_valuePerDivision = 0.0;
    EXPECT_DOUBLE_EQ(CUIPlotCanvas::ZERO_PER_DIVISION, m_canvas->XPixelsToValueSpan(40));
    EXPECT_TRUE(std::isfinite(m_canvas->XPixelToValue(10)));
    // Far beyond the int range: held at its end instead of overflowing.
    EXPECT_EQ(INT_MAX, m_canvas->XValueToPixel(30.0));
    EXPECT_EQ(INT_MIN, m_canvas->XValueToPixel(10.0));
    m_canvas->GetXAxis().m_valuePerDivision = std::nan("");
    EXPECT_EQ(0, m_canvas->XValueToPixel(1.0));
}

TEST_F(PlotCanvasTest, TickLabelsSkipTheReferencePositionAndFollowTheLabelMode)
{
    HvTest::DispatchPendingEvents(); // paints of the shown window come first
    m_canvas->xLabels.clear();
    m_canvas->yLabels.clear();
    Render(wxSize(460, 560));
    const std::vector<wxString> relative = {"-20.0", "-10.0", "10.0", "20.0", "30.0",
                                            "40.0",  "50.0",  "60.0", "70.0", "80.0"};
    EXPECT_EQ(relative, m_canvas->xLabels);
    EXPECT_EQ(relative, m_canvas->yLabels);

    // Absolute labels, every second division, the marker hidden (its
    // position gets a label again).
    m_canvas->xLabels.clear();
    m_canvas->GetXAxis().m_relativeLabels = false;
    m_canvas->GetXAxis().m_labelStep = 2;
    m_canvas->GetXAxis().m_showReferenceMarker = false;
    Render(wxSize(460, 560));
    const std::vector<wxString> absolute = {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"};
    EXPECT_EQ(absolute, m_canvas->xLabels);

    // A label step of 0 would never end: it counts as 1.
    m_canvas->xLabels.clear();
    m_canvas->GetXAxis().m_labelStep = 0;
    Render(wxSize(460, 560));
    EXPECT_EQ(11u, m_canvas->xLabels.size());
}

TEST_F(PlotCanvasTest, AClientSmallerThanTheMarginsKeepsOnePixelPerDivision)
{
    m_canvas->SetSize(5, 5);
    const wxImage image = Render(wxSize(5, 5));
    EXPECT_TRUE(image.IsOk());
    EXPECT_EQ(wxRect(40, 30, 10, 10), m_canvas->GetGraphRect());
    EXPECT_EQ(1, m_canvas->GetXPixelsPerDivision());
    EXPECT_EQ(1, m_canvas->GetYPixelsPerDivision());
    EXPECT_EQ(0, m_canvas->YPixelToDivision(39));
    EXPECT_TRUE(std::isfinite(m_canvas->XPixelToValue(3)));
    // The paint handler copes too.
    m_canvas->Refresh();
    m_canvas->Update();
}

TEST_F(PlotCanvasTest, PixelProbesFindGridMarkersAndTheGraphInPlace)
{
    const wxColour grid = CColourScheme::GetScheme()->GetColour(ZORCOL_GRID);
    const wxColour background = m_canvas->GetBackgroundColour();
    const wxImage image = Render(wxSize(460, 560));

    // Vertical division line 8 and horizontal line 2 (from the top), away
    // from the sample curve in the lower left.
    EXPECT_TRUE(HasColourNear(image, 40 + 8 * 40, 100, grid));
    EXPECT_TRUE(HasColourNear(image, 300, 30 + 2 * 50, grid));
    // The frame's right edge, and an empty spot inside a division.
    EXPECT_TRUE(HasColourNear(image, 440, 300, grid));
    EXPECT_TRUE(HasColourNear(image, 380, 110, background, 0));
    EXPECT_FALSE(HasColourNear(image, 380, 110, grid, 3));

    // X reference marker: tip at (40 + 2 x 40, bottom row), arrow below.
    EXPECT_TRUE(HasColourNear(image, 120, 536, *wxBLUE, 0));
    EXPECT_TRUE(HasColourNear(image, 120, 531, *wxBLUE));
    // Y reference marker: tip at (40, 530 - 2 x 50), arrow to the left.
    EXPECT_TRUE(HasColourNear(image, 32, 430, *wxBLUE, 0));
    EXPECT_TRUE(HasColourNear(image, 37, 430, *wxBLUE));

    // The sample curve drawn in graph coordinates: its second point, graph
    // (20, 50), lies at client (60, 480).
    EXPECT_TRUE(HasColourNear(image, 60, 480, *wxGREEN));
    EXPECT_FALSE(HasColourNear(image, 60, 300, *wxGREEN, 3));
}

TEST_F(PlotCanvasTest, AReferencePositionLeftOfTheGraphDrawsTheMarkerOutsideWithAPointer)
{
    m_canvas->GetXAxis().m_referencePosition = -1;
    const wxImage image = Render(wxSize(460, 560));
    // The arrow at x = 40 - 40 (outside the graph, no clipping for axes)
    // and the small left-pointing triangle at (x - 6, bottom + 5).
    EXPECT_TRUE(HasColourNear(image, 0, 536, *wxBLUE, 1));
    EXPECT_TRUE(HasColourNear(image, 37, 535, *wxBLUE));
}

TEST_F(PlotCanvasTest, ReferenceColourRebuildsTheBrushOnlyOnAChange)
{
    HvZOR::CPlotAxis& axis = m_canvas->GetXAxis();
    axis.SetReferenceColour(*wxRED);
    EXPECT_EQ(*wxRED, axis.m_referenceBrush.GetColour());
    // A brush set by hand stays while the colour is the same.
    axis.m_referenceBrush = wxBrush(*wxGREEN);
    axis.SetReferenceColour(wxColour(255, 0, 0));
    EXPECT_EQ(*wxGREEN, axis.m_referenceBrush.GetColour());
    axis.SetReferenceColour(wxColour(255, 0, 0, 128));
    EXPECT_EQ(wxColour(255, 0, 0, 128), axis.m_referenceBrush.GetColour());
}

TEST_F(PlotCanvasTest, ArrowHeadsPointTheirWay)
{
    const struct
    {
        int direction;
        wxPoint inside;
        wxPoint outside;
    } cases[] = {
        {0, {20, 24}, {20, 16}}, {1, {20, 16}, {20, 24}}, {2, {24, 20}, {16, 20}}, {3, {16, 20}, {24, 20}}};
    for (const auto& c : cases)
    {
        wxBitmap bitmap(40, 40);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CUIPlotCanvas::DrawArrowHead(dc, c.direction, *wxRED, 20, 20, 6);
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_TRUE(HasColourNear(image, c.inside.x, c.inside.y, *wxRED, 0)) << c.direction;
        EXPECT_TRUE(HasColourNear(image, c.outside.x, c.outside.y, *wxWHITE, 0)) << c.direction;
    }
}

// The X reference marker's value text stands over the graph, clear of the
// labels and the unit text beside the Y axis, wherever the marker stands
// and however small the diagram (four windows side by side leave little
// room); where there is room it is centred over the arrow.
TEST_F(PlotCanvasTest, XReferenceValueTextStaysClearOfTheYAxisTexts)
{
    HvZOR::CPlotAxis& xAxis = m_canvas->GetXAxis();
    HvZOR::CPlotAxis& yAxis = m_canvas->GetYAxis();
    xAxis.m_showReferenceValue = true;
    xAxis.m_referenceValue = 0.0;
    yAxis.m_showUnitText = true;
    yAxis.m_unitText = wxS("dB");
    // The Y reference marker above the graph: the lowest division gets its
    // label, level with the X reference marker's text.
    yAxis.m_referencePosition = 12;
    const wxSize sizes[] = {{460, 560}, {300, 220}, {200, 150}, {120, 90}};
    const int positions[] = {0, 1, 5, 9, 10, -1, 11};
    for (const wxSize& size : sizes)
        for (int position : positions)
        {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << ", marker at division " << position);
            xAxis.m_referencePosition = position;
            m_canvas->SetSize(size);
            Render(size);
            const wxRect graph = m_canvas->GetGraphRect();
            const wxRect text = m_canvas->GetXReferenceTextRect();
            ASSERT_FALSE(text.IsEmpty());
            ASSERT_FALSE(m_canvas->GetYAxisTextRects().empty());
            for (const wxRect& label : m_canvas->GetYAxisTextRects())
                EXPECT_FALSE(text.Intersects(label))
                    << "text (" << text.x << "," << text.y << " " << text.width << "x" << text.height
                    << ") over a Y axis text (" << label.x << "," << label.y << " " << label.width << "x"
                    << label.height << ")";
            EXPECT_GE(text.x, graph.x);
            EXPECT_LT(text.GetBottom(), graph.GetBottom());
            if (text.width <= graph.width)
            {
                EXPECT_LE(text.GetRight(), graph.GetRight());
            }
            const int tip = graph.x + position * m_canvas->GetXPixelsPerDivision();
            if (tip - text.width / 2 >= graph.x && tip + text.width / 2 <= graph.GetRight())
            {
                EXPECT_NEAR(text.x + text.width / 2, tip, 1);
            }
        }
}
