// One axis of a plot canvas: its scale (reference value at a reference
// division, value per division), its labels and its reference marker. The
// derived displays set the fields; the canvas reads them at every paint.
#pragma once

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

namespace HvZOR
{
class CPlotAxis
{
public:
    CPlotAxis(int axisIndex, bool showReferenceMarker);

    const wxFont& GetFont() const { return m_labelFont; }
    const wxString& GetUnitText() const { return m_unitText; }
    const wxColour& GetTextColour() const { return m_textColour; }
    const wxColour& GetReferenceColour() const { return m_referenceColour; }
    // Stores the colour and rebuilds the reference brush, only when red,
    // green, blue, alpha or validity differ from the stored colour.
    void SetReferenceColour(const wxColour& colour);

    // The value at the left (X) or bottom (Y) edge of the graph.
    double GetStartValue() const { return m_referenceValue - m_referencePosition * m_valuePerDivision; }

    bool m_showUnitText = true;
    // Tick labels show offsets from the reference value.
    bool m_relativeLabels = true;
    // Draw the reference marker (and allow dragging it); the tick label at
    // the reference position is then left out.
    bool m_showReferenceMarker;
    bool m_showReferenceValue = true;
    double m_referenceValue = 20.0;
    double m_valuePerDivision = 10.0;
    // Division (from the left for X, from the bottom for Y) where the
    // reference value lies; may lie outside 0..N.
    int m_referencePosition = 2;
    // Passed to the canvas's notification hooks.
    int m_axisIndex;
    wxString m_unitText;
    // Divisions between two tick labels.
    int m_labelStep = 1;
    // Unset: the DC's font.
    wxFont m_labelFont;
    wxColour m_textColour;
    wxColour m_referenceColour;
    wxBrush m_referenceBrush;
};
} // namespace HvZOR
