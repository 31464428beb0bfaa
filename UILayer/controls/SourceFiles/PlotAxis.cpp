#include "PlotAxis.h"

#include "ColourScheme.h"

namespace HvZOR
{
namespace
{
bool SameColour(const wxColour& a, const wxColour& b)
{
    if (a.IsOk() != b.IsOk())
        return false;
    if (!a.IsOk())
        return true;
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() && a.Alpha() == b.Alpha();
}
} // namespace

CPlotAxis::CPlotAxis(int axisIndex, bool showReferenceMarker)
    : m_showReferenceMarker(showReferenceMarker), m_axisIndex(axisIndex),
      m_textColour(CColourScheme::GetScheme()->GetColour(ZORCOL_GRID)), m_referenceColour(*wxBLUE),
      m_referenceBrush(m_referenceColour, wxBRUSHSTYLE_SOLID)
{
}

void CPlotAxis::SetReferenceColour(const wxColour& colour)
{
    if (SameColour(colour, m_referenceColour))
        return;
    m_referenceColour = colour;
    m_referenceBrush = wxBrush(colour, wxBRUSHSTYLE_SOLID);
}
} // namespace HvZOR
