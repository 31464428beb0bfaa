// Draws a trace as one path, however many points it has. Points that fall
// into the same pixel column are reduced to the first, the lowest, the
// highest and the last of them (in the order they came), which covers the
// same pixels as the full polyline: the way fast oscilloscope displays draw.
// With a one-pixel solid pen a dense path is filled as one rectangle of
// rows per pixel column (CColumnSpans) rather than stroked, which is
// several times faster and covers the same pixels.
// The buffers are kept from frame to frame, so drawing allocates nothing
// once they have grown to the largest trace.
//
// One object per display, used on the GUI thread.
#pragma once

#include "UIPlotCanvas.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

class wxGraphicsContext;

namespace HvZOR
{
class CDensePolyline
{
public:
    // Pixels beyond the graph are held at this distance, far enough that
    // the visible part of a steep line does not change and near enough for
    // the drawing back end's fixed-point coordinates.
    static constexpr double FAR_PIXEL = 1 << 20;

    // Room for traces of this many points.
    void Reserve(size_t points);

    // Draws the path through the points (graph pixels) with the DC's pen;
    // the DC's pen and brush are as they were afterwards.
    void DrawPoints(wxDC& dc, const wxPoint* points, size_t count);

    // Evenly spaced samples: sample i lies at x = firstX + i * stepX. Values
    // go through the canvas's transforms; draw while the canvas's graph
    // origin is set (DrawGraphOnCanvas).
    template <typename T>
    void DrawSamples(wxDC& dc, const CUIPlotCanvas& canvas, const T* values, size_t count, double firstX,
                     double stepX)
    {
        PrepareInput(count);
        const Transform x = XTransform(canvas);
        const Transform y = YTransform(canvas);
        for (size_t i = 0; i < count; ++i)
            m_input[i] =
                wxPoint(x(firstX + static_cast<double>(i) * stepX), y(static_cast<double>(values[i])));
        DrawPoints(dc, m_input.data(), count);
    }

    // A curve of (x, y) value pairs, as DrawSamples.
    template <typename T>
    void DrawCurve(wxDC& dc, const CUIPlotCanvas& canvas, const T* xValues, const T* yValues, size_t count)
    {
        PrepareInput(count);
        const Transform x = XTransform(canvas);
        const Transform y = YTransform(canvas);
        for (size_t i = 0; i < count; ++i)
            m_input[i] = wxPoint(x(static_cast<double>(xValues[i])), y(static_cast<double>(yValues[i])));
        DrawPoints(dc, m_input.data(), count);
    }

    // Draws the points without reducing them, in the same way: what the
    // reduction is measured against.
    static void StrokePath(wxDC& dc, const wxPoint* points, size_t count);

    // Reduces the points into the path buffer; returns the path's length.
    // Exposed for the tests and the benchmark.
    size_t Reduce(const wxPoint* points, size_t count);
    const wxPoint* GetPath() const { return m_path.data(); }

private:
    // value -> graph pixel as the canvas computes it (truncated towards
    // zero), held within FAR_PIXEL; NaN is drawn far below.
    struct Transform
    {
        double start;
        double scale;
        int operator()(double value) const
        {
            const double pixel = (value - start) * scale;
            if (!(pixel > -FAR_PIXEL))
                return static_cast<int>(-FAR_PIXEL);
            return static_cast<int>(std::min(pixel, FAR_PIXEL));
        }
    };
    static Transform XTransform(const CUIPlotCanvas& canvas);
    static Transform YTransform(const CUIPlotCanvas& canvas);
    void PrepareInput(size_t count);
    // The path's rows per pixel column into m_columns; returns their number.
    size_t ComputeColumns(wxDC& dc, size_t count);
    void FillColumns(wxDC& dc, wxGraphicsContext& context);

    std::vector<wxPoint> m_input;
    std::vector<wxPoint> m_path;
    std::vector<wxRect> m_columns;
};
} // namespace HvZOR
