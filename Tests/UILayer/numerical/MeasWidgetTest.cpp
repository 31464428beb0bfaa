// The value widget's font fitting (checked on given extents, not on a
// platform's fonts), its contents and placement, and the icon scaling.
#include "ImgScale.h"
#include "MeasWidget.h"
#include "TestDisplay.h"
#include "TextExtentCache.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using HvZOR::CMeasWidget;

namespace
{
// Every character is 10 x 20 reference-font pixels.
wxSize FixedExtent(const wxString& text)
{
    return wxSize(10 * static_cast<int>(text.length()), 20);
}
} // namespace

TEST(MeasWidgetTest, TheValueTemplateFollowsDigitsAndDecimals)
{
    CMeasWidget widget;
    widget.SetDigits(10, 3);
    EXPECT_EQ(widget.ValueTemplate(), wxS("888888.888"));
    EXPECT_EQ(widget.GetFormat(), wxS("%10.3f"));
    widget.SetDigits(0, 2);
    EXPECT_EQ(widget.ValueTemplate(), wxS("88.88"));
    widget.SetDigits(10, 0);
    EXPECT_EQ(widget.ValueTemplate(), wxS("8888888888"));
}

TEST(MeasWidgetTest, FittingUsesTheWidestLineAndTheTallestPart)
{
    CMeasWidget widget;
    widget.SetSize(200, 50);
    widget.SetPartKind(CMeasWidget::Value, 0);
    widget.SetDigits(10, 3);
    widget.FitFontWith(FixedExtent);
    // W = margin 2 + 10 characters x 10; H = 20.
    const int expected = static_cast<int>(std::floor(std::min(50.0 / 20, 200.0 / 102) * 0.92 * 15));
    EXPECT_EQ(widget.GetFontSize(), expected);
    EXPECT_EQ(widget.GetLineWidth(), static_cast<int>(expected * 102 / 15.0));

    // A raised part stacked over a lowered one takes the wider small width
    // once; both enlarge the line height by 1.2 each.
    CMeasWidget stacked;
    stacked.SetSize(1000, 1000);
    stacked.SetPartText(wxS("A"), 0);
    stacked.SetPartKind(CMeasWidget::Raised, 1);
    stacked.SetPartText(wxS("[2]"), 1);
    stacked.SetPartStacked(true, 1);
    stacked.SetPartKind(CMeasWidget::Lowered, 2);
    stacked.SetPartText(wxS("av"), 2);
    stacked.FitFontWith(FixedExtent);
    const int lineWidth = 2 + 10 + 18;
    const int lineHeight = static_cast<int>(std::floor(20 * 1.2 * 1.2));
    EXPECT_EQ(stacked.GetFontSize(), CMeasWidget::FontSizeForBox(1000, 1000, lineWidth, lineHeight));
}

TEST(MeasWidgetTest, FittedSizesAvoidSeventyAndNeverFallBelowThree)
{
    // A box fitted to exactly 70 points is stored as 69.
    // 508 / 100 x 0.92 x 15 = 70.1
    EXPECT_EQ(CMeasWidget::FontSizeForBox(100000, 508, 1, 100), 69);
    EXPECT_EQ(CMeasWidget::FontSizeForBox(100000, 516, 1, 100), 71);
    EXPECT_EQ(CMeasWidget::FontSizeForBox(1, 1, 500, 500), 3);
    CMeasWidget empty;
    for (int part = 0; part < CMeasWidget::PART_COUNT; ++part)
        empty.SetPartKind(part % 2 ? CMeasWidget::None : CMeasWidget::Bitmap, part);
    empty.FitFontWith(FixedExtent);
    EXPECT_EQ(empty.GetFontSize(), 4);
}

TEST(MeasWidgetTest, AGroupDrawsWithItsSmallestFont)
{
    CMeasWidget big;
    CMeasWidget small;
    CMeasWidget alsoSmall;
    big.SetSize(400, 200);
    small.SetSize(60, 30);
    alsoSmall.SetSize(60, 30);
    for (CMeasWidget* widget : {&big, &small, &alsoSmall})
        widget->FitFontWith(FixedExtent);
    ASSERT_GT(big.GetFontSize(), small.GetFontSize());
    HvZOR::CTrippleFontProvider group;
    group.SetWidgets(&big, &small, &alsoSmall);
    ASSERT_NE(group.GetFont(), nullptr);
    EXPECT_EQ(group.GetFont(), small.GetFont());
    group.ResetFonts();
    EXPECT_EQ(group.GetFont(), nullptr);
    EXPECT_EQ(big.GetFontSize(), 3);
}

TEST(MeasWidgetTest, ContentsPlacementAndColours)
{
    CMeasWidget widget;
    widget.SetPartKind(CMeasWidget::Value, 0);
    widget.SetDigits(6, 2);
    widget.SetValue(std::nan(""));
    EXPECT_EQ(widget.GetValueText(), wxS("INF"));
    widget.SetValue(-3.014);
    EXPECT_EQ(widget.GetValueText(), wxS(" -3.01"));
    // Indexes above 9 are ignored.
    widget.SetPartText(wxS("x"), 10);
    widget.SetPartKind(CMeasWidget::Text, 1);
    widget.SetPartText(wxS("dBm"), 1);
    widget.SetPartKind(CMeasWidget::Lowered, 2);
    widget.SetPartText(wxS("av"), 2);
    EXPECT_EQ(widget.GetText(), wxS("dBmav"));

    widget.SetRelativePlacement(200, 100, 10, 20, 50, 30);
    EXPECT_EQ(widget.GetRect(), wxRect(20, 20, 100, 30));
    EXPECT_FALSE(widget.HitTest(wxPoint(20, 30)));
    EXPECT_TRUE(widget.HitTest(wxPoint(21, 21)));
    widget.Show(false);
    EXPECT_FALSE(widget.HitTest(wxPoint(50, 30)));

    widget.SetEdges(0x1F, 1, 150);
    EXPECT_EQ(widget.GetEdgeMask(), 0xF);
    EXPECT_EQ(widget.GetEdgeLength(), 100);
    widget.SetAlignment(3);
    EXPECT_EQ(widget.GetAlignment(), 0);

    EXPECT_EQ(DarkenColour(wxColour(200, 100, 11), 10), wxColour(180, 90, 9));
    EXPECT_TRUE(IsNegativeInfinity(-HUGE_VAL));
    EXPECT_FALSE(IsNegativeInfinity(-1e308));
}

TEST(MeasWidgetTest, DrawingOnAMemoryDcFitsOnceAndKeepsTheFontWhileTheSizeStays)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    wxBitmap bitmap(300, 100);
    wxMemoryDC dc(bitmap);
    CMeasWidget widget;
    widget.SetPartKind(CMeasWidget::Value, 0);
    widget.SetValue(12.5);
    widget.SetRelativePlacement(300, 100, 0, 0, 100, 100);
    widget.Draw(dc);
    const wxFont* fitted = widget.GetFont();
    ASSERT_NE(fitted, nullptr);
    widget.SetValue(99.25);
    widget.Draw(dc);
    EXPECT_EQ(widget.GetFont(), fitted);
    dc.SelectObject(wxNullBitmap);
}

namespace
{
// The widget drawn on a fresh white bitmap, with or without the screen
// paint's extent cache.
wxImage DrawnWidget(CMeasWidget& widget, HvZOR::CTextExtentCache* cache)
{
    wxBitmap bitmap(300, 100);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    widget.SetExtentCache(cache);
    widget.Draw(dc);
    widget.SetExtentCache(nullptr);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}
} // namespace

TEST(MeasWidgetTest, TheScreenPaintsCachedMeasuresDrawTheSamePixelsAsMeasuringEachTime)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMeasWidget widget;
    widget.SetRelativePlacement(300, 100, 0, 0, 100, 100);
    widget.SetPartKind(CMeasWidget::Text, 0);
    widget.SetPartText(wxS("A"), 0);
    widget.SetPartKind(CMeasWidget::Lowered, 1);
    widget.SetPartText(wxS("av"), 1);
    widget.SetPartKind(CMeasWidget::Value, 2);
    widget.SetValue(-3.01);
    widget.SetAlignment(2);
    HvZOR::CTextExtentCache cache;
    const wxImage measured = DrawnWidget(widget, nullptr);
    // Twice: the second paint takes every extent from the cache.
    DrawnWidget(widget, &cache);
    const size_t remembered = cache.GetSize();
    EXPECT_GT(remembered, 0u);
    const wxImage cached = DrawnWidget(widget, &cache);
    EXPECT_EQ(cache.GetSize(), remembered);
    ASSERT_EQ(cached.GetSize(), measured.GetSize());
    const size_t bytes = static_cast<size_t>(measured.GetWidth()) * static_cast<size_t>(measured.GetHeight()) * 3;
    EXPECT_EQ(std::memcmp(cached.GetData(), measured.GetData(), bytes), 0);
    // Something was drawn at all.
    const unsigned char* data = measured.GetData();
    EXPECT_TRUE(std::any_of(data, data + bytes, [](unsigned char byte) { return byte != 255; }));
}

// --- Icon scaling ---

TEST(ImgScaleTest, IconsShrinkToFitTheirBox)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    wxImage icon(64, 64);
    icon.InitAlpha();
    const wxBitmap large(icon, 32);
    const wxBitmap fitted = ScaleBitmapToFit(large, 32, 20);
    EXPECT_EQ(fitted.GetSize(), wxSize(20, 20));
    const wxBitmap small(wxImage(16, 16), 32);
    EXPECT_EQ(ScaleBitmapToFit(small, 32, 20).GetSize(), wxSize(16, 16));
    const wxBitmap none = ScaleBitmapToFit(large, 0, 20);
    EXPECT_EQ(none.GetSize(), wxSize(1, 1));
}

TEST(ImgScaleTest, ResamplingCopiesSameSizesAndTruncatesUniformPlanesByOneStep)
{
    std::vector<uint8_t> source(10 * 3 * 7);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 37);
    std::vector<uint8_t> copy(source.size());
    CImgScale scaler;
    scaler.Scale(source.data(), 3, 10, 30, 7, copy.data(), 10, 30, 7);
    EXPECT_EQ(copy, source);

    for (uint8_t level : {uint8_t(200), uint8_t(255)})
    {
        std::vector<uint8_t> uniform(64 * 64, level);
        std::vector<uint8_t> smaller(20 * 20, 0);
        scaler.Scale(uniform.data(), 1, 64, 64, 64, smaller.data(), 20, 20, 20);
        for (uint8_t value : smaller)
            ASSERT_LT(value, level);
        // One step per resampled direction.
        EXPECT_GE(smaller[0], level - 2);
        // Only the rows: one direction, one step.
        std::vector<uint8_t> rows(20 * 64, 0);
        scaler.Scale(uniform.data(), 1, 64, 64, 64, rows.data(), 20, 20, 64);
        EXPECT_EQ(rows[5], level - 1);
    }
}
