// The bar diagram of a time-slot window: one bar per displayed slot, slot
// numbers, up to four markers over their bars, the trigger level as a dotted
// line with a handle, value labels on a grid, six status icons and, without
// a usable channel, "No visible channel". Markers and the trigger level can
// be dragged with the left button.
//
// Data comes from the window's data model (ITimeSlotDataProvider); looks
// are set by the window. GUI thread only; painted double-buffered.
#pragma once

#include "TimeSlotBarGeometry.h"
#include "TimeSlotStatusIcons.h"

#include <wx/brush.h>
#include <wx/cursor.h>
#include <wx/panel.h>

#include <map>
#include <vector>

class ITimeSlotDataProvider;

class CUITimeSlotCanvas : public wxPanel
{
public:
    static constexpr int DIVISIONS = 10;

    struct SMarkerHit
    {
        int Slot = -1;
        int X = 0;
        int Y = 0;
    };

    CUITimeSlotCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);
    ~CUITimeSlotCanvas() override;

    // Draws the whole diagram onto any device context.
    virtual void DrawDiagram(wxDC& dc);

    void SetProvider(ITimeSlotDataProvider* provider) { m_provider = provider; }
    void SetMargins(int left, int top, int right, int bottom);
    void SetYRange(double minimum, double maximum);
    void SetUnitText(const wxString& unit);
    void SetGridShown(bool shown);
    void SetTriggerLevelShown(bool shown);
    void SetNoVisibleChannel(bool noChannel) { m_noChannel = noChannel; }
    void SetStatusFlags(int bits) { m_statusIcons.SetStatusFlags(bits); }
    // The bars of a sensor that is not heard are drawn tinted stale.
    void SetValuesStale(bool stale) { m_valuesStale = stale; }
    bool AreValuesStale() const { return m_valuesStale; }
    // The colour the bars of a series are filled with (within range).
    wxColour GetBarColour(int kind) const;
    void SetSeriesColour(int kind, const wxColour& colour);
    void SetMarkerColour(const wxColour& colour);
    void SetGridColour(const wxColour& colour);
    void SetTriggerLevelColour(const wxColour& colour, int style);

    int GetDivisionCount() const { return DIVISIONS; }
    double GetYMinimum() const { return m_yMin; }
    double GetYMaximum() const { return m_yMax; }
    bool IsTriggerLevelShown() const { return m_triggerShown; }
    bool IsNoVisibleChannel() const { return m_noChannel; }
    const CTimeSlotStatusIcons& GetStatusIcons() const { return m_statusIcons; }
    const wxColour& GetSeriesColour(int kind) const { return m_seriesColours[kind >= 0 && kind < 3 ? kind : 0]; }
    const wxColour& GetGridColour() const { return m_gridColour; }
    // Geometry of the last drawing step (tests and the window).
    const STimeSlotBarGeometry& GetBarGeometry() const { return m_geometry; }
    wxRect GetGraphRect() const { return m_graph; }
    const std::map<int, SMarkerHit>& GetMarkerHits() const { return m_markerHits; }
    // Where the stored trigger line was drawn last; wxDefaultPosition when not.
    wxPoint GetTriggerLinePosition() const { return m_triggerLinePosition; }
    int GetPaintCount() const { return m_paintCount; }
    // Where the last picture put the value labels of its grid lines.
    const std::vector<wxRect>& GetYLabelRects() const { return m_yLabelRects; }
    bool IsDragging() const { return m_markerDrag.Slot != -1 || m_triggerDrag != wxDefaultPosition; }

private:
    void UpdateGraphRect(const wxSize& size);
    void ComputeBarGeometry(const wxSize& size);
    STimeSlotValueAxis Axis() const;
    void DrawGrid(wxDC& dc);
    void DrawYLabels(wxDC& dc);
    void DrawSlot(wxDC& dc, int index, int slot, const wxSize& size);
    void DrawSlotNumber(wxDC& dc, int x, int width, int slot);
    void DrawMarker(wxDC& dc, const wxRect& bar, int slot);
    void DrawTriggerLine(wxDC& dc, int y);
    void DrawTriggerHandle(wxDC& dc, int y);
    void DrawTriggerOffScale(wxDC& dc, bool below);
    void DrawTriggerDragLine(wxDC& dc);
    void DrawMarkerDragLine(wxDC& dc);
    wxString FormatTriggerLevel() const;

    const SMarkerHit* HitTestMarker(int x, int y);
    bool IsInMarkerArea(const wxPoint& point);
    bool IsInTriggerArea(const wxPoint& point);
    bool HitTestTriggerLine(const wxPoint& point);
    bool DragMarker(int x, int y, bool dragging);
    bool DragTriggerLevel(int x, int y, bool dragging);
    void DropMarker(int x, int y);
    void DropTriggerLevel();
    void Hover(const wxPoint& point);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSize(wxSizeEvent& event);

    wxCursor m_markerCursor;
    wxCursor m_triggerCursor;
    wxBrush m_seriesBrushes[3];
    wxBrush m_markerBrush;
    CTimeSlotStatusIcons m_statusIcons;
    bool m_noChannel = false;
    bool m_valuesStale = false;
    wxColour m_gridColour;
    wxColour m_markerColour;
    wxColour m_triggerColour;
    wxColour m_seriesColours[3];
    int m_triggerStyle = 103;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
    wxString m_unit;
    int m_margins[4] = {0, 0, 0, 0};
    wxRect m_graph;
    STimeSlotBarGeometry m_geometry;
    bool m_gridShown = true;
    bool m_triggerShown = true;
    ITimeSlotDataProvider* m_provider = nullptr;
    std::map<int, SMarkerHit> m_markerHits;
    SMarkerHit m_markerDrag;
    wxPoint m_triggerLinePosition = wxDefaultPosition;
    wxPoint m_triggerDrag = wxDefaultPosition;
    bool m_levelChanged = false;
    double m_draggedLevel = 0.0;
    int m_paintCount = 0;
    std::vector<wxRect> m_yLabelRects;

    wxDECLARE_EVENT_TABLE();
};
