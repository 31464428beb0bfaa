// The drawing surface of the diagram displays (trace and statistics): a
// graph rectangle of N by N divisions with grid, tick labels, unit texts and
// a draggable reference marker per axis, a rubber-band zoom box with a zoom
// stack, panning and wheel scaling. What depends on the data (curves,
// markers, annotations, tooltips) is drawn and handled by the derived
// displays through the virtual hooks.
//
// Graph coordinates are pixels with the origin at the bottom-left corner of
// the graph rectangle, x to the right and y upwards. GUI thread only.
#pragma once

#include "CanvasMouseEvent.h"
#include "NumberText.h"
#include "PlotAxis.h"
#include "TextExtentCache.h"
#include "ZoomAttributes.h"

#include <wx/cursor.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <memory>
#include <vector>

class wxDC;

namespace HvZOR
{
class CUIPlotCanvas : public wxScrolled<wxPanel>
{
public:
    // Gap between the graph and its tick labels, in pixels.
    static constexpr int LABEL_GAP = 3;

    // Mouse modes: what a left-button drag and the wheel do.
    enum EMouseMode
    {
        MOUSE_NONE = 0,
        MOUSE_PAN_X = 1,
        MOUSE_PAN_Y = 2,
        MOUSE_PAN_XY = 3,
        MOUSE_ZOOM_BOX = 4
    };

    static constexpr int DEFAULT_DIVISIONS = 10;
    static constexpr int MAX_ZOOM_DEPTH = 20;
    // Stands in for a value per division of exactly 0 (2 to the power -126).
    static constexpr double ZERO_PER_DIVISION = 1.1754943508222875e-38;

    CUIPlotCanvas(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    ~CUIPlotCanvas() override;

    // Geometry.
    void UpdateGraphRect(wxDC& dc);
    void SetMargins(int left, int right, int top, int bottom);
    wxRect GetGraphRect() const { return m_graphRect; }
    // The graph rectangle recomputed for the client area as it is now (a
    // size handler bound by an owner runs before the canvas's own).
    wxRect CalcGraphRect();
    int GetDivisionCount() const { return m_divisionCount; }
    CPlotAxis& GetXAxis() { return m_xAxis; }
    CPlotAxis& GetYAxis() { return m_yAxis; }

    // Value/pixel transforms (graph coordinates).
    int XValueToPixel(double value) const;
    int YValueToPixel(double value) const;
    double XPixelToValue(int x) const;
    double YPixelToValue(int y) const;
    double XPixelsToValueSpan(int pixels) const;
    double GetXPixelsPerUnit() const;
    double GetYPixelsPerUnit() const;
    int GetXPixelsPerDivision() const { return m_graphRect.width / m_divisionCount; }
    int GetYPixelsPerDivision() const { return m_graphRect.height / m_divisionCount; }
    // Client y of division line i, counted from the bottom.
    int GetYDivisionPixel(int division) const;
    // The division nearest to a client y (a remainder of exactly half a
    // division rounds down).
    int YPixelToDivision(int clientY) const;
    wxPoint ClientToGraph(const wxPoint& point) const;
    wxPoint GraphToClient(const wxPoint& point) const;
    wxPoint ClampToGraphRect(const wxPoint& point) const;
    // Whether the point lies in the square of side 2 * halfSize + 1 around
    // the centre, edges included.
    static bool IsPointNear(const wxPoint& point, const wxPoint& centre, int halfSize);

    // Drawing. DrawCanvas draws the whole picture; the paint handler calls
    // it, and owners of a display call it with DCs of their own.
    void DrawCanvas(wxDC& dc);
    void DrawGrid(wxDC& dc);
    void DrawXAxis(wxDC& dc);
    void DrawYAxis(wxDC& dc);
    // Clips to the graph rectangle and turns the DC into graph coordinates.
    void SetGraphOrigin(wxDC& dc);
    void ResetGraphOrigin(wxDC& dc);
    // Where the last picture put the texts below the X axis and beside the
    // Y axis (tick labels and unit text) and the X reference marker's value
    // text, in client coordinates; the latter empty while no value text is
    // shown.
    const std::vector<wxRect>& GetXAxisTextRects() const { return m_xAxisTextRects; }
    const std::vector<wxRect>& GetYAxisTextRects() const { return m_yAxisTextRects; }
    wxRect GetXReferenceTextRect() const { return m_xReferenceTextRect; }
    // A filled triangle with its tip at (x, y): direction 0 up, 1 down,
    // 2 left, 3 right (on a DC with y downwards).
    static void DrawArrowHead(wxDC& dc, int direction, const wxColour& colour, int x, int y, int size);

    // Mouse, zoom and pan.
    void SetMouseMode(int mode) { m_mouseMode = mode; }
    int GetMouseMode() const { return m_mouseMode; }
    bool IsZoomed() const { return !m_zoomStack.IsEmpty(); }
    size_t GetZoomDepth() const { return m_zoomStack.GetCount(); }
    void ZoomToRect(int x, int y, int width, int height);
    void ZoomToClientRect(const wxPoint& first, const wxPoint& second);
    void ZoomOut(bool all);
    void ResetZoom() { ZoomOut(true); }
    CZoomAttributes PopZoomAttributes(bool all);
    bool IsPointNearXReference(const wxPoint& clientPoint) const;
    bool IsPointNearYReference(const wxPoint& clientPoint) const;
    void ClearToolTip();
    void ResetDragState();
    // The tooltip text last given to the window.
    const wxString& GetShownToolTipText() const { return m_toolTipText; }

    // Drag state, for the derived displays: (-1, -1) when idle.
    wxPoint GetXReferenceDragPoint() const { return m_xReferenceDrag; }
    wxPoint GetYReferenceDragPoint() const { return m_yReferenceDrag; }
    wxPoint GetZoomBoxStart() const { return m_zoomBoxStart; }
    wxPoint GetZoomBoxEnd() const { return m_zoomBoxEnd; }
    wxPoint GetLastPanPoint() const { return m_lastPanPoint; }

    // The shared "no point" of every drag and zoom point.
    static const wxPoint NO_POINT;

protected:
    // Overridden by the derived displays.
    virtual void DrawGraphOnCanvas(wxDC& dc);
    virtual void DrawOutsideGraph(wxDC& dc) {}
    virtual bool OnCanvasMouseMotion(CCanvasMouseEvent& event) { return false; }
    virtual bool OnCanvasButtonPress(CCanvasMouseEvent& event) { return false; }
    virtual bool OnCanvasButtonRelease(CCanvasMouseEvent& event) { return false; }
    virtual void OnCaptureLost() {}
    virtual wxString FormatXValue(double value);
    virtual wxString FormatYValue(double value);
    virtual wxString FormatXAxisLabel(double value);
    virtual wxString FormatYAxisLabel(double value);
    virtual double GetXResolution();
    virtual double GetYResolution();
    virtual double LimitXPerDivision(double perDivision) { return perDivision; }
    virtual double LimitYPerDivision(double perDivision) { return perDivision; }
    virtual void OnPanStart() {}
    virtual void OnPanned(int axis) {}
    virtual void OnPanFinished() {}
    virtual void OnReferencePositionChanged(int axis) {}
    virtual void OnZoomedIn(int axis) {}
    virtual void OnZoomedOut(int axis) {}
    virtual void OnScaleChanged(int axis) {}
    virtual wxString GetToolTipText(CCanvasMouseEvent& event) { return wxString(); }

    // At least 1; recomputes the graph rectangle.
    void SetDivisionCount(int divisions);

    // Event handlers.
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event) {}
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    // Steps of the mouse handling.
    void ProcessMouseMotion(wxMouseEvent& event);
    bool DragXReference(const wxPoint& point, bool dragging);
    bool DragYReference(const wxPoint& point, bool dragging);
    bool DragZoomBox(const wxPoint& point, bool dragging);
    bool DragPan(const wxPoint& point, bool dragging);
    bool PanByPixels(int mode, int dx, int dy);
    void PanX(int dx);
    void PanY(int dy);
    bool EndXReferenceDrag();
    bool EndYReferenceDrag();
    bool FinishZoomBox();
    bool ScaleByWheel(int mode, double dx, double dy);
    void UpdateGraphRectFromClient();
    void SetToolTipTextIfChanged(const wxString& text);

    int m_divisionCount = DEFAULT_DIVISIONS;
    wxRect m_graphRect;
    wxColour m_zoomBoxColour;
    wxColour m_gridColour;
    CPlotAxis m_xAxis;
    CPlotAxis m_yAxis;
    wxPoint m_xReferenceDrag;
    wxPoint m_yReferenceDrag;
    wxPoint m_xMarkerPosition;
    wxPoint m_yMarkerPosition;
    int m_xReferenceTextGap = 2;
    int m_yReferenceTextGap = 5;
    bool m_fullGrid = true;
    wxPoint m_zoomBoxStart;
    wxPoint m_zoomBoxEnd;
    int m_mouseMode = MOUSE_PAN_XY;
    wxPoint m_lastPanPoint;
    std::unique_ptr<wxCursor> m_panCursor;
    std::unique_ptr<wxCursor> m_zoomCursor;
    ZoomAttributesArray m_zoomStack;
    int m_marginLeft = 40;
    int m_marginRight = 20;
    int m_marginTop = 30;
    int m_marginBottom = 30;
    int m_maxZoomDepth = MAX_ZOOM_DEPTH;
    NumberText m_numberText;

private:
    // The text's extent in the DC's font; kept from one screen paint to the
    // next (a printer or a bitmap measures on its own).
    wxSize TextExtent(wxDC& dc, const wxString& text);
    // The tick labels and the unit text of an axis, as many labels as
    // there is room for.
    void DrawAxisTexts(wxDC& dc, const CPlotAxis& axis, bool horizontal);
    void DrawXReferenceMarker(wxDC& dc);
    void DrawYReferenceMarker(wxDC& dc);
    void DrawZoomBox(wxDC& dc);
    // X and Y scale factors (pixels per unit), the zero guard applied.
    double XScale() const;
    double YScale() const;
    wxString FormatOneDecimal(double value);

    wxString m_toolTipText;
    CTextExtentCache m_screenExtents;
    CTextExtentCache* m_paintExtents = nullptr;
    std::vector<wxRect> m_xAxisTextRects;
    std::vector<wxRect> m_yAxisTextRects;
    wxRect m_xReferenceTextRect;

    wxDECLARE_EVENT_TABLE();
};

// The cursor shown while a zoom box is drawn: a magnifying glass with a
// plus sign, its hot spot in the centre of the lens.
wxCursor MakeZoomCursor();
} // namespace HvZOR
