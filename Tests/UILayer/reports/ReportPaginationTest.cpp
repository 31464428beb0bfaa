// Dividing a report into pages, and drawing each page exactly as
// pagination laid it out.
#include "ReportCreator.h"
#include "ReportFileReader.h"
#include "../ReportTestSupport.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <functional>

using HvTest::CMemoryTempFolder;
using HvTest::CRecordingReportCanvas;
using HvTest::CReportBytes;

namespace
{
// At 3.78 pixels per mm, the scale used for drawing in these tests, a row is 16 pixels high
// (4.2333 * 3.78 = 16.0).
constexpr double ROW_HEIGHT = 4.2333333;

// The element gets the address of the string, and the tests change the string between calls of
// WriteSectionData to give each row its own text. The string must therefore stay alive and in
// place for as long as rows are written.
std::unique_ptr<CReportObject> BoundElement(double x, double y, double width, double height, const wxString* source)
{
    auto element = std::make_unique<CReportObject>(x, y, width, height);
    element->SetStringSource(source, REPORT_KIND_STRING_TEXT);
    return element;
}

// The rule at 12 mm decides how far down rows may reach: with this footer the limit is 270 mm, on
// which the row counts in the tests below depend. Both objects are moved into the report, so the
// local pointers are empty afterwards.
void AddStandardFooter(wxReportCreator& report)
{
    auto rule = std::make_unique<CReportObject>(0, 12, 190, 0);
    rule->SetSpacer(-1, -1);
    report.AddFooterObject(std::move(rule));
    auto page = std::make_unique<CReportObject>(120, 7, 50, 4);
    // Only the word is given here. Drawing adds the page and the page count, as in "Page 2/3".
    page->SetPageNumberField(wxS("Page"));
    page->SetRightAligned(true);
    report.AddFooterObject(std::move(page));
}

// A report of numbered rows in one section of one element at y 5 mm.
wxString WriteRows(const CMemoryTempFolder& folder, int rows, bool endSection)
{
    // Declared before the report, so it is destroyed after it; the element added below refers to
    // it by address.
    wxString text;
    wxReportCreator report;
    report.SetWorkDirectory(folder.Path());
    AddStandardFooter(report);
    report.BeginSection();
    report.AddObject(BoundElement(0, 5, 50, ROW_HEIGHT, &text));
    report.WriteSectionDefinition();
    for (int row = 1; row <= rows; ++row)
    {
        // Must come before WriteSectionData, which takes whatever the bound string holds at that
        // moment.
        text = wxString::Format(wxS("row %d"), row);
        report.WriteSectionData();
    }
    // Without the section end the last row is the last thing in the file, so a page that starts
    // after that row starts exactly at the file's length.
    if (endSection)
        report.WriteSectionEnd();
    // The report object goes away on return while its file stays in the folder, where the tests
    // read it back with a second report object.
    report.CloseFile();
    return report.GetFileName();
}

// The texts of rows (those that start with the prefix) a page draws.
std::vector<wxString> RowsOnPage(wxReportCreator& report, long page, const wxString& prefix = wxS("row"))
{
    // A new canvas for each call keeps the texts of different pages apart.
    CRecordingReportCanvas canvas;
    report.DrawReportPage(canvas, page, 3.78);
    std::vector<wxString> rows;
    for (const auto& text : canvas.texts)
    {
        // The canvas also records the footer, so "Page 2/3" has to be filtered out when rows are
        // counted. Passing "Page" as the prefix turns this round and gives the footer text alone.
        if (text.text.StartsWith(prefix))
            rows.push_back(text.text);
    }
    return rows;
}

// Converted to long because page positions and the result of ReadReport are compared with it.
long FileLength(const wxString& name) { return static_cast<long>(HvTest::ReadFileBytes(name).size()); }
} // namespace

// One object writes the report and another reads it, so every value checked here comes from the
// file and not from the writer's memory.
TEST(ReportPaginationTest, NumericalWindowReportIsOnePageStartingAtItsRow)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    wxReportCreator written;
    written.SetWorkDirectory(folder.Path());
    HvTest::BuildNumericalStyleReport(written);
    written.CloseFile();

    wxReportCreator report;
    const long length = FileLength(written.GetFileName());
    // The result equals the file's length when reading got through to the last byte.
    EXPECT_EQ(report.ReadReport(written.GetFileName()), length);
    EXPECT_FALSE(report.IsReportCorrupt());
    // Asserted rather than expected, because the next lines index the first page.
    ASSERT_EQ(report.GetPageCount(), 1);
    // The row (40 bytes) and the section end (40 bytes) close the file.
    EXPECT_EQ(report.GetPages()[0].position, length - 80);
    EXPECT_EQ(report.GetPages()[0].section, 0);
    EXPECT_DOUBLE_EQ(report.GetGeometry().lowestRowBottom, 270.0) << "the footer rule at 12 mm";

    CRecordingReportCanvas canvas;
    report.DrawReportPage(canvas, 0, 3.78);
    // Expecting inside the loop reports every missing text by name instead of stopping at the
    // first. Page index 0 is labelled "Page 1/1": indexes count from 0, labels from 1.
    for (const char* text : {"Numerical Printout", "Sensor(s):", "A = KYL-18P,100001 (Legacy)", "Halvik MEVA",
                             "Page 1/1", "24.12.2024  18:30:05"})
        EXPECT_NE(canvas.FindText(wxString::FromUTF8(text)), nullptr) << text;
    ASSERT_EQ(canvas.pictures.size(), 2u);
    EXPECT_EQ(canvas.pictures[0].size, wxSize(32, 32));
    // 453 by 170 pixels corresponds to about 120 by 45 mm at this scale, with fractions cut off
    // (453.6 and 170.1).
    EXPECT_EQ(canvas.pictures[1].size, wxSize(453, 170)) << "the panel rendered at 3.78 pixels per mm";
    EXPECT_EQ(canvas.rules.size(), 1u) << "the footer rule";
}

TEST(ReportPaginationTest, RowsBreakPagesAtTheLowestRowBottom)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    // 130 rows fill two pages of 61 and leave 8 for a third. Row 61 has its bottom at 15 + 60 *
    // 4.2333 = 269 mm and still fits; row 62 would end at 273.2 mm.
    const wxString name = WriteRows(folder, 130, true);
    wxReportCreator report;
    report.ReadReport(name);
    // Rows advance 4.23 mm from y 5 mm below the 10 mm margin: after row n
    // the next row's bottom is 15 + 4.23 n mm, past 270 mm after row 61.
    ASSERT_EQ(report.GetPageCount(), 3);
    const int firstRows[] = {1, 62, 123};
    const int lastRows[] = {61, 122, 130};
    for (long page = 0; page < 3; ++page)
    {
        const std::vector<wxString> rows = RowsOnPage(report, page);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), wxString::Format(wxS("row %d"), firstRows[page]));
        EXPECT_EQ(rows.back(), wxString::Format(wxS("row %d"), lastRows[page]));
        // With the right first and last row, the count shows that none between them is missing or
        // drawn twice.
        EXPECT_EQ(static_cast<int>(rows.size()), lastRows[page] - firstRows[page] + 1);
    }
    CRecordingReportCanvas canvas;
    report.DrawReportPage(canvas, 1, 3.78);
    EXPECT_NE(canvas.FindText(wxS("Page 2/3")), nullptr);
}

// 61 rows fill the first page exactly. The break is made as soon as the next row would no longer
// fit, whether or not one follows, so a second page exists that has no rows.
TEST(ReportPaginationTest, OverflowingLastRowLeavesAPageOfOnlyHeaderAndFooter)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    const wxString name = WriteRows(folder, 61, false);
    wxReportCreator report;
    report.ReadReport(name);
    ASSERT_EQ(report.GetPageCount(), 2);
    // The empty page starts where the next row would have been, which is the end of the file
    // because WriteRows left out the section end.
    EXPECT_EQ(report.GetPages()[1].position, FileLength(name));
    EXPECT_TRUE(RowsOnPage(report, 1).empty());
    EXPECT_EQ(RowsOnPage(report, 1, wxS("Page")), std::vector<wxString>({wxS("Page 2/2")}));

    // Nothing is drawn for a page that does not exist.
    CRecordingReportCanvas canvas;
    // Index 2 is one past the last page, since the report has two.
    report.DrawReportPage(canvas, 2, 3.78);
    EXPECT_TRUE(canvas.texts.empty());
}

// The second section begins while the first is still open. An element whose y lies above the rows
// already written is pushed down below them, while one that lies lower keeps its own place.
TEST(ReportPaginationTest, SectionBegunBelowRowsStartsUnderThem)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    wxString outer = wxS("outer");
    wxString first = wxS("b1");
    wxString second = wxS("b2");
    wxReportCreator written;
    written.SetWorkDirectory(folder.Path());
    written.BeginSection();
    written.AddObject(BoundElement(0, 0, 50, 10, &outer));
    written.WriteSectionDefinition();
    for (int row = 0; row < 5; ++row)
        written.WriteSectionData();
    // Five rows of 10 mm: the rows reach 50 mm below the top margin.
    written.BeginSection();
    // y 5 mm is inside the 50 mm already used, so this element moves down to 50 mm.
    written.AddObject(BoundElement(0, 5, 40, 4, &first));
    // y 60 mm is already below the rows, so this one stays at 60 mm.
    written.AddObject(BoundElement(50, 60, 40, 4, &second));
    written.WriteSectionDefinition();
    written.WriteSectionData();
    written.CloseFile();

    wxReportCreator report;
    report.ReadReport(written.GetFileName());
    CRecordingReportCanvas canvas;
    report.DrawReportPage(canvas, 0, 3.78);
    // Bottom edges at 10 + 50 mm and 10 + 60 mm: 226 and 264 pixels; the
    // text's top is its height and one pixel above.
    const auto* pushed = canvas.FindText(wxS("b1"));
    const auto* below = canvas.FindText(wxS("b2"));
    ASSERT_NE(pushed, nullptr);
    ASSERT_NE(below, nullptr);
    // 60 mm * 3.78 = 226.8, cut to 226. An element's y is its bottom edge, hence the subtraction
    // to get the top of the text.
    EXPECT_EQ(pushed->y, 226 - CRecordingReportCanvas::TEXT_HEIGHT - 1);
    EXPECT_EQ(below->y, 264 - CRecordingReportCanvas::TEXT_HEIGHT - 1);
}

// The rule takes its width from the section's elements, and it takes up a little height of its
// own, which shifts every later row.
TEST(ReportPaginationTest, RuleUnderATableSpansItsColumnsAndMovesTheRowsBelow)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    wxString label;
    wxString values[4];
    wxReportCreator written;
    written.SetWorkDirectory(folder.Path());
    written.BeginSection();
    auto labelElement = BoundElement(0, 5, 45, ROW_HEIGHT, &label);
    labelElement->SetRightAligned(true);
    written.AddObject(std::move(labelElement));
    // Each column starts where the one before it ends, 34 mm further on, so the table runs from 0
    // to 147 + 34 = 181 mm.
    const double columns[] = {45, 79, 113, 147};
    for (int column = 0; column < 4; ++column)
        written.AddObject(BoundElement(columns[column], 5, 34, ROW_HEIGHT, &values[column]));
    written.WriteSectionDefinition();
    // Only the label changes from row to row; the four value columns matter here for their widths.
    for (const wxChar* text : {wxS("first"), wxS("second")})
    {
        label = text;
        written.WriteSectionData();
    }
    // Written between the second and third rows, so it is drawn at the bottom of the second and
    // moves only the third.
    written.WriteSpacer();
    label = wxS("third");
    written.WriteSectionData();
    written.CloseFile();

    wxReportCreator report;
    report.ReadReport(written.GetFileName());
    ASSERT_EQ(report.GetPageCount(), 1);
    CRecordingReportCanvas canvas;
    report.DrawReportPage(canvas, 0, 3.78);
    // Along the bottom of the second row (5 + 4.23 mm), from x 0 to 181 mm.
    ASSERT_EQ(canvas.rules.size(), 1u);
    // The 10 mm left margin gives 37.8 pixels, cut to 37; the table's 181 mm give 684.2, cut to
    // 684.
    EXPECT_EQ(canvas.rules[0].x1, 37);
    EXPECT_EQ(canvas.rules[0].x2, 37 + 684);
    // (10 + 5 + 4.2333) mm * 3.78 = 72.7, cut to 72.
    EXPECT_EQ(canvas.rules[0].y1, 72);
    EXPECT_EQ(canvas.rules[0].y2, 72);
    // The third row sits 0.35 mm lower than it would without the rule:
    // bottom at (10 + 5 + 2 * 4.23 + 0.35) mm = 90 pixels rather than 89.
    const auto* third = canvas.FindText(wxS("third"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->y, 90 - CRecordingReportCanvas::TEXT_HEIGHT - 1);
}

// Pagination and drawing each work out where rows go, and they must agree. A disagreement would
// show as a row that is lost, repeated or drawn below the limit, so a picture, nested sections and
// rules are combined over several pages.
TEST(ReportPaginationTest, EveryRowIsDrawnOnceOnThePagePaginationGaveIt)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    std::vector<wxString> expected;
    // All four tables bind their elements to these same two strings, so both must outlive the
    // writing.
    wxString name;
    wxString value;
    wxReportCreator written;
    written.SetWorkDirectory(folder.Path());
    AddStandardFooter(written);
    written.BeginSection();
    auto picture = std::make_unique<CReportObject>(10, 0, 120, 45);
    const std::vector<uint8_t> png = HvTest::MakePng(40, 20);
    picture->SetImageData(png.data(), png.size());
    written.AddObject(std::move(picture));
    written.WriteSectionDefinition();
    written.WriteSectionData();
    for (int table = 0; table < 4; ++table)
    {
        // Each table is a further nested section with a rule every ten rows.
        written.BeginSection();
        written.AddObject(BoundElement(0, 5, 45, ROW_HEIGHT, &name));
        written.AddObject(BoundElement(45, 5, 34, ROW_HEIGHT, &value));
        written.WriteSectionDefinition();
        for (int row = 0; row < 45; ++row)
        {
            // The table and row numbers make each label unique, so the comparison at the end can
            // tell a repeated row from a different one.
            name = wxString::Format(wxS("row %d.%d"), table, row);
            value = wxString::Format(wxS("value %d"), row);
            expected.push_back(name);
            written.WriteSectionData();
            // Rules follow rows 9, 19, 29 and 39, which makes four in each table.
            if (row % 10 == 9)
                written.WriteSpacer();
        }
    }
    // The four tables are nested in one another and in the picture's section, so five sections are
    // open here. The loop closes the tables and the pair after it closes the picture's section.
    for (int table = 0; table < 4; ++table)
    {
        written.WriteSectionEnd();
        written.EndSection();
    }
    written.WriteSectionEnd();
    written.EndSection();
    written.CloseFile();

    wxReportCreator report;
    report.ReadReport(written.GetFileName());
    EXPECT_FALSE(report.IsReportCorrupt());
    // 180 rows at no more than 61 to a page need at least three pages, even before the picture and
    // the rules take their space.
    ASSERT_GE(report.GetPageCount(), 3);
    std::vector<wxString> drawn;
    const int lowestPixel = static_cast<int>(report.GetGeometry().lowestRowBottom * 3.78);
    for (long page = 0; page < report.GetPageCount(); ++page)
    {
        CRecordingReportCanvas canvas;
        report.DrawReportPage(canvas, page, 3.78);
        for (const auto& text : canvas.texts)
        {
            // Skips the footer and the value column, leaving one text per row.
            if (!text.text.StartsWith(wxS("row")))
                continue;
            drawn.push_back(text.text);
            // The row's bottom edge is above the limit (a rule may have
            // moved it a third of a millimetre further).
            const int bottom = text.y + CRecordingReportCanvas::TEXT_HEIGHT + 1;
            // The shift of 0.35 mm is 1.3 pixels, so a tolerance of two pixels covers it.
            EXPECT_LE(bottom, lowestPixel + 2) << text.text << " on page " << page + 1;
        }
    }
    // Compares order as well as content, across all pages in turn.
    EXPECT_EQ(drawn, expected);
}

// The file is put together byte by byte so that fields can stand where rows are expected. A page
// must start at the first real row, and a field must neither be drawn nor use up a row's height.
TEST(ReportPaginationTest, FieldThatBeginsARowIsSkippedByPaginationAndDrawing)
{
    CMemoryTempFolder folder;
    CReportBytes file;
    file.Header(6).SectionDefinition(6, 1).Layout(REPORT_KIND_TEXT, 0, 500, 5000, 400, 0, 400);
    // The size before a record is appended is that record's offset in the file, which is what a
    // page position holds.
    const size_t field = file.bytes.size();
    file.Data(6, REPORT_KIND_PAGE_NUMBER, u"Page");
    const size_t firstRow = file.bytes.size();
    // The date field stands between two rows to show that it is passed over in mid-page too, not
    // only at the start.
    file.Data(6, REPORT_KIND_TEXT, u"a").Data(6, REPORT_KIND_DATE, u"->").Data(6, REPORT_KIND_TEXT, u"b");
    HvTest::WriteFileBytes(folder.File("fields.ulp"), file.bytes);

    wxReportCreator report;
    report.ReadReport(folder.File("fields.ulp"));
    EXPECT_FALSE(report.IsReportCorrupt());
    ASSERT_EQ(report.GetPageCount(), 1);
    EXPECT_EQ(report.GetPages()[0].position, static_cast<long>(firstRow));
    // Already implied by the check above; it names the offset that would result if the field were
    // taken for a row.
    EXPECT_NE(report.GetPages()[0].position, static_cast<long>(field));
    CRecordingReportCanvas canvas;
    report.DrawReportPage(canvas, 0, 3.78);
    // Exactly two texts means that neither "Page" nor "->" was drawn.
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].text, wxS("a"));
    EXPECT_EQ(canvas.texts[1].text, wxS("b"));
    // 4 mm * 3.78 = 15.1 pixels. Had the date field counted as a row, the distance would be twice
    // that.
    EXPECT_EQ(canvas.texts[1].y - canvas.texts[0].y, 15) << "one row of 4 mm lower";
}
