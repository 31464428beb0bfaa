#include "UIContinuousNumericalDisplayConfigDlg.h"

#include "ColourScheme.h"
#include "HelpTopic.h"
#include "NumericalEntitySet.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int HELP_DISPLAY_CONFIGURATION = 6710;
const wxChar* const TITLE_TEXT = wxS("Display Configuration");
} // namespace

CUIContinuousNumericalDisplayConfigDlg::CUIContinuousNumericalDisplayConfigDlg(
    CUIContinuousNumericalFrame* window, wxWindowID id, const wxString& title, const wxPoint& position,
    const wxSize& size, long style)
    : CProgramDialog(window, id, title, position, size, style), m_window(window)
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
    auto* panel = new wxPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              wxS("panel"));
    // The name in a group at the top, the buttons in a row below it at the
    // right; laid out with sizers so that the toolkit's larger controls fit.
    auto* group = new wxStaticBox(panel, ID_GROUP_BOX, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                  wxS("groupBox"));
    auto* nameRow = new wxStaticBoxSizer(group, wxHORIZONTAL);
    nameRow->Add(new wxStaticText(panel, ID_NAME_LABEL, wxS("Name")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    nameRow->AddStretchSpacer(1);
    m_nameField = new wxTextCtrl(panel, ID_NAME_TEXT, wxS("Continuous"), wxDefaultPosition, wxSize(185, -1),
                                 wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("text"));
    m_nameField->SetMaxLength(MAX_NAME_LENGTH);
    nameRow->Add(m_nameField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddStretchSpacer(1);
    const struct
    {
        int id;
        const wxChar* label;
    } buttons[] = {{wxID_OK, wxS("OK")}, {wxID_CANCEL, wxS("Cancel")}, {wxID_APPLY, wxS("Apply")}};
    for (const auto& b : buttons)
        buttonRow->Add(new wxButton(panel, b.id, b.label), 0, wxLEFT, 5);
    if (scheme)
        for (wxWindow* control : panel->GetChildren())
            control->SetFont(scheme->GetFont(1));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(nameRow, 0, wxEXPAND | wxALL, 4);
    column->Add(buttonRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    panel->SetSizer(column);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 1, wxEXPAND);
    SetSizerAndFit(top);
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
