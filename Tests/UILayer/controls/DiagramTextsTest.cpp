// Diagram and read-out texts: kept extents and the direct drawing give what
// the DC's own measuring and drawing give.
#include "PlotTexts.h"
#include "TextExtentCache.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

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

TEST(TextExtentCacheTest, FontsAreToldApartAndTheCacheStaysBounded)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    HvZOR::CTextExtentCache cache;
    const wxFont small(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont large(40, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont bold(40, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    for (const wxFont* font : {&small, &large, &bold, &small})
    {
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent(wxS("-123.456 dBm"), &w, &h, nullptr, nullptr, font);
        EXPECT_EQ(cache.Measure(dc, wxS("-123.456 dBm"), *font), wxSize(w, h));
    }
    EXPECT_EQ(cache.GetSize(), 3u);
    // Value texts change with every result: the cache starts afresh rather
    // than grow.
    for (int n = 0; n < 2000; ++n)
        cache.Measure(dc, wxString::Format(wxS("%d"), n), small);
    EXPECT_LE(cache.GetSize(), HvZOR::CTextExtentCache::MAX_ENTRIES);
    dc.SelectObject(wxNullBitmap);
}
