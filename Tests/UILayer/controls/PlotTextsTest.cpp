// Diagram texts: kept extents and the direct drawing give what the DC's own
// measuring and drawing give.
#include "PlotTexts.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

using HvZOR::CPlotTextExtents;
using HvZOR::DrawPlotText;

namespace
{
wxFont FontOf(int points, wxFontWeight weight = wxFONTWEIGHT_NORMAL)
{
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).Weight(weight));
}

// The text drawn on a black picture, by the DC or by DrawPlotText.
wxImage Drawn(const wxString& text, const wxFont& font, bool direct, int mode = wxBRUSHSTYLE_TRANSPARENT)
{
    wxBitmap bitmap(200, 60);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(120, 200, 255));
    dc.SetTextBackground(wxColour(90, 0, 0));
    dc.SetBackgroundMode(mode);
    if (direct)
        DrawPlotText(dc, text, wxPoint(7, 11));
    else
        dc.DrawText(text, wxPoint(7, 11));
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}
} // namespace

TEST(PlotTextsTest, DirectDrawingPaintsWhatTheDcPaints)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    struct SCase
    {
        const char* text;
        wxFont font;
        int mode;
    };
    const SCase cases[] = {
        {"-70.00", FontOf(8), wxBRUSHSTYLE_TRANSPARENT},
        {"10.000 ms", FontOf(12, wxFONTWEIGHT_BOLD), wxBRUSHSTYLE_TRANSPARENT},
        {"T", FontOf(20), wxBRUSHSTYLE_TRANSPARENT},
        // A filled text background and a text of two lines go the DC's way.
        {"dBm", FontOf(10), wxBRUSHSTYLE_SOLID},
        {"1\n2", FontOf(9), wxBRUSHSTYLE_TRANSPARENT},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        const wxImage byDc = Drawn(entry.text, entry.font, false, entry.mode);
        const wxImage direct = Drawn(entry.text, entry.font, true, entry.mode);
        EXPECT_TRUE(SamePixels(byDc, direct));
        // Something was drawn at all.
        EXPECT_FALSE(SamePixels(byDc, Drawn(wxString(), entry.font, false)));
    }
}

// Labels are placed by their extents: an extent kept from another font
// would put them over each other or away from their ticks.
TEST(PlotTextsTest, KeptExtentsFollowTheFontOfTheDc)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    CPlotTextExtents extents;
    const wxFont fonts[] = {FontOf(8), FontOf(16), FontOf(8, wxFONTWEIGHT_BOLD), FontOf(8)};
    for (const wxFont& font : fonts)
    {
        dc.SetFont(font);
        for (const wxChar* text : {wxS("-888.88 "), wxS("1.000"), wxS("dB")})
        {
            SCOPED_TRACE(wxString(text) + wxS(" in ") + font.GetNativeFontInfoUserDesc());
            EXPECT_EQ(dc.GetTextExtent(text), extents.Of(dc, text));
            EXPECT_EQ(dc.GetTextExtent(text), extents.Of(dc, text));
        }
    }
    // An equal font made anew is the same font.
    dc.SetFont(FontOf(16));
    EXPECT_EQ(dc.GetTextExtent(wxS("1.000")), extents.Of(dc, wxS("1.000")));
}
