// The modeless dialog in which the user sets a time-slot window's diagram:
// bottom and top of the power axis or the power per division, grid lines
// and the window name. It edits a copy of the window's record and hands it
// back on OK and Apply (TIMESLOT_DIAG_DIALOG_APPLY). GUI thread only.
#pragma once

#include "FocusEventHandler.h"
#include "ProgramDialog.h"
#include "TimeslotDiagConfigEntity.h"
#include "UIValueFormatter.h"

class wxCheckBox;
class wxNotebook;
class wxRadioButton;
class wxTextCtrl;

class CTimeslotDiagConfigDlg : public CProgramDialog
{
public:
    enum
    {
        ID_OK = 5100,
        ID_CANCEL = 5101,
        ID_APPLY = 5102,
        ID_NOTEBOOK = 11523,
        ID_MIN_POWER = 11821,
        ID_MAX_RADIO = 11827,
        ID_MAX_POWER = 11808,
        ID_DIV_RADIO = 11824,
        ID_POWER_DIV = 11825,
        ID_NAME = 11817,
        ID_GRID = 11819
    };

    CTimeslotDiagConfigDlg(wxWindow* parent, wxWindowID id, const wxString& title);
    ~CTimeslotDiagConfigDlg() override;

    void SetDiagramEntity(const CUITimeslotDiagConfigEntity& record);
    void SetUnit(const wxString& unit);
    void UpdateControls(int page);
    void UpdatePowerTexts();
    void GetDiagramEntity(CUITimeslotDiagConfigEntity& record) const { record = m_entity; }
    CUITimeslotDiagConfigEntity& GetWorkingEntity() { return m_entity; }
    int GetSelectedPage() const;

protected:
    // The power fields as wide as their longest values, then the panel's
    // fixed layout (FitTimeslotDialog).
    void FitLayout() override;

private:
    void CreateControls();
    void WriteField(wxTextCtrl* field, const wxString& text);
    wxString FormatPower(double value, const wxString& unit);
    // The entered value in the record's unit; false when the text is refused.
    bool ReadPower(const wxString& text, const wxString& unit, double& value);
    void EnableApply(bool enable);
    void UpdateEntity();

    void OnMinPowerEnter(wxCommandEvent& event);
    void OnMaxPowerEnter(wxCommandEvent& event);
    void OnPowerDivEnter(wxCommandEvent& event);
    void OnScaleModeRadio(wxCommandEvent& event);
    void OnGridLinesCheck(wxCommandEvent& event);
    void OnWindowNameEnter(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnChanged(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    CUITimeslotDiagConfigEntity m_entity;
    CFocusEventHandler m_focus;
    CUIValueFormatter m_formatter;

    wxNotebook* m_notebook = nullptr;
    wxWindow* m_panel = nullptr;
    wxTextCtrl* m_minPower = nullptr;
    wxRadioButton* m_maxRadio = nullptr;
    wxTextCtrl* m_maxPower = nullptr;
    wxRadioButton* m_divRadio = nullptr;
    wxTextCtrl* m_powerDiv = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxCheckBox* m_grid = nullptr;
};
