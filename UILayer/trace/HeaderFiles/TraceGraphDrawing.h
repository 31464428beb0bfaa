// Small aids for drawing on the trace display's graph.
#pragma once

#include "ImgRect.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <algorithm>

namespace HvZOR
{
// Pixels are held within this distance of the graph: far enough that
// nothing visible changes, near enough for the drawing back end.
constexpr int FarPixel = 1 << 20;

inline int ClampPixel(int pixel)
{
    return std::clamp(pixel, -FarPixel, FarPixel);
}

// Sizes a shading image and makes it one colour throughout (a grown image
// keeps what it held before).
inline void PrepareShading(CImgRect& image, const wxSize& size, const wxColour& colour, unsigned char alpha)
{
    image.SetSize(size, colour, alpha);
    if (!image.IsOk() || image.GetWidth() < 1 || image.GetHeight() < 1)
        return;
    const int last = image.GetWidth() * image.GetHeight() - 1;
    const unsigned char* rgb = image.GetData();
    const bool oneColour = rgb[0] == colour.Red() && rgb[1] == colour.Green() && rgb[2] == colour.Blue() &&
                           rgb[3 * last] == colour.Red() && rgb[3 * last + 1] == colour.Green() &&
                           rgb[3 * last + 2] == colour.Blue();
    if (!oneColour)
        image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), colour.Red(), colour.Green(),
                     colour.Blue());
}

// Texts and images go in client coordinates: a graph origin with the y axis
// upwards would mirror them. For the lifetime of the object the DC draws in
// client coordinates (the clipping stays); then the graph origin it had is
// set again.
class CClientCoordinates
{
public:
    explicit CClientCoordinates(wxDC& dc) : m_dc(dc), m_origin(dc.GetDeviceOrigin())
    {
        m_dc.SetAxisOrientation(true, false);
        m_dc.SetDeviceOrigin(0, 0);
    }
    ~CClientCoordinates()
    {
        m_dc.SetAxisOrientation(true, true);
        m_dc.SetDeviceOrigin(m_origin.x, m_origin.y);
    }
    CClientCoordinates(const CClientCoordinates&) = delete;
    CClientCoordinates& operator=(const CClientCoordinates&) = delete;

    // The client point of a graph point.
    wxPoint operator()(int x, int y) const { return wxPoint(m_origin.x + x, m_origin.y - y); }

private:
    wxDC& m_dc;
    wxPoint m_origin;
};
} // namespace HvZOR
