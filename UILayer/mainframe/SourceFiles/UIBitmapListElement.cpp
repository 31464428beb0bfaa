/*
 * Sets a list element's initial colour from the system's button shadow and deletes the three parts
 * it owns.
 */
#include "UIBitmapListElement.h"

#include "MEVASensorSymbol.h"

#include <wx/control.h>
#include <wx/settings.h>

CUIBitmapListElement::CUIBitmapListElement() : m_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW))
{
}

CUIBitmapListElement::~CUIBitmapListElement()
{
    delete m_symbol;
    delete m_label;
    delete m_thirdWindow;
}
