// What the trace display draws besides its traces: the world conversions of
// its scale, the marker symbol, the window's trigger-point mark, the
// per-channel trigger delay and trigger level marks, the four gate overlays
// and the time-slot overlay.
//
// The objects belong to the display and are drawn inside its drawing hooks
// under its data lock (category 7). The GUI thread writes them; the data
// thread reads the gate and time-slot spans and the drag flags only, the
// spans under lock 7 and the drag flags as atomics.
#pragma once

#include "ImgRect.h"
#include "TraceGateResults.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <atomic>

class wxDC;
class wxRect;

namespace HvZOR
{
class CUITraceDisplay;
}
struct CTraceScale;

// Time to pixel on the display's scale (ten divisions per axis).
class CUIWorldTransform
{
public:
    explicit CUIWorldTransform(const HvZOR::CUITraceDisplay* display) : m_display(display) {}
    virtual ~CUIWorldTransform() = default;

    // (t - time start) / time per division * width / 10 + rect.x; stored.
    double TimeToPixelX(const wxRect& rect, double time);
    double GetLastPixelX() const { return m_lastPixelX; }

private:
    const HvZOR::CUITraceDisplay* m_display;
    double m_lastPixelX = 0.0;
};

// Pixel to time and level on the display's scale.
class CUIWorldPosition
{
public:
    explicit CUIWorldPosition(const HvZOR::CUITraceDisplay* display) : m_display(display) {}

    double SetFromPixelX(const wxRect& rect, double px);
    double SetFromPixelY(const wxRect& rect, double py);
    double GetTime() const { return m_lastTime; }
    double GetLevel() const { return m_lastLevel; }

private:
    double m_lastTime = 0.0;
    double m_lastLevel = 0.0;
    const HvZOR::CUITraceDisplay* m_display;
};

// The triangle of the marks above the graph and of the markers.
class CUIMarkerSymbol
{
public:
    static constexpr int WIDTH = 8;
    static constexpr int HEIGHT = 8;

    // Client coordinates: tip on y, base 9 pixels above it; x clamped into
    // the rectangle. Outlined symbols are drawn in the inverse of the DC's
    // background; a label "T" in font 0.
    void DrawAt(wxDC& dc, const wxRect& rect, int x, int y, bool filled, bool label, const wxColour& colour);
    // Graph coordinates: tip on y, base 9 pixels above it; a fill mixed from
    // the colour and the trace background (0.74 absolute, 0.26 relative);
    // the name rotated by -90 degrees.
    void DrawFilled(wxDC& dc, const wxRect& rect, int x, int y, bool absolute, bool showName,
                    const wxString& name, const wxColour& colour);

    // The fill of DrawFilled: each component (colour + background) * f,
    // truncated, modulo 256.
    static wxColour MixedFill(const wxColour& colour, const wxColour& background, bool absolute);
};

// The window's trigger point on the top edge; its time stays 0.
class CUITriggerTimeMark
{
public:
    void Draw(wxDC& dc, int x, int y, const wxRect& rect);

    double m_time = 0.0;
    std::atomic<bool> m_dragging{false};
    CUIMarkerSymbol m_symbol;
};

// Where a channel's physical trigger lies on the time axis (the negated
// trigger delay), drawn above the graph.
class CUITriggerMark
{
public:
    void Draw(wxDC& dc, int x, int y, const wxRect& rect, const wxColour& colour);

    double m_position = 0.0;
    double m_delay = 0.0;
    std::atomic<bool> m_dragging{false};
    bool m_locked = false;
    CUIMarkerSymbol m_symbol;
    wxColour m_colour = *wxBLACK;
};

// A channel's trigger level, in the diagram's Y unit.
class CUITriggerLevelMark
{
public:
    // Nothing unless rect.y <= y < rect.y + rect.height - 1: the "T" box at
    // the right edge, a dotted line across the graph and, while dragged, the
    // text "Trigger Level " and the level at the mouse x (mouseX).
    void Draw(wxDC& dc, const wxRect& rect, int y, const wxString& unit, int mouseX, const wxColour& colour);

    // The level as dBm text "%8.1f dBm" ("dBm, dB" as it is, "dBuV, dB" and
    // "Watt, 1" converted, any other unit 0).
    static wxString LevelText(double level, const wxString& unit);

    std::atomic<bool> m_dragging{false};
    double m_level = 0.0;
    wxString m_unit;
    bool m_locked = false;
    bool m_internalSource = true;
    wxColour m_colour;
};

// A gate with its optional fence.
class CUIGateOverlay
{
public:
    explicit CUIGateOverlay(const HvZOR::CUITraceDisplay* display);

    // Graph coordinates; gate is 0..3 (labelled 1..4).
    void Draw(wxDC& dc, const wxRect& rect, int gate, bool useAlpha);

    STraceGateSpan ToSpan() const;

    double m_start = 0.0;
    double m_end = 0.0;
    double m_length = 0.0;
    double m_fenceStart = 0.0;
    double m_fenceLength = 0.0;
    double m_fenceEnd = 0.0;
    bool m_fenceOn = false;
    bool m_locked = false;
    bool m_tooShort = false;
    wxColour m_gateColour;
    wxColour m_fenceColour;
    bool m_dragStart = false;
    bool m_dragEnd = false;
    bool m_dragMove = false;
    bool m_dragFenceStart = false;
    bool m_dragFenceEnd = false;
    const HvZOR::CUITraceDisplay* m_display;
    // Results of the last gate computation, in the trace's displayed unit.
    double m_average = 0.0;
    double m_peak = 0.0;
    double m_peakToAverage = 0.0;
    CImgRect m_gateShading;
    CImgRect m_fenceShading;
};

// The time-slot frame: count slots of equal width from the first start.
class CUITimeSlotOverlay
{
public:
    explicit CUITimeSlotOverlay(const HvZOR::CUITraceDisplay* display) : m_display(display) {}

    // Graph coordinates.
    void Draw(wxDC& dc, const wxRect& rect, bool useAlpha);

    STraceTimeSlotSpan ToSpan() const;

    double m_start = 0.0;
    double m_width = 0.0;
    double m_excludeStart = 0.0;
    double m_excludeEnd = 0.0;
    double m_fenceStart = 0.0;
    double m_fenceLength = 0.0;
    bool m_dragWidth = false;
    bool m_dragFenceStart = false;
    bool m_dragFenceEnd = false;
    bool m_dragExcludeStart = false;
    bool m_dragExcludeEnd = false;
    int m_count = 0;
    bool m_fenceOn = false;
    bool m_locked = false;
    const HvZOR::CUITraceDisplay* m_display;
    CImgRect m_shading;
    CImgRect m_fenceShading;
};
