// The trigger master and sync dialog: one row per connected sensor that can
// be trigger master, with its master button, the master's output port and
// its sync output. OK writes master, port and sync into the channels'
// trigger settings and moves a master's source off the port it drives; the
// main window then sends them. Modal, GUI thread only.
#pragma once

#include "ProgramDialog.h"
#include "TriggerMasterPlan.h"

#include <vector>

class CChannelNode;
class CLLChannelManager;
class wxRadioButton;

enum ETriggerMasterDlgId
{
    MASTERDLG_NONE = 29998,
    MASTERDLG_FIRST_ROW = 30002,
    MASTERDLG_ROW_STEP = 10
};

class CTriggerMasterSlaveDlg : public CProgramDialog
{
public:
    CTriggerMasterSlaveDlg(wxWindow* parent, CLLChannelManager* manager, const wxString& title);
    ~CTriggerMasterSlaveDlg() override;

    size_t GetRowCount() const { return m_rows.size(); }
    // The row's button by its place (2 master, 3 and 4 ports, 6 to 8 sync);
    // null where the sensor has no such button.
    wxRadioButton* GetRowButton(size_t row, int place) const;
    wxString GetRowChannel(size_t row) const;

protected:
    virtual void OnRadioButton(wxCommandEvent& event);
    virtual void OnNone(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

private:
    struct SRow
    {
        wxString Channel;
        bool HasExt2 = false;
        int Base = 0;
    };

    void CreateControls();
    void LoadRows();
    CChannelNode* RowChannel(size_t row) const;
    // The button states as the rules see them, and back.
    std::vector<SMasterRow> ReadRows() const;
    void ShowRows(const std::vector<SMasterRow>& rows);
    void OnHelp(wxHelpEvent& event);

    CLLChannelManager* m_manager;
    std::vector<SRow> m_rows;
};
