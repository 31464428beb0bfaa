/*
 * Supplies the main window's icons, the splash picture and the small tool pictures, nearly all
 * drawn in memory, with a few standard ones taken from the art provider. GetProgramPicture chooses
 * by picture value and hands its points, heights or letters to a helper. The helpers share
 * DrawPicture, which prepares the background and frame, runs the helper's drawing function on top
 * and returns the bitmap. Nothing is cached, so each call draws or fetches the picture again.
 */
#include "ProgramPictures.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/pen.h>

#include <functional>

namespace
{
constexpr int PICTURE_SIZE = 16;

// A blank 16 x 16 picture with a frame, for the drawing functions below.
wxBitmap DrawPicture(const wxColour& background, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(PICTURE_SIZE, PICTURE_SIZE);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetPen(wxPen(*wxBLACK));
    // With a filling brush the frame's rectangle would cover the background just cleared.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The frame takes pixels 0 and 15 on both axes, which leaves 1 to 14 for the drawing.
    dc.DrawRectangle(0, 0, PICTURE_SIZE, PICTURE_SIZE);
    draw(dc);
    // The bitmap must be released from the DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap DrawCurve(const wxColour& colour, const wxPoint* points, int count)
{
    // Capturing by reference is sound here, because DrawPicture runs the function before it
    // returns.
    return DrawPicture(wxColour(20, 20, 40),
                       [&](wxDC& dc)
                       {
                           dc.SetPen(wxPen(colour, 1));
                           dc.DrawLines(count, points);
                       });
}

wxBitmap DrawBars(const wxColour& colour, const int* heights, int count)
{
    return DrawPicture(wxColour(20, 20, 40),
                       [&](wxDC& dc)
                       {
                           dc.SetPen(*wxTRANSPARENT_PEN);
                           dc.SetBrush(wxBrush(colour));
                           // Bars are 2 wide, 3 apart and stand on row 13. The second one with
                           // height 10 starts at x 5, y 4. Four bars fit; a fifth would run into
                           // the frame at x 15.
                           for (int i = 0; i < count; ++i)
                               dc.DrawRectangle(2 + i * 3, 14 - heights[i], 2, heights[i]);
                       });
}

wxBitmap DrawLetters(const wxColour& background, const wxString& text)
{
    return DrawPicture(background,
                       [&](wxDC& dc)
                       {
                           dc.SetFont(wxFont(wxFontInfo(6).Bold()));
                           dc.SetTextForeground(*wxBLACK);
                           // Centres the letters by their measured size, as it depends on the font
                           // found: an extent of 10 by 8 is drawn at 3, 4.
                           const wxSize extent = dc.GetTextExtent(text);
                           dc.DrawText(text, (PICTURE_SIZE - extent.x) / 2, (PICTURE_SIZE - extent.y) / 2);
                       });
}

wxBitmap DrawIcon(int size)
{
    wxBitmap bitmap(size, size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0, 60, 130)));
    dc.Clear();
    // The line grows with the icon: 2 wide at size 16, 3 wide at size 32.
    dc.SetPen(wxPen(wxColour(255, 210, 0), size / 16 + 1));
    const int s = size;
    // The corners are fractions of the size, so one shape serves all sizes. At 32 the pulse runs
    // along y 24, rises at x 8 to y 8, falls back at x 24 and ends at x 30.
    wxPoint pulse[] = {{1, s * 3 / 4},     {s / 4, s * 3 / 4},     {s / 4, s / 4},
                       {s * 3 / 4, s / 4}, {s * 3 / 4, s * 3 / 4}, {s - 2, s * 3 / 4}};
    dc.DrawLines(6, pulse);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
} // namespace

wxIconBundle MakeFrameIcons()
{
    wxIconBundle icons;
    // Two sizes are drawn separately, which keeps the lines sharper than scaling one picture
    // would.
    for (int size : {32, 16})
    {
        wxIcon icon;
        icon.CopyFromBitmap(DrawIcon(size));
        icons.AddIcon(icon);
    }
    return icons;
}

wxBitmap MakeSplashBitmap()
{
    wxBitmap bitmap(640, 480);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0, 45, 100)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(255, 210, 0), 3));
    // These positions are fixed for 640 by 480 and must change with the bitmap's size. The pulse
    // leaves 40 pixels free at both sides, and its base at y 380 stays above the start-up text at
    // y 430.
    wxPoint pulse[] = {{40, 380}, {160, 380}, {160, 260}, {480, 260}, {480, 380}, {600, 380}};
    dc.DrawLines(6, pulse);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFont(wxFontInfo(40).Bold()));
    dc.DrawText(wxS("H&V MEVA"), 40, 60);
    dc.SetFont(wxFont(wxFontInfo(16)));
    dc.DrawText(wxS("RF power meter"), 44, 140);
    dc.DrawText(wxS("Starting ..."), 44, 430);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The standard pictures are requested at the same 16 by 16 as the drawn ones, so that they match
// in a tool bar.
wxBitmap GetProgramPicture(EProgramPicture picture)
{
    const wxSize size(PICTURE_SIZE, PICTURE_SIZE);
    switch (picture)
    {
    case PICTURE_NEW_TASK:
        return wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, size);
    case PICTURE_OPEN:
        return wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, size);
    case PICTURE_SAVE:
        return wxArtProvider::GetBitmap(wxART_FILE_SAVE, wxART_TOOLBAR, size);
    case PICTURE_HELP:
        return wxArtProvider::GetBitmap(wxART_HELP, wxART_TOOLBAR, size);
    case PICTURE_TRACE:
    {
        // y grows downwards, so the step from 13 to 3 is the rising edge of the pulse.
        const wxPoint trace[] = {{1, 13}, {4, 13}, {4, 3}, {11, 3}, {11, 13}, {14, 13}};
        return DrawCurve(wxColour(255, 230, 0), trace, 6);
    }
    case PICTURE_STATISTICS:
    {
        // The growing y values make this curve fall from the upper left to the lower right.
        const wxPoint ccdf[] = {{1, 2}, {5, 3}, {8, 6}, {10, 10}, {12, 13}, {14, 14}};
        return DrawCurve(wxColour(0, 230, 120), ccdf, 6);
    }
    case PICTURE_CONTINUOUS:
        return DrawLetters(wxColour(200, 230, 255), wxS("CA"));
    case PICTURE_GATED:
        return DrawLetters(wxColour(220, 255, 200), wxS("G"));
    case PICTURE_BURST_AVERAGE:
        return DrawLetters(wxColour(255, 230, 200), wxS("BA"));
    case PICTURE_TIMESLOT:
    {
        // Heights in pixels; the tallest, 11, starts at y 3 and so stays clear of the frame.
        const int slots[] = {6, 10, 4, 11};
        return DrawBars(wxColour(80, 160, 255), slots, 4);
    }
    case PICTURE_START:
        return DrawPicture(wxColour(240, 240, 240),
                           [](wxDC& dc)
                           {
                               dc.SetPen(*wxTRANSPARENT_PEN);
                               dc.SetBrush(wxBrush(wxColour(0, 170, 0)));
                               // A triangle pointing right, its tip at half height.
                               const wxPoint play[] = {{4, 3}, {13, 8}, {4, 13}};
                               dc.DrawPolygon(3, play);
                           });
    case PICTURE_STOP:
        return DrawPicture(wxColour(240, 240, 240),
                           [](wxDC& dc)
                           {
                               dc.SetPen(*wxTRANSPARENT_PEN);
                               dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
                               // Covers pixels 4 to 11 on both axes, which leaves four free on
                               // each side.
                               dc.DrawRectangle(4, 4, 8, 8);
                           });
    case PICTURE_RECORDER:
        return DrawPicture(wxColour(240, 240, 240),
                           [](wxDC& dc)
                           {
                               dc.SetPen(*wxTRANSPARENT_PEN);
                               // The same red as the stop picture; only the round shape tells the
                               // two apart.
                               dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
                               dc.DrawCircle(8, 8, 4);
                           });
    case PICTURE_TRIGGER:
        return DrawLetters(wxColour(255, 255, 180), wxS("T"));
    case PICTURE_CHANNEL_SETTINGS:
        return DrawLetters(wxColour(230, 230, 230), wxS("CH"));
    }
    // Reached only by a value without a case above, so the caller still gets a picture to show.
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_TOOLBAR, size);
}
