// The trigger dialog: one page per channel with the trigger source, slope,
// level with the sensor's automatic level, delay, dropout, hysteresis,
// holdoff and the lock. What a page offers follows the sensor's capabilities
// and the kind of the active measurement window (TriggerSettingsPlan.h).
// Modal, GUI thread only; built on the settings-dialog frame.
//
// A page's controls are built when the page is first shown, asked for or
// applied: the dialog opens with the selected page alone, as the user sees
// it, while the measurement goes on.
#pragma once

#include "SettingsDialog.h"
#include "TriggerSettingsPlan.h"
#include "UITimeValidation.h"
#include "UIUnitlessValidation.h"

class CChannelNode;
class wxBookCtrlEvent;
class wxTextCtrl;
class wxTreebook;

enum ETriggerDlgId
{
    TRIGDLG_LOCKED = 11371,
    TRIGDLG_HOLDOFF = 11388,
    TRIGDLG_HYSTERESIS = 11389,
    TRIGDLG_HOLDOFF_LABEL = 11390,
    TRIGDLG_HYSTERESIS_LABEL = 11391,
    TRIGDLG_DROPOUT = 11392,
    TRIGDLG_DROPOUT_LABEL = 11393,
    TRIGDLG_DELAY = 11394,
    TRIGDLG_DELAY_LABEL = 11395,
    TRIGDLG_LEVEL_LABEL = 11396,
    TRIGDLG_LEVEL = 11397,
    TRIGDLG_INTERNAL = 11398,
    TRIGDLG_EXTERNAL = 11399,
    TRIGDLG_EXTERNAL2 = 11400,
    TRIGDLG_POSITIVE = 11401,
    TRIGDLG_SLOPE_LABEL = 11402,
    TRIGDLG_NEGATIVE = 11403,
    TRIGDLG_AUTO = 11404,
    TRIGDLG_SOURCE_LABEL = 11405,
    TRIGDLG_BOOK = 11406,
    TRIGDLG_SETTINGS_PANEL = 11407,
    TRIGDLG_DB_LABEL = 11408,
    TRIGDLG_DBM_LABEL = 11409,
    TRIGDLG_SLOPE_TEXT = 11410,
    TRIGDLG_SOURCE_TEXT = 11411,
    // A hidden radio button of the source group. A toolkit radio group
    // always has one button ticked; this one is ticked when the stored source
    // has no button of its own (immediate, or EXT2 on a sensor without it),
    // so that no visible button claims a source that is not stored.
    TRIGDLG_SOURCE_NONE = 11412
};

class CUITriggerDlg : public CUISettingsDialog
{
public:
    CUITriggerDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    wxTreebook* GetBook() const { return m_book; }
    // The control of a page (built first if it was not yet); null when there
    // is no such page or control.
    wxWindow* GetPageControl(size_t page, int id);
    // The tests of the page's channel against the active window.
    STriggerWindowTests GetWindowTests(CChannelNode* node) const;

protected:
    void ApplySettings() override;
    void OnSensorsChanged() override;

private:
    void CreateControls();
    // An empty page of the channel; its controls come with BuildPage.
    void AddChannelPage(CChannelNode* node);
    // The page's controls, built and filled from its channel once.
    void BuildPage(size_t index);
    void CreatePageControls(wxWindow* page, CChannelNode* node);
    void FillChannelPage(wxWindow* page, CChannelNode* node);
    void RecheckSelectedPage();
    void CheckField(int id);
    // The field's range on the page's channel (the fallback when
    // unsupported; 0 to 0 without a channel).
    void GetFieldRange(CChannelNode* node, int id, double& minimum, double& maximum) const;
    void FormatField(int id, double value, wxString& text);
    SEntryReading ReadField(int id, const wxString& text);
    double& LastValue(int id);

    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnFieldEnter(wxCommandEvent& event);
    void OnEdited(wxCommandEvent& event);
    void OnSourceChosen(wxCommandEvent& event);
    void OnLocked(wxCommandEvent& event);
    void OnTriggerLevelChanged(wxCommandEvent& event);

    CUIUnitlessValidation m_numberEntry;
    CUITimeValidation m_timeEntry;
    // Last accepted values of the page on display (level in dBm).
    double m_lastLevel = -10.0;
    double m_lastDelay = 0.0;
    double m_lastDropout = 0.0;
    double m_lastHysteresis = 0.0;
    double m_lastHoldoff = 0.0;
    wxTreebook* m_book = nullptr;
    // The width of a value field, measured with the first field built.
    int m_fieldWidth = 0;
};
