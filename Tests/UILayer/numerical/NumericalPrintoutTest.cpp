// The numerical window's printout and clipboard copy: the value columns
// planned from panels and channels, the report opened in the preview of the
// real main window and read back from its file, printing it through the
// toolkit's print framework, and the picture placed on the clipboard.
#include "NumericalWindowFixture.h"

#include "../ReportTestSupport.h"
#include "NumericalReportColumns.h"
#include "PdfPrinting.h"
#include "ReportPresenter.h"
#include "ReportPrintout.h"
#include "ReportUnits.h"
#include "WindowMenuIds.h"

#include <wx/clipbrd.h>
#include <wx/dir.h>
#include <wx/printdlg.h>
#include <wx/weakref.h>

#include <cstdlib>

using namespace HvTest;

namespace
{
// Builds a measurement that is both selected and viewed, so applying it to a window gives it a
// panel. Entities left at their defaults get none, which is how the tests below choose the number
// of panels. All fields not set here keep their defaults.
CUIContinuousNumericalMeasDlgEntity Measurement(const char* channel, int averaging, bool autoAveraging,
                                                bool dutyCycleOn, double dutyCycle)
{
    CUIContinuousNumericalMeasDlgEntity entity;
    entity.SelectedChannel = wxString::FromUTF8(channel);
    entity.IsSelected = entity.View = true;
    entity.AveragingCount = averaging;
    entity.AveragingEnabled = autoAveraging;
    entity.DutyCycleEnabled = dutyCycleOn;
    entity.DutyCycle = dutyCycle;
    return entity;
}
} // namespace

// The channel goes in front, then the maker's prefix and the ",USB" part are cut out while the
// bracketed suffix stays. Other connection words are kept, as the Network case shows.
TEST(NumericalReportColumnsTest, SensorTextDropsTheUsbWordAndTheMakersPrefix)
{
    const struct
    {
        const char* description;
        const char* expected;
    } cases[] = {
        {"H&V KYL-18P,100001,USB (Legacy)", "A = KYL-18P,100001 (Legacy)"},
        {"H&V KYL-18P,100001,USB (VISA)", "A = KYL-18P,100001 (VISA)"},
        {"H&V KYL-50T,200002,Network (VISA)", "A = KYL-50T,200002,Network (VISA)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportSensorText(wxS("A"), wxString::FromUTF8(c.description)), wxString::FromUTF8(c.expected))
            << c.description;
}

// The planner works on plain data: the panel order decides the columns, each panel's second number
// picks the measurement, and the lookup supplies the sensor facts by channel name. No window or
// device is needed.
TEST(NumericalReportColumnsTest, ColumnsFollowTheMeasurementPanelsAndDescribeEachChannelOnce)
{
    CUIContinuousNumericalMeasDlgEntity measurements[4] = {
        Measurement("A", 16, true, false, 0.0), Measurement("B", 4, false, true, 25.0),
        Measurement("A", 1024, false, false, 0.0), Measurement("C", 8, false, true, 12.3456)};
    // Returning no facts is how the lookup reports a channel without a sensor; the planner must
    // then still produce a column.
    const ReportSensorLookup lookup = [](const wxString& channel) -> std::optional<SReportSensorFacts> {
        if (channel == wxS("A"))
            return SReportSensorFacts{wxS("H&V KYL-18P,100001,USB (Legacy)"), 0.02};
        if (channel == wxS("B"))
            return SReportSensorFacts{wxS("H&V KYL-18P,100002,USB (Legacy)"), 5e-6};
        return std::nullopt; // C is not connected
    };
    // Measurement 1, a math panel, measurements 2, 3 (A again) and 4.
    const std::vector<SReportPanel> panels = {{0, 0}, {1, 4}, {0, 1}, {0, 2}, {0, 3}};
    const std::vector<SNumericalReportColumn> columns = PlanNumericalReportColumns(panels, measurements, lookup);

    ASSERT_EQ(columns.size(), 4u) << "the math panel gets no column";
    EXPECT_EQ(columns[0].Sensor, wxS("A = KYL-18P,100001 (Legacy)"));
    EXPECT_EQ(columns[0].Averaging, wxS("16 (Auto)"));
    // The lookup gives the aperture in seconds and the text picks the fitting unit: 0.02 becomes
    // 20.000 ms, and 5e-6 becomes 5.000 us below.
    EXPECT_EQ(columns[0].Aperture, wxS("20.000 ms"));
    EXPECT_EQ(columns[0].DutyCycle, wxS("Off"));

    EXPECT_EQ(columns[1].Sensor, wxS("B = KYL-18P,100002 (Legacy)"));
    EXPECT_EQ(columns[1].Averaging, wxS("4"));
    EXPECT_EQ(columns[1].Aperture, wxS("5.000 us"));
    EXPECT_EQ(columns[1].DutyCycle, wxS("25.000 %"));

    // A second measurement of A: nothing at all.
    EXPECT_TRUE(columns[2].Sensor.empty() && columns[2].Averaging.empty() && columns[2].Aperture.empty() &&
                columns[2].DutyCycle.empty());

    // An unconnected channel: no sensor and no aperture, but its own settings.
    EXPECT_TRUE(columns[3].Sensor.empty());
    EXPECT_TRUE(columns[3].Aperture.empty());
    // Averaging and duty cycle come from the measurement, not from the lookup, so they are there
    // without a sensor. 12.3456 is rounded to three decimals, 12.346.
    EXPECT_EQ(columns[3].Averaging, wxS("8"));
    EXPECT_EQ(columns[3].DutyCycle, wxS("12.346 %"));

    // Columns come from panels alone: four measurements without a panel give no column.
    EXPECT_TRUE(PlanNumericalReportColumns({}, measurements, lookup).empty());
}

namespace
{
// Runs each test with TEMP pointing at a folder of its own and restores the variable afterwards.
// The static helpers find the open preview and read the report's header elements back by position,
// text or kind.
class NumericalPrintoutTest : public CNumericalWindowTest
{
protected:
    void SetUp() override
    {
        // Report files go below this folder, so the test sees what is left.
        const char* previous = std::getenv("TEMP");
        // Remembers whether TEMP existed at all, so that TearDown can remove it again instead of
        // leaving it set to an empty text. The value is copied into a string because the pointer
        // from getenv may not survive the setenv below.
        m_hadTemp = previous != nullptr;
        if (m_hadTemp)
            m_previousTemp = previous;
        setenv("TEMP", m_reportRoot.Path().utf8_str(), 1);
        // The base set-up runs after TEMP is changed, so whatever it starts already sees the new
        // folder.
        CNumericalWindowTest::SetUp();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves its test early with the modal preview still open. It has to go
        // before the base class takes the main window down.
        if (wxPreviewFrame* preview = FindPreview())
            preview->Close(true);
        DispatchPendingEvents();
        CNumericalWindowTest::TearDown();
        if (m_hadTemp)
            setenv("TEMP", m_previousTemp.c_str(), 1);
        else
            unsetenv("TEMP");
    }

    // A closed frame stays in the toolkit's window list until its deferred deletion. Frames
    // already waiting for deletion are skipped, so a preview counts as gone as soon as it has been
    // closed and destroyed.
    static wxPreviewFrame* FindPreview()
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* frame = dynamic_cast<wxPreviewFrame*>(window);
            if (frame && !wxPendingDelete.Member(frame))
                return frame;
        }
        return nullptr;
    }
    wxArrayString ReportFiles() const
    {
        wxArrayString files;
        // The search goes into subfolders too, so a report file is found wherever below the root
        // it was created.
        wxDir::GetAllFiles(m_reportRoot.Path(), &files);
        return files;
    }
    // The text of the header element placed at (x, y) millimetres.
    static wxString TextAt(const wxReportCreator& report, double x, double y)
    {
        for (const auto& element : report.GetHeaderObjects())
        {
            // The millimetres are converted to the unit the elements are stored in before
            // comparing. An element without text at the same place, as a picture may be, does not
            // end the search.
            if (element->GetX() == ReportUnits::ToHundredths(x) && element->GetY() == ReportUnits::ToHundredths(y) &&
                !element->GetText().empty())
                return element->GetText();
        }
        return wxString();
    }
    // Where the header text on line y (millimetres) begins; -1 when none.
    static double XOf(const wxReportCreator& report, const wxString& text, double y)
    {
        for (const auto& element : report.GetHeaderObjects())
        {
            // The whole text must match, not a part of it, and the first match on that line wins.
            if (element->GetText() == text && element->GetY() == ReportUnits::ToHundredths(y))
                return ReportUnits::ToMillimetres(element->GetX());
        }
        // A missing text also fails the callers' checks, since they expect the first column at 26
        // mm or beyond.
        return -1.0;
    }
    static int CountPictures(const wxReportCreator& report, int kind)
    {
        int count = 0;
        for (const auto& element : report.GetHeaderObjects())
            count += element->GetKind() == kind ? 1 : 0;
        return count;
    }

    // As a member the folder outlives TearDown, where a preview that is still open gets closed.
    CMemoryTempFolder m_reportRoot;
    bool m_hadTemp = false;
    std::string m_previousTemp;
};
} // namespace

// Follows one report all the way: measure, print by menu command, read the preview's report back,
// print it as PostScript and as PDF, then close the preview and see its file disappear.
TEST_F(NumericalPrintoutTest, PrintOfAMeasuringWindowShowsOnePageWithPanelsAndSensorsAndLeavesNoFile)
{
    SetCarrier("100001", 1e-3);
    SetCarrier("100002", 1e-3);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    // Both panels must have delivered values before the print command, so that the printout is
    // taken from a window that is really measuring.
    ASSERT_TRUE(WaitForValues(window, 0, 2));
    ASSERT_TRUE(WaitForValues(window, 1, 2));

    // The window's print command, as a result panel's menu sends it: the
    // panel hands it on to its window through the event queue.
    wxCommandEvent print(wxEVT_MENU, ID_WINDOW_MENU_PRINT);
    Panel(window, 0)->GetEventHandler()->ProcessEvent(print);
    // The command is only queued when ProcessEvent returns, so the preview has to be waited for.
    ASSERT_TRUE(WaitUntil([] { return FindPreview() != nullptr; }));
    wxPreviewFrame* preview = FindPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), wxS("Print Preview"));
    EXPECT_FALSE(m_frame->IsEnabled()) << "the preview is modal";
    // The preview's parent is the presenter, which is both the frame that owns the preview and the
    // report itself. That is why the helpers can read the header elements from it.
    auto* presenter = dynamic_cast<wxReportPresenter*>(preview->GetParent());
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->GetParent(), m_frame);
    EXPECT_EQ(presenter->GetPageCount(), 1);
    EXPECT_FALSE(presenter->IsReportCorrupt());

    // Read back from the report file.
    EXPECT_EQ(TextAt(*presenter, 16, 0), wxS("Numerical Printout"));
    EXPECT_EQ(CountPictures(*presenter, REPORT_KIND_IMAGE_DATA), 1) << "the logo";
    EXPECT_EQ(CountPictures(*presenter, REPORT_KIND_BITMAP), 2) << "one picture per panel";
    // Below two panels: 8 + 2 x 45.5 + 5 mm.
    const double line = 4.2333333;
    EXPECT_EQ(TextAt(*presenter, 0, 104), wxS("Sensor(s):"));
    // The value columns follow the labels, A's before B's.
    const double a = XOf(*presenter, wxS("A = KYL-18P,100001 (Legacy)"), 104);
    const double b = XOf(*presenter, wxS("B = KYL-18P,100002 (Legacy)"), 104);
    // The first value column leaves 26 mm for the row labels, and the next one starts at least one
    // column width of 45 mm further right.
    EXPECT_GE(a, 26.0);
    EXPECT_GE(b, a + 45.0);
    EXPECT_EQ(TextAt(*presenter, 0, 104 + 2 * line), wxS("Avg-Filter:"));
    EXPECT_EQ(TextAt(*presenter, 0, 104 + 3 * line), wxS("Aperture:"));
    // Only the unit's last letter is checked, because ms and us both end in it and the aperture's
    // value is not fixed here.
    EXPECT_TRUE(TextAt(*presenter, a, 104 + 3 * line).EndsWith(wxS("s"))) << "the aperture of A";
    EXPECT_EQ(TextAt(*presenter, 0, 104 + 4 * line), wxS("DutyCycle Corr.:"));
    EXPECT_EQ(TextAt(*presenter, b, 104 + 4 * line), wxS("Off"));
    ASSERT_EQ(presenter->GetFooterObjects().size(), 4u);
    // Exactly one file exists while the preview is open; the check after closing relies on having
    // seen it here.
    EXPECT_EQ(ReportFiles().size(), 1u);

    // The same report printed into a PostScript file has one page.
    CMemoryTempFolder printFolder;
    const wxString postScript = printFolder.File("printed.ps");
    ASSERT_TRUE(PrintReportToPostScript(presenter, m_frame, postScript));
    const std::vector<uint8_t> bytes = ReadFileBytes(postScript);
    const std::string text(bytes.begin(), bytes.end());
    size_t pages = 0;
    // The leading line break and the colon with its blank keep the count to page markers at the
    // start of a line. The "%%Pages:" line of the document header does not match.
    for (size_t at = text.find("\n%%Page: "); at != std::string::npos; at = text.find("\n%%Page: ", at + 1))
        ++pages;
    EXPECT_EQ(pages, 1u);
    // PostScript writes text strings in round brackets, so this finds the title as drawn text.
    EXPECT_NE(text.find("(Numerical Printout)"), std::string::npos);

    // Printed through GTK's own print path into a PDF, as "Print to File"
    // does, every text is there; the preview shows the whole page.
    EXPECT_TRUE(HvTest::PreviewShowsWholePage(*preview)) << preview->GetSize().x << "x" << preview->GetSize().y;
    const wxString pdf = printFolder.File("printed.pdf");
    ASSERT_TRUE(HvTest::PrintPreviewToPdf(*preview->GetControlBar()->GetPrintPreview(), pdf));
    const std::string pdfText = HvTest::PdfText(pdf);
    for (const char* expected : {"Numerical Printout", "Sensor(s):", "A = KYL-18P,100001 (Legacy)",
                                 "B = KYL-18P,100002 (Legacy)", "Avg-Filter:", "Aperture:", "DutyCycle Corr.:",
                                 "Halvik MEVA", "Page 1/1"})
        EXPECT_NE(pdfText.find(expected), std::string::npos) << expected << " in:\n" << pdfText;

    // The presenter is destroyed with the preview, so the raw pointer must not be used after the
    // close. The weak reference turns null at that moment and can be polled.
    wxWeakRef<wxFrame> presenterRef(presenter);
    wxCommandEvent close(wxEVT_BUTTON, wxID_PREVIEW_CLOSE);
    preview->GetControlBar()->GetEventHandler()->ProcessEvent(close);
    // The deletion happens later in the event loop, not inside ProcessEvent, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return !presenterRef; }));
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_TRUE(ReportFiles().empty()) << "the report file goes with the preview";
    Command(ID_MENU_STOP);
}

// Channel A is measured twice and B once. The second A still takes up a column's width, so the
// texts stay below their panels' order and B lands in the third column.
TEST_F(NumericalPrintoutTest, SecondMeasurementOfAChannelGetsAnEmptyColumn)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    CUIContinuousNumericalMeasDlgEntity entities[4];
    entities[0] = Measurement("A", 16, false, false, 0.0);
    entities[1] = Measurement("A", 16, false, false, 0.0);
    // A different measurand makes the two measurements of A distinct; sharing the channel alone is
    // what empties the column.
    entities[1].Measurand = wxS("Peak");
    entities[2] = Measurement("B", 32, true, true, 50.0);
    window->GetEntitySet()->ApplyMeasEntities(entities);
    DispatchPendingEvents();
    ASSERT_EQ(window->GetDisplay()->CountShownPanels(), 3);

    // Called directly instead of through the menu and its queue, so the preview is looked up at
    // once without waiting.
    window->GetDisplay()->Print();
    wxPreviewFrame* preview = FindPreview();
    ASSERT_NE(preview, nullptr);
    auto* presenter = dynamic_cast<wxReportPresenter*>(preview->GetParent());
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(CountPictures(*presenter, REPORT_KIND_BITMAP), 3);
    // Below three panels: 8 + 3 x 45.5 + 5 mm; three columns of at least
    // 45 mm each, the second (A again) empty.
    const double sensorLine = 149.5;
    const double line = 4.2333333;
    const double a = XOf(*presenter, wxS("A = KYL-18P,100001 (Legacy)"), sensorLine);
    const double b = XOf(*presenter, wxS("B = KYL-18P,100002 (Legacy)"), sensorLine);
    EXPECT_GE(a, 26.0);
    // Two column widths, since the empty column of A lies between the two sensor texts.
    EXPECT_GE(b, a + 2 * 45.0);
    EXPECT_EQ(TextAt(*presenter, b, sensorLine + 2 * line), wxS("32 (Auto)"));
    EXPECT_EQ(TextAt(*presenter, b, sensorLine + 4 * line), wxS("50.000 %"));
    // Every header element is checked, on whatever line it stands. Elements such as the title at
    // 16 mm do not disturb this, because they begin left of the first value column.
    for (const auto& element : presenter->GetHeaderObjects())
    {
        const double x = ReportUnits::ToMillimetres(element->GetX());
        EXPECT_FALSE(x > a && x < b) << "the second column of A stays empty: " << element->GetText();
    }
    preview->Close(true);
    EXPECT_TRUE(WaitUntil([&] { return ReportFiles().empty(); }));
}

TEST_F(NumericalPrintoutTest, CopyPlacesTheShownPanelsAsOnePicture)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    // Each panel takes 600 x 200 pixels with 2 pixels of white around and between: four panels
    // give 4 x 200 + 5 x 2 = 810 in height, one gives 204, and the width is 604. The order of the
    // cases matters, as the last one, without panels, expects the picture the one before it left.
    const struct
    {
        int panels;
        wxSize picture;
    } cases[] = {{4, wxSize(604, 810)}, {1, wxSize(604, 204)}, {0, wxSize(604, 204)}};
    for (const auto& c : cases)
    {
        // Fresh entities in each round, so panels of the round before disappear when these are
        // applied.
        CUIContinuousNumericalMeasDlgEntity entities[4];
        for (int m = 0; m < c.panels; ++m)
            entities[m] = Measurement(m % 2 ? "B" : "A", 4, false, false, 0.0);
        window->GetEntitySet()->ApplyMeasEntities(entities);
        DispatchPendingEvents();
        ASSERT_EQ(window->GetDisplay()->CountShownPanels(), c.panels);

        // The window's copy command, as a result panel's menu sends it.
        wxCommandEvent copy(wxEVT_MENU, ID_WINDOW_MENU_COPY);
        window->GetEventHandler()->ProcessEvent(copy);

        // Without a shown panel the clipboard keeps the picture before.
        ASSERT_TRUE(wxTheClipboard->Open());
        wxBitmapDataObject data;
        const bool read = wxTheClipboard->GetData(data);
        // The clipboard is closed before the result is asserted, so a failure does not leave it
        // open for the tests that follow.
        wxTheClipboard->Close();
        ASSERT_TRUE(read) << c.panels << " panels";
        EXPECT_EQ(data.GetBitmap().GetSize(), c.picture) << c.panels << " panels";
    }
    // The picture holds the panel, drawn inside a white margin.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    const wxImage image = data.GetBitmap().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // The corner pixel belongs to the margin, and white is 255 in all three colours.
    EXPECT_EQ(image.GetRed(0, 0) + image.GetGreen(0, 0) + image.GetBlue(0, 0), 3 * 255);
    int drawn = 0;
    // Covers exactly the one panel inside its margin, columns 2 to 601 and rows 2 to 201. The
    // clipboard still holds the one-panel picture, since the last round copied nothing.
    for (int y = 2; y < 202; ++y)
        for (int x = 2; x < 602; ++x)
            drawn += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 255 ? 1 : 0;
    EXPECT_GT(drawn, 100) << "the panel's read-out is in the picture";
}
