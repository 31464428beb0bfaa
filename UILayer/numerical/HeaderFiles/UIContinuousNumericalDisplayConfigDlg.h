// The display configuration of a numerical window: a small modeless dialog
// in which the user edits the window's name. OK and Apply hand the edited
// copy to the window's entity set (which retitles the window); Enter only
// checks the field: an emptied name gets the last accepted one back.
//
// The window keeps the open dialog and disables its "Display..." button
// meanwhile; the dialog gives the button back when it goes, unless the
// window itself is closing. GUI thread only.
#pragma once

#include "FocusEventHandler.h"
#include "NumericalEntities.h"
#include "ProgramDialog.h"

#include <memory>

class CUIContinuousNumericalFrame;
class wxTextCtrl;

class CUIContinuousNumericalDisplayConfigDlg : public CProgramDialog
{
public:
    static constexpr int ID_PANEL = 11418;
    static constexpr int ID_GROUP_BOX = 8129;
    static constexpr int ID_NAME_LABEL = 11413;
    static constexpr int ID_NAME_TEXT = 11412;
    static constexpr int MAX_NAME_LENGTH = 50;

    CUIContinuousNumericalDisplayConfigDlg(CUIContinuousNumericalFrame* window, wxWindowID id,
                                           const wxString& title, const wxPoint& position = wxDefaultPosition,
                                           const wxSize& size = wxDefaultSize,
                                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~CUIContinuousNumericalDisplayConfigDlg() override;

    wxTextCtrl* GetNameField() const { return m_nameField; }
    const CUIContinuousNumericalDisplayDlgEntity& GetWorkingEntity() const { return *m_entity; }
    // OK and Apply: the name taken and handed to the window.
    void Apply();
    // The window is being destroyed: the dialog no longer touches it.
    void ForgetWindow() { m_window = nullptr; }

private:
    void CreateControls();
    void CheckName();
    void SetDialogTitle();

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);
    void OnNameEntered(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnHelp(wxHelpEvent& event);

    CUIContinuousNumericalFrame* m_window;
    std::unique_ptr<CUIContinuousNumericalDisplayDlgEntity> m_entity;
    CFocusEventHandler m_focusHandler;
    wxTextCtrl* m_nameField = nullptr;
};
