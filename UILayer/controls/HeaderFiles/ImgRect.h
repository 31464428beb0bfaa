// An image of one colour and one transparency for all pixels, resized to the
// area it shades (the gates and time slots of the trace and statistics
// displays).
#pragma once

#include <wx/colour.h>
#include <wx/image.h>

class CImgRect : public wxImage
{
public:
    // 1 x 1 pixel, black, with an alpha channel.
    CImgRect();

    // When the wanted width (if above 0) differs from the image's, or else
    // the wanted height (if above 0) differs, the image is resized to the
    // wanted size, keeping its content at the top-left corner and filling
    // new area with the colour; then every pixel's alpha becomes `alpha`
    // (when the wanted width is above 0). A size that matches (a width or
    // height of 0 or below counts as matching) changes nothing at all.
    void SetSize(const wxSize& size, const wxColour& colour, unsigned char alpha);
};
