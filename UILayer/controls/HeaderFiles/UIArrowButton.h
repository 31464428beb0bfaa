// A small push button that shows a left or right arrow and sends a button
// event (wxEVT_BUTTON with its id) when clicked. Drawn by the program, so it
// keeps the size it is given: a toolkit button or spin button brings a
// theme's padding with it and is cut off in a field of the status bar.
#pragma once

#include <wx/control.h>

class CUIArrowButton : public wxControl
{
public:
    enum EDirection
    {
        ARROW_LEFT,
        ARROW_RIGHT
    };

    CUIArrowButton(wxWindow* parent, wxWindowID id, EDirection direction, const wxPoint& position,
                   const wxSize& size, const wxString& name);

    EDirection GetDirection() const { return m_direction; }
    bool AcceptsFocus() const override { return false; }

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    EDirection m_direction;
    bool m_pressed = false;
};
