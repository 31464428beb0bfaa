// Every text of the numerical window's printout shows whole on its page:
// the settings table with sensors of long descriptions in one to four
// columns, and the printout of a window as its Print command makes it,
// measured in the report's fonts as the preview draws them.
#include "NumericalWindowFixture.h"

#include "../PrintedTextCheck.h"
#include "../ReportTestSupport.h"
#include "ReportPageRow.h"
#include "NumericalReportTable.h"
#include "PdfPrinting.h"
#include "ReportPresenter.h"

#include <wx/prntbase.h>

#include <algorithm>

using namespace HvTest;

namespace
{
wxFont LabelFont()
{
    return wxFontInfo(8).Family(wxFONTFAMILY_SWISS).Bold();
}
wxFont ValueFont()
{
    return wxFontInfo(8).Family(wxFONTFAMILY_SWISS);
}

// A LAN sensor with duty-cycle correction: the longest texts a column gets.
SNumericalReportColumn LanColumn(const char* channel)
{
    SNumericalReportColumn column;
    column.Sensor = ReportSensorText(wxString::FromUTF8(channel), wxS("H&V KYL4PN,555001,Network (VISA)"));
    column.Averaging = wxS("1024 (Auto)");
    column.Aperture = wxS("20.000 ms");
    column.DutyCycle = wxS("12.345 %");
    return column;
}

bool Contains(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(NumericalPrintoutTextsTest, SettingsTableShowsEveryLabelAndValueWhole)
{
    ASSERT_TRUE(HasDisplay());
    const char* channels[] = {"A", "B", "C", "D"};
    for (size_t count = 1; count <= 4; ++count)
    {
        SCOPED_TRACE(std::to_string(count) + " columns");
        std::vector<SNumericalReportColumn> columns;
        for (size_t c = 0; c < count; ++c)
            columns.push_back(LanColumn(channels[c]));

        CMemoryTempFolder folder;
        wxReportCreator report;
        report.SetWorkDirectory(folder.Path());
        AddNumericalSettingsTable(report, 104, columns, LabelFont(), ValueFont());
        WriteEmptyPageRow(report);
        report.CloseFile();
        ASSERT_TRUE(report.IsReportComplete());

        std::vector<wxString> drawn;
        for (const std::string& problem : FindCutTextsInFile(report.GetFileName(), &drawn))
            ADD_FAILURE() << problem;
        for (const wxChar* label : {wxS("Sensor(s):"), wxS("Avg-Filter:"), wxS("Aperture:"), wxS("DutyCycle Corr.:")})
            EXPECT_TRUE(Contains(drawn, label)) << label;
        for (const SNumericalReportColumn& column : columns)
            EXPECT_TRUE(Contains(drawn, column.Sensor)) << column.Sensor;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), wxS("12.345 %")), static_cast<long>(count));

        // Where the page has room the columns widen; their texts keep the
        // report's size. Only four columns of these must share the page.
        int smallest = 8;
        for (const auto& element : report.GetHeaderObjects())
            smallest = std::min(smallest, element->GetFont() ? element->GetFont()->pointSize : 8);
        if (count <= 3)
            EXPECT_EQ(smallest, 8);
        else
            EXPECT_GE(smallest, 6);
    }
}

class NumericalPrintoutTextsWindowTest : public CNumericalWindowTest
{
protected:
    void TearDown() override
    {
        if (wxPreviewFrame* preview = FindOpenPreviewFrame())
            preview->Close(true);
        DispatchPendingEvents();
        CNumericalWindowTest::TearDown();
    }
};

// The window's own printout, with duty-cycle correction on: read back from
// the preview's report, every text is whole, and it prints into a PDF.
TEST_F(NumericalPrintoutTextsWindowTest, PrintoutOfAWindowShowsEveryTextWhole)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    CUIContinuousNumericalMeasDlgEntity entities[4];
    for (int m = 0; m < 2; ++m)
    {
        entities[m].SelectedChannel = m == 0 ? wxS("A") : wxS("B");
        entities[m].IsSelected = entities[m].View = true;
        entities[m].AveragingCount = 1024;
        entities[m].AveragingEnabled = true;
        entities[m].DutyCycleEnabled = true;
        entities[m].DutyCycle = 12.345;
    }
    window->GetEntitySet()->ApplyMeasEntities(entities);
    DispatchPendingEvents();

    window->GetDisplay()->Print();
    std::vector<wxString> drawn;
    for (const std::string& problem : FindCutTextsInOpenPreview(&drawn))
        ADD_FAILURE() << problem;
    for (const wxChar* text : {wxS("Numerical Printout"), wxS("DutyCycle Corr.:"), wxS("12.345 %"),
                                 wxS("A = KYL-18P,100001 (Legacy)"), wxS("B = KYL-18P,100002 (Legacy)"),
                                 wxS("1024 (Auto)"), wxS("Halvik MEVA"), wxS("Page 1/1")})
        EXPECT_TRUE(Contains(drawn, text)) << text;

    CMemoryTempFolder printFolder;
    const std::string text = PrintOpenPreviewToPdf(printFolder.File("numerical.pdf"));
    for (const char* expected : {"DutyCycle Corr.:", "12.345 %", "B = KYL-18P,100002 (Legacy)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
}
} // namespace
