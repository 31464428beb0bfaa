#include "ProgramDialog.h"

#include "BestSizeHold.h"
#include "DialogControls.h"
#include "DialogFrame.h"
#include "DialogScreenFit.h"
#include "FirstMapColour.h"
#include "FitBeforeMap.h"
#include "FixedLayoutFit.h"
#include "MessageBoxes.h"
#include "OwnerCentring.h"
#include "TitleBarFit.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
// The first button among the dialog's controls with the id.
wxButton* FindDialogButton(const wxWindow* dialog, int id)
{
    for (wxWindow* control : DialogControls(dialog))
        if (auto* button = dynamic_cast<wxButton*>(control); button && button->GetId() == id)
            return button;
    return nullptr;
}
} // namespace

CProgramDialog::CProgramDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, position, size, style, name)
{
    FitDialogsToTheScreen();
    Bind(wxEVT_SIZE, &CProgramDialog::OnSize, this);
    // A control's creation and end reach its dialog as command events.
    Bind(wxEVT_CREATE, &CProgramDialog::OnControlCreated, this);
    Bind(wxEVT_DESTROY, &CProgramDialog::OnControlDestroyed, this);
    Bind(wxEVT_CHAR_HOOK, &CProgramDialog::OnCharHook, this);
}

CProgramDialog::~CProgramDialog()
{
    // The controls go after this object: their ends must not reach it.
    Unbind(wxEVT_CREATE, &CProgramDialog::OnControlCreated, this);
    Unbind(wxEVT_DESTROY, &CProgramDialog::OnControlDestroyed, this);
    Unbind(wxEVT_SIZE, &CProgramDialog::OnSize, this);
    Unbind(wxEVT_CHAR_HOOK, &CProgramDialog::OnCharHook, this);
    if (m_placeWhenPainted)
        Unbind(wxEVT_PAINT, &CProgramDialog::OnPaint, this);
}

wxButton* CProgramDialog::FindOkButton() const
{
    return FindDialogButton(this, wxID_OK);
}

wxButton* CProgramDialog::FindCancelButton() const
{
    return FindDialogButton(this, wxID_CANCEL);
}

wxButton* CProgramDialog::FindCloseButton() const
{
    return FindDialogButton(this, wxID_CLOSE);
}

bool CProgramDialog::Show(bool show)
{
    if (show && !IsShown())
    {
        // One the user reads while the program goes on may have to wait for
        // the main window (a modal one has shown it already).
        if (HoldsShowBack(*this))
            return false;
        StayAboveWindowsOnTop();
        // Shown at once, not held back until the window manager told the
        // frame (DialogFrame.h).
        ShowWithoutWaitingForFrame(*this);
        if (!m_fitted)
            PrepareFirstShow();
        else if (HasNewControls())
            TakeNewControls();
        // The toolkit fits a dialog fitted to its sizer again just after the
        // map: done now, the dialog is mapped at the size it keeps rather
        // than drawn and then grown.
        FitToSizerBeforeMap(*this);
        if (OpensOverOwner())
        {
            // Placed by its whole size, frame included: the frame is known
            // before the dialog is mapped, so it is drawn in its place.
            TakeFrameBeforeShow(*this);
            CentreOverOwnerNow();
            // Looked at once more when it is painted (PlaceAgainOverOwner).
            if (!m_placeWhenPainted)
                Bind(wxEVT_PAINT, &CProgramDialog::OnPaint, this);
            m_placeWhenPainted = true;
        }
        // Not the windows beneath through its frame until it is drawn.
        FillWithOwnColourUntilDrawn(*this);
    }
    // The toolkit's dialog fits a dialog too large for the screen here.
    return wxDialog::Show(show);
}

void CProgramDialog::StayAboveWindowsOnTop()
{
    // A dialog opened while a window that stays on top is shown (the
    // recorder) would open beneath it, its buttons hidden: it stays on top as
    // well, as the message boxes do, until it opens with no such window.
    const bool above = ShownWindowOnTop(this) != nullptr;
    const long style = GetWindowStyleFlag();
    if (above && !(style & wxSTAY_ON_TOP))
    {
        SetWindowStyleFlag(style | wxSTAY_ON_TOP);
        m_keptAboveOnTop = true;
    }
    else if (!above && m_keptAboveOnTop)
    {
        SetWindowStyleFlag(style & ~wxSTAY_ON_TOP);
        m_keptAboveOnTop = false;
    }
}

void CProgramDialog::SetTitle(const wxString& title)
{
    wxDialog::SetTitle(title);
    // A longer title may need a wider dialog; before the first show the
    // fit comes anyway.
    if (m_fitted && HasFlag(wxCAPTION) && TitleBarShortfall(this) > 0)
        FitLayout();
}

void CProgramDialog::FitLayout()
{
    if (!GetSizer())
    {
        FitFixedDialog(this);
        return;
    }
    if (HasFlag(wxCAPTION))
        WidenForTitle(this);
}

void CProgramDialog::TakeNewControls()
{
    m_newControlsQueued = false;
    FitLayout();
    AssignButtonRoles();
    RememberControls();
    if (IsShown() && OpensOverOwner())
        CentreOverOwnerNow();
}

void CProgramDialog::RememberControls()
{
    const std::vector<wxWindow*> controls = DialogControls(this);
    m_fittedControls.clear();
    m_fittedControls.insert(controls.begin(), controls.end());
}

bool CProgramDialog::HasNewControls() const
{
    for (const wxWindow* control : DialogControls(this))
        if (!m_fittedControls.count(control))
            return true;
    return false;
}

void CProgramDialog::OnControlCreated(wxWindowCreateEvent& event)
{
    event.Skip();
    wxWindow* control = event.GetWindow();
    // Before the first show every control is new anyway; the dialog's own
    // creation, and a control of another top-level window, are none of its
    // controls.
    if (!m_fitted || !control || control == this || wxGetTopLevelParent(control) != this ||
        m_fittedControls.count(control) || m_newControlsQueued)
        return;
    // Fitted once the dialog has built all of them.
    m_newControlsQueued = true;
    CallAfter(
        [this]
        {
            // One made and gone again meanwhile (a measuring probe, say)
            // leaves nothing new to fit.
            if (!m_newControlsQueued)
                return;
            m_newControlsQueued = false;
            if (HasNewControls())
                TakeNewControls();
        });
}

void CProgramDialog::OnControlDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    m_fittedControls.erase(event.GetWindow());
}

void CProgramDialog::PrepareFirstShow()
{
    m_fitted = true;
    // Fonts set on the controls count in the sizes they ask for from here on,
    // and a one-line field keeps the height it asks for now (once laid out
    // it would ask for more the taller it was made).
    SettleStylesBeforeShow(*this);
    if (GetSizer())
        HoldFieldHeights(this);
    FitLayout();
    AssignButtonRoles();
    RememberControls();
}

void CProgramDialog::AssignButtonRoles()
{
    wxButton* byDefault = FindOkButton();
    if (!byDefault)
        byDefault = FindCloseButton();
    if (byDefault)
        byDefault->SetDefault();
    // wxID_ANY: the dialog chose no escape id of its own.
    if (GetEscapeId() != wxID_ANY)
        return;
    wxButton* escape = FindCancelButton();
    if (!escape)
        escape = FindCloseButton();
    if (escape)
        SetEscapeId(escape->GetId());
}

void CProgramDialog::PlaceAgainOverOwner()
{
    // Once painted the dialog is mapped, and the toolkit knows its frame and
    // where the window manager put it: in its place, normally.
    RememberShownFrame(*this);
    if (GetPosition() == PlaceOverOwner(this, OffsetFromCentre()))
    {
        m_centredAt = GetPosition();
        m_keepCentred = true;
        return;
    }
    // A window manager that put it elsewhere, or the toolkit's window was
    // mapped where it was created. The toolkit sends no move to the place
    // it asked for last, hence the step aside first.
    CentreOverOwnerNow();
    const wxPoint at = m_centredAt;
    Move(at.x + 1, at.y);
    Move(at);
}

void CProgramDialog::CentreOverOwnerNow()
{
    Move(PlaceOverOwner(this, OffsetFromCentre()));
    m_centredAt = GetPosition();
    m_keepCentred = true;
}

void CProgramDialog::OnPaint(wxPaintEvent& event)
{
    event.Skip();
    Unbind(wxEVT_PAINT, &CProgramDialog::OnPaint, this);
    m_placeWhenPainted = false;
    CallAfter([this] { PlaceAgainOverOwner(); });
}

void CProgramDialog::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!m_keepCentred || GetPosition() != m_centredAt)
        return;
    // The move waits until the toolkit has finished the resize it is in (a
    // window manager may place the window by its request otherwise).
    CallAfter(
        [this]
        {
            if (!m_keepCentred || GetPosition() != m_centredAt)
                return;
            CentreOverOwnerNow();
        });
}

// F1 asks for help where the keyboard is, as the toolkit's help event does
// elsewhere; GTK sends none. The event travels from the focused control up
// to the dialog, which answers with its topic.
bool CProgramDialog::AskForHelp()
{
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* origin = focus && wxGetTopLevelParent(focus) == this ? focus : this;
    wxHelpEvent help(wxEVT_HELP, origin->GetId(), wxGetMousePosition(), wxHelpEvent::Origin_Keyboard);
    help.SetEventObject(origin);
    return origin->GetEventHandler()->ProcessEvent(help);
}

void CProgramDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
    {
        if (!AskForHelp())
            event.Skip();
        return;
    }
    auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    auto* button = dynamic_cast<wxButton*>(GetDefaultItem());
    // A value field takes Return itself to commit what was typed; the
    // toolkit then leaves the default button alone.
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.GetModifiers() != wxMOD_NONE || !field ||
        !field->HasFlag(wxTE_PROCESS_ENTER) || field->IsMultiLine() || wxGetTopLevelParent(field) != this ||
        !button)
    {
        event.Skip();
        return;
    }
    // Return commits the field, as it would have, and then presses the
    // default button, as Return in any other field does.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
    enter.SetEventObject(field);
    enter.SetString(field->GetValue());
    field->GetEventHandler()->ProcessEvent(enter);
    if (!IsShown() || GetDefaultItem() != button || !button->IsShownOnScreen() || !button->IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
