// The gates dialog: the four gates of the global gate table on the pages of a
// tree book. Commits correct a gate's fields (GateSettingsPlan.h); OK (only
// while Apply is enabled) and Apply refuse the gate of an active gated window
// that exceeds the ranges of one of its sensors (told, nothing stored or
// sent, the dialog stays); otherwise they store the pages into the table,
// re-send that window's gate to its sensors and post NOTIFY_WINDOW_GATES.
// Modal, GUI thread only; built on the settings-dialog frame.
#pragma once

#include "GateSettingsPlan.h"
#include "SettingsDialog.h"
#include "UITimeValidation.h"

class wxCheckBox;
class wxTextCtrl;
class wxTreebook;

enum EGatesDlgId
{
    GATESDLG_BOOK = 8223,
    GATESDLG_PANEL = 8224,
    GATESDLG_GROUP = 8225
};

class CUIGatesDlg : public CUISettingsDialog
{
public:
    static constexpr int GateCount = 4;

    CUIGatesDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CUIGatesDlg() override;

    // The base id of gate 0..3's page controls.
    static int GateBaseId(int gate) { return 8209 - 14 * gate; }
    static int FieldId(int gate, EGateField field);
    static int FenceActiveId(int gate) { return GateBaseId(gate) + 13; }
    static int LockedId(int gate) { return GateBaseId(gate) + 7; }

    wxTreebook* GetBook() const { return m_book; }
    wxTextCtrl* GetField(int gate, EGateField field) const { return m_fields[gate][field]; }
    wxCheckBox* GetFenceActive(int gate) const { return m_fenceActive[gate]; }
    wxCheckBox* GetLocked(int gate) const { return m_locked[gate]; }

protected:
    bool CanApply() override;
    void ApplySettings() override;
    bool AppliesOnOK() const override { return IsApplyEnabled(); }

private:
    void CreateControls();
    wxWindow* CreateGatePage(int gate);
    void TransferGatesToWindow();
    void UpdateGateControls(int gate);

    void OnFieldEnter(wxCommandEvent& event);
    void OnFenceActive(wxCommandEvent& event);
    void OnGateLocked(wxCommandEvent& event);

    SGatePage m_pages[GateCount];
    CUITimeValidation m_timeEntry;
    wxTreebook* m_book = nullptr;
    wxTextCtrl* m_fields[GateCount][GATE_FIELD_COUNT] = {};
    wxCheckBox* m_fenceActive[GateCount] = {};
    wxCheckBox* m_locked[GateCount] = {};
};
