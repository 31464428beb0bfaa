/*
 * A text field for names made of the letters A to Z and digits. OnFocus remembers the text when
 * the focus arrives and runs ValidateName when it leaves. A valid name is kept in upper case; a
 * refused one gives way to m_rememberedName, and a timed popup tells why.
 */
#include "ChAssTxtCtrl.h"

#include "PopupMessage.h"

ChAssTxtCtrl::ChAssTxtCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                           const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, position, size, style, validator, name), m_rememberedName(value)
{
    Bind(wxEVT_SET_FOCUS, &ChAssTxtCtrl::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &ChAssTxtCtrl::OnFocus, this);
}

void ChAssTxtCtrl::SetValue(const wxString& text)
{
    m_rememberedName = text;
    wxTextCtrl::SetValue(text);
}

void ChAssTxtCtrl::ChangeValue(const wxString& text)
{
    m_rememberedName = text;
    wxTextCtrl::ChangeValue(text);
}

void ChAssTxtCtrl::OnFocus(wxFocusEvent& event)
{
    if (event.GetEventType() == wxEVT_SET_FOCUS)
        m_rememberedName = GetValue();
    else
        ValidateName(GetValue());
    event.Skip();
}

bool ChAssTxtCtrl::ValidateName(const wxString& text)
{
    // Upper-casing comes before the filter, so "ab1" passes as "AB1", while "a b" loses its space,
    // ends up shorter and is refused.
    const wxString upper = text.Upper();
    wxString filtered;
    for (wxUniChar character : upper)
        if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
            filtered += character;
    wxString message;
    if (filtered.length() < upper.length())
        message = wxS("Special Characters are not allowed");
    else if (upper.empty())
        message = wxS("Empty Names are not allowed");
    if (message.empty())
    {
        ChangeValue(upper);
        return true;
    }
    ShowMessage(message, MESSAGE_TIME_MS);
    // ChangeValue sends no text event, and the base class call leaves m_rememberedName alone.
    wxTextCtrl::ChangeValue(m_rememberedName);
    return false;
}

void ChAssTxtCtrl::ShowMessage(const wxString& text, int milliseconds)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    HvZOR::CFormatMessageCtrl::TextRunArray runs;
    runs.Add(text, wxEmptyString);
    auto* popup = new HvZOR::CPopupMessage(parent);
    popup->SetMessage(runs);
    // GetPosition is relative to the parent, so the parent converts it to screen coordinates.
    popup->PlaceAt(parent->ClientToScreen(GetPosition() + wxPoint(30, -5)));
    popup->Popup(milliseconds);
}
