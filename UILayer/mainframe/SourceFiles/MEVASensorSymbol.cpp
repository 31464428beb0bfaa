#include "MEVASensorSymbol.h"

#include "SensorInfoDlg.h"

#include <wx/dcmemory.h>

// clang-format off
wxBEGIN_EVENT_TABLE(CMEVASensorSymbol, wxBitmapButton)
    EVT_LEFT_DCLICK(CMEVASensorSymbol::OnLeftDoubleClick)
wxEND_EVENT_TABLE()
    // clang-format on

    CMEVASensorSymbol::CMEVASensorSymbol(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                         const wxPoint& position, const wxSize& size, long style,
                                         const wxValidator& validator, const wxString& name)
    : wxBitmapButton(parent, id, bitmap, position, size, style, validator, name)
{
}

wxBitmap CMEVASensorSymbol::MakeSymbolBitmap()
{
    // A sensor seen from the side: the RF connector on the left, the body,
    // and the cable leaving on the right.
    wxBitmap bitmap(42, 12);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(160, 160, 160)));
    dc.DrawRectangle(1, 3, 6, 6);
    dc.SetBrush(wxBrush(wxColour(70, 90, 140)));
    dc.DrawRoundedRectangle(7, 1, 24, 10, 2);
    dc.DrawLine(31, 6, 41, 6);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void CMEVASensorSymbol::OnLeftDoubleClick(wxMouseEvent&)
{
    if (m_infoText.empty())
        return;
    // Over the window that shows the symbol.
    CSensorInfoDlg dialog(wxGetTopLevelParent(this), wxID_ANY, wxS("Sensor Info"), m_infoText);
    dialog.ShowModal();
}
