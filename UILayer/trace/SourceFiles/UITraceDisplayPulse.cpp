// Trace display: the pulse annotations a channel's pulse results put on its
// trace (power lines, duration and period spans, edge rectangles), for the
// parameters marked in the diagram's pulse tree.
#include "UITraceDisplay.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "PulseCrossings.h"
#include "PulseParams.h"
#include "TraceDisplayWindow.h"
#include "TraceEntities.h"
#include "TraceGraphDrawing.h"
#include "UITraceDiagDlgEntity.h"
#include "UnitConversion.h"

#include <algorithm>
#include <wx/dc.h>

#include <cmath>

namespace HvZOR
{
namespace
{
// Pulse result numbers.
enum
{
    // These numbers are compared with the tree node's GetParamNumber and passed to the pulse
    // entity's GetValue, so they have to match the numbering of both.
    PULSE_DURATION = 9,
    PULSE_PERIOD = 10,
    FALL_TIME = 12,
    RISE_TIME = 15,
    PULSE_START = 16,
    TOP_POWER = 21,
    BASE_POWER = 22,
    MESIAL_POWER = 23,
    PROXIMAL_POWER = 24,
    DISTAL_POWER = 25
};
} // namespace

// The drawing methods take levels in watts and convert them here. In dBm, 0.001 W becomes 0; for a
// unit other than dBm and dBuV the value stays as it is.
double CUITraceDisplay::PulsePowerInYUnit(double watt) const
{
    const wxString& unit = GetYUnit();
    if (unit == DiagramUnitDbm)
        return ConvertWattToDbm(watt);
    if (unit == DiagramUnitDbuv)
        return ConvertWattToDbuv(watt);
    return watt;
}

// Nothing is drawn if there is no channel manager, as after the main window has gone, or if the
// trace's selected channel is not connected.
void CUITraceDisplay::DrawPulseAnnotations(wxDC& dc, const wxRect& rect, int trace)
{
    CLLChannelManager* manager = m_frame->GetChannelManager();
    if (!manager)
        return;
    const CChannelNode* node = manager->GetConnectedChannelNode(m_frame->GetTraceRecord(trace).SelectedChannel);
    if (!node)
        return;
    DrawPulseNode(dc, rect, m_frame->GetDiagramRecord().PulseTree, *node, trace);
}

// Walks the pulse tree depth first. A marked leaf of the pulse result group is drawn; whatever the
// node's own state, its children are visited afterwards, so a marked parameter below an unmarked
// branch is still found.
void CUITraceDisplay::DrawPulseNode(wxDC& dc, const wxRect& rect, const CPulseTreeNode& node,
                                    const CChannelNode& channel, int trace)
{
    // The index also goes straight to the crossing search, so a bad one is mapped to trace 0 here,
    // as the frame's getters do.
    if (trace < 0 || trace > 3)
        trace = 0;
    if (!node.IsBranch() && node.GetState() == CPulseTreeNode::STATE_MARKED &&
        node.GetParamGroup() == CPulseTreeNode::PULSE_RESULT_GROUP)
    {
        const CPulseParamEntity& pulse = m_frame->GetPulseParams(trace);
        const CUITraceConfigDlgEntity& record = m_frame->GetTraceRecord(trace);
        const double delay = channel.Settings.Trigger.TriggerDelay;
        const wxColour colour = record.Colour;
        const auto P = [&pulse](int number) { return pulse.GetValue(number); };
        double first = 0.0;
        double second = 0.0;
        // Each call overwrites first and second, so a caller that needs two levels has to copy the
        // results in between. The lock covers the search and is released before a drawing method
        // takes it again.
        const auto crossings = [&](double level)
        {
            CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::FindPulseCrossings",
                         __LINE__);
            return FindPulseCrossings(*this, trace, record, pulse, delay, level, first, second);
        };
        switch (node.GetParamNumber())
        {
        case PULSE_DURATION:
        case PULSE_PERIOD:
            // A span the sensor could not measure in its trace is left out.
            if (std::isfinite(P(node.GetParamNumber())) && crossings(P(MESIAL_POWER)))
                DrawLineforPulseTimeUI(dc, colour, P(node.GetParamNumber()), first, P(MESIAL_POWER), 0);
            break;
        case TOP_POWER:
        case MESIAL_POWER:
        case PROXIMAL_POWER:
        case DISTAL_POWER:
            if (crossings(P(node.GetParamNumber())))
                DrawLineforPulsePowerUI(dc, colour, first, second, P(node.GetParamNumber()));
            break;
        case BASE_POWER:
        {
            bool found = false;
            {
                // The inner block releases the lock before the line is drawn, because the drawing
                // method takes m_lock itself.
                CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::FindPulseLevelIndices",
                             __LINE__);
                found = FindPulseLevelIndices(*this, trace, record, pulse, delay, P(BASE_POWER), first, second);
            }
            if (found)
                DrawLineforPulsePowerUI(dc, colour, first, second, P(BASE_POWER));
            break;
        }
        case RISE_TIME:
        case FALL_TIME:
        {
            if (!crossings(P(DISTAL_POWER)))
                break;
            const double d1 = first;
            const double d2 = second;
            if (!crossings(P(PROXIMAL_POWER)))
                break;
            const double p1 = first;
            const double p2 = second;
            // The height is a difference in watts, and the box's lower edge is worked out in watts
            // before it is converted. With 0.009 W distal and 0.001 W proximal the height is 0.008
            // W and the lower edge 0.001 W, or 0 dBm; converting the difference itself would give
            // a wrong level on a logarithmic axis.
            const double height = P(DISTAL_POWER) - P(PROXIMAL_POWER);
            // The rising edge uses the first crossings and the falling edge the second ones. With
            // proximal crossings at 1.0 and 9.0 µs and distal ones at 1.2 and 8.7 µs, the rise box
            // starts at 1.0 and is 0.2 wide, the fall box starts at 8.7 and is 0.3 wide.
            if (node.GetParamNumber() == RISE_TIME)
                DrawRectangelforPulseUI(dc, colour, p1, P(DISTAL_POWER), d1 - p1, height);
            else
                DrawRectangelforPulseUI(dc, colour, d2, P(DISTAL_POWER), p2 - d2, height);
            break;
        }
        default:
            break;
        }
    }
    for (const auto& child : node.GetChildren())
        DrawPulseNode(dc, rect, *child, channel, trace);
}

void CUITraceDisplay::DrawLineforPulsePowerUI(wxDC& dc, const wxColour& colour, double t1, double t2,
                                              double level)
{
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::DrawLineforPulsePowerUI", __LINE__);
    const int y = ClampPixel(YValueToPixel(PulsePowerInYUnit(level)));
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
    dc.DrawLine(ClampPixel(XValueToPixel(t1) + 1), y, ClampPixel(XValueToPixel(t2) + 1), y);
    dc.SetPen(wxNullPen);
}

void CUITraceDisplay::DrawLineforPulseTimeUI(wxDC& dc, const wxColour& colour, double duration, double t0,
                                             double level, int yOffset)
{
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::DrawLineforPulseTimeUI", __LINE__);
    const int y = ClampPixel(YValueToPixel(PulsePowerInYUnit(level)) + yOffset);
    const int x = ClampPixel(XValueToPixel(t0) + 1);
    // The pixel of the axis start plus the duration serves as a length, which holds as long as the
    // axis start maps to pixel 0. At 100 pixels per µs a duration of 2 µs gives 200, and the line
    // runs from x to x + 200.
    const int length = ClampPixel(XValueToPixel(m_xAxis.GetStartValue() + duration));
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
    dc.DrawLine(x, y, ClampPixel(x + length), y);
    dc.SetPen(wxNullPen);
}

void CUITraceDisplay::DrawRectangelforPulseUI(wxDC& dc, const wxColour& colour, double t0, double top,
                                              double duration, double height)
{
    CCSLock lock(CS_CATEGORY_TRACE_DISPLAY, m_lock, "HvZOR::CUITraceDisplay::DrawRectangelforPulseUI", __LINE__);
    const int x = ClampPixel(XValueToPixel(t0) + 1);
    // An edge faster than a pixel still gets its box, one pixel wide.
    const int width = std::max(1, ClampPixel(XValueToPixel(t0 + duration) - XValueToPixel(t0)));
    const int yTop = ClampPixel(YValueToPixel(PulsePowerInYUnit(top)));
    const int yBottom = ClampPixel(YValueToPixel(PulsePowerInYUnit(top - height)));
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT_DASH));
    // Without a transparent brush the box would be filled and cover the trace inside it.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(x, yTop, width, yBottom - yTop);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}
} // namespace HvZOR
