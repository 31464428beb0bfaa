// The colour settings dialog: one row per user-editable colour of the active
// colour scheme (the current colour and its default) and the transparency
// switch of the trace and statistics windows. Nothing changes in the scheme
// until OK.
#pragma once

#include "ProgramDialog.h"

class wxButton;
class wxCheckBox;

// One row: the current-colour button, the default-colour button, the
// colour id and the label.
struct SColourSettingsRow
{
    int currentButtonId;
    int defaultButtonId;
    int colourId;
    const wxChar* label;
};

constexpr int COLOUR_SETTINGS_ROW_COUNT = 26;
extern const SColourSettingsRow COLOUR_SETTINGS_ROWS[COLOUR_SETTINGS_ROW_COUNT];

enum EColourSettingsId
{
    ID_COLOUR_STATIC_TEXT = 10000,
    ID_COLOUR_STATIC_LINE = 10053,
    ID_COLOUR_ALL_DEFAULTS = 10054,
    ID_COLOUR_TRANSPARENCY = 10055
};

class CColourSettingsDlg : public CProgramDialog
{
public:
    CColourSettingsDlg(wxWindow* parent, const wxString& title, const wxPoint& position);
    ~CColourSettingsDlg() override;

private:
    void CreateControls();
    void OnChooseColour(wxCommandEvent& event);
    void OnTakeDefault(wxCommandEvent& event);
    void OnAllDefaults(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxButton* CurrentButton(int row) const;
    wxButton* DefaultButton(int row) const;

    wxCheckBox* m_transparency = nullptr;

    wxDECLARE_EVENT_TABLE();
};
