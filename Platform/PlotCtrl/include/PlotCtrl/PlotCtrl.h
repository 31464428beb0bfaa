// A 2-D plot panel: curves given as X/Y arrays, drawn over autoscaled axes
// with a grid, an optional title and axis labels, and point symbols on
// request. No zoom. GUI thread only.
//
// A right-button press over the plot area of a panel that shows at least
// one curve queues a button command (id PLOT_RIGHT_CLICK_ID) to the panel's
// parent, with the panel as event object and the position packed into the
// event's extra number as y * 65536 + x.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/window.h>

#include <unordered_map>
#include <vector>

// The texts of evenly spaced tick values from low to high (count of them):
// as few significant digits as make neighbouring texts differ, so that a
// narrow range far from zero still reads as distinct values.
std::vector<wxString> wxPlotTickTexts(double low, double high, int count);

// A value axis scaled to its data: ticks at every multiple of a step of 1, 2
// or 5 times a power of ten, the step dividing the data's range into about
// the given number of parts, and the axis reaching from the last tick at or
// below the data to the first at or above it. A range narrower than a
// thousandth of its largest value is widened to that first: a reading's
// last digits are no trend to scale to.
struct wxPlotScale
{
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;

    int GetTickCount() const;
    double GetTick(int index) const;
};
wxPlotScale wxPlotNiceScale(double min, double max, int divisions);
// The texts of the scale's ticks from low to high, each with the decimals
// the step has ("-10", "-5" for a step of 5; "-10.0", "-9.5" for 0.5).
std::vector<wxString> wxPlotScaleTexts(const wxPlotScale& scale);

class wxPlotCurve
{
public:
    wxPlotCurve(std::vector<double>&& x, std::vector<double>&& y);

    size_t GetCount() const { return m_x.size(); }
    double GetX(size_t index) const { return m_x[index]; }
    double GetY(size_t index) const { return m_y[index]; }

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
};

class wxPlotCtrl : public wxWindow
{
public:
    static constexpr int PLOT_RIGHT_CLICK_ID = 19935;

    wxPlotCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, const wxString& name = wxS("wxPlotCtrl"));

    // Takes the arrays over (the shorter length counts); the new curve is
    // the selected one. No event. Returns its index.
    int AddCurve(std::vector<double>&& x, std::vector<double>&& y);
    // No event; false for an index out of range.
    bool DeleteCurve(int index);
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    // Null for an index out of range.
    const wxPlotCurve* GetCurve(int index) const;
    int GetActiveCurveIndex() const { return m_activeCurve; }

    void SetPlotTitle(const wxString& title);
    void SetXAxisLabel(const wxString& label);
    void SetYAxisLabel(const wxString& label);
    wxString GetPlotTitle() const { return m_title; }
    wxString GetXAxisLabel() const { return m_xLabel; }
    wxString GetYAxisLabel() const { return m_yLabel; }
    void SetShowPlotTitle(bool show);
    void SetShowXAxisLabel(bool show);
    void SetShowYAxisLabel(bool show);
    bool GetShowPlotTitle() const { return m_showTitle; }

    // Recomputes where the plot area lies after a label or size change.
    void UpdateWindowSize();
    // How often the layout was computed (tests).
    int GetLayoutCount() const { return m_layoutCount; }
    wxRect GetPlotArea() const { return m_plotArea; }
    // Where the y tick texts (bottom to top) and the y-axis label are drawn;
    // an empty rectangle for a label that is not shown.
    std::vector<wxRect> GetYTickTextRects() const;
    // The y tick texts, bottom to top, as drawn.
    std::vector<wxString> GetYTickTexts() const;
    // Where the x tick texts (left to right) are drawn.
    std::vector<wxRect> GetXTickTextRects() const;
    wxRect GetYAxisLabelRect() const;

    void SetDrawSymbols(bool draw);
    bool GetDrawSymbols() const { return m_drawSymbols; }

    // Nested batches: the end of the outermost one redraws the panel; inside
    // a batch no change redraws.
    void BeginBatch() { ++m_batch; }
    void EndBatch();
    bool IsBatched() const { return m_batch > 0; }
    // How often the panel asked to be redrawn (tests).
    int GetRedrawCount() const { return m_redrawCount; }

    // Draws the panel as a paint does (the paint draws on the screen).
    void DrawPlot(wxDC& dc);
    // How often the background with the grid was drawn anew (tests): once
    // per size and scale, not per paint.
    int GetBackgroundDrawCount() const { return m_backgroundDrawCount; }

    // Texts are measured in the panel's font, which is kept for them.
    bool SetFont(const wxFont& font) override;

    // The autoscaled ranges of all curves (a unit range without curves).
    void GetDataRange(double& xMin, double& xMax, double& yMin, double& yMax) const;
    // The value axis over the curves' values.
    wxPlotScale GetYScale() const;

private:
    void Redraw();
    // A text's extent and the line height in the panel's font, measured
    // once: every sample redraws the same texts.
    wxSize TextSize(const wxString& text) const;
    int CharHeight() const;
    // Places the plot area within the panel, leaving room for the texts.
    void LayOutPlotArea();
    // Now, or at the end of the outermost batch (a recorder panel's curve
    // is deleted and added again for every sample).
    void LayOutWhenDone();
    void OnPaint(wxPaintEvent& event);
    // The background and its dotted grid lines at the given pixel
    // positions: drawn again only when size, lines or colour change.
    const wxBitmap& GridBackground(const wxColour& colour, const std::vector<int>& xLines,
                                   const std::vector<int>& yLines);
    void OnSize(wxSizeEvent& event);
    void OnRightDown(wxMouseEvent& event);

    std::vector<wxPlotCurve> m_curves;
    int m_activeCurve = -1;
    wxString m_title;
    wxString m_xLabel;
    wxString m_yLabel;
    bool m_showTitle = false;
    bool m_showXLabel = false;
    bool m_showYLabel = false;
    bool m_drawSymbols = true;
    int m_batch = 0;
    bool m_layoutPending = false;
    int m_layoutCount = 0;
    int m_redrawCount = 0;
    wxRect m_plotArea;
    wxBitmap m_background;
    std::vector<int> m_backgroundKey;
    int m_backgroundDrawCount = 0;
    mutable std::unordered_map<wxString, wxSize, wxStringHash, wxStringEqual> m_textSizes;
    mutable int m_charHeight = -1;
};
