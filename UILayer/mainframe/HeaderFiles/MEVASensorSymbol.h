// A sensor's symbol in the status bar: a bitmap button that carries the
// sensor's information text and shows it in a dialog on a double click.
#pragma once

#include <wx/bmpbuttn.h>

class CMEVASensorSymbol : public wxBitmapButton
{
public:
    CMEVASensorSymbol(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxValidator& validator = wxDefaultValidator,
                      const wxString& name = wxS("MEVASensorSymbol"));

    void SetInfoText(const wxString& text) { m_infoText = text; }
    const wxString& GetInfoText() const { return m_infoText; }

    // The picture of a sensor symbol (42 x 12).
    static wxBitmap MakeSymbolBitmap();

private:
    // Shows the information text in a modal dialog; an empty text shows
    // nothing.
    void OnLeftDoubleClick(wxMouseEvent& event);

    wxString m_infoText;

    wxDECLARE_EVENT_TABLE();
};
