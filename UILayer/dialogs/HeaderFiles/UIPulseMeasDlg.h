// The pulse measurement dialog: the global pulse-analysis record (algorithm,
// equivalent-time sampling, the distal, mesial and proximal reference
// levels shown as percent of power or of voltage). A level entry is kept
// only while distal > mesial > proximal; otherwise a popup names the rule
// and the fields show the last accepted levels again. OK and Apply store
// the record and send it to the sensors of the pulse-measuring traces of
// an active trace window. Modal, GUI thread only.
#pragma once

#include "PulseParams.h"
#include "SettingsDialog.h"
#include "UIUnitlessValidation.h"

class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSizer;
class wxTextCtrl;

enum EPulseMeasDlgId
{
    PULSEDLG_EQUIVALENT_SAMPLING_LABEL = 11337,
    PULSEDLG_EQUIVALENT_SAMPLING = 11338,
    PULSEDLG_VOLTAGE_RELATED = 11339,
    PULSEDLG_POWER_RELATED = 11340,
    PULSEDLG_PROXIMAL_UNIT = 11341,
    PULSEDLG_MESIAL_UNIT = 11342,
    PULSEDLG_DISTAL_UNIT = 11343,
    PULSEDLG_PROXIMAL = 11344,
    PULSEDLG_PROXIMAL_LABEL = 11345,
    PULSEDLG_MESIAL = 11346,
    PULSEDLG_MESIAL_LABEL = 11347,
    PULSEDLG_DISTAL = 11348,
    PULSEDLG_DISTAL_LABEL = 11349,
    PULSEDLG_ALGORITHM = 11351,
    PULSEDLG_ALGORITHM_LABEL = 11352
};

// Builds the dialog's controls and sizers on the parent and returns the top
// sizer; with setSizer the parent gets it, and with both flags it is fitted.
wxSizer* PulseMeasDlgFunc(wxWindow* parent, bool fit, bool setSizer);

class CUIPulseMeasDlg : public CUISettingsDialog
{
public:
    // Where the popups of the three level checks stand, in client
    // coordinates, and how long they stay.
    static const wxPoint DistalPopupPoint;
    static const wxPoint MesialPopupPoint;
    static const wxPoint ProximalPopupPoint;
    static constexpr int PopupMilliseconds = 1500;

    CUIPulseMeasDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CUIPulseMeasDlg() override;

    wxChoice* GetAlgorithm() const { return m_algorithm; }
    wxCheckBox* GetEquivalentSampling() const { return m_equivalentSampling; }
    wxRadioButton* GetVoltageRelated() const { return m_voltageRelated; }
    wxRadioButton* GetPowerRelated() const { return m_powerRelated; }
    wxTextCtrl* GetDistal() const { return m_distal; }
    wxTextCtrl* GetMesial() const { return m_mesial; }
    wxTextCtrl* GetProximal() const { return m_proximal; }
    const CPulseMeasParams& GetWorkingRecord() const { return m_working; }

protected:
    void ApplySettings() override;

private:
    void InitControls();
    void SetValidators();
    void FillControls();
    // The level of the working record as its field shows it (0 to 100).
    double ShownLevel(int index) const;
    void ShowLevels();
    // Reads the three fields (limited to 0..100; a text that is no number
    // keeps the field's level and shows it again); stores them into the
    // working record and returns true only when distal > mesial > proximal.
    bool ReadLevels();
    void ShowPopup(const wxString& first, const wxString& second, const wxPoint& point);
    void CheckLevels(const wxString& first, const wxString& second, const wxPoint& point);

    void OnDistalEnter(wxCommandEvent& event);
    void OnMesialEnter(wxCommandEvent& event);
    void OnProximalEnter(wxCommandEvent& event);
    void OnAlgorithmChoice(wxCommandEvent& event);
    void OnThresholdRelRadio(wxCommandEvent& event);
    void OnEquivalentSamplingClick(wxCommandEvent& event);

    CPulseMeasParams m_working;
    CUIUnitlessValidation m_unitless;
    wxChoice* m_algorithm = nullptr;
    wxCheckBox* m_equivalentSampling = nullptr;
    wxRadioButton* m_voltageRelated = nullptr;
    wxRadioButton* m_powerRelated = nullptr;
    wxTextCtrl* m_distal = nullptr;
    wxTextCtrl* m_mesial = nullptr;
    wxTextCtrl* m_proximal = nullptr;
};
