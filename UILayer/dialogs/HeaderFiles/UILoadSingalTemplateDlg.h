// The signal-template dialog: lists the templates of "SignalTemplates.xml"
// below the program's folder and activates the chosen one: the global time
// slots and gates, every channel's timing, burst averaging, statistics
// aperture and (unless preserved) trigger, and (unless preserved) the
// averaging and scales of the open measurement windows. It only stores
// values; the main window restarts a running measurement afterwards.
// Modal, GUI thread only; built on the settings-dialog frame.
#pragma once

#include "SettingsDialog.h"
#include "SignalTemplates.h"

class wxCheckBox;
class wxComboBox;

enum ELoadSignalTemplateDlgId
{
    TEMPLATEDLG_PRESERVE_TRIGGER = 8231,
    TEMPLATEDLG_PRESERVE_WINDOWS = 8233,
    TEMPLATEDLG_LIST = 8234,
    TEMPLATEDLG_LABEL = 8235,
    TEMPLATEDLG_GROUP = 8236
};

// The message code of "the template file cannot be read".
constexpr int SIGNAL_TEMPLATE_FILE_MESSAGE = 84;
// The list's first entry, which changes nothing.
extern const wxChar* const SignalTemplateDefaultEntry; // "--Default--"

class CUILoadSingalTemplateDlg : public CUISettingsDialog
{
public:
    CUILoadSingalTemplateDlg(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    // The template file: the program's folder followed by
    // "/SignalTemplate/SignalTemplates.xml".
    static wxString GetTemplateFilePath();
    // Tests put another folder in the program folder's place; an empty
    // text returns to the program's folder.
    static void UseProgramFolder(const wxString& folder);

    wxComboBox* GetList() const { return m_list; }
    wxCheckBox* GetPreserveWindows() const { return m_preserveWindows; }
    wxCheckBox* GetPreserveTrigger() const { return m_preserveTrigger; }

protected:
    void ApplySettings() override;

private:
    void CreateControls();
    void FillTemplateList();
    void ActivateTemplate();
    void ApplyToChannels(const SSignalTemplate& values, bool preserveTrigger);

    wxComboBox* m_list = nullptr;
    wxCheckBox* m_preserveWindows = nullptr;
    wxCheckBox* m_preserveTrigger = nullptr;
};
