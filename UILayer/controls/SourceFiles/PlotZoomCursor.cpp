// The zoom cursor of the plot canvas, drawn pixel by pixel: a magnifying
// glass with a plus sign in its lens and the handle towards the lower
// right, in black and white on a transparent ground.
#include "UIPlotCanvas.h"

#include <wx/image.h>

#include <cmath>

namespace HvZOR
{
namespace
{
constexpr int CURSOR_SIZE = 32;
constexpr int LENS_CENTRE = 8;
constexpr double LENS_RADIUS = 6.5;
constexpr double RIM_WIDTH = 1.5;

// The colour that the mask makes transparent.
const unsigned char MASK_RED = 255;
const unsigned char MASK_GREEN = 0;
const unsigned char MASK_BLUE = 255;

void SetGrey(wxImage& image, int x, int y, unsigned char level)
{
    if (x >= 0 && y >= 0 && x < CURSOR_SIZE && y < CURSOR_SIZE)
        image.SetRGB(x, y, level, level, level);
}
} // namespace

wxCursor MakeZoomCursor()
{
    wxImage image(CURSOR_SIZE, CURSOR_SIZE);
    image.SetRGB(wxRect(0, 0, CURSOR_SIZE, CURSOR_SIZE), MASK_RED, MASK_GREEN, MASK_BLUE);
    for (int y = 0; y < CURSOR_SIZE; ++y)
    {
        for (int x = 0; x < CURSOR_SIZE; ++x)
        {
            const double distance = std::hypot(x - LENS_CENTRE, y - LENS_CENTRE);
            if (distance <= LENS_RADIUS - RIM_WIDTH)
                SetGrey(image, x, y, 255);
            else if (distance <= LENS_RADIUS + 0.5)
                SetGrey(image, x, y, 0);
        }
    }
    // The plus sign.
    for (int d = -3; d <= 3; ++d)
    {
        SetGrey(image, LENS_CENTRE + d, LENS_CENTRE, 0);
        SetGrey(image, LENS_CENTRE, LENS_CENTRE + d, 0);
    }
    // The handle: a thick diagonal from the rim towards the lower right.
    for (int t = 13; t <= 21; ++t)
    {
        for (int w = -1; w <= 1; ++w)
        {
            SetGrey(image, t + w, t, 0);
            SetGrey(image, t, t + w, 0);
        }
    }
    image.SetMaskColour(MASK_RED, MASK_GREEN, MASK_BLUE);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, LENS_CENTRE);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, LENS_CENTRE);
    return wxCursor(image);
}
} // namespace HvZOR
