// Dense trace drawing: the reduced path covers the same pixels as the full
// polyline, column by column.
#include "DensePolyline.h"

#include "../PlotCanvasFixture.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cmath>
#include <vector>

using HvTest::PlotCanvasTest;
using HvZOR::CDensePolyline;

namespace
{
// Rows covered by dark pixels in each column of the image (-1, -1 where
// none).
std::vector<std::pair<int, int>> CoveredRows(const wxImage& image)
{
    std::vector<std::pair<int, int>> rows(static_cast<size_t>(image.GetWidth()), {-1, -1});
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
        {
            if (image.GetRed(x, y) > 128)
                continue;
            auto& column = rows[static_cast<size_t>(x)];
            if (column.first < 0)
                column.first = y;
            column.second = y;
        }
    return rows;
}

template <typename Draw>
wxImage DrawTrace(HvZOR::CUIPlotCanvas& canvas, const wxSize& size, Draw draw,
                  const wxPen& pen = *wxBLACK_PEN)
{
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    canvas.SetGraphOrigin(dc);
    dc.SetPen(pen);
    draw(dc);
    canvas.ResetGraphOrigin(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The full polyline as the toolkit draws each of its segments: what the
// dense drawing is held to. Stroked as one path, thousands of segments
// running up and down over each other let the rasterizer's rounding leak
// rows into the neighbouring columns, a few here and nine there, different
// for every path.
void StrokeSegments(wxDC& dc, const std::vector<wxPoint>& points)
{
    for (size_t i = 0; i + 1 < points.size(); ++i)
        CDensePolyline::StrokePath(dc, &points[i], 2);
}

// Compares two drawings column by column: the same columns drawn, their
// first and last rows within one pixel. Returns the number of drawn columns.
int ExpectSameRowsWithinOnePixel(const wxImage& full, const wxImage& reduced)
{
    const auto fullRows = CoveredRows(full);
    const auto reducedRows = CoveredRows(reduced);
    int drawnColumns = 0;
    for (size_t column = 0; column < fullRows.size(); ++column)
    {
        if (fullRows[column].first >= 0)
            ++drawnColumns;
        EXPECT_EQ(fullRows[column].first < 0, reducedRows[column].first < 0) << "column " << column;
        EXPECT_NEAR(fullRows[column].first, reducedRows[column].first, 1) << "column " << column;
        EXPECT_NEAR(fullRows[column].second, reducedRows[column].second, 1) << "column " << column;
    }
    return drawnColumns;
}

// Graph pixels: perColumn noisy points in each of the first columns.
std::vector<wxPoint> DenseNoise(int columns, int perColumn)
{
    std::vector<wxPoint> points;
    unsigned seed = 777;
    for (int i = 0; i < columns * perColumn; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        const int noise = static_cast<int>((seed >> 16) % 120);
        points.emplace_back(i / perColumn, 200 + noise + ((i / 300) % 2) * 150);
    }
    return points;
}

// A noisy pulse train of 8192 samples, in dBm.
std::vector<float> PulseTrace()
{
    std::vector<float> values(8192);
    unsigned seed = 12345;
    for (size_t i = 0; i < values.size(); ++i)
    {
        seed = seed * 1103515245u + 12345u;
        const double noise = ((seed >> 16) & 0x7fff) / 32768.0 - 0.5;
        const bool on = (i / 700) % 2 == 0;
        values[i] = static_cast<float>((on ? 40.0 : 5.0) + 8.0 * noise + 3.0 * std::sin(i * 0.01));
    }
    return values;
}
} // namespace

TEST(DensePolylineReduceTest, KeepsFirstExtremesAndLastOfEachColumnInOrder)
{
    const wxPoint points[] = {{0, 5}, {0, 9}, {0, 1},
                              {0, 4}, {0, 6},          // column 0: first 5, max 9, min 1, last 6
                              {1, 3},                  // alone
                              {2, 2}, {2, 2}, {2, 7}}; // repeated first, last is the max
    CDensePolyline polyline;
    const size_t length = polyline.Reduce(points, std::size(points));
    const std::vector<wxPoint> path(polyline.GetPath(), polyline.GetPath() + length);
    const std::vector<wxPoint> expected = {{0, 5}, {0, 9}, {0, 1}, {0, 6}, {1, 3}, {2, 2}, {2, 7}};
    EXPECT_EQ(expected, path);
}

TEST_F(PlotCanvasTest, DenseDrawingCoversTheSameRowsAsTheFullPolylineInEveryColumn)
{
    // 8192 samples over the 400-pixel graph: about 20 per column.
    const std::vector<float> trace = PulseTrace();
    HvZOR::CPlotAxis& x = m_canvas->GetXAxis();
    x.m_referenceValue = 0.0;
    x.m_referencePosition = 0;
    x.m_valuePerDivision = trace.size() / 10.0;
    const wxSize size(460, 560);
    CDensePolyline dense;
    dense.Reserve(trace.size());

    std::vector<wxPoint> points(trace.size());
    for (size_t i = 0; i < trace.size(); ++i)
        points[i] =
            wxPoint(m_canvas->XValueToPixel(static_cast<double>(i)), m_canvas->YValueToPixel(trace[i]));

    const wxImage full = DrawTrace(*m_canvas, size, [&](wxDC& dc) { StrokeSegments(dc, points); });
    const wxImage reduced =
        DrawTrace(*m_canvas, size,
                  [&](wxDC& dc) { dense.DrawSamples(dc, *m_canvas, trace.data(), trace.size(), 0.0, 1.0); });
    EXPECT_LE(dense.Reduce(points.data(), points.size()), 4u * 400u);
    EXPECT_GT(ExpectSameRowsWithinOnePixel(full, reduced), 390);
}

TEST_F(PlotCanvasTest, StepsBackLongLinesAndFarRowsCoverTheSameRowsAsTheSegments)
{
    // Graph pixels: ten noisy points per column over the left half, with a
    // value far below and one far above; then steep steps to the next
    // column, lines over many columns, steps back by one and by two columns
    // and a run within one column. Enough points that the path is filled.
    std::vector<wxPoint> points = DenseNoise(200, 10);
    points[1500] = wxPoint(150, -static_cast<int>(CDensePolyline::FAR_PIXEL));
    points[1510] = wxPoint(151, static_cast<int>(CDensePolyline::FAR_PIXEL));
    const std::vector<wxPoint> sparse = {{200, 100}, {201, 300}, {202, 120}, {209, 400}, {210, 50},
                                         {210, 250}, {230, 260}, {231, 20},  {229, 200}, {260, 200},
                                         {261, 201}, {262, 199}, {261, 320}, {263, 150}, {300, 480},
                                         {301, 10},  {301, 470}, {302, 30},  {302, 300}, {399, 2}};
    points.insert(points.end(), sparse.begin(), sparse.end());
    CDensePolyline dense;
    const wxSize size(460, 560);
    const wxImage full = DrawTrace(*m_canvas, size, [&](wxDC& dc) { StrokeSegments(dc, points); });
    const wxImage reduced =
        DrawTrace(*m_canvas, size, [&](wxDC& dc) { dense.DrawPoints(dc, points.data(), points.size()); });
    EXPECT_EQ(400, ExpectSameRowsWithinOnePixel(full, reduced));
    // The far rows reach the graph's edges: client row 529 below, 30 above.
    const auto rows = CoveredRows(reduced);
    EXPECT_EQ(529, rows[190].second);
    EXPECT_EQ(30, rows[191].first);
}

TEST_F(PlotCanvasTest, DenseDrawingKeepsThePensWidthAndStyle)
{
    // A flat trace of 8192 samples at graph y 200 (client row 329).
    const std::vector<float> flat(8192, 20.0f);
    HvZOR::CPlotAxis& x = m_canvas->GetXAxis();
    x.m_referenceValue = 0.0;
    x.m_referencePosition = 0;
    x.m_valuePerDivision = flat.size() / 10.0;
    HvZOR::CPlotAxis& y = m_canvas->GetYAxis();
    y.m_referenceValue = 0.0;
    y.m_referencePosition = 0;
    y.m_valuePerDivision = 5.0;
    ASSERT_EQ(200, m_canvas->YValueToPixel(20.0));

    struct SCase
    {
        const char* name;
        wxPen pen;
        int rows;
        bool gaps;
    };
    const SCase cases[] = {{"one pixel", wxPen(*wxBLACK, 1), 1, false},
                           {"three pixels", wxPen(*wxBLACK, 3), 3, false},
                           {"dotted", wxPen(*wxBLACK, 1, wxPENSTYLE_DOT), 1, true}};
    for (const SCase& c : cases)
    {
        CDensePolyline dense;
        const wxImage image = DrawTrace(
            *m_canvas, wxSize(460, 560),
            [&](wxDC& dc) { dense.DrawSamples(dc, *m_canvas, flat.data(), flat.size(), 0.0, 1.0); }, c.pen);
        const auto rows = CoveredRows(image);
        int empty = 0;
        for (int column = 60; column < 420; ++column)
        {
            const auto& covered = rows[static_cast<size_t>(column)];
            if (covered.first < 0)
            {
                ++empty;
                continue;
            }
            EXPECT_EQ(c.rows, covered.second - covered.first + 1) << c.name << ", column " << column;
            EXPECT_LE(covered.first, 329) << c.name << ", column " << column;
            EXPECT_GE(covered.second, 329) << c.name << ", column " << column;
        }
        EXPECT_EQ(c.gaps, empty > 100) << c.name << ": " << empty << " empty columns";
    }
}

TEST_F(PlotCanvasTest, DenseDrawingLeavesTheDcsPenAndBrushAsTheyWere)
{
    // What is drawn after a trace (gates, markers) draws with the DC's own
    // pen and brush, not the trace's.
    const std::vector<wxPoint> trace = DenseNoise(200, 10);
    CDensePolyline dense;
    const wxImage image = DrawTrace(
        *m_canvas, wxSize(460, 560),
        [&](wxDC& dc)
        {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dense.DrawPoints(dc, trace.data(), trace.size());
            dc.DrawRectangle(300, 300, 50, 50);
        },
        wxPen(*wxRED, 1));
    // The rectangle's left side at client column 340, rows 180 to 229; its
    // inside stays white; the trace lies left of it.
    EXPECT_TRUE(HvTest::HasColourNear(image, 340, 204, *wxRED));
    EXPECT_TRUE(HvTest::HasColourNear(image, 365, 204, *wxWHITE, 0));
    EXPECT_TRUE(HvTest::HasColourNear(image, 365, 190, *wxWHITE, 0));
}

TEST_F(PlotCanvasTest, DenseDrawingHoldsFarValuesNearTheGraph)
{
    // -inf, NaN and huge values neither overflow nor wrap the drawing.
    const double values[] = {20.0, -INFINITY, std::nan(""), 1e300, 20.0};
    CDensePolyline dense;
    const wxImage image =
        DrawTrace(*m_canvas, wxSize(460, 560),
                  [&](wxDC& dc) { dense.DrawSamples(dc, *m_canvas, values, 5, 0.0, 10.0); });
    const auto rows = CoveredRows(image);
    // From far below (graph x 80) to far above (x 120): the line crosses
    // the whole graph at graph x 100, client x 140.
    EXPECT_LE(rows[140].first, 31);
    EXPECT_GE(rows[140].second, 528);
}
