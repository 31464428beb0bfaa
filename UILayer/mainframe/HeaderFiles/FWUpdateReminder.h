// The modeless dialog that lists the sensors whose firmware is older than
// the program recommends. The main window creates it on the first sensor
// that qualifies and keeps it; closing it empties the list and hides it.
#pragma once

#include "ProgramDialog.h"

#include <wx/arrstr.h>
#include <wx/thread.h>

class CFWUpdateReminder : public CProgramDialog
{
public:
    static constexpr int ID_MESSAGE_TEXT = 10000;
    static constexpr int ID_SENSOR_LIST = 10001;
    // Asks the dialog to refresh its list (queued by the main window to its
    // open dialogs after a device change).
    static constexpr int ID_REFRESH = 6719;

    CFWUpdateReminder(wxWindow* parent, const wxString& title);

    // Adds one line unless an equal one is listed, and shows the list.
    void AddSensor(const wxString& text);
    // Puts the list into the text control; shows the dialog while the list
    // has a line, hides it otherwise.
    void ShowSensorList(wxCommandEvent& event);

    const wxArrayString& GetSensorList() const { return m_sensorList; }

private:
    void OnCloseCommand(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    // Empties the list and hides the dialog; the dialog is kept for reuse.
    void CloseReminder();

    wxArrayString m_sensorList;
    wxCriticalSection m_listLock;

    wxDECLARE_EVENT_TABLE();
};
