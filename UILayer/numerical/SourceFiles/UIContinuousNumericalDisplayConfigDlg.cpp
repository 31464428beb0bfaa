#include "UIContinuousNumericalDisplayConfigDlg.h"

#include "ColourScheme.h"
#include "HelpTopic.h"
#include "NumericalEntitySet.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int HELP_DISPLAY_CONFIGURATION = 6710;
const wxChar* const TITLE_TEXT = wxS("Display Configuration");
} // namespace

CUIContinuousNumericalDisplayConfigDlg::CUIContinuousNumericalDisplayConfigDlg(CUIContinuousNumericalFrame* window,
                                                                               wxWindowID id, const wxString& title,
                                                                               const wxPoint& position,
                                                                               const wxSize& size, long style)
    : wxDialog(window, id, title, position, size, style, wxS("dialog")), m_window(window)
{
    CreateControls();
    EnableDialogControl(this, wxID_APPLY, false);
    m_entity = std::make_unique<CUIContinuousNumericalDisplayDlgEntity>();
    if (NumericalEntitySet* set = m_window ? m_window->GetEntitySet() : nullptr)
    {
        m_entity->BkgndColor = set->DisplayEntity.BkgndColor;
        m_entity->FontStyle = set->DisplayEntity.FontStyle;
        m_entity->FontSize = set->DisplayEntity.FontSize;
        m_entity->WindowName = set->DisplayEntity.WindowName;
    }
    m_nameField->ChangeValue(m_entity->WindowName);
    SetDialogTitle();
    m_focusHandler.Attach(m_nameField);
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetFocus();

    Bind(wxEVT_BUTTON, &CUIContinuousNumericalDisplayConfigDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CUIContinuousNumericalDisplayConfigDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &CUIContinuousNumericalDisplayConfigDlg::OnApply, this, wxID_APPLY);
    Bind(wxEVT_TEXT, &CUIContinuousNumericalDisplayConfigDlg::OnText, this, ID_NAME_TEXT);
    Bind(wxEVT_TEXT_ENTER, &CUIContinuousNumericalDisplayConfigDlg::OnNameEntered, this, ID_NAME_TEXT);
    Bind(wxEVT_COMMAND_KILL_FOCUS, &CUIContinuousNumericalDisplayConfigDlg::OnNameEntered, this, ID_NAME_TEXT);
    Bind(wxEVT_CLOSE_WINDOW, &CUIContinuousNumericalDisplayConfigDlg::OnClose, this);
    Bind(wxEVT_HELP, &CUIContinuousNumericalDisplayConfigDlg::OnHelp, this);
}

CUIContinuousNumericalDisplayConfigDlg::~CUIContinuousNumericalDisplayConfigDlg()
{
    m_focusHandler.Detach(m_nameField);
    // A closing window is left alone: its controls may be gone already.
    if (m_window && !m_window->IsClosing())
        m_window->DisplayDialogClosed();
}

void CUIContinuousNumericalDisplayConfigDlg::CreateControls()
{
    SetIcon(wxIcon());
    CColourScheme* scheme = CColourScheme::GetScheme();
    auto* panel = new wxPanel(this, ID_PANEL, wxPoint(0, 0), wxSize(295, 105), wxTAB_TRAVERSAL | wxNO_BORDER,
                              wxS("panel"));
    if (scheme)
        panel->SetFont(scheme->GetFont(1));
    auto* group = new wxStaticBox(panel, ID_GROUP_BOX, wxString(), wxPoint(4, 1), wxSize(285, 40), 0,
                                  wxS("groupBox"));
    new wxStaticText(panel, ID_NAME_LABEL, wxS("Name"), wxPoint(8, 17));
    m_nameField = new wxTextCtrl(panel, ID_NAME_TEXT, wxS("Continuous"), wxPoint(95, 16), wxSize(185, 20),
                                 wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("text"));
    m_nameField->SetMaxLength(MAX_NAME_LENGTH);
    const struct
    {
        int id;
        const wxChar* label;
        int x;
    } buttons[] = {{wxID_OK, wxS("OK"), 65}, {wxID_CANCEL, wxS("Cancel"), 138}, {wxID_APPLY, wxS("Apply"), 211}};
    for (const auto& b : buttons)
    {
        auto* button = new wxButton(panel, b.id, b.label, wxPoint(b.x, 50), wxSize(68, 22));
        if (scheme)
            button->SetFont(scheme->GetFont(1));
    }
    if (scheme)
        group->SetFont(scheme->GetFont(1));
    SetEscapeId(wxID_CANCEL);
    SetSize(8, 8, 305, 120);
    Centre();
}

void CUIContinuousNumericalDisplayConfigDlg::SetDialogTitle()
{
    const wxString name = m_window && m_window->GetEntitySet() ? m_window->GetEntitySet()->DisplayEntity.WindowName
                                                               : m_entity->WindowName;
    SetTitle(wxString(TITLE_TEXT) + wxS(" [") + name + wxS("]"));
}

void CUIContinuousNumericalDisplayConfigDlg::Apply()
{
    // The field counts as entered: a blank name keeps the last one.
    CheckName();
    if (m_window && m_window->GetEntitySet())
        m_window->GetEntitySet()->ApplyDisplayEntity(*m_entity);
    SetDialogTitle();
    if (CUIMainFrame* frame = CUIMainFrame::GetMainFrame())
        frame->SetTaskModified(true);
}

void CUIContinuousNumericalDisplayConfigDlg::CheckName()
{
    m_focusHandler.Detach(m_nameField);
    if (!wxString(m_nameField->GetValue()).Trim(true).Trim(false).empty())
        m_entity->WindowName = m_nameField->GetValue();
    else
        m_nameField->ChangeValue(m_entity->WindowName);
    m_focusHandler.Attach(m_nameField);
    EnableDialogControl(this, wxID_APPLY, true);
}

void CUIContinuousNumericalDisplayConfigDlg::OnOk(wxCommandEvent&)
{
    Apply();
    Destroy();
}

void CUIContinuousNumericalDisplayConfigDlg::OnCancel(wxCommandEvent&)
{
    Destroy();
}

void CUIContinuousNumericalDisplayConfigDlg::OnApply(wxCommandEvent&)
{
    Apply();
    EnableDialogControl(this, wxID_APPLY, false);
}

void CUIContinuousNumericalDisplayConfigDlg::OnText(wxCommandEvent&)
{
    EnableDialogControl(this, wxID_APPLY, true);
}

void CUIContinuousNumericalDisplayConfigDlg::OnNameEntered(wxCommandEvent&)
{
    CheckName();
}

void CUIContinuousNumericalDisplayConfigDlg::OnClose(wxCloseEvent&)
{
    Destroy();
}

void CUIContinuousNumericalDisplayConfigDlg::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(HELP_DISPLAY_CONFIGURATION);
}
