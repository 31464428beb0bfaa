// The report file the writer produces, byte by byte, and what the reader
// makes of files of both versions.
#include "ReportCreator.h"
#include "ReportFileReader.h"
#include "ReportFileWriter.h"
#include "../ReportTestSupport.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/font.h>

#include <functional>

using HvTest::CMemoryTempFolder;
using HvTest::CReportBytes;
using HvTest::Int32At;
using HvTest::ReadFileBytes;

namespace
{
// Writes a report in the folder, built by the callback after the work folder
// is set; returns the finished file's bytes.
std::vector<uint8_t> WrittenReport(const CMemoryTempFolder& folder,
                                   const std::function<void(wxReportCreator&)>& build)
{
    wxReportCreator report;
    // The folder has to be set before the callback runs, because the callback may already write
    // rows and so start the file.
    report.SetWorkDirectory(folder.Path());
    build(report);
    report.CloseFile();
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and so cannot stand
    // in a function that returns the bytes.
    EXPECT_TRUE(report.IsReportComplete());
    return ReadFileBytes(report.GetFileName());
}

// Bytes of the file header of a report without header or footer elements
// and with empty texts: magic, count, three empty texts, six doubles, H, F.
constexpr size_t EMPTY_HEADER_SIZE = 8 + 4 + 3 * 6 + 6 * 8 + 4 + 4;
// Kind, value, integer value, an empty text (byte count 4 and closing zero 2) and the tail of
// flags, reserved bytes and two colours: 40 bytes in all. A section definition has this size too.
constexpr size_t DATA_RECORD_SIZE_V6_EMPTY = 2 + 8 + 4 + 6 + 20;

// A layout record's size, read from its face name's byte count.
size_t LayoutRecordSizeAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The face name's byte count lies at offset 62 and takes four bytes, so the name begins at 66
    // and the record ends that many bytes later. The next record can only be found through this
    // count.
    return 66 + static_cast<size_t>(Int32At(bytes, offset + 62));
}

// A version-6 text data record's size.
size_t TextDataRecordSizeAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The byte count at offset 14 includes the closing zero. For "ab" it is 6, so the record has 2
    // + 8 + 4 + 4 + 6 + 20 = 44 bytes.
    return 2 + 8 + 4 + 4 + static_cast<size_t>(Int32At(bytes, offset + 14)) + 20;
}

int16_t Int16At(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Low byte first. at() throws when the offset runs past the end, so a file that is too short
    // fails the test instead of reading foreign memory.
    return static_cast<int16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}
} // namespace

TEST(ReportFileFormatTest, TextsAreByteCountAndUtf16LittleEndianWithClosingZero)
{
    // The count is in bytes and covers the closing zero: "ab" is three units, so 6. In the last
    // case U+03A9 takes one unit, A9 03, and U+1D11E takes the pair D834 DD1E, which with the zero
    // makes 8.
    const struct
    {
        wxString text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {wxString(), {0x02, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {wxS("ab"), {0x06, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00}},
        // Beyond the 16-bit range a character takes a surrogate pair.
        {wxString::FromUTF8("\xCE\xA9\xF0\x9D\x84\x9E"),
         {0x08, 0x00, 0x00, 0x00, 0xA9, 0x03, 0x34, 0xD8, 0x1E, 0xDD, 0x00, 0x00}},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(EncodeReportText(row.text), row.bytes) << row.text;
        // Decoding takes the units without the four-byte count in front, and their number, not
        // their bytes. The closing zero is passed along and must not show up in the text.
        const std::vector<uint8_t> units(row.bytes.begin() + 4, row.bytes.end());
        EXPECT_EQ(DecodeReportText(units.data(), units.size() / 2), row.text);
    }
    // A lone surrogate is no character; the text ends at the first zero unit.
    const uint8_t loneAndZero[] = {0x00, 0xD8, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00};
    // The four units are D800, 0041, 0000 and 0042. The first becomes the replacement character,
    // the second is "A", and the "B" after the zero is dropped.
    EXPECT_EQ(DecodeReportText(loneAndZero, 4), wxString(wxUniChar(0xFFFD)) + wxS("A"));
}

TEST(ReportFileFormatTest, KindOneRecordOfAbIsFortyFourBytes)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    const std::vector<uint8_t> bytes = WrittenReport(folder, [](wxReportCreator& report) {
        report.BeginSection();
        auto element = std::make_unique<CReportObject>(0, 0, 10, 4);
        element->SetCharSource(L"ab", REPORT_KIND_CHAR_TEXT);
        report.AddObject(std::move(element));
        // The definition goes into the file first and the row after it. Nothing is written behind
        // the last row on closing, so the row's record is the last 44 bytes.
        report.WriteSectionDefinition();
        report.WriteSectionData();
    });
    const std::vector<uint8_t> expected = {
        0x01, 0x00,                                     // kind 1
        0, 0, 0, 0, 0, 0, 0, 0,                         // value 0.0
        0, 0, 0, 0,                                     // integer value
        0x06, 0, 0, 0, 0x61, 0, 0x62, 0, 0, 0,          // "ab"
        0, 0, 0, 0,                                     // flags
        0, 0, 0, 0, 0, 0, 0, 0,                         // reserved
        0xFF, 0, 0, 0,                                  // black
        0xFF, 0xFF, 0xFF, 0xFF};                        // white
    // A shorter file would put end() - 44 before the beginning, so the size is asserted first.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 44, bytes.end()), expected);
    // The number of rows follows the eight bytes of magic at the start of the file.
    EXPECT_EQ(Int32At(bytes, 8), 1);
}

TEST(ReportFileFormatTest, UntouchedModelLeavesAFinishedEmptyReport)
{
    CMemoryTempFolder folder;
    {
        // CloseFile() is not called: the destructor at the end of this block has to finish the
        // report, even though nothing was ever added.
        wxReportCreator report;
        report.SetWorkDirectory(folder.Path());
    }
    wxArrayString files;
    wxDir::GetAllFiles(folder.Path(), &files);
    ASSERT_EQ(files.size(), 1u) << "the temporary file is renamed, not left beside the report";
    EXPECT_TRUE(files[0].EndsWith(wxS(".ulp")));

    CReportBytes expected;
    expected.Magic(6).Int32(0).Text(u"").Text(u"").Text(u"");
    // Margins and page size in millimetres, then the counts of header and footer elements. The
    // 15.0 is the bottom margin from which footer positions are measured.
    expected.Double(10.0).Double(10.0).Double(15.0).Double(0.0).Double(297.0).Double(210.0).Int32(0).Int32(0);
    EXPECT_EQ(ReadFileBytes(files[0]), expected.bytes);
    EXPECT_EQ(expected.bytes.size(), EMPTY_HEADER_SIZE);
}

TEST(ReportFileFormatTest, ThreeRowsOfATwoElementSection)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    // The elements keep the addresses of these two strings, so they are declared outside the
    // callback and outlive the report that WrittenReport() builds.
    wxString left;
    wxString right;
    const std::vector<uint8_t> bytes = WrittenReport(folder, [&](wxReportCreator& report) {
        report.BeginSection();
        for (wxString* source : {&left, &right})
        {
            // In the file these become hundredths of a millimetre: 500, 4500 and 423, the last one
            // cut from 423.33.
            auto element = std::make_unique<CReportObject>(0, 5, 45, 4.2333333);
            element->SetStringSource(source, REPORT_KIND_STRING_TEXT);
            report.AddObject(std::move(element));
        }
        report.WriteSectionDefinition();
        // The section is defined once and then written three times. Only the strings change in
        // between, and each WriteSectionData() takes their contents at that moment.
        for (int row = 1; row <= 3; ++row)
        {
            left = wxString::Format(wxS("L%d"), row);
            right = wxString::Format(wxS("R%d"), row);
            report.WriteSectionData();
        }
    });

    // The count is of rows, not of data records: three, although six text records follow.
    EXPECT_EQ(Int32At(bytes, 8), 3);
    size_t offset = EMPTY_HEADER_SIZE;
    EXPECT_EQ(Int16At(bytes, offset), REPORT_KIND_SECTION_DEFINITION);
    // A section definition carries its number of elements in the integer value, at offset 2 + 8 =
    // 10. That many layout records follow before the first row.
    EXPECT_EQ(Int32At(bytes, offset + 10), 2);
    offset += DATA_RECORD_SIZE_V6_EMPTY;
    for (int layout = 0; layout < 2; ++layout)
    {
        EXPECT_EQ(Int32At(bytes, offset + 4), 500);
        EXPECT_EQ(Int32At(bytes, offset + 8), 4500);
        EXPECT_EQ(Int32At(bytes, offset + 12), 423);
        EXPECT_EQ(Int32At(bytes, offset + 20), 423) << "the row advance is the height";
        EXPECT_EQ(Int16At(bytes, offset + 32), REPORT_KIND_STRING_TEXT);
        offset += LayoutRecordSizeAt(bytes, offset);
    }
    const char* texts[] = {"L1", "R1", "L2", "R2", "L3", "R3"};
    for (const char* text : texts)
    {
        // A wrong record size earlier on would carry the offset away, and the plain indexing below
        // does not check it.
        ASSERT_LT(offset, bytes.size());
        EXPECT_EQ(Int16At(bytes, offset), REPORT_KIND_STRING_TEXT);
        EXPECT_EQ(Int32At(bytes, offset + 14), 6);
        // The characters start after the count, at 14 + 4 = 18. Each takes two bytes, so the
        // second one is at 20.
        EXPECT_EQ(bytes[offset + 18], text[0]);
        EXPECT_EQ(bytes[offset + 20], text[1]);
        offset += TextDataRecordSizeAt(bytes, offset);
    }
    // The walk must end exactly at the end of the file, which shows that the sizes add up and
    // nothing follows the last row.
    EXPECT_EQ(offset, bytes.size());
}

TEST(ReportFileFormatTest, PictureIsItsByteCountAndBytes)
{
    CMemoryTempFolder folder;
    std::vector<uint8_t> picture(1116);
    // The factor 7 makes the values run through all 256 before they repeat, so bytes that were
    // shifted or lost would show. They form no real picture; the writer stores them as they are.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> bytes = WrittenReport(folder, [&](wxReportCreator& report) {
        report.BeginSection();
        auto element = std::make_unique<CReportObject>(5, -7, 10, 10);
        element->SetImageData(picture.data(), picture.size());
        report.AddObject(std::move(element));
        report.WriteSectionDefinition();
        report.WriteSectionData();
    });
    // The record is found from the end of the file. A picture has its byte count where a text has
    // it, but no closing zero, so 1116 bytes make a record of 2 + 8 + 4 + 4 + 1116 + 20 = 1154.
    const size_t record = bytes.size() - (2 + 8 + 4 + 4 + 1116 + 20);
    EXPECT_EQ(Int16At(bytes, record), REPORT_KIND_IMAGE_DATA);
    EXPECT_EQ(Int32At(bytes, record + 14), 1116);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + record + 18, bytes.begin() + record + 18 + 1116), picture);
    EXPECT_EQ(Int32At(bytes, record + 18 + 1116), 0) << "the flags follow the bytes directly";
}

TEST(ReportFileFormatTest, FontsAreStoredInTheToolkitsCodes)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    const std::vector<uint8_t> bytes = WrittenReport(folder, [](wxReportCreator& report) {
        auto title = std::make_unique<CReportObject>(16, 0, 70, 12);
        title->SetText(L"Numerical Printout");
        // Everything that differs from a plain font is set, so each stored code can be told from
        // its default. The footer element below has no font and shows the defaults.
        title->SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Italic().Bold().Underlined());
        report.AddHeaderObject(std::move(title));
        auto plain = std::make_unique<CReportObject>(0, 7, 110, 4);
        plain->SetText(L"Halvik MEVA");
        report.AddFooterObject(std::move(plain));
    });
    // The three header texts are empty, so the file header keeps its smallest size and the first
    // layout record follows it. Font fields lie four bytes apart from offset 38, ending with the
    // face name's count at 62.
    const size_t title = EMPTY_HEADER_SIZE;
    EXPECT_EQ(Int32At(bytes, title + 38), 10);
    EXPECT_EQ(Int32At(bytes, title + 42), 74) << "Swiss";
    EXPECT_EQ(Int32At(bytes, title + 46), 93) << "italic";
    EXPECT_EQ(Int32At(bytes, title + 50), 700) << "bold";
    EXPECT_EQ(Int32At(bytes, title + 54), 1) << "underlined";
    EXPECT_EQ(Int32At(bytes, title + 58), -1) << "the platform's encoding";
    const size_t plain = title + LayoutRecordSizeAt(bytes, title);
    EXPECT_EQ(Int32At(bytes, plain + 42), 74) << "an element without a font is written in the stock Swiss font";
    // Upright style is 90 and normal weight is 400, against 93 and 700 for the title.
    EXPECT_EQ(Int32At(bytes, plain + 46), 90);
    EXPECT_EQ(Int32At(bytes, plain + 50), 400);
    EXPECT_EQ(Int32At(bytes, plain + 54), 0);
}

TEST(ReportFileFormatTest, ReaderMapsTheWeightsOfOlderFiles)
{
    CMemoryTempFolder folder;
    CReportBytes file;
    // 90, 91 and 92 are the old codes for normal, light and bold, which become 400, 300 and 700. A
    // weight already given as a number, such as 700, must pass unchanged.
    const int32_t weights[] = {90, 91, 92, 700};
    file.Header(6, 4, 0);
    for (int32_t weight : weights)
        file.Layout(REPORT_KIND_TEXT, 0, 0, 1000, 400, 0, 400, 0, weight);
    // The data records follow after all four layouts, in the same order, not alternating with
    // them.
    for (int i = 0; i < 4; ++i)
        file.Data(6, REPORT_KIND_TEXT, u"x");
    HvTest::WriteFileBytes(folder.File("weights.ulp"), file.bytes);

    wxReportCreator report;
    ASSERT_EQ(report.ReadReport(folder.File("weights.ulp")), static_cast<long>(file.bytes.size()));
    const int32_t expected[] = {400, 300, 700, 700};
    ASSERT_EQ(report.GetHeaderObjects().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(report.GetHeaderObjects()[i]->GetFont()->weight, expected[i]) << weights[i];
}

TEST(ReportFileFormatTest, WrittenReportReadsBack)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    // Declared before the report that holds their addresses, so they are destroyed after it.
    wxString number;
    wxString integer;
    wxReportCreator written;
    written.SetWorkDirectory(folder.Path());
    auto title = std::make_unique<CReportObject>(16, 0, 70, 12);
    title->SetTextString(wxString::FromUTF8("Leistung \xCE\xA9 \xF0\x9D\x84\x9E"));
    title->SetColours(wxColour(10, 20, 30), wxColour(200, 210, 220));
    title->SetRightAligned(true);
    written.AddHeaderObject(std::move(title));
    // Names, title and date belong to the file header, so they are set before any section is
    // begun.
    written.SetProgramName(wxS("MEVA"));
    written.SetReportTitle(wxS("Trace Report"));
    written.SetDateFormat(wxS("%d.%m.%Y  %H:%M:%S"));
    written.SetReportDate(wxDateTime(3, wxDateTime::Feb, 2024, 14, 5, 6));
    written.BeginSection();
    auto numberElement = std::make_unique<CReportObject>(0, 0, 20, 4);
    numberElement->SetStringSource(&number, REPORT_KIND_STRING_NUMBER);
    // The report takes ownership, and the returned pointer is the way to look at the element after
    // the move. It stays usable as long as the report holds the element.
    CReportObject* numberWriter = written.AddObject(std::move(numberElement));
    auto integerElement = std::make_unique<CReportObject>(20, 0, 20, 4);
    integerElement->SetStringSource(&integer, REPORT_KIND_STRING_INTEGER);
    CReportObject* integerWriter = written.AddObject(std::move(integerElement));
    written.WriteSectionDefinition();
    number = wxS("1.5e3");
    integer = wxS("42");
    written.WriteSectionData();
    EXPECT_DOUBLE_EQ(numberWriter->GetValue(), 1500.0);
    EXPECT_EQ(integerWriter->GetIntegerValue(), 42);
    // Texts that are not wholly numbers keep the previous numbers.
    number = wxS("7 dBm");
    integer = wxS("4x2");
    written.WriteSectionData();
    EXPECT_DOUBLE_EQ(numberWriter->GetValue(), 1500.0);
    EXPECT_EQ(integerWriter->GetIntegerValue(), 42);
    EXPECT_TRUE(numberWriter->GetText().empty()) << "the writer leaves a bound element's own text alone";
    written.CloseFile();

    wxReportCreator read;
    // The return value is the number of bytes read, so equality means the reader went through the
    // file to its very end.
    EXPECT_EQ(read.ReadReport(written.GetFileName()),
              static_cast<long>(ReadFileBytes(written.GetFileName()).size()));
    EXPECT_FALSE(read.IsReportCorrupt());
    EXPECT_EQ(read.GetFormatVersion(), 6);
    EXPECT_EQ(read.GetRowCount(), 2);
    EXPECT_EQ(read.GetProgramName(), wxS("MEVA"));
    EXPECT_EQ(read.GetReportTitle(), wxS("Trace Report"));
    // The date comes back in the format stored with it, not in the reader's default form with
    // slashes.
    EXPECT_EQ(read.GetReportDateText(), wxS("03.02.2024  14:05:06"));
    ASSERT_EQ(read.GetHeaderObjects().size(), 1u);
    const CReportObject& readTitle = *read.GetHeaderObjects()[0];
    EXPECT_EQ(readTitle.GetText(), wxString::FromUTF8("Leistung \xCE\xA9 \xF0\x9D\x84\x9E"));
    EXPECT_EQ(readTitle.GetTextColour(), wxColour(10, 20, 30));
    EXPECT_EQ(readTitle.GetBackgroundColour(), wxColour(200, 210, 220));
    EXPECT_EQ(readTitle.GetFlags(), REPORT_RIGHT_ALIGNED);
    EXPECT_EQ(readTitle.GetX(), 1600);
    ASSERT_EQ(read.GetSections().size(), 1u);
    const wxReportObjList& elements = read.GetSections()[0]->elements;
    ASSERT_EQ(elements.size(), 2u);
    // After pagination the elements hold the last row read.
    EXPECT_EQ(elements[0]->GetText(), wxS("7 dBm"));
    // Text and number are stored side by side in the record. The second row therefore has the text
    // "7 dBm" with the 1500 left over from the first row.
    EXPECT_DOUBLE_EQ(elements[0]->GetValue(), 1500.0);
    EXPECT_EQ(elements[1]->GetIntegerValue(), 42);
}

TEST(ReportFileFormatTest, VersionFiveFilesReadWithoutTheColourTail)
{
    CMemoryTempFolder folder;
    CReportBytes file;
    file.Header(5, 1, 0).Layout(REPORT_KIND_TEXT, 1600, 0, 7000, 1200, 0, 1200);
    // The version given here decides whether the record gets its colours. A reader that expected
    // them in a version-5 file would take bytes of the next record, and all that follows would be
    // out of step.
    file.Data(5, REPORT_KIND_TEXT, u"Numerical Printout");
    file.SectionDefinition(5, 1).Layout(REPORT_KIND_CHAR_TEXT, 0, 0, 0, 0, 0, 0);
    file.Data(5, REPORT_KIND_CHAR_TEXT, u"row");
    file.Data(5, REPORT_KIND_SECTION_END, u"");
    HvTest::WriteFileBytes(folder.File("old.ulp"), file.bytes);

    wxReportCreator report;
    // Reading to the last byte, with the section end included, shows that the shorter record size
    // was used throughout.
    EXPECT_EQ(report.ReadReport(folder.File("old.ulp")), static_cast<long>(file.bytes.size()));
    EXPECT_FALSE(report.IsReportCorrupt());
    EXPECT_EQ(report.GetFormatVersion(), 5);
    EXPECT_EQ(report.GetPageCount(), 1);
    EXPECT_EQ(report.GetHeaderObjects()[0]->GetText(), wxS("Numerical Printout"));
    EXPECT_EQ(report.GetSections()[0]->elements[0]->GetText(), wxS("row"));
}
