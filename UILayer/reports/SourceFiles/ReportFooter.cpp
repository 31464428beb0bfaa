/*
 * Gives a report its standard footer of program name, date and page number, and sets its date and
 * program name. It has to run before WriteFileHeader, which writes the footer elements and these
 * texts to the file.
 */
#include "ReportFooter.h"

#include "ReportCreator.h"
#include "ReportObject.h"

#include <wx/datetime.h>
#include <wx/font.h>

#include <memory>

void AddProgramFooter(wxReportCreator& report, const wxFont& font)
{
    auto program = std::make_unique<CReportObject>(0, 7, 110, 4);
    program->SetTextString(wxS("Halvik MEVA"));
    program->SetFont(font);
    report.AddFooterObject(std::move(program));
    auto page = std::make_unique<CReportObject>(120, 7, 50, 4);
    page->SetPageNumberField(wxS("Page"));
    page->SetFont(font);
    page->SetRightAligned(true);
    report.AddFooterObject(std::move(page));
    // The date's box ends at x = 120, where the page number's box begins; y = 7 is measured upward
    // from the bottom margin line.
    auto date = std::make_unique<CReportObject>(60, 7, 60, 4);
    date->SetDateField();
    date->SetFont(font);
    date->SetRightAligned(true);
    report.AddFooterObject(std::move(date));

    report.SetDateFormat(wxS("%d.%m.%Y  %H:%M:%S"));
    report.SetReportDate(wxDateTime::Now());
    report.SetProgramName(wxS("MEVA"));
}
