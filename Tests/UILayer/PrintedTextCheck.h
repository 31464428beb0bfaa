// Whether every text a report draws shows whole: each page is drawn through
// a canvas that measures texts in their fonts as the preview's and the
// printer's device contexts do, and records where each text went and the box
// it was cut to. A text is whole when it lies inside its box and the page's
// printed area (the page less its left margin on either side).
#pragma once

#include "PdfPrinting.h"
#include "ReportCanvas.h"
#include "ReportCreator.h"
#include "ReportObject.h"
#include "ReportPresenter.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/prntbase.h>

#include <sstream>
#include <string>
#include <vector>

namespace HvTest
{
class CMeasuringReportCanvas : public IReportCanvas
{
public:
    struct SText
    {
        wxString text;
        wxRect drawn;
        wxRect box;
    };

    CMeasuringReportCanvas() : m_bitmap(1, 1), m_dc(m_bitmap), m_measuring(m_dc) {}

    // Pixels per millimetre of the page's header and footer: the display's
    // resolution, as the preview and the printer draw them.
    double HeaderScale() const { return m_dc.GetPPI().x / 25.4; }

    void FillBox(const wxRect&, const wxColour&, const wxColour&) override {}
    void DrawRule(int, int, int, int) override {}
    void DrawPicture(CReportObject&, int, int) override {}
    wxSize MeasureText(CReportObject& element, const wxString& text) override
    {
        return m_measuring.MeasureText(element, text);
    }
    void DrawText(CReportObject& element, const wxString& text, int x, int y, const wxRect& clip) override
    {
        texts.push_back({text, wxRect(wxPoint(x, y), MeasureText(element, text)), clip});
    }

    std::vector<SText> texts;

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    CReportDCCanvas m_measuring;
};

inline std::string DescribeRect(const wxRect& rect)
{
    std::ostringstream out;
    out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    return out.str();
}

// Draws every page of a read report and tells of each text that is cut by
// its box or lies outside the printed area; empty when every text is whole.
// drawn, when given, receives the texts drawn.
inline std::vector<std::string> FindCutTexts(wxReportCreator& report, std::vector<wxString>* drawn = nullptr)
{
    std::vector<std::string> problems;
    CMeasuringReportCanvas canvas;
    const double scale = canvas.HeaderScale();
    const SReportGeometry& geometry = report.GetGeometry();
    const wxRect printed(static_cast<int>(geometry.leftMargin * scale), 0,
                         static_cast<int>((geometry.pageWidth - 2 * geometry.leftMargin) * scale),
                         static_cast<int>(geometry.pageHeight * scale));
    for (long page = 0; page < report.GetPageCount(); ++page)
    {
        canvas.texts.clear();
        report.DrawReportPage(canvas, page, scale);
        for (const CMeasuringReportCanvas::SText& text : canvas.texts)
        {
            if (text.text.empty())
                continue;
            if (drawn != nullptr)
                drawn->push_back(text.text);
            const std::string name = "\"" + std::string(text.text.utf8_str()) + "\" drawn at " +
                                     DescribeRect(text.drawn);
            if (!text.box.Contains(text.drawn))
                problems.push_back(name + " is cut by its box " + DescribeRect(text.box));
            if (!printed.Contains(text.drawn))
                problems.push_back(name + " leaves the printed area " + DescribeRect(printed));
        }
    }
    return problems;
}

// The same for a finished report file.
inline std::vector<std::string> FindCutTextsInFile(const wxString& fileName, std::vector<wxString>* drawn = nullptr)
{
    wxReportCreator report;
    if (report.ReadReport(fileName) <= 0 || report.IsReportCorrupt() || report.GetPageCount() < 1)
        return {"the report " + std::string(fileName.utf8_str()) + " cannot be read"};
    return FindCutTexts(report, drawn);
}

// The same for the report of the print preview open now.
inline std::vector<std::string> FindCutTextsInOpenPreview(std::vector<wxString>* drawn = nullptr)
{
    wxPreviewFrame* preview = FindOpenPreviewFrame();
    auto* presenter = preview ? dynamic_cast<wxReportPresenter*>(preview->GetParent()) : nullptr;
    if (!presenter)
        return {"no print preview of a report is open"};
    return FindCutTexts(*presenter, drawn);
}
} // namespace HvTest
