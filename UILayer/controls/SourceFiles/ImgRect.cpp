#include "ImgRect.h"

CImgRect::CImgRect() : wxImage(1, 1, true)
{
    if (!HasAlpha())
        InitAlpha();
}

void CImgRect::SetSize(const wxSize& size, const wxColour& colour, unsigned char alpha)
{
    const bool widthDiffers = size.x > 0 && size.x != GetWidth();
    const bool heightDiffers = !widthDiffers && size.y > 0 && size.y != GetHeight();
    if (!widthDiffers && !heightDiffers)
        return;
    const int width = size.x > 0 ? size.x : GetWidth();
    const int height = size.y > 0 ? size.y : GetHeight();
    const bool hadAlpha = HasAlpha();
    Resize(wxSize(width, height), wxPoint(0, 0), colour.Red(), colour.Green(), colour.Blue());
    if (hadAlpha && !HasAlpha())
        InitAlpha();
    if (HasAlpha() && size.x > 0)
    {
        unsigned char* values = GetAlpha();
        const size_t count = static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight());
        for (size_t i = 0; i < count; ++i)
            values[i] = alpha;
    }
}
