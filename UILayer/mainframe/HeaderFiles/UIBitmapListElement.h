// One sensor slot of the status bar: the sensor symbol, the label beside it,
// the panel that holds both, and the slot's colour. The element owns its
// windows and deletes those that were created.
#pragma once

#include <wx/colour.h>

class CMEVASensorSymbol;
class wxControl;
class wxWindow;

class CUIBitmapListElement
{
public:
    CUIBitmapListElement();
    virtual ~CUIBitmapListElement();

    CUIBitmapListElement(const CUIBitmapListElement&) = delete;
    CUIBitmapListElement& operator=(const CUIBitmapListElement&) = delete;

    CMEVASensorSymbol* m_symbol = nullptr;
    wxControl* m_label = nullptr;
    // Here the panel that holds label and symbol.
    wxWindow* m_thirdWindow = nullptr;
    wxColour m_colour;
};
