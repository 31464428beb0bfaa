// Reading report files that are not what the writer makes: other files,
// hostile lengths and counts, files cut anywhere.
#include "ReportCreator.h"
#include "ReportPresenter.h"
#include "../ReportTestSupport.h"

#include "GuiEvents.h"
#include "RecordingMessageBoxes.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

using HvTest::CMemoryTempFolder;
using HvTest::CReportBytes;

namespace
{
// A good file of one header element and one section of one element.
CReportBytes GoodStart()
{
    // One header element is declared and its text follows at once, so the next record has to be a
    // section definition. Tests append to the returned builder, and whatever they append is the
    // first thing that can be wrong with the file.
    CReportBytes file;
    file.Header(6, 1, 0).Layout(REPORT_KIND_TEXT, 0, 0, 5000, 400, 0, 400).Data(6, REPORT_KIND_TEXT, u"head");
    return file;
}

// Declares the section and its layout but writes no row, so a file ending here has no page yet.
// The builder passed in is changed and returned, which lets callers chain the row onto it.
CReportBytes& OneElementSection(CReportBytes& file)
{
    return file.SectionDefinition(6, 1).Layout(REPORT_KIND_STRING_TEXT, 0, 500, 5000, 400, 0, 400);
}
} // namespace

TEST(ReportReaderTest, FileThatIsNoReportIsRefusedSilently)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    HvTest::CRecordingMessageBoxes boxes;
    CMemoryTempFolder folder;
    // Each entry fails on the signature in its own way: no bytes at all, a signature cut in its
    // third character, another digit at its end, one byte per character instead of two, and the
    // start of another format.
    const std::vector<std::vector<uint8_t>> files = {
        {},
        {'U', 0, 'L', 0, 'P'},
        {'U', 0, 'L', 0, 'P', 0, '7', 0, 0, 0, 0, 0},
        {'U', 'L', 'P', '6', 0, 0, 0, 0, 0, 0, 0, 0},
        {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'},
    };
    for (size_t i = 0; i < files.size(); ++i)
    {
        const wxString name = folder.File("other");
        HvTest::WriteFileBytes(name, files[i]);
        wxReportPresenter* presenter = new wxReportPresenter(nullptr, name, wxPoint(10, 10), wxSize(100, 100));
        EXPECT_EQ(presenter->LoadReport(name), REPORT_NOT_A_REPORT) << i;
        EXPECT_EQ(presenter->GetPageCount(), 0);
        presenter->Destroy();
    }
    // Work that was put off until events are served runs here, so a message box posted late would
    // still be recorded before the check below.
    HvTest::DispatchPendingEvents();
    EXPECT_TRUE(boxes.Boxes().empty());

    wxReportCreator report;
    EXPECT_EQ(report.ReadReport(folder.File("missing")), REPORT_OPEN_FAILED);
}

TEST(ReportReaderTest, RecordsBeforeTheFirstSectionMakeTheFileCorrupt)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    HvTest::CRecordingMessageBoxes boxes;
    CMemoryTempFolder folder;
    CReportBytes file = GoodStart();
    // The header's only text is already written, so this record stands where the section
    // definition belongs. A sound section with a row follows it, and the page count of 0 shows
    // that reading does not skip ahead to that section.
    file.Data(6, REPORT_KIND_TEXT, u"stray");
    OneElementSection(file).Data(6, REPORT_KIND_STRING_TEXT, u"row");
    const wxString name = folder.File("stray.ulp");
    HvTest::WriteFileBytes(name, file.bytes);

    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, wxS("owner"));
    wxReportPresenter* presenter = new wxReportPresenter(owner, name, wxPoint(10, 10), wxSize(100, 100));
    presenter->LoadReport(name);
    EXPECT_TRUE(presenter->IsReportCorrupt());
    EXPECT_EQ(presenter->GetPageCount(), 0);
    const auto shown = boxes.Boxes();
    // An assertion rather than an expectation, as shown[0] below must not be read from an empty
    // list.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, wxS("Report File corrupt"));
    EXPECT_EQ(shown[0].caption, wxS("Message"));
    // Masking keeps just the button and centring bits, so an icon added to the style does not fail
    // the test.
    EXPECT_EQ(shown[0].style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
    EXPECT_EQ(shown[0].parent, owner) << "over the window the report belongs to";
    // The presenter is not destroyed on its own: wxWidgets destroys child windows along with their
    // parent.
    owner->Destroy();
    HvTest::DispatchPendingEvents();
}

TEST(ReportReaderTest, HostileLengthsAndCountsEndReadingAsCorrupt)
{
    CMemoryTempFolder folder;
    // 2,147,483,647. The text case uses huge - 1 because that is even: it gets past the rule that
    // a text has an even number of bytes, so that only the missing bytes can stop it.
    const int32_t huge = std::numeric_limits<int32_t>::max();
    const struct
    {
        const char* name;
        std::function<void(CReportBytes&)> build;
        // Pages that remain after reading has stopped. It is 1 only where a whole row comes before
        // the bad record.
        long pages;
    } cases[] = {
        {"odd text length", [](CReportBytes& f) { f.Magic(6).Int32(0).Int32(3).Raw({'a', 0, 0}); }, 0},
        {"text longer than the file", [&](CReportBytes& f) { f.Magic(6).Int32(0).Int32(huge - 1).Raw({0, 0}); }, 0},
        {"header count beyond the file", [&](CReportBytes& f) { f.Header(6, huge, 0); }, 0},
        {"negative footer count", [](CReportBytes& f) { f.Header(6, 0, -1); }, 0},
        {"geometry not a number",
         [](CReportBytes& f) {
             // Written out field by field so that a single value can be spoiled; the empty texts
             // and the closing zeros are in order.
             f.Magic(6).Int32(0).Text(u"").Text(u"").Text(u"");
             // The fifth number is the bad one. Every ordered comparison with NaN is false, so a
             // check that only asks whether a value is too small or too large lets it through.
             f.Double(10).Double(10).Double(15).Double(0).Double(std::nan("")).Double(210).Int32(0).Int32(0);
         },
         0},
        {"section element count beyond the file", [](CReportBytes& f) { f = GoodStart(); f.SectionDefinition(6, 1 << 28); }, 0},
        {"negative section element count", [](CReportBytes& f) { f = GoodStart(); f.SectionDefinition(6, -4); }, 0},
        {"unknown kind in the stream",
         [](CReportBytes& f) {
             f = GoodStart();
             // The first row is whole and makes the page; kind 99 after it marks the file corrupt
             // without taking that page away.
             OneElementSection(f).Data(6, REPORT_KIND_STRING_TEXT, u"row").Data(6, 99, u"?");
         },
         1},
        {"unknown kind in a layout",
         [](CReportBytes& f) { f = GoodStart(); f.SectionDefinition(6, 1).Layout(7, 0, 0, 0, 0, 0, 0); }, 0},
        {"picture count beyond the file",
         [&](CReportBytes& f) {
             f = GoodStart();
             f.SectionDefinition(6, 1).Layout(REPORT_KIND_IMAGE_DATA, 0, 0, 1000, 1000, 0, 1000);
             // The count claims 2,147,483,647 where only three bytes follow, so it has to be held
             // against what is left in the file.
             f.Int16(REPORT_KIND_IMAGE_DATA).Double(0).Int32(0).Int32(huge).Raw({1, 2, 3});
         },
         0},
        {"negative picture count",
         [](CReportBytes& f) {
             f = GoodStart();
             f.SectionDefinition(6, 1).Layout(REPORT_KIND_IMAGE_DATA, 0, 0, 1000, 1000, 0, 1000);
             // The record goes on as if it were complete, which leaves the count as the fault.
             // Added to a read position, -20 would lead back over bytes already read.
             f.Int16(REPORT_KIND_IMAGE_DATA).Double(0).Int32(0).Int32(-20).Tail(6, 0);
         },
         0},
        {"row of a section without elements",
         [](CReportBytes& f) { f = GoodStart(); f.SectionDefinition(6, 0).Data(6, REPORT_KIND_TEXT, u"row"); }, 0},
    };
    for (const auto& row : cases)
    {
        CReportBytes file;
        row.build(file);
        const wxString name = folder.File("hostile.ulp");
        HvTest::WriteFileBytes(name, file.bytes);
        // A new reader for each case, so that neither the corrupt mark nor pages carry over from
        // the case before.
        wxReportCreator report;
        const long stopped = report.ReadReport(name);
        EXPECT_TRUE(report.IsReportCorrupt()) << row.name;
        // Even for a corrupt file the result has to lie within it, from 0 to its size.
        EXPECT_GE(stopped, 0) << row.name;
        EXPECT_LE(stopped, static_cast<long>(file.bytes.size())) << row.name;
        EXPECT_EQ(report.GetPageCount(), row.pages) << row.name;
    }
}

TEST(ReportReaderTest, FileCutAnywhereReadsWithoutFaultAndKeepsTheWholePages)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    wxReportCreator written;
    written.SetWorkDirectory(folder.Path());
    HvTest::BuildNumericalStyleReport(written, false);
    written.CloseFile();
    const std::vector<uint8_t> whole = HvTest::ReadFileBytes(written.GetFileName());

    // Records end at the start of the stream (the section definition), at
    // the row, after the row, and with the section end at the file's end;
    // a cut anywhere else is inside a record.
    const long rowStart = static_cast<long>(whole.size()) - 80;
    const uint8_t definition[] = {30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0};
    const auto found = std::search(whole.begin(), whole.end(), std::begin(definition), std::end(definition));
    // Without a match, streamStart would be the file's size and the boundaries below would mean
    // nothing.
    ASSERT_NE(found, whole.end());
    const long streamStart = static_cast<long>(found - whole.begin());
    const long boundaries[] = {streamStart, rowStart, rowStart + 40};

    const wxString name = folder.File("cut.ulp");
    for (size_t length = 0; length < whole.size(); ++length)
    {
        HvTest::WriteFileBytes(name, std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        wxReportCreator report;
        const long stopped = report.ReadReport(name);
        ASSERT_LE(stopped, static_cast<long>(length));
        // The signature is four characters of two bytes. Up to 7 bytes the file is no report at
        // all; from 8 on it is a report that was cut short.
        if (length < 8)
        {
            EXPECT_EQ(stopped, REPORT_NOT_A_REPORT);
            continue;
        }
        const bool atBoundary = std::find(std::begin(boundaries), std::end(boundaries), static_cast<long>(length)) !=
                                std::end(boundaries);
        // A cut between records leaves nothing half read, so it does not count as corrupt. With a
        // file of 1,000 bytes the row starts at 920: a cut at 959 is corrupt without a page, at
        // 960 in order with one page, and at 961 corrupt with that page kept.
        EXPECT_EQ(report.IsReportCorrupt(), !atBoundary) << length;
        // The page exists once its row is whole.
        EXPECT_EQ(report.GetPageCount(), static_cast<long>(length) >= rowStart + 40 ? 1 : 0) << length;
        // Page 0 is drawn even when the report has no page. Nothing on the canvas is checked; the
        // drawing only has to return.
        HvTest::CRecordingReportCanvas canvas;
        report.DrawReportPage(canvas, 0, 3.78);
    }
}
