#include "DensePolyline.h"

#include "ColumnSpans.h"

#include <wx/graphics.h>

namespace HvZOR
{
namespace
{
void Append(wxPoint* path, size_t& length, const wxPoint& point)
{
    // A repeated point adds nothing to the picture.
    if (length > 0 && path[length - 1] == point)
        return;
    path[length++] = point;
}
} // namespace

void CDensePolyline::Reserve(size_t points)
{
    m_input.reserve(points);
    m_path.reserve(points);
}

void CDensePolyline::PrepareInput(size_t count)
{
    if (m_input.size() < count)
        m_input.resize(count);
}

CDensePolyline::Transform CDensePolyline::XTransform(const CUIPlotCanvas& canvas)
{
    // The start value and scale that XValueToPixel uses.
    return Transform{canvas.XPixelToValue(0), canvas.GetXPixelsPerUnit()};
}

CDensePolyline::Transform CDensePolyline::YTransform(const CUIPlotCanvas& canvas)
{
    return Transform{canvas.YPixelToValue(0), canvas.GetYPixelsPerUnit()};
}

size_t CDensePolyline::Reduce(const wxPoint* points, size_t count)
{
    // At most four points per run, never more than the input.
    if (m_path.size() < count)
        m_path.resize(count);
    wxPoint* path = m_path.data();
    size_t length = 0;
    size_t runStart = 0;
    while (runStart < count)
    {
        const int column = points[runStart].x;
        size_t runEnd = runStart + 1;
        size_t lowest = runStart;
        size_t highest = runStart;
        while (runEnd < count && points[runEnd].x == column)
        {
            if (points[runEnd].y < points[lowest].y)
                lowest = runEnd;
            if (points[runEnd].y > points[highest].y)
                highest = runEnd;
            ++runEnd;
        }
        const size_t last = runEnd - 1;
        Append(path, length, points[runStart]);
        const size_t firstExtreme = std::min(lowest, highest);
        const size_t secondExtreme = std::max(lowest, highest);
        Append(path, length, points[firstExtreme]);
        Append(path, length, points[secondExtreme]);
        Append(path, length, points[last]);
        runStart = runEnd;
    }
    return length;
}

void CDensePolyline::DrawPoints(wxDC& dc, const wxPoint* points, size_t count)
{
    const size_t length = Reduce(points, count);
    wxGraphicsContext* context = dc.GetGraphicsContext();
    const wxPen& pen = dc.GetPen();
    // Wider or patterned pens are left to the toolkit's stroking, and so are
    // sparse paths, whose lines cross more columns than they have points.
    if (context && length >= 2 && pen.IsOk() && pen.GetWidth() <= 1 && pen.GetStyle() == wxPENSTYLE_SOLID &&
        ComputeColumns(dc, length) <= length)
        FillColumns(dc, *context);
    else
        StrokePath(dc, m_path.data(), length);
}

size_t CDensePolyline::ComputeColumns(wxDC& dc, size_t count)
{
    // Columns beyond the DC are left out (a line may run to FAR_PIXEL).
    const wxSize size = dc.GetSize();
    const int left = dc.DeviceToLogicalX(0);
    const int right = dc.DeviceToLogicalX(size.x);
    CColumnSpans spans(m_columns, std::min(left, right) - 1, std::max(left, right) + 1);
    const wxPoint* path = m_path.data();
    spans.Start(path[0]);
    for (size_t i = 1; i < count; ++i)
        spans.AddLine(path[i - 1], path[i]);
    spans.Finish();
    return m_columns.size();
}

void CDensePolyline::FillColumns(wxDC& dc, wxGraphicsContext& context)
{
    // One rectangle of rows per pixel column: filling plain boxes costs a
    // fraction of stroking the lines they stand for, and covers the pixels
    // a one-pixel line does.
    const wxPen pen = dc.GetPen();
    const wxAntialiasMode smoothing = context.GetAntialiasMode();
    context.SetAntialiasMode(wxANTIALIAS_NONE);
    context.SetPen(wxNullGraphicsPen);
    context.SetBrush(wxBrush(pen.GetColour(), wxBRUSHSTYLE_SOLID));
    for (const wxRect& column : m_columns)
        context.DrawRectangle(column.x, column.y, column.width, column.height);
    // Back to what the DC set, for whatever is drawn next.
    context.SetBrush(dc.GetBrush());
    context.SetPen(pen);
    context.SetAntialiasMode(smoothing);
}

void CDensePolyline::StrokePath(wxDC& dc, const wxPoint* points, size_t count)
{
    if (count == 0)
        return;
    // Smoothing the edges of a path that runs up and down every column costs
    // many times the drawing itself and shows nothing: the trace is drawn
    // in whole pixels, as a scope does.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    const wxAntialiasMode smoothing = context ? context->GetAntialiasMode() : wxANTIALIAS_NONE;
    if (context)
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    if (count >= 2)
        dc.DrawLines(static_cast<int>(count), points);
    else
        dc.DrawPoint(points[0]);
    if (context)
        context->SetAntialiasMode(smoothing);
}
} // namespace HvZOR
