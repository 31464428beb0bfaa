// The base of every dialog of the program, between the toolkit's dialog and
// ours. What all dialogs do alike is done here, once:
// - Before its first show the dialog is fitted to its controls (FitLayout):
//   one laid out by a sizer keeps the sizer's size, one whose controls sit
//   at fixed places gets the sizes the toolkit needs (FitFixedDialog). A
//   dialog with a title bar is wide enough for its whole title, also after
//   a new title. Its controls are measured as the screen will show them,
//   one-line fields held at the height they ask for before the show
//   (HoldFieldHeights), and the fit to its sizer that the toolkit does again
//   just after the map is done before it (FitBeforeMap.h).
// - The OK button (in a dialog without one, Close) is the default button:
//   Return in a field presses it. A value field that takes Return itself
//   (wxTE_PROCESS_ENTER, to commit what was typed) commits first.
// - Escape and the close box press Cancel (without one, Close), unless the
//   dialog chose an escape id itself. Without either the toolkit's rule
//   stays: Escape presses OK.
// - While a window that stays on top of the others is shown (the recorder),
//   the dialog stays on top too, so that it opens over it, as the message
//   boxes do. One shown while the start keeps the main window off screen
//   goes up once the main window has (HoldsShowBack in MessageBoxes.h).
// - Every time it is shown it opens centred over its owner, drawn in its
//   place: its size and its frame (DialogFrame.h) are settled before it is
//   mapped, so the window manager puts it where it stays; until its first
//   frame is drawn it shows its own colour (FirstMapColour.h). Once painted it is
//   looked at again (a window manager may have put it elsewhere), and it is
//   centred again when the toolkit grows it, until something else places
//   it.
// - F1 sends the help event from the control that has the keyboard (GTK
//   sends none): the dialog answers it with its help topic.
// - A dialog taller or wider than the room the screen leaves it scrolls its
//   page and keeps OK, Cancel and Apply in view (DialogScreenFit.h).
// - A dialog that builds new controls after its first show (the sensors
//   changed under it) is fitted again once they are on screen, or when it is
//   next shown: its new buttons take their roles, and a dialog on screen is
//   centred again. A control made and destroyed meanwhile is none.
// Buttons are found by their standard ids (wxID_OK, wxID_CANCEL,
// wxID_CLOSE), whatever their labels say. A dialog
// that needs something else overrides the one virtual function below that
// says so. GUI thread only.
#pragma once

#include <wx/dialog.h>

#include <unordered_set>

class wxButton;

class CProgramDialog : public wxDialog
{
public:
    CProgramDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxS("dialog"));
    ~CProgramDialog() override;

    bool Show(bool show = true) override;
    void SetTitle(const wxString& title) override;

    // The buttons the rules above found (null when the dialog has none).
    wxButton* FindOkButton() const;
    wxButton* FindCancelButton() const;
    wxButton* FindCloseButton() const;

protected:
    // Sizes the dialog to its controls: before the first show, after a
    // title it is too narrow for, and for controls built after the first
    // show. Leaves it wide enough for its title.
    virtual void FitLayout();
    // Whether the dialog opens centred over its owner.
    virtual bool OpensOverOwner() const { return true; }
    // How far from the centre over its owner the dialog opens (a dialog of
    // which several may be open at once steps aside so none hides another).
    virtual wxPoint OffsetFromCentre() const { return wxPoint(0, 0); }

private:
    void PrepareFirstShow();
    void StayAboveWindowsOnTop();
    // The treatment of the first show, for controls built after it.
    void TakeNewControls();
    void RememberControls();
    bool HasNewControls() const;
    void OnControlCreated(wxWindowCreateEvent& event);
    void OnControlDestroyed(wxWindowDestroyEvent& event);
    void AssignButtonRoles();
    // Moves the dialog to its place over its owner, unless it lies there.
    void CentreOverOwnerNow();
    void PlaceAgainOverOwner();
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    bool AskForHelp();
    void OnPaint(wxPaintEvent& event);

    bool m_fitted = false;
    // Made to stay on top while a window that stays on top was shown.
    bool m_keptAboveOnTop = false;
    // Where the dialog was centred last; a dialog found elsewhere since was
    // moved by the user (or the window manager) and stays where it is.
    wxPoint m_centredAt = wxDefaultPosition;
    bool m_keepCentred = false;
    // Opened and not yet painted (the window manager places it meanwhile):
    // the paint handler is bound.
    bool m_placeWhenPainted = false;
    // The controls the dialog had when it was last fitted (each forgotten
    // when it goes, so a new control at its address counts as new), and
    // whether the fit for new ones is queued.
    std::unordered_set<const wxWindow*> m_fittedControls;
    bool m_newControlsQueued = false;
};
