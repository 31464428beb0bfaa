// The report model's building interface: elements, the definition
// sequence, sections, rows and the report file's life.
#include "ReportCreator.h"
#include "../ReportTestSupport.h"

#include "RecordingMessageBoxes.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>

using HvTest::CMemoryTempFolder;

// Lengths go in as millimetres and are kept as whole hundredths. 12.345 becomes 1234 and not 1235,
// and 4.2333333 becomes 423, both for the height and for the row advance taken from it.
TEST(ReportElementTest, OperationsSetKindPositionAndAdvance)
{
    CReportObject element(12.345, -7, 50, 4.2333333);
    EXPECT_EQ(element.GetX(), 1234) << "hundredths, truncated toward zero";
    EXPECT_EQ(element.GetY(), -700);
    EXPECT_EQ(element.GetHeight(), 423);
    EXPECT_EQ(element.GetAdvanceX(), 0);
    EXPECT_EQ(element.GetAdvanceY(), 423) << "a row advances by the element's height";
    EXPECT_EQ(element.GetCurrentY(), -700);
    EXPECT_EQ(element.GetKind(), REPORT_KIND_NONE);
    EXPECT_DOUBLE_EQ(element.GetScale(), 3.78);
    EXPECT_EQ(element.GetTextColour(), wxColour(0, 0, 0));
    EXPECT_EQ(element.GetBackgroundColour(), wxColour(255, 255, 255));

    // Without arguments an element is 1 mm wide and 2 mm high.
    CReportObject defaults;
    EXPECT_EQ(defaults.GetWidth(), 100);
    EXPECT_EQ(defaults.GetHeight(), 200);

    // Binding refuses the kinds of the other kind of source.
    static const wchar_t text[] = L"x";
    const wxString string;
    // A refused binding leaves the kind as it was, so NONE after both wrong calls shows that
    // neither took effect. The third call pairs a wxString with one of its own kinds and is
    // accepted.
    element.SetCharSource(text, REPORT_KIND_STRING_TEXT);
    EXPECT_EQ(element.GetKind(), REPORT_KIND_NONE);
    element.SetStringSource(&string, REPORT_KIND_CHAR_NUMBER);
    EXPECT_EQ(element.GetKind(), REPORT_KIND_NONE);
    element.SetStringSource(&string, REPORT_KIND_STRING_INTEGER);
    EXPECT_EQ(element.GetKind(), REPORT_KIND_STRING_INTEGER);

    // A rule keeps each advance unless given a positive one.
    CReportObject rule(0, 12, 190, 0);
    // The rule has height 0, so its vertical advance starts at 0 and the negative argument leaves
    // it there.
    rule.SetSpacer(-1, -1);
    EXPECT_EQ(rule.GetKind(), REPORT_KIND_RULE);
    EXPECT_EQ(rule.GetAdvanceX(), 0);
    EXPECT_EQ(rule.GetAdvanceY(), 0);
    rule.SetSpacer(2, 0.5);
    EXPECT_EQ(rule.GetAdvanceX(), 200);
    EXPECT_EQ(rule.GetAdvanceY(), 50);

    element.SetRightAligned(true);
    EXPECT_EQ(element.GetFlags(), REPORT_RIGHT_ALIGNED);
    // The alignments exclude each other: centring replaces the right alignment set just before,
    // and SetRightAligned(false) then clears the centring as well. The flags are compared whole,
    // so a leftover bit would show.
    element.SetCentred();
    EXPECT_EQ(element.GetFlags(), REPORT_CENTRED);
    element.SetRightAligned(false);
    EXPECT_EQ(element.GetFlags(), 0u);

    element.SetDateField();
    EXPECT_EQ(element.GetKind(), REPORT_KIND_DATE);
    EXPECT_EQ(element.GetText(), wxS("->"));
    element.SetPageNumberField(wxS("Page"));
    EXPECT_EQ(element.GetKind(), REPORT_KIND_PAGE_NUMBER);
    // The shown text is the element's own text, a space and the page number. With no report to
    // ask, a fixed mark takes the number's place.
    EXPECT_EQ(element.GetShownText(), wxS("Page PGNUM?")) << "an element of no report has no page number";
}

TEST(ReportElementTest, PicturesAreCopiedAndBitmapsKeptAsBmp)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    const uint8_t bytes[] = {1, 2, 3};
    CReportObject element(0, 0, 10, 10);
    element.SetImageData(bytes, sizeof bytes);
    EXPECT_EQ(element.GetKind(), REPORT_KIND_IMAGE_DATA);
    EXPECT_EQ(element.GetPictureBytes(), std::vector<uint8_t>({1, 2, 3}));
    EXPECT_EQ(element.GetPictureSize(), 3);

    // The three bytes set before must survive, since an invalid bitmap has nothing to encode.
    element.SetBitmap(wxBitmap());
    EXPECT_EQ(element.GetKind(), REPORT_KIND_IMAGE_DATA) << "an invalid bitmap changes nothing";

    wxBitmap bitmap(30, 20);
    element.SetBitmap(bitmap);
    EXPECT_EQ(element.GetKind(), REPORT_KIND_BITMAP);
    // 54 bytes are the two BMP headers, 14 + 40. The assertion also guards the reads of the first
    // two bytes below.
    ASSERT_GE(element.GetPictureBytes().size(), 54u);
    EXPECT_EQ(element.GetPictureBytes()[0], 'B');
    EXPECT_EQ(element.GetPictureBytes()[1], 'M');
    // The size in pixels is that of the bitmap; the element's box of 10 x 10 mm has no part in it.
    EXPECT_EQ(element.GetPictureDimensions(), wxSize(30, 20));
}

TEST(ReportModelTest, DefinitionsAfterTheFileHeaderAreRefusedWithAMessage)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    // Set up before the report so that the messages are recorded and can be compared afterwards,
    // without anyone having to answer a dialog.
    HvTest::CRecordingMessageBoxes boxes;
    CMemoryTempFolder folder;
    wxReportCreator report;
    report.SetWorkDirectory(folder.Path());
    ASSERT_NE(report.AddHeaderObject(std::make_unique<CReportObject>(0, 0, 10, 4)), nullptr);
    ASSERT_NE(report.AddFooterObject(std::make_unique<CReportObject>(0, 7, 10, 4)), nullptr);
    report.SetReportDate(wxDateTime(1, wxDateTime::Jan, 2024, 9, 30, 0));
    EXPECT_EQ(report.GetReportDateText(), wxS("01/01/2024  09:30:00"));
    report.BeginSection();
    report.AddObject(std::make_unique<CReportObject>(0, 0, 10, 4));
    // From here on the header is closed. Up to this call header, footer and date were accepted
    // without a message, which the empty list below confirms.
    report.WriteSectionDefinition();
    EXPECT_TRUE(boxes.Boxes().empty());

    // The element is moved into the call, so the caller no longer has it when the answer is null.
    // A caller must check the result before using it.
    EXPECT_EQ(report.AddHeaderObject(std::make_unique<CReportObject>(0, 0, 10, 4)), nullptr);
    EXPECT_EQ(report.AddFooterObject(std::make_unique<CReportObject>(0, 0, 10, 4)), nullptr);
    // This call gives nothing back, so its refusal shows only in the third message and in the
    // date, which still reads as before.
    report.SetReportDate(wxDateTime(2, wxDateTime::Jan, 2024));

    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& box : shown)
    {
        EXPECT_EQ(box.text, wxS("Wrong definition sequence.\n\nHeader, Footer and Misc Information not allowed\n"
                                "during or after report data!"));
        EXPECT_EQ(box.caption, wxS("Error"));
        EXPECT_TRUE(box.style & wxICON_ERROR);
        EXPECT_TRUE(box.style & wxCENTRE);
    }
    EXPECT_EQ(report.GetHeaderObjects().size(), 1u);
    EXPECT_EQ(report.GetFooterObjects().size(), 1u);
    EXPECT_EQ(report.GetReportDateText(), wxS("01/01/2024  09:30:00"));
}

TEST(ReportModelTest, ReportFileIsNamedOnlyWhenFinished)
{
    CMemoryTempFolder folder;
    const wxString text = wxS("row");
    wxReportCreator report;
    // Neither of the two lower folders exists yet. SetWorkDirectory() creates both and then
    // reports the path as given.
    report.SetWorkDirectory(folder.Path() + wxS("/made/below"));
    EXPECT_EQ(report.GetWorkDirectory(), folder.Path() + wxS("/made/below")) << "missing folders are made";
    report.BeginSection();
    auto element = std::make_unique<CReportObject>(0, 0, 10, 4);
    element->SetStringSource(&text, REPORT_KIND_STRING_TEXT);
    report.AddObject(std::move(element));
    report.WriteSectionDefinition();
    EXPECT_TRUE(report.WriteSectionData());
    // The name stays empty while rows are being written, so nobody can be handed a report that is
    // only half there. The single file found next is the temporary one.
    EXPECT_TRUE(report.GetFileName().empty());

    wxArrayString files;
    wxDir::GetAllFiles(report.GetWorkDirectory(), &files);
    ASSERT_EQ(files.size(), 1u);
    const wxString temporary = files[0];
    EXPECT_TRUE(wxFileName(temporary).GetFullName().StartsWith(wxS("report")));
    struct stat status;
    ASSERT_EQ(stat(temporary.utf8_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type. 0600 is reading and writing for
    // the owner and nothing for group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "only this user reads the report";

    report.CloseFile();
    EXPECT_TRUE(report.IsReportComplete());
    // The final name is the temporary name with the extension added, so both paths lie in the same
    // folder and the old one must be gone.
    EXPECT_EQ(report.GetFileName(), temporary + wxS(".ulp")) << "renamed in the same folder";
    EXPECT_FALSE(wxFileExists(temporary));
    EXPECT_TRUE(wxFileExists(report.GetFileName()));
    EXPECT_FALSE(report.WriteSectionData()) << "nothing is written after the file is finished";
}

TEST(ReportModelTest, SectionsNestAndEndInReverse)
{
    CMemoryTempFolder folder;
    wxReportCreator report;
    report.SetWorkDirectory(folder.Path());
    // With no open section there is nowhere to put an element or a row, so both calls are refused
    // and nothing is begun.
    EXPECT_EQ(report.AddObject(std::make_unique<CReportObject>()), nullptr) << "no section to take it";
    EXPECT_FALSE(report.WriteSectionData());
    // BeginSection() returns the new section's index. The second one is begun while the first is
    // still open, so it gets index 1 and parent 0, while the outermost has parent -1.
    EXPECT_EQ(report.BeginSection(), 0);
    EXPECT_EQ(report.BeginSection(), 1);
    EXPECT_EQ(report.GetSections()[1]->parentIndex, 0);
    EXPECT_EQ(report.GetSections()[0]->parentIndex, -1);
    // Ending closes the innermost section and makes its parent current: from 1 to 0, then to -1
    // when none is open. A further call at -1 is allowed, and after it the list of sections is
    // empty.
    report.EndSection();
    EXPECT_EQ(report.GetCurrentSection(), 0);
    report.EndSection();
    EXPECT_EQ(report.GetCurrentSection(), -1);
    report.EndSection();
    EXPECT_TRUE(report.GetSections().empty());
}

TEST(ReportModelTest, BoundVariablesAreReadAtEveryRow)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    CMemoryTempFolder folder;
    // Seven characters and a closing zero fit in here. The longer text "second" needs seven
    // places, so the copy below stays within the array.
    wchar_t value[8] = L"first";
    wxReportCreator report;
    report.SetWorkDirectory(folder.Path());
    report.BeginSection();
    auto element = std::make_unique<CReportObject>(0, 0, 10, 4);
    element->SetCharSource(value, REPORT_KIND_CHAR_TEXT);
    report.AddObject(std::move(element));
    report.WriteSectionDefinition();
    report.WriteSectionData();
    // The array is overwritten in place, so the address the element holds remains valid. The first
    // row was already taken from it and must not change.
    wcscpy(value, L"second");
    report.WriteSectionData();
    report.CloseFile();

    wxReportCreator read;
    // The rows are checked through a second creator that knows only the file, so the texts cannot
    // come from the array, which by now holds "second" alone.
    read.ReadReport(report.GetFileName());
    HvTest::CRecordingReportCanvas canvas;
    read.DrawReportPage(canvas, 0, 3.78);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].text, wxS("first"));
    EXPECT_EQ(canvas.texts[1].text, wxS("second"));
}

TEST(ReportModelTest, UnwritableFolderGivesNoReport)
{
    CMemoryTempFolder folder;
    const wxString blocked = folder.File("file-in-the-way");
    HvTest::WriteFileBytes(blocked, {1});
    // Two ways to have no usable folder: none given at all, and a path that cannot be created
    // because a plain file stands where a folder would have to be.
    const wxString folders[] = {wxString(), blocked + wxS("/below")};
    for (const wxString& workFolder : folders)
    {
        wxReportCreator report;
        report.SetWorkDirectory(workFolder);
        if (!workFolder.empty())
        {
            // A folder that cannot be made falls back to the current one. The empty folder is not
            // checked here because it gets no such replacement.
            EXPECT_EQ(report.GetWorkDirectory(), wxS("."));
            report.SetWorkDirectory(blocked);
            EXPECT_EQ(report.GetWorkDirectory(), wxS(".")) << "a file is no folder";
            // Back to an empty folder, so that both cases go on alike and the second one does not
            // write a report into the current directory.
            report.SetWorkDirectory(wxString());
        }
        report.BeginSection();
        EXPECT_FALSE(report.WriteSectionData());
        // Closing must be harmless when no file was ever opened; the report then stays incomplete
        // and without a name.
        report.CloseFile();
        EXPECT_FALSE(report.IsReportComplete());
        EXPECT_TRUE(report.GetFileName().empty());
    }
}
