// Trace display: the traces on the picture, the trigger mode's await rule,
// the rendering into a bitmap and the polyline's integer points.
#include "TraceDisplayFixture.h"
#include "TraceGraphDrawing.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <cmath>
#include <limits>

using HvTest::CountColour;
using HvTest::IsColour;
using HvTest::TraceDisplayTest;
using HvZOR::ComputeTracePoints;
using HvZOR::FarPixel;

namespace
{
const wxColour DISPLAY_RED(255, 0, 0);
const wxColour DISPLAY_GREEN(0, 255, 0);
// The graph without its top row, where the trigger marks' tips lie.
const wxRect GRAPH(40, 31, 400, 499);

// The client pixel of a graph point of the fixture's 400 x 500 graph.
wxPoint Client(int x, int y)
{
    return wxPoint(40 + x, 530 - y);
}

bool TraceNear(const wxImage& image, const wxPoint& point, const wxColour& colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsColour(image, point.x + dx, point.y + dy, colour))
                return true;
    return false;
}
} // namespace

TEST(TracePolylinePointsTest, PointsAreTruncatedAndHeldNearTheGraph)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Five points from x 10 to 20 (step 2.5), shifted by 0.75; 2 pixels per
    // unit above -70.
    const double values[] = {-70.0, -69.7, nan, inf, -1e300};
    wxPoint points[5];
    ComputeTracePoints(10, 20, 0.75, -70.0, 2.0, values, 5, points);
    const wxPoint expected[] = {{10, 0}, {13, 0}, {15, -FarPixel}, {18, FarPixel}, {20, -FarPixel}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(points[i], expected[i]) << i;

    // Two points lie on xFirst and xLast; one point on xFirst.
    ComputeTracePoints(0, 400, 0.0, 0.0, 1.0, values, 2, points);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[1].x, 400);
    // A count beyond the arrays is cut, a negative one writes nothing.
    ComputeTracePoints(0, 400, 0.0, 0.0, 1.0, values, -3, points);
}

TEST_F(TraceDisplayTest, TraceOneIsDrawnAtTheComputedPixelsInThePrintColours)
{
    m_window->Bind(0, wxS("A"));
    ASSERT_TRUE(m_window->diagram.SetHorResolution(500));
    // -60 dBm rising by 0.1 dB per sample: sample k at x = trunc(k * 400 /
    // 499), y = trunc((v + 70) * 5).
    std::vector<double> ramp(500);
    for (int k = 0; k < 500; ++k)
        ramp[k] = -60.0 + 0.1 * k;
    Feed(0, ramp);

    std::unique_ptr<wxBitmap> bitmap(m_display->RenderToBitmap(1.0, wxSize(WIDTH, HEIGHT)));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetWidth(), WIDTH);
    const wxImage image = bitmap->ConvertToImage();
    CColourScheme::SetAlternativeScheme(true);
    const wxColour printTrace = CColourScheme::GetScheme()->GetColour(ZORCOL_TRC1);
    CColourScheme::SetAlternativeScheme(false);
    for (int k : {0, 125, 250, 375, 499})
    {
        const int x = static_cast<int>(k * 400.0 / 499.0);
        const int y = static_cast<int>((ramp[k] + 70.0) * 5.0);
        EXPECT_TRUE(TraceNear(image, Client(x, y), printTrace)) << k;
    }
    EXPECT_FALSE(TraceNear(image, Client(200, 400), printTrace));

    // The screen colours are back.
    EXPECT_EQ(m_window->traces[0].Colour, CColourScheme::GetScheme()->GetColour(ZORCOL_TRC1));
    EXPECT_TRUE(m_window->Called("RebuildDescriptionEntries"));
    EXPECT_TRUE(TraceNear(Render(), Client(200, 175), m_window->traces[0].Colour));

    // Twice the size: the picture scales with the bitmap.
    std::unique_ptr<wxBitmap> large(m_display->RenderToBitmap(2.0, wxSize(WIDTH, HEIGHT)));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->GetWidth(), 2 * WIDTH);
    EXPECT_EQ(large->GetHeight(), 2 * HEIGHT);
}

TEST_F(TraceDisplayTest, NoBitmapWhileAnotherKindOfWindowIsActive)
{
    m_window->activeIsTrace = false;
    const wxColour before = m_window->traces[0].Colour;
    EXPECT_EQ(m_display->RenderToBitmap(1.0, wxSize(100, 100)), nullptr);
    EXPECT_EQ(CColourScheme::GetScheme()->GetColour(ZORCOL_TRC1), before);
    EXPECT_FALSE(m_window->Called("RebuildDescriptionEntries"));
}

TEST_F(TraceDisplayTest, TwoPointsDrawOneSegmentAcrossTheGraphAndOnePointNothing)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].Colour = DISPLAY_RED;
    m_window->diagram.SetHorResolution(2);
    Feed(0, {-20.0, -20.0});
    const wxImage two = Render();
    // y = (−20 + 70) * 5 = 250, from x 0 to x 400.
    for (int x : {0, 100, 200, 300, 399})
        EXPECT_TRUE(TraceNear(two, Client(x, 250), DISPLAY_RED)) << x;

    m_window->diagram.SetHorResolution(1);
    Feed(0, {-20.0});
    EXPECT_EQ(CountColour(Render(), GRAPH, DISPLAY_RED), 0);
}

TEST_F(TraceDisplayTest, InAutoATraceAwaitingNewDataIsHiddenInNormalItStays)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].Colour = DISPLAY_RED;
    m_window->maths[0].View = true;
    m_window->maths[0].Colour = DISPLAY_GREEN;
    m_window->diagram.SetHorResolution(2);
    Feed(0, {-20.0, -20.0});
    Feed(4, {0.0, 0.0});
    const wxRect& graph = GRAPH;
    ASSERT_GT(CountColour(Render(), graph, DISPLAY_RED), 300);

    // New settings went out: Auto waits for the next trace of channel 1;
    // math traces do not wait.
    m_window->flags.AwaitNewTrace[0] = true;
    m_window->flags.TriggerMode = 0;
    wxImage image = Render();
    EXPECT_EQ(CountColour(image, graph, DISPLAY_RED), 0);
    EXPECT_GT(CountColour(image, graph, DISPLAY_GREEN), 300);

    for (int mode : {1, 2})
    {
        m_window->flags.TriggerMode = mode;
        EXPECT_GT(CountColour(Render(), graph, DISPLAY_RED), 300) << mode;
    }

    // The next block clears the wait.
    m_window->flags.TriggerMode = 0;
    Feed(0, {-20.0, -20.0});
    EXPECT_FALSE(m_window->flags.AwaitNewTrace[0].load());
    EXPECT_GT(CountColour(Render(), graph, DISPLAY_RED), 300);
}

TEST_F(TraceDisplayTest, ATraceIsDrawnOnlyWhenShownAndHoldingData)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].Colour = DISPLAY_RED;
    m_window->diagram.SetHorResolution(2);
    const wxRect& graph = GRAPH;
    EXPECT_EQ(CountColour(Render(), graph, DISPLAY_RED), 0); // no data yet

    Feed(0, {-20.0, -20.0});
    EXPECT_TRUE(m_display->IsTraceShown(0));
    EXPECT_TRUE(m_display->IsTraceValid(0));
    m_display->ClearTrace(0);
    EXPECT_EQ(CountColour(Render(), graph, DISPLAY_RED), 0);

    // A trace whose record is not viewed is stored but not switched on.
    m_window->traces[1].View = false;
    m_window->traces[1].Colour = DISPLAY_GREEN;
    Feed(1, {-20.0, -20.0});
    EXPECT_TRUE(m_display->IsTraceValid(1));
    EXPECT_FALSE(m_display->IsTraceShown(1));
    EXPECT_EQ(CountColour(Render(), graph, DISPLAY_GREEN), 0);
}

TEST_F(TraceDisplayTest, SamplesThatAreNotFiniteOrHugeNeverBreakThePicture)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].Colour = DISPLAY_RED;
    m_window->diagram.SetHorResolution(5);
    Feed(0, {std::nan(""), 1e308, -std::numeric_limits<double>::infinity(), -20.0, -20.0});
    const wxImage image = Render();
    // The last segment runs from (300, 250) to (400, 250).
    EXPECT_TRUE(TraceNear(image, Client(350, 250), DISPLAY_RED));
}

// A level beyond the scale is drawn along the graph's edge in the trace's
// colour: 0 W between pulses (-290 dBm), minus infinity and any level below
// the scale on the graph's lowest row, just above the frame's bottom line,
// a level above the scale on its top row.
TEST_F(TraceDisplayTest, LevelsBeyondTheScaleAreDrawnAlongTheGraphsEdge)
{
    m_window->Bind(0, wxS("A"));
    m_window->traces[0].Colour = DISPLAY_RED;
    m_window->diagram.SetHorResolution(2);
    // Client rows of the fixture's graph (30 to 529; the frame's bottom
    // line runs on row 530).
    const int lowestRow = 529;
    const int topRow = 30;
    struct SCase
    {
        const char* what;
        double level;
        int row;
    };
    const SCase cases[] = {
        {"no power", -290.0, lowestRow},
        {"5 dB below the scale", -75.0, lowestRow},
        {"minus infinity", -std::numeric_limits<double>::infinity(), lowestRow},
        {"10 dB above the scale", 40.0, topRow},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Feed(0, {c.level, c.level});
        const wxImage image = Render();
        for (int x : {2, 100, 200, 300, 399})
            EXPECT_TRUE(IsColour(image, 40 + x, c.row, DISPLAY_RED)) << x;
    }

    // A pulse over no power: the pause is drawn along the bottom as well.
    m_window->diagram.SetHorResolution(5);
    Feed(0, {-290.0, -290.0, -20.0, -290.0, -290.0});
    const wxImage pulse = Render();
    for (int x : {10, 50, 350, 390})
        EXPECT_TRUE(IsColour(pulse, 40 + x, lowestRow, DISPLAY_RED)) << x;
    EXPECT_TRUE(TraceNear(pulse, Client(200, 250), DISPLAY_RED));
}

// The time text of the X reference marker at the diagram's left edge stays
// clear of the power labels (the lowest of which is level with it) and the
// unit text, from a diagram of four tiled windows to the exported picture.
TEST_F(TraceDisplayTest, ReferenceTimeTextStaysClearOfThePowerLabelsAtEverySize)
{
    m_window->Bind(0, wxS("A"));
    // The margins the trace window gives its display.
    m_display->SetAxisMargins();
    struct SPowerScale
    {
        int position;
        double perDivision;
    };
    // The labels count from the reference: the default scale (down to
    // -70.00) and one whose lower labels have three digits before the point
    // (the reference at the top, 20 dB per division: down to -200.00).
    const SPowerScale scales[] = {{7, 10.0}, {10, 20.0}};
    const wxSize sizes[] = {{WIDTH, HEIGHT}, {800, 600}, {330, 200}, {255, 140}, {180, 110}};
    for (const SPowerScale& scale : scales)
    {
        m_window->diagram.YAxis.SetScale(scale.position, 0.0, scale.perDivision);
        m_display->ApplyDiagramSettings();
        for (const wxSize& size : sizes)
        {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << ", " << scale.perDivision << " dB/div");
            m_display->SetSize(0, 0, size.x, size.y);
            wxBitmap bitmap(size);
            wxMemoryDC dc(bitmap);
            m_display->UpdateGraphRect(dc);
            m_display->DrawCanvas(dc);
            dc.SelectObject(wxNullBitmap);

            const wxRect text = m_display->GetXReferenceTextRect();
            ASSERT_FALSE(text.IsEmpty());
            const std::vector<wxRect>& labels = m_display->GetYAxisTextRects();
            ASSERT_FALSE(labels.empty());
            // The lowest label stands at the graph's bottom, level with the text.
            const wxRect graph = m_display->GetGraphRect();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&graph](const wxRect& label) {
                return label.Contains(label.x, graph.GetBottom());
            }));
            for (const wxRect& label : labels)
            {
                // Every label whole inside the display.
                EXPECT_GE(label.x, 0) << "label at " << label.x << " of width " << label.width;
                EXPECT_FALSE(text.Intersects(label))
                    << "text (" << text.x << "," << text.y << " " << text.width << "x" << text.height
                    << ") over a label (" << label.x << "," << label.y << " " << label.width << "x" << label.height
                    << ")";
            }
        }
    }
}
