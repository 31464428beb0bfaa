/*
 * Draws a set of small status pictures in code and hands them out as bitmaps by code number. The
 * constructor draws each source picture once and keeps it as an image; the bitmaps are then made
 * from these images, one per code, with some codes sharing a picture. A new colour builds the
 * bitmaps again from the kept images. Lookup and drawing only read the bitmaps, and a code outside
 * the table yields null or a zero size.
 */
#include "UIStatusIconSet.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <functional>

namespace HvZOR
{
namespace
{
const wxColour DISC_BLUE(40, 90, 200);
const wxColour SYMBOL_GREEN(90, 230, 90);
const wxColour DISC_GREEN(60, 170, 60);
const wxColour DISC_RED(210, 40, 40);
const wxColour WARNING_YELLOW(245, 200, 30);

// Codes 0..15 -> picture.
constexpr int CODE_SOURCES[CUIStatusIconSet::ICON_COUNT] = {0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8};

// Runs the draw callback on a fully transparent image, so that only the drawn shapes show. When no
// graphics context can be made, the image comes back valid but empty.
wxImage DrawOnTransparent(const std::function<void(wxGraphicsContext&)>& draw)
{
    wxImage image(CUIStatusIconSet::ICON_SIZE, CUIStatusIconSet::ICON_SIZE);
    image.InitAlpha();
    // InitAlpha leaves the image opaque, so the alpha is set to 0 before drawing.
    std::fill_n(image.GetAlpha(), CUIStatusIconSet::ICON_SIZE * CUIStatusIconSet::ICON_SIZE, 0);
    {
        // The context writes its drawing back into the image when it is destroyed, so this scope
        // must close before the image is returned.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc)
        {
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            draw(*gc);
        }
    }
    return image;
}

// The outline is a darker shade of the fill. Its pen of width 1 is centred on the ellipse's edge,
// so the disc reaches from 0 to 16 both ways.
void Disc(wxGraphicsContext& gc, const wxColour& fill)
{
    gc.SetPen(wxPen(fill.ChangeLightness(70), 1));
    gc.SetBrush(wxBrush(fill));
    gc.DrawEllipse(0.5, 0.5, 15, 15);
}

// Strokes one connected line through the points in order. The width loses its fraction: 2.5 would
// draw as 2.
void Lines(wxGraphicsContext& gc, const wxColour& colour, double width,
           const std::vector<wxPoint2DDouble>& points)
{
    gc.SetPen(wxPen(colour, static_cast<int>(width)));
    gc.StrokeLines(points.size(), points.data());
}

// Needs at least one point, as the first is read without a check. The closing edge is added here,
// so callers don't repeat the first point.
void Polygon(wxGraphicsContext& gc, const wxColour& colour, const std::vector<wxPoint2DDouble>& points)
{
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path.AddLineToPoint(points[i]);
    path.CloseSubpath();
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(colour));
    gc.FillPath(path);
}

// Takes the centre: 8, 12 with radius 1 fills the box from 7, 11 to 9, 13.
void Dot(wxGraphicsContext& gc, const wxColour& colour, double x, double y, double radius)
{
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(colour));
    gc.DrawEllipse(x - radius, y - radius, 2 * radius, 2 * radius);
}
} // namespace

// Codes 8 and 12 both give picture 5; a code outside the table gives -1, which must not be used as
// an index.
int CUIStatusIconSet::SourceOfCode(int code)
{
    return code >= 0 && code < ICON_COUNT ? CODE_SOURCES[code] : -1;
}

// In each picture later shapes cover earlier ones, so the disc comes first. The y axis points
// down.
wxImage CUIStatusIconSet::DrawSourceImage(int source)
{
    switch (source)
    {
    case 0: // three horizontal lines of decreasing length
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                Disc(gc, DISC_BLUE);
                Lines(gc, SYMBOL_GREEN, 2, {{4, 5}, {12, 5}});
                Lines(gc, SYMBOL_GREEN, 2, {{4, 8}, {10, 8}});
                Lines(gc, SYMBOL_GREEN, 2, {{4, 11}, {8, 11}});
            });
    case 1: // a triangle
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                Disc(gc, DISC_BLUE);
                Polygon(gc, SYMBOL_GREEN, {{8, 3.5}, {12.5, 11.5}, {3.5, 11.5}});
            });
    case 2: // a saw-tooth line
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                Disc(gc, DISC_BLUE);
                Lines(gc, SYMBOL_GREEN, 2, {{3, 11}, {6, 5}, {6, 11}, {10, 5}, {10, 11}, {13, 5}});
            });
    case 3: // a falling step
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                Disc(gc, DISC_GREEN);
                Lines(gc, *wxBLACK, 2, {{3, 5}, {8, 5}, {8, 11}, {13, 11}});
            });
    case 4: // a rising step
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                Disc(gc, DISC_GREEN);
                Lines(gc, *wxBLACK, 2, {{3, 11}, {8, 11}, {8, 5}, {13, 5}});
            });
    case 5: // error: a white cross on red
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                Disc(gc, DISC_RED);
                // Two separate calls, since a single one would join the strokes.
                Lines(gc, *wxWHITE, 2, {{5, 5}, {11, 11}});
                Lines(gc, *wxWHITE, 2, {{11, 5}, {5, 11}});
            });
    case 6: // warning: an exclamation mark in a yellow triangle
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                // The larger, darker triangle goes first; what the smaller one leaves uncovered
                // becomes the border.
                Polygon(gc, WARNING_YELLOW.ChangeLightness(70), {{8, 0.5}, {15.5, 15}, {0.5, 15}});
                Polygon(gc, WARNING_YELLOW, {{8, 2.5}, {14, 14}, {2, 14}});
                Lines(gc, *wxBLACK, 2, {{8, 6}, {8, 10}});
                Dot(gc, *wxBLACK, 8, 12, 1);
            });
    case 7: // information: a white "i" on blue
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                Disc(gc, DISC_BLUE);
                Dot(gc, *wxWHITE, 8, 4.5, 1.2);
                Lines(gc, *wxWHITE, 2, {{8, 7}, {8, 12}});
            });
    case 8: // a question mark on yellow
        return DrawOnTransparent(
            [](wxGraphicsContext& gc)
            {
                Disc(gc, WARNING_YELLOW);
                Lines(gc, *wxBLACK, 2,
                      {{5.5, 6}, {6.5, 4}, {9, 3.5}, {10.5, 5}, {10.5, 6.5}, {8, 8.5}, {8, 10}});
                Dot(gc, *wxBLACK, 8, 12.5, 1);
            });
    default:
        // An invalid image, for which BuildBitmaps leaves the code without a bitmap.
        return wxImage();
    }
}

CUIStatusIconSet::CUIStatusIconSet(const wxColour& colour) : m_colour(colour)
{
    // The pictures must exist before BuildBitmaps, which copies from them.
    for (int source = 0; source < SOURCE_COUNT; ++source)
        m_sources[source] = DrawSourceImage(source);
    BuildBitmaps();
}

CUIStatusIconSet::~CUIStatusIconSet() = default;

// Replaces every bitmap, so a pointer obtained from GetBitmap before this call must not be used
// after it.
void CUIStatusIconSet::SetColour(const wxColour& colour)
{
    m_colour = colour;
    BuildBitmaps();
}

void CUIStatusIconSet::BuildBitmaps()
{
    for (int code = 0; code < ICON_COUNT; ++code)
    {
        m_bitmaps[code].reset();
        // The loop stays within the table, so the index is never -1 here.
        const wxImage& source = m_sources[SourceOfCode(code)];
        if (source.IsOk())
            m_bitmaps[code] = std::make_unique<wxBitmap>(source);
    }
}

// The set keeps ownership of the bitmap; the caller must not delete it.
const wxBitmap* CUIStatusIconSet::GetBitmap(int code) const
{
    if (code < 0 || code >= ICON_COUNT)
        return nullptr;
    return m_bitmaps[code].get();
}

wxSize CUIStatusIconSet::DrawIcon(wxDC& dc, int x, int y, int code, int height) const
{
    const wxBitmap* bitmap = GetBitmap(code);
    if (!bitmap || !bitmap->IsOk())
        return wxSize(0, 0);
    // Centred in the given height: a bitmap 16 high in a row of 20 starts 2 below y, in a row of
    // 12 it starts 2 above.
    dc.DrawBitmap(*bitmap, x, y + (height - bitmap->GetHeight()) / 2, true);
    return bitmap->GetSize();
}
} // namespace HvZOR
