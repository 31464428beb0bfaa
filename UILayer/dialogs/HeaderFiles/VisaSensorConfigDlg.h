// The dialog in which the user keeps the list of VISA sensors: one row per
// VISA resource string with a check box "Use". Resources can be typed in,
// found on the USB buses, edited and removed; a new or changed resource is
// checked against the others so that one sensor is not listed twice, and a
// resource that does not pass the checks is never listed. OK stores the rows
// in the configuration store (see VisaSensorList.h); Cancel leaves it as it
// was.
#pragma once

#include "ProgramDialog.h"

#include <wx/string.h>

class wxCloseEvent;
class wxDataViewEvent;
class wxKeyEvent;
class wxDataViewListCtrl;
class wxHelpEvent;
class wxIdleEvent;

// Results of the resource checks (bit values).
enum EVisaResourceCheck
{
    VISA_RESOURCE_OK = 0,
    VISA_RESOURCE_INVALID = 1,
    VISA_RESOURCE_WRONG_INTERFACE = 2,
    VISA_RESOURCE_HOST_DEFINED = 4,
    VISA_RESOURCE_NO_VENDOR_ID = 8,
    VISA_RESOURCE_NO_PRODUCT_ID = 16,
    VISA_RESOURCE_EXISTS = 32,
    VISA_RESOURCE_PRODUCT_ID_WRONG = 64
};

constexpr int VISA_SENSOR_DIALOG_HELP_TOPIC = 6033;

// The parts of a resource string that the checks compare.
struct SVisaResourceParts
{
    wxString Interface;
    wxString Host;
    long VendorId = 0;
    long ProductId = 0;
    wxString SerialNumber;
};

class CVisaSensorConfigDlg : public CProgramDialog
{
public:
    CVisaSensorConfigDlg(wxWindow* parent, const wxString& title);

    // The rows as they stand in the stored entries.
    void FillList();
    // Adds a row ("Use" off) unless the text is empty, of another kind than
    // USB or TCPIP, invalid or in conflict with a listed resource; reports
    // why when asked. Returns whether the row was added.
    bool AddResource(const wxString& text, bool reportErrors);
    void WriteResources();
    void ShowResourceError(int result, const wxString& resource);

    // Splits an upper-case copy of the text at "::"; returns whether it is a
    // valid USB or TCPIP resource.
    static bool ParseResource(const wxString& text, SVisaResourceParts& parts);
    // A numeric host (four numbers joined by ".") in a normal form, so that
    // equal addresses written differently compare equal.
    static wxString NormalizeHost(const wxString& host);
    // 0 when the two resources may both be listed, else one result bit.
    static int CompareResources(const wxString& first, const wxString& second);
    static wxString GetResourceErrorText(int result);

    wxDataViewListCtrl* GetList() const { return m_list; }

    void OnItemActivated(wxDataViewEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnFindUsb(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnRemoveAll(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnIdle(wxIdleEvent& event);
    // The close box and Escape cancel.
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    void AppendRow(bool inUse, const wxString& resource);
    wxString GetRowResource(unsigned int row) const;
    // Checks an edited resource against every row but its own.
    int CheckEditedResource(const wxString& answer, int editedRow) const;
    void EnableButton(int id, bool enable);
    void EndDialogWith(int result);

    wxDataViewListCtrl* m_list = nullptr;

    wxDECLARE_EVENT_TABLE();
};
