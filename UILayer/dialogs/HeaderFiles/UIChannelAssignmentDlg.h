// The channel assignment dialog: one row per connected channel with its
// name field and its sensor's description. A name is refused when another
// row has it, in any case, or a sensor of the set-up that is not connected
// holds it. OK renames the channels whose names changed: nodes, settings,
// stored window set-ups, the trigger master name, and tells the measurement
// windows (NOTIFY_WINDOW_CHANNEL_NAMES).
// Modal, GUI thread only.
#pragma once

#include "ProgramDialog.h"

#include <wx/thread.h>

#include <vector>

class wxBoxSizer;
class ChAssTxtCtrl;

// One channel present when the rows were built.
struct SChAssEntry
{
    wxString Name;
    // The sensor description in its plain form (single "&").
    wxString Description;
    // Empty until the names are collected on OK.
    wxString NewName;
};

enum EChannelAssignmentId
{
    CHASS_HEADER = 11000,
    CHASS_LINE = 11001,
    CHASS_NAME_FIRST = 11200,
    CHASS_DESCRIPTION_FIRST = 11600
};

class CUIChannelAssignmentDlgNew : public CProgramDialog
{
public:
    CUIChannelAssignmentDlgNew(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize,
                               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CUIChannelAssignmentDlgNew() override;

    // Builds the rows and fits the dialog; the caller shows it.
    void Populate();
    // Drops the rows and the entries (the channel list was rebuilt).
    void ClearRows();

    int GetRowCount() const { return m_rowCount; }
    ChAssTxtCtrl* GetNameField(int row) const;
    // False when two name fields hold the same name (IsSameChannelName;
    // each pair is shown), or a field a name that a sensor of the list that
    // is not connected holds (the field is shown, with that sensor's type
    // and serial number).
    bool CheckDuplicateNames();

private:
    void CreateControls();
    void RecordChannels();
    void ClearEntries();
    void BindRowEvents();
    void UnbindRowEvents();
    void ApplyNames();
    void CollectNames();
    void CommitNames();

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);

    wxBoxSizer* m_mainSizer = nullptr;
    int m_rowCount = 0;
    std::vector<SChAssEntry> m_entries;
    wxCriticalSection m_entriesLock;
};
