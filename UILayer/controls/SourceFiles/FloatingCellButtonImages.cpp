// The close button's pictures of a floating value cell (16 x 16): a mauve
// square with a white diagonal cross; pressed inside a dark grey frame,
// hovered inside a light frame.
#include "FloatingCellButtonImages.h"

#include <wx/dcmemory.h>

namespace
{
constexpr int BUTTON_SIZE = 16;

wxBitmap DrawCloseButton(const wxColour* frame)
{
    wxBitmap bitmap(BUTTON_SIZE, BUTTON_SIZE);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(190, 140, 200)));
    dc.Clear();
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.DrawLine(4, 4, 12, 12);
    dc.DrawLine(12, 4, 4, 12);
    if (frame)
    {
        dc.SetPen(wxPen(*frame, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, BUTTON_SIZE, BUTTON_SIZE);
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
} // namespace

wxBitmap MakeCloseButtonBitmap(ECloseButtonState state)
{
    static const wxColour pressedFrame(80, 80, 80);
    static const wxColour hoverFrame(235, 235, 235);
    switch (state)
    {
    case CLOSE_BUTTON_PRESSED:
        return DrawCloseButton(&pressedFrame);
    case CLOSE_BUTTON_HOVER:
        return DrawCloseButton(&hoverFrame);
    default:
        return DrawCloseButton(nullptr);
    }
}
