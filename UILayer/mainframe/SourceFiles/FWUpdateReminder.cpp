#include "FWUpdateReminder.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
const wxChar* const PRODUCT_NAME = wxS("MEVA");

wxString ReminderMessage()
{
    return wxString(wxS("Firmware update is recommended!\n\n")) + PRODUCT_NAME +
           wxS(" can be used with KYL Power Sensors which are\n") +
           wxS("equipped with older firmware, but you may observe\n") + wxS("restrictions.");
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CFWUpdateReminder, CProgramDialog)
    EVT_CLOSE(CFWUpdateReminder::OnCloseWindow)
    EVT_BUTTON(CFWUpdateReminder::ID_REFRESH, CFWUpdateReminder::ShowSensorList)
    EVT_BUTTON(wxID_OK, CFWUpdateReminder::OnCloseCommand)
    EVT_BUTTON(wxID_CANCEL, CFWUpdateReminder::OnCloseCommand)
wxEND_EVENT_TABLE()
    // clang-format on

    CFWUpdateReminder::CFWUpdateReminder(wxWindow* parent, const wxString& title)
    : CProgramDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, ID_MESSAGE_TEXT, ReminderMessage(), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("staticText")),
               0, wxALL, 5);
    sizer->Add(new wxTextCtrl(this, ID_SENSOR_LIST, wxEmptyString, wxDefaultPosition, wxSize(330, 150),
                              wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, wxS("text")),
               0, wxALL, 5);
    sizer->Add(new wxButton(this, wxID_OK, wxS("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            wxS("button")),
               0, wxALIGN_CENTER | wxALL, 5);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
}

void CFWUpdateReminder::AddSensor(const wxString& text)
{
    if (m_sensorList.Index(text) != wxNOT_FOUND)
        return;
    {
        wxCriticalSectionLocker locker(m_listLock);
        m_sensorList.Add(text);
    }
    wxCommandEvent event;
    ShowSensorList(event);
}

void CFWUpdateReminder::ShowSensorList(wxCommandEvent&)
{
    auto* listText = dynamic_cast<wxTextCtrl*>(FindWindow(ID_SENSOR_LIST));
    if (!listText)
        return;
    const wxString joined = wxJoin(m_sensorList, wxS('\n'), wxS('\0'));
    listText->SetValue(joined);
    Show(!joined.empty());
}

void CFWUpdateReminder::OnCloseCommand(wxCommandEvent&)
{
    CloseReminder();
}

void CFWUpdateReminder::OnCloseWindow(wxCloseEvent&)
{
    CloseReminder();
}

void CFWUpdateReminder::CloseReminder()
{
    {
        wxCriticalSectionLocker locker(m_listLock);
        m_sensorList.Clear();
    }
    Hide();
}
