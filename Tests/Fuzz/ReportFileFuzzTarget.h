// One input of the report file fuzzer: reading a report file of any
// content, dividing it into pages and laying out every page must end
// without a fault, and what pagination notes must lie inside the file.
// Shared by the libFuzzer target and the corpus replay test; no display is
// needed.
#pragma once

#include "FuzzScratchFile.h"
#include "ReportCanvas.h"
#include "ReportCreator.h"

#include <wx/file.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Counts what a page would draw; texts have fixed metrics, pictures are
// decoded (by the element) but not turned into bitmaps.
class CCountingReportCanvas : public IReportCanvas
{
public:
    long drawn = 0;

    void FillBox(const wxRect&, const wxColour&, const wxColour&) override { ++drawn; }
    void DrawRule(int, int, int, int) override { ++drawn; }
    void DrawPicture(CReportObject& element, int, int) override
    {
        if (element.GetPictureDimensions().x <= 0)
            std::abort();
        ++drawn;
    }
    wxSize MeasureText(CReportObject&, const wxString& text) override
    {
        return wxSize(8 * static_cast<int>(text.length()), 12);
    }
    void DrawText(CReportObject&, const wxString&, int, int, const wxRect&) override { ++drawn; }
};

// The file the reader reads the input from, one per process.
inline const wxString& ReportFuzzFileName()
{
    static const wxString name = CreateFuzzScratchFile("report");
    return name;
}

inline void RunReportFileInput(const uint8_t* data, size_t size)
{
    const wxString& name = ReportFuzzFileName();
    {
        wxFile file(name, wxFile::write);
        if (!file.IsOpened() || file.Write(data, size) != size)
            std::abort();
    }

    wxReportCreator report;
    const long stopped = report.ReadReport(name);
    if (stopped > static_cast<long>(size) || (stopped < 0 && stopped != REPORT_OPEN_FAILED &&
                                              stopped != REPORT_NOT_A_REPORT))
        std::abort();

    long previous = 0;
    for (const SReportPage& page : report.GetPages())
    {
        if (page.position < previous || page.position > static_cast<long>(size) || page.section < 0 ||
            page.section >= static_cast<long>(report.GetSections().size()) ||
            page.sectionCounter >= static_cast<long>(report.GetSections().size()))
            std::abort();
        previous = page.position;
    }

    // Drawing walks the same records again; a page that cannot exist draws
    // nothing.
    CCountingReportCanvas canvas;
    const long pages = report.GetPageCount();
    for (long page = 0; page < pages && page < 256; ++page)
        report.DrawReportPage(canvas, page, 3.78);
    report.DrawReportPage(canvas, pages, 3.78);
}
