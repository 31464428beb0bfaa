/*
 * Writes one complete section, its definition, data and end in that order, around a single
 * zero-sized, non-advancing text element whose ownership passes to the report.
 */
#include "ReportPageRow.h"

#include "ReportCreator.h"
#include "ReportObject.h"

#include <memory>

void WriteEmptyPageRow(wxReportCreator& report)
{
    report.BeginSection();
    auto empty = std::make_unique<CReportObject>(0, 0, 0, 0);
    empty->SetCharSource(L"", REPORT_KIND_CHAR_TEXT);
    empty->SetAdvance(0, 0);
    empty->SetRightAligned(true);
    report.AddObject(std::move(empty));
    report.WriteSectionDefinition();
    report.WriteSectionData();
    report.WriteSectionEnd();
    report.EndSection();
}
