// Where report elements draw. The print preview, the printer and any other
// device context of the toolkit are reached through CReportDCCanvas; tests
// record what is drawn instead.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class CReportObject;
class wxDC;

class IReportCanvas
{
public:
    virtual ~IReportCanvas() = default;

    // Fills an element's box with its background colour and makes the
    // element's colours those of the text that follows (version-6 files).
    virtual void FillBox(const wxRect& box, const wxColour& background, const wxColour& text) = 0;
    // A rule: one pixel, black.
    virtual void DrawRule(int x1, int y1, int x2, int y2) = 0;
    // The element's decoded picture, unscaled, its top-left corner at x, y.
    virtual void DrawPicture(CReportObject& element, int x, int y) = 0;
    // The size of a text in the element's font (or the canvas's own when
    // the element has none).
    virtual wxSize MeasureText(CReportObject& element, const wxString& text) = 0;
    // A text in the element's font whose top-left corner is at x, y, cut to
    // the clip rectangle.
    virtual void DrawText(CReportObject& element, const wxString& text, int x, int y, const wxRect& clip) = 0;
};

class CReportDCCanvas : public IReportCanvas
{
public:
    explicit CReportDCCanvas(wxDC& dc) : m_dc(dc) {}

    void FillBox(const wxRect& box, const wxColour& background, const wxColour& text) override;
    void DrawRule(int x1, int y1, int x2, int y2) override;
    void DrawPicture(CReportObject& element, int x, int y) override;
    wxSize MeasureText(CReportObject& element, const wxString& text) override;
    void DrawText(CReportObject& element, const wxString& text, int x, int y, const wxRect& clip) override;

private:
    void SelectFont(CReportObject& element);

    wxDC& m_dc;
};
