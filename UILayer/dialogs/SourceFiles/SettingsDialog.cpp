/*
 * Carries the behaviour that settings dialogs share: a tree book of pages, the OK, Cancel and
 * Apply row, and the way a typed value reaches the settings. A text change enables Apply, and a
 * value field that gains focus is remembered. Before OK, Apply or a page change goes ahead,
 * CommitFocusedField sends that field an Enter event, so a handler for Enter can take over the
 * typed text first. OnOKOrApply then asks CanApply, calls ApplySettings and disables Apply again.
 * FinishFrame belongs at the end of building, once the buttons exist.
 */
#include "SettingsDialog.h"

#include "HelpTopic.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "ProgramPictures.h"
#include "UIMainFrame.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/treebook.h>
#include <wx/treectrl.h>
#include <wx/valtext.h>

#include <utility>

const wxSize CUISettingsDialog::DefaultButtonSize = wxDefaultSize;

CUISettingsDialog::CUISettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style, int helpTopic)
    : CProgramDialog(parent, id, title, position, size, style), m_helpTopic(helpTopic)
{
    // Command events travel up from child to parent, so these bindings on the dialog also catch
    // buttons and fields that are created later.
    Bind(wxEVT_BUTTON, &CUISettingsDialog::OnOKOrApply, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CUISettingsDialog::OnOKOrApply, this, wxID_APPLY);
    Bind(wxEVT_BUTTON, &CUISettingsDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &CUISettingsDialog::OnSensorsChangedEvent, this, NOTIFY_DIALOG_CHANNELS_CHANGED);
    Bind(wxEVT_TEXT, &CUISettingsDialog::OnTextChanged, this);
    Bind(wxEVT_HELP, &CUISettingsDialog::OnHelp, this);
    Bind(wxEVT_TREEBOOK_PAGE_CHANGING, &CUISettingsDialog::OnPageChanging, this);
}

CUISettingsDialog::~CUISettingsDialog() = default;

CUIMainFrame* CUISettingsDialog::GetMainFrame() const
{
    return CUIMainFrame::GetMainFrame();
}

CLLChannelManager* CUISettingsDialog::GetChannelManager() const
{
    // A manager set on the dialog wins over the main frame's. With neither the result is null,
    // which callers have to expect.
    if (m_channelManager)
        return m_channelManager;
    CUIMainFrame* frame = GetMainFrame();
    return frame ? frame->GetChannelManager() : nullptr;
}

CChannelNode* CUISettingsDialog::GetFirstChannelNode() const
{
    CLLChannelManager* manager = GetChannelManager();
    return manager ? manager->GetFirstChannelNode() : nullptr;
}

bool CUISettingsDialog::IsApplyEnabled() const
{
    const wxWindow* apply = FindWindow(wxID_APPLY);
    return apply && apply->IsEnabled();
}

wxTreebook* CUISettingsDialog::CreateChannelBookLayout(wxSizer* top, int groupId, int panelId, int bookId)
{
    auto* group =
        new wxStaticBox(this, groupId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox"));
    auto* groupSizer = new wxStaticBoxSizer(group, wxHORIZONTAL);
    auto* panel = new wxPanel(group, panelId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
                              wxS("panel"));
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* book = new wxTreebook(panel, bookId, wxDefaultPosition, wxDefaultSize, 0, wxEmptyString);
    panelSizer->Add(book, 5, wxEXPAND | wxALL, 5);
    panel->SetSizer(panelSizer);
    groupSizer->Add(panel, 1, wxEXPAND);
    // The group's proportion of 2 against 0 for the button row gives spare height to the book, not
    // to the buttons.
    top->Add(groupSizer, 2, wxALIGN_CENTER_HORIZONTAL | wxALL, 1);
    top->Add(CreateButtonRow(wxSize(60, 25)), 0, wxEXPAND);
    return book;
}

wxSizer* CUISettingsDialog::CreateButtonRow(const wxSize& buttonSize)
{
    // The toolkit's own button row puts OK, Cancel and Apply in the order
    // its users know; a button is at least as wide as asked for and as large
    // as its label needs.
    auto* row = new wxStdDialogButtonSizer();
    for (const auto& button : {std::make_pair(wxID_OK, wxS("OK")), std::make_pair(wxID_CANCEL, wxS("Cancel")),
                               std::make_pair(wxID_APPLY, wxS("Apply"))})
    {
        auto* control = new wxButton(this, button.first, button.second);
        // With 60 asked for, a label that needs 45 gets a minimum of 60, while one that needs 80
        // keeps its own size. The height asked for is not used; -1 leaves it to the button.
        if (buttonSize.GetWidth() > control->GetBestSize().GetWidth())
            control->SetMinSize(wxSize(buttonSize.GetWidth(), -1));
        row->AddButton(control);
    }
    // Realize places the buttons in the platform's order, so it has to follow the last AddButton.
    row->Realize();
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(row, 1, wxALL, 5);
    return outer;
}

void CUISettingsDialog::FitChannelList(wxTreebook* book)
{
    if (!book || !book->GetTreeCtrl())
        return;
    wxTreeCtrl* list = book->GetTreeCtrl();
    // Best sizes are cached; without this the list would be measured as it was before its latest
    // entries. Call the method again after pages are added.
    list->InvalidateBestSize();
    list->SetMinSize(list->GetBestSize());
    // The book is as tall as its pages need; the list lies beside them.
    book->InvalidateBestSize();
    const wxSize pages = book->GetBestSize();
    // Pages 300 high beside a list that needs 420 give the book a minimum height of 420; with
    // pages of 500 nothing is set.
    if (pages.y < list->GetBestSize().y)
        book->SetMinSize(wxSize(-1, list->GetBestSize().y));
}

wxFlexGridSizer* CUISettingsDialog::CreatePageRows(wxWindow* page, int groupId)
{
    auto* box = new wxStaticBoxSizer(
        new wxStaticBox(page, groupId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxS("groupBox")),
        wxVERTICAL);
    // Two columns, 5 pixels between rows and 10 between columns. AddPageRow fills one row per call
    // with a caption and its control.
    auto* rows = new wxFlexGridSizer(2, 5, 10);
    box->Add(rows, 1, wxALL, 8);
    page->SetSizer(box);
    return rows;
}

void CUISettingsDialog::AddPageRow(wxFlexGridSizer* rows, wxWindow* caption, wxWindow* control)
{
    rows->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(control, 0, wxALIGN_CENTER_VERTICAL);
}

void CUISettingsDialog::FinishFrame()
{
    SetIcons(MakeFrameIcons());
    // Filling fields with SetValue raises text events that enable Apply, so this has to run after
    // the fields have their first values.
    EnableApply(false);
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetFocus();
}

void CUISettingsDialog::EnableApply(bool enable)
{
    EnableDialogControl(this, wxID_APPLY, enable);
}

void CUISettingsDialog::SetupValueField(wxTextCtrl* field, const wxArrayString& acceptedCharacters,
                                        int maxLength)
{
    if (!field)
        return;
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetIncludes(acceptedCharacters);
    // SetValidator keeps a clone, so the local validator may go out of scope.
    field->SetValidator(validator);
    field->SetMaxLength(maxLength);
    AttachValueField(field);
}

// Makes the field known to OnFieldFocus, through which CommitFocusedField finds it.
// SetupValueField ends with this call, so a field needs one of the two methods, not both.
void CUISettingsDialog::AttachValueField(wxTextCtrl* field)
{
    if (!field)
        return;
    m_focusHandler.Attach(field);
    field->Bind(wxEVT_SET_FOCUS, &CUISettingsDialog::OnFieldFocus, this);
}

// Replaces the text without raising a text event, so Apply keeps its state. The focus handler is
// off the field meanwhile; afterwards the field is attached, even if it was not before.
void CUISettingsDialog::WriteField(wxTextCtrl* field, const wxString& text)
{
    if (!field)
        return;
    m_focusHandler.Detach(field);
    field->ChangeValue(text);
    m_focusHandler.Attach(field);
}

void CUISettingsDialog::CommitFocusedField()
{
    wxTextCtrl* field = m_focusedField.get();
    if (!field || !field->IsEnabled() || wxGetTopLevelParent(field) != this)
        return;
    // ProcessEvent runs the handlers before it returns, so the value is taken over by the time the
    // caller goes on. A disabled field, or one in another top-level window, is passed over.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
    enter.SetEventObject(field);
    enter.SetString(field->GetValue());
    field->GetEventHandler()->ProcessEvent(enter);
}

void CUISettingsDialog::OnFieldFocus(wxFocusEvent& event)
{
    m_focusedField = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    // Skipping lets the control do its own focus handling, which it needs to show the caret.
    event.Skip();
}

void CUISettingsDialog::OnPageChanging(wxBookCtrlEvent& event)
{
    // The field's commit works on the page on display: the focus loss that
    // leaving the page causes is handled only after the page has changed.
    CommitFocusedField();
    event.Skip();
}

void CUISettingsDialog::OnOKOrApply(wxCommandEvent& event)
{
    // Comes first so that CanApply and ApplySettings see the value typed last.
    CommitFocusedField();
    if (event.GetId() == wxID_OK && !AppliesOnOK())
    {
        if (IsModal())
            EndModal(wxID_OK);
        return;
    }
    // A refusal leaves the dialog open and the task's modified mark as it was.
    if (!CanApply())
        return;
    if (CUIMainFrame* frame = GetMainFrame())
        frame->SetTaskModified(true);
    ApplySettings();
    // Follows ApplySettings, since text events raised while applying would enable the button
    // again.
    EnableApply(false);
    if (event.GetId() == wxID_OK && IsModal())
        EndModal(wxID_OK);
}

// Closes without rolling back: what an earlier Apply stored stays.
void CUISettingsDialog::OnCancel(wxCommandEvent&)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
}

void CUISettingsDialog::OnTextChanged(wxCommandEvent& event)
{
    EnableApply(true);
    event.Skip();
}

void CUISettingsDialog::OnSensorsChangedEvent(wxCommandEvent&)
{
    OnSensorsChanged();
}

void CUISettingsDialog::OnHelp(wxHelpEvent&)
{
    ShowHelpTopic(m_helpTopic);
}
