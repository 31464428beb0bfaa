#include "ProgramDialog.h"

#include "DialogControls.h"
#include "DialogScreenFit.h"
#include "FixedLayoutFit.h"
#include "OnceShown.h"
#include "OwnerCentring.h"
#include "TitleBarFit.h"

#include <wx/button.h>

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
}

CProgramDialog::~CProgramDialog()
{
    Unbind(wxEVT_SIZE, &CProgramDialog::OnSize, this);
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
        if (!m_fitted)
            PrepareFirstShow();
        if (OpensOverOwner())
        {
            CentreOverOwnerNow();
            // Placed once more when it is painted (PlaceAgainOverOwner).
            if (!m_placeWhenPainted)
                Bind(wxEVT_PAINT, &CProgramDialog::OnPaint, this);
            m_placeWhenPainted = true;
        }
    }
    // The toolkit's dialog fits a dialog too large for the screen here.
    return wxDialog::Show(show);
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

void CProgramDialog::ControlsRebuilt()
{
    if (!m_fitted)
        return;
    FitLayout();
    AssignButtonRoles();
    if (IsShown() && OpensOverOwner())
        CentreOverOwnerNow();
}

void CProgramDialog::PrepareFirstShow()
{
    m_fitted = true;
    FitLayout();
    AssignButtonRoles();
    if (FitsAgainOnceShown())
        RunOnceShown(this,
                     [this]
                     {
                         ForgetBestSizes(this);
                         FitLayout();
                         if (OpensOverOwner())
                             CentreOverOwnerNow();
                     });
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
    // The toolkit may create the window, wait for the window manager's
    // frame sizes and only then map it: mapped so, the window lies where
    // it was created (the screen's top-left corner) and the place asked for
    // before is lost. Once the dialog is painted it is mapped, and a move
    // of a mapped window is honoured. The toolkit sends no move to the
    // place it believes the window has, hence the step aside first.
    CentreOverOwnerNow();
    const wxPoint at = m_centredAt;
    Move(at.x + 1, at.y);
    Move(at);
}

void CProgramDialog::CentreOverOwnerNow()
{
    CentreOverOwner(this);
    const wxPoint offset = OffsetFromCentre();
    if (offset != wxPoint(0, 0))
        Move(GetPosition() + offset);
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
