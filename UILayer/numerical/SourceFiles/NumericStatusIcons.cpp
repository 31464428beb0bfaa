/*
 * Draws small status icons in code and hands them out as PNG bytes. A style row gives fill colour,
 * outline and mark; every pixel is mapped to the unit square and tested against the outline, then
 * the mark, so the same formulas serve all sizes. Finished pictures stay in a static table by icon
 * and rank, and callers get a reference into it.
 */
#include "NumericStatusIcons.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <array>
#include <cmath>

namespace
{
struct SIconStyle
{
    unsigned char R, G, B;
    // 0 disc, 1 triangle
    int Shape;
    // Mark inside: 0 bar, 1 cross, 2 exclamation, 3 step, 4 letter-like ring, 5 pulse
    int Mark;
};

// Indexed directly by icon number, so the row order must follow that numbering.
const SIconStyle Styles[NUMERIC_ICON_COUNT] = {
    {0xE0, 0xB0, 0x00, 0, 3}, // trigger waiting
    {0x20, 0x60, 0xD0, 0, 4}, // S-parameter correction
    {0xD0, 0x10, 0x10, 0, 1}, // error
    {0xF0, 0xC0, 0x00, 1, 2}, // warning
    {0x10, 0x90, 0x30, 0, 0}, // offset
    {0x80, 0x30, 0xA0, 0, 5}, // duty cycle
};

bool InsideShape(int shape, double x, double y)
{
    // 0.22 is the squared radius, about 0.47, which leaves a narrow transparent rim.
    if (shape == 0)
        return (x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5) <= 0.22;
    // Triangle pointing up.
    return y >= 0.08 && y <= 0.92 && std::fabs(x - 0.5) <= (y - 0.08) * 0.55;
}

bool OnMark(int mark, double x, double y)
{
    switch (mark)
    {
    case 0:
        return std::fabs(y - 0.5) < 0.08 && std::fabs(x - 0.5) < 0.28;
    case 1:
        return (std::fabs((x - 0.5) - (y - 0.5)) < 0.08 || std::fabs((x - 0.5) + (y - 0.5)) < 0.08) &&
               std::fabs(x - 0.5) < 0.25;
    case 2:
        return std::fabs(x - 0.5) < 0.06 && ((y > 0.35 && y < 0.68) || (y > 0.74 && y < 0.84));
    case 3:
        return (std::fabs(y - 0.68) < 0.06 && x > 0.22 && x < 0.5) ||
               (std::fabs(x - 0.5) < 0.06 && y > 0.3 && y < 0.72) || (std::fabs(y - 0.32) < 0.06 && x > 0.45 && x < 0.78);
    case 4:
    {
        const double r = std::sqrt((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5));
        return std::fabs(r - 0.22) < 0.06;
    }
    default:
        return (std::fabs(y - 0.66) < 0.06 && (x < 0.38 || x > 0.62) && x > 0.2 && x < 0.8) ||
               (std::fabs(y - 0.34) < 0.06 && x > 0.36 && x < 0.64) || (std::fabs(x - 0.38) < 0.06 && y > 0.3 && y < 0.7) ||
               (std::fabs(x - 0.62) < 0.06 && y > 0.3 && y < 0.7);
    }
}

std::vector<unsigned char> DrawIconPng(const SIconStyle& style, int size)
{
    wxImage image(size, size, true);
    // A new wxImage has no alpha channel, and SetAlpha needs one.
    image.InitAlpha();
    for (int py = 0; py < size; ++py)
    {
        for (int px = 0; px < size; ++px)
        {
            // The half pixel samples pixel centres: at size 16 the first lies at 0.03125 and the
            // last at 0.96875, symmetric about 0.5.
            const double x = (px + 0.5) / size;
            const double y = (py + 0.5) / size;
            if (!InsideShape(style.Shape, x, y))
            {
                image.SetAlpha(px, py, 0);
                continue;
            }
            image.SetAlpha(px, py, 255);
            if (OnMark(style.Mark, x, y))
                image.SetRGB(px, py, style.Shape == 1 ? 0 : 255, style.Shape == 1 ? 0 : 255, style.Shape == 1 ? 0 : 255);
            else
                image.SetRGB(px, py, style.R, style.G, style.B);
        }
    }
    wxMemoryOutputStream stream;
    image.SaveFile(stream, wxBITMAP_TYPE_PNG);
    std::vector<unsigned char> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
} // namespace

const std::vector<unsigned char>& GetNumericStatusIconPng(int icon, int rank)
{
    static std::array<std::array<std::vector<unsigned char>, 3>, NUMERIC_ICON_COUNT> cache;
    if (icon < 0 || icon >= NUMERIC_ICON_COUNT)
        icon = 0;
    if (rank < 0 || rank > 2)
        rank = 0;
    // The arrays have a fixed size, so a returned reference stays valid while other icons are
    // added.
    std::vector<unsigned char>& bytes = cache[static_cast<size_t>(icon)][static_cast<size_t>(rank)];
    if (bytes.empty())
    {
        // Saving as PNG needs the handler; wxImage takes ownership of the one added here.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // Ranks 0, 1 and 2 give 16, 32 and 48 pixels.
        bytes = DrawIconPng(Styles[icon], 16 * (rank + 1));
    }
    return bytes;
}
