/*
 * Draws the start/stop button's picture in memory: a word on the left and a symbol on the right,
 * over a background that a mask then makes transparent. The disabled picture is the start picture
 * in grey.
 */
#include "RecorderButtonImages.h"

#include <wx/dcmemory.h>

namespace
{
constexpr int WIDTH = 51;
constexpr int HEIGHT = 21;
// Painted first and made transparent by the mask.
const wxColour MASK_COLOUR(255, 0, 255);
} // namespace

wxBitmap RecorderButtonImage(ERecorderButtonImage which)
{
    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(MASK_COLOUR));
        dc.Clear();
        wxFont font(wxFontInfo(8).Bold());
        dc.SetFont(font);
        const bool stop = which == RECORDER_IMAGE_STOP;
        const wxColour word = which == RECORDER_IMAGE_DISABLED ? wxColour(0xA1, 0xA1, 0xA1) : *wxBLACK;
        dc.SetTextForeground(word);
        const wxString label = stop ? wxS("Stop") : wxS("Start");
        const wxSize extent = dc.GetTextExtent(label);
        // Centres the word vertically: text 13 pixels high starts at (21 - 13) / 2 = 4.
        dc.DrawText(label, 2, (HEIGHT - extent.y) / 2);
        if (stop)
        {
            const wxColour red(0xD9, 0x36, 0x00);
            dc.SetPen(wxPen(red));
            dc.SetBrush(wxBrush(red));
            // Covers x 34 to 46 and y 4 to 16, which leaves four pixels free on the right, above
            // and below.
            dc.DrawRectangle(WIDTH - 17, 4, 13, 13);
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawLine(WIDTH - 16, 13, WIDTH - 5, 13);
        }
        else
        {
            const wxColour blue = which == RECORDER_IMAGE_DISABLED ? wxColour(0xA1, 0xA1, 0xA1) : wxColour(0, 0, 0xFF);
            dc.SetPen(wxPen(blue));
            dc.SetBrush(wxBrush(blue));
            const wxPoint triangle[] = {{WIDTH - 15, 4}, {WIDTH - 15, 16}, {WIDTH - 4, 10}};
            dc.DrawPolygon(3, triangle);
        }
        dc.SetPen(wxNullPen);
        dc.SetBrush(wxNullBrush);
        dc.SetFont(wxNullFont);
        // The bitmap must be released from the drawing context before the mask is made from it.
        dc.SelectObject(wxNullBitmap);
    }
    // The bitmap takes ownership of the mask, so it is not deleted here.
    bitmap.SetMask(new wxMask(bitmap, MASK_COLOUR));
    return bitmap;
}
