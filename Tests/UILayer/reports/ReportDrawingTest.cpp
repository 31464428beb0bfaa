// Drawing report elements and pages: where texts, boxes, rules and pictures
// land, the scale of header and footer, and a page drawn on a real device.
#include "ReportCreator.h"
#include "ReportPicture.h"
#include "ReportPresenter.h"
#include "ReportPrintout.h"
#include "../ReportTestSupport.h"

#include "GuiEvents.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

using HvTest::CMemoryTempFolder;
using HvTest::CRecordingReportCanvas;
using HvTest::CReportBytes;

namespace
{
// Expected tops below are built from this fixed height and not from a real font, so the results do
// not depend on the fonts installed. The expected widths likewise count 10 pixels a character: 40
// for "abcd".
constexpr int TEXT_HEIGHT = CRecordingReportCanvas::TEXT_HEIGHT;

// Dark pixels of a bitmap inside a rectangle.
int DarkPixels(const wxBitmap& bitmap, const wxRect& area)
{
    // The whole bitmap is converted once, before the loops, because the pixel reads need a
    // wxImage. The area is not clipped here, so callers must keep it inside the bitmap.
    const wxImage image = bitmap.ConvertToImage();
    int dark = 0;
    // GetBottom() and GetRight() are the last row and column inside the rectangle, hence <= in
    // both loops. A rectangle of height 1 is thus scanned as one row.
    for (int y = area.y; y <= area.GetBottom(); ++y)
    {
        for (int x = area.x; x <= area.GetRight(); ++x)
        {
            // The sum runs from 0 to 765. Pure blue adds up to 255 and counts as dark, while white
            // and a middle grey of 3 * 128 = 384 do not.
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300)
                ++dark;
        }
    }
    return dark;
}

wxString WriteNumericalStyleReport(const CMemoryTempFolder& folder)
{
    // The creator is gone when this returns and only the file stays, so the caller's folder has to
    // outlive the use of the path. CloseFile() must precede GetFileName(), which is empty until
    // the report is finished.
    wxReportCreator written;
    written.SetWorkDirectory(folder.Path());
    HvTest::BuildNumericalStyleReport(written);
    written.CloseFile();
    return written.GetFileName();
}
} // namespace

// Positions are hundredths of a millimetre times 0.0378, cut to whole pixels after the margin is
// added. With the 10 mm margins the left edge is trunc(1000 * 0.0378) = 37, and a y of 5 mm gives
// trunc(1500 * 0.0378) = 56.
TEST(ReportDrawingTest, TextsSitInTheirBoxesAsAligned)
{
    SReportGeometry geometry;
    const struct
    {
        const char* name;
        double y;
        double height;
        uint32_t flags;
        int left;
        int top;
    } cases[] = {
        // The box's bottom edge is at (10 + 5) mm = 56 pixels.
        {"left", 5, 4, 0, 37, 56 - TEXT_HEIGHT - 1},
        // trunc(6000 * 0.0378) - 1 - 40
        {"right", 5, 4, REPORT_RIGHT_ALIGNED, 185, 56 - TEXT_HEIGHT - 1},
        // trunc(3500 * 0.0378) - (40 + 2) / 2
        {"centred", 5, 4, REPORT_CENTRED, 111, 56 - TEXT_HEIGHT - 1},
        // Bottom edge 113 pixels; trunc((37.8 - 12) * 0.5 + 0.5) = 13 above
        // the text's height.
        {"vertically centred", 20, 10, REPORT_VERTICALLY_CENTRED, 37, 113 - 13 - TEXT_HEIGHT},
    };
    for (const auto& row : cases)
    {
        CReportObject element(0, row.y, 50, row.height);
        element.SetText(L"abcd");
        if (row.flags & REPORT_RIGHT_ALIGNED)
            element.SetRightAligned(true);
        if (row.flags & REPORT_CENTRED)
            element.SetCentred();
        // SetStyledText() is what brings vertical centring here. It takes the box again, so the
        // row's own width and height are passed to keep the box the constructor set.
        if (row.flags & REPORT_VERTICALLY_CENTRED)
            element.SetStyledText(wxFont(), *wxBLACK, *wxWHITE, 50, row.height, wxS("abcd"));
        // The geometry is handed over by address, so it is declared outside the loop and outlives
        // each element.
        element.LinkGeometry(&geometry);
        CRecordingReportCanvas canvas;
        element.Draw(canvas, 6);
        ASSERT_EQ(canvas.texts.size(), 1u) << row.name;
        const auto& text = canvas.texts[0];
        // The vertically centred row leaves its left position unchecked; its 37 in the table is
        // only a filler.
        if (row.flags != REPORT_VERTICALLY_CENTRED)
        {
            EXPECT_EQ(text.x, row.left) << row.name;
        }
        EXPECT_EQ(text.y, row.top) << row.name;
        // The clip starts at the text's top, not at the box's. Its width is 5000 * 0.0378 = 189,
        // and its height is 15 pixels for 4 mm (15.12) and 37 for 10 mm (37.8).
        EXPECT_EQ(text.clip, wxRect(37, row.top, 189, static_cast<int>(row.height * 100 * 0.0378))) << row.name;
        EXPECT_EQ(element.GetCurrentY(), static_cast<int32_t>(row.y * 100) + static_cast<int32_t>(row.height * 100))
            << "drawing advances the element";
    }
}

// For a text, y is the bottom edge of the box; for a picture it is the top edge. With both at y 0,
// the same 5 mm box (trunc(18.9) = 18 pixels) ends at the margin line in one case and starts there
// in the other.
TEST(ReportDrawingTest, TextBoxesLieAboveTheirYAndPictureBoxesBelow)
{
    SReportGeometry geometry;
    CReportObject text(0, 0, 20, 5);
    text.SetText(L"t");
    text.LinkGeometry(&geometry);
    CReportObject picture(0, 0, 20, 5);
    // One byte is enough to make the element a picture of no known format. Its background is still
    // filled, so two fills are expected but no picture.
    picture.SetImageData("x", 1);
    picture.LinkGeometry(&geometry);
    CRecordingReportCanvas canvas;
    text.Draw(canvas, 6);
    picture.Draw(canvas, 6);
    ASSERT_EQ(canvas.fills.size(), 2u);
    // The top margin line is at 37 pixels.
    EXPECT_EQ(canvas.fills[0], wxRect(37, 37 - 18, 75, 18));
    EXPECT_EQ(canvas.fills[1], wxRect(37, 37, 75, 18));
    EXPECT_TRUE(canvas.pictures.empty()) << "bytes that are no picture draw nothing";
    EXPECT_EQ(picture.GetCurrentY(), 500) << "its row still advances, as pagination counted it";

    CRecordingReportCanvas oldFile;
    // The element has already advanced by its 5 mm in the first drawing, so this text lands lower.
    // That is why only the number of fills and texts is compared.
    text.Draw(oldFile, 5);
    EXPECT_TRUE(oldFile.fills.empty()) << "version-5 files carry no colours";
    EXPECT_EQ(oldFile.texts.size(), 1u);
}

TEST(ReportDrawingTest, HeaderAndFooterFollowTheScreenResolution)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    const wxString name = WriteNumericalStyleReport(folder);
    wxReportPresenter* presenter = new wxReportPresenter(nullptr, name, wxPoint(10, 10), wxSize(100, 100));
    ASSERT_GT(presenter->LoadReport(name), 0);

    const struct
    {
        int screenDpi;
        double pixelsPerMillimetre;
    } cases[] = {{96, 96 / 25.4}, {120, 120 / 25.4}};
    // At 600 printer dots the ratio is 6.25 for 96 dpi and 5 for 120 dpi, which makes pages of 793
    // x 1122 and 992 x 1403 pixels. Cutting 793.6 to 793 loses less than 0.001 of the width, which
    // the tolerance of 0.002 on the device scale covers.
    for (const auto& row : cases)
    {
        ReportPrintout printout(presenter, wxS("Printing..."));
        EXPECT_EQ(presenter->GetLastPrintout(), &printout);
        // In a real print run wxWidgets sets these values before a page is asked for. Here they
        // have to be set by hand before RenderPage().
        printout.SetPPIScreen(row.screenDpi, row.screenDpi);
        printout.SetPPIPrinter(600, 600);
        printout.SetPageSizePixels(4960, 7016);
        const double ratio = 600.0 / row.screenDpi;
        wxBitmap page(static_cast<int>(4960 / ratio), static_cast<int>(7016 / ratio));
        wxMemoryDC dc(page);
        printout.RenderPage(dc, 1);
        EXPECT_NEAR(printout.GetPixelsPerMillimetre(), row.pixelsPerMillimetre, 1e-9) << row.screenDpi;
        EXPECT_NEAR(printout.GetDeviceScale(), 1.0, 0.002) << "drawing happens in screen pixels";
        for (const auto& element : presenter->GetHeaderObjects())
            EXPECT_NEAR(element->GetScale(), row.pixelsPerMillimetre, 1e-9);
        for (const auto& element : presenter->GetFooterObjects())
            EXPECT_NEAR(element->GetScale(), row.pixelsPerMillimetre, 1e-9);
        // At 120 dpi the header scale becomes 4.724, so this would show a row element that had
        // wrongly been given the header's scale.
        EXPECT_DOUBLE_EQ(presenter->GetSections()[0]->elements[0]->GetScale(), 3.78) << "rows keep theirs";
    }
    EXPECT_EQ(presenter->GetLastPrintout(), nullptr) << "a printout that goes unlinks itself";

    {
        ReportPrintout printout(presenter, wxS("Printing..."));
        int minPage, maxPage, from, to;
        // The report has a single page and pages count from 1 here, so 0 and 2 are the nearest
        // numbers outside the range. DrawReportPage() in the next test counts from 0 instead.
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, 1);
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, 1);
        EXPECT_FALSE(printout.HasPage(0));
        EXPECT_TRUE(printout.HasPage(1));
        EXPECT_FALSE(printout.HasPage(2));
    }
    // A wxWidgets window is ended with Destroy(), which may put off the actual deletion.
    // Dispatching the pending events lets it happen inside this test and not in a later one.
    presenter->Destroy();
    HvTest::DispatchPendingEvents();
}

TEST(ReportDrawingTest, FooterSitsUpwardFromTheBottomMargin)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    wxReportCreator report;
    report.ReadReport(WriteNumericalStyleReport(folder));
    CRecordingReportCanvas canvas;
    report.DrawReportPage(canvas, 0, 3.78);
    // The date field at y 7 mm: its box's bottom at 297 - 15 - 7 = 275 mm
    // from the page top, 1039 pixels.
    const auto* date = canvas.FindText(wxS("24.12.2024  18:30:05"));
    ASSERT_NE(date, nullptr);
    // The recorded clip begins at the text's top, which lies TEXT_HEIGHT + 1 above the box's
    // bottom. Adding both back gives the bottom edge, trunc(27500 * 0.0378) = 1039.
    EXPECT_EQ(date->clip.y + TEXT_HEIGHT + 1, 1039);
    // The 10 mm margin, x and width add up to 13000, or 491 pixels. One pixel of gap and 20
    // characters of 10 pixels leave 290.
    EXPECT_EQ(date->x, static_cast<int>((1000 + 6000 + 6000) * 0.0378) - 1 - 200) << "right-aligned";
    const auto* page = canvas.FindText(wxS("Page 1/1"));
    ASSERT_NE(page, nullptr);
    // The footer rule at y 12 mm: 270 mm, 1020 pixels, 190 mm long.
    ASSERT_EQ(canvas.rules.size(), 1u);
    EXPECT_EQ(canvas.rules[0].y1, 1020);
    EXPECT_EQ(canvas.rules[0].x2 - canvas.rules[0].x1, 718);
}

TEST(ReportDrawingTest, OnlyCheckedPngAndBmpPicturesAreDecoded)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    const std::vector<uint8_t> png = HvTest::MakePng(32, 16);
    std::vector<uint8_t> bmp;
    {
        CReportObject element;
        // The BMP bytes come from the element's own encoder, so the test also shows that what
        // SetBitmap() stores passes the check. They are copied out before the element goes.
        element.SetBitmap(wxBitmap(30, 20));
        bmp = element.GetPictureBytes();
    }
    // The bytes come in by value, so each case damages its own copy and the good picture stays as
    // it was. Nothing checks that the offset and values fit in the copy.
    auto changed = [](std::vector<uint8_t> bytes, size_t offset, std::initializer_list<uint8_t> values) {
        std::copy(values.begin(), values.end(), bytes.begin() + offset);
        return bytes;
    };
    // PNG stores numbers with the high byte first, BMP with the low byte first, so 0, 0, 0x20,
    // 0x01 at offset 16 and 0x01, 0x20, 0, 0 at offset 22 both mean 8193, one above the limit. A
    // refused picture reports format NONE together with zero width and height.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        EReportPictureFormat format;
        uint32_t width;
        uint32_t height;
    } cases[] = {
        {"png", png, EReportPictureFormat::PNG, 32, 16},
        {"bmp", bmp, EReportPictureFormat::BMP, 30, 20},
        {"png wider than 8192", changed(png, 16, {0, 0, 0x20, 0x01}), EReportPictureFormat::NONE, 0, 0},
        {"png of no height", changed(png, 20, {0, 0, 0, 0}), EReportPictureFormat::NONE, 0, 0},
        {"bmp taller than 8192", changed(bmp, 22, {0x01, 0x20, 0, 0}), EReportPictureFormat::NONE, 0, 0},
        {"bmp run-length coded", changed(bmp, 30, {1}), EReportPictureFormat::NONE, 0, 0},
        {"bmp with a palette", changed(bmp, 28, {8}), EReportPictureFormat::NONE, 0, 0},
        {"bmp cut short", std::vector<uint8_t>(bmp.begin(), bmp.end() - 10), EReportPictureFormat::NONE, 0, 0},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, EReportPictureFormat::NONE, 0, 0},
        {"nothing", {}, EReportPictureFormat::NONE, 0, 0},
    };
    for (const auto& row : cases)
    {
        const SReportPictureHeader header = ReadReportPictureHeader(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(header.format, row.format) << row.name;
        EXPECT_EQ(header.width, row.width) << row.name;
        EXPECT_EQ(header.height, row.height) << row.name;
        EXPECT_EQ(DecodeReportPicture(row.bytes.data(), row.bytes.size()).IsOk(),
                  row.format != EReportPictureFormat::NONE)
            << row.name;
    }

    SReportGeometry geometry;
    // The negative y lifts the picture above the margin line: 1000 - 700 = 300 gives 11 pixels,
    // and x 1000 + 500 = 1500 gives 56. The picture is recorded in its own 32 x 16 pixels, not
    // stretched to the 37 pixels of its box.
    CReportObject picture(5, -7, 10, 10);
    picture.SetImageData(png.data(), png.size());
    picture.LinkGeometry(&geometry);
    CRecordingReportCanvas canvas;
    picture.Draw(canvas, 6);
    ASSERT_EQ(canvas.pictures.size(), 1u);
    EXPECT_EQ(canvas.pictures[0].x, static_cast<int>(1500 * 0.0378));
    EXPECT_EQ(canvas.pictures[0].y, static_cast<int>(300 * 0.0378));
    EXPECT_EQ(canvas.pictures[0].size, wxSize(32, 16));
    const wxBitmap* decoded = picture.GetPictureBitmap();
    ASSERT_NE(decoded, nullptr);
    // The pointer was taken before this second call, so finding it unchanged means that equal
    // bytes did not replace the decoded bitmap.
    picture.SetImageData(png.data(), png.size());
    EXPECT_EQ(picture.GetPictureBitmap(), decoded) << "the same picture is decoded once";
}

TEST(ReportDrawingTest, PageDrawnOnADeviceShowsItsTextsAndRules)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    const wxString name = WriteNumericalStyleReport(folder);
    wxReportPresenter* presenter = new wxReportPresenter(nullptr, name, wxPoint(10, 10), wxSize(100, 100));
    presenter->LoadReport(name);
    // An A4 page at 3.78 pixels per millimetre: 210 mm is 793.8 and 297 mm is 1122.7, both rounded
    // up. The rule starts at 37 and is 718 long, so it ends near 755, short of the strip from 760
    // that must stay blank.
    wxBitmap page(794, 1123);
    {
        // The inner block ends the device context before the pixels are read, because a bitmap
        // should not be used elsewhere while it is selected. A new bitmap has no defined contents,
        // so it is cleared to white first; otherwise the dark counts would mean nothing.
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        presenter->DrawPage(dc);
    }
    // The title from x 26 mm, its box's bottom at 10 mm.
    EXPECT_GT(DarkPixels(page, wxRect(98, 5, 260, 33)), 50);
    // The panel picture's blue rectangle, 18 mm down.
    EXPECT_GT(DarkPixels(page, wxRect(80, 80, 200, 100)), 1000);
    // The footer rule at 270 mm and the text below it.
    EXPECT_GT(DarkPixels(page, wxRect(40, 1020, 700, 1)), 650);
    // The area starts two rows below the rule at 1020, so the rule's own pixels cannot pass for
    // text.
    EXPECT_GT(DarkPixels(page, wxRect(37, 1022, 300, 20)), 10);
    // The right margin stays blank.
    EXPECT_EQ(DarkPixels(page, wxRect(760, 0, 34, 1123)), 0);
    presenter->Destroy();
    HvTest::DispatchPendingEvents();
}
