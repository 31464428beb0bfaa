// Keeps the modal dialogs that run now, innermost last, and ends them on
// request as their Cancel would. A modal dialog often lives on its caller's
// stack and runs a nested event loop there: the program must not destroy its
// windows under it, so a request to end the program ends the dialogs first
// (see CCloseRequest). A popup menu runs a nested loop on its caller's
// stack too: the open ones are kept as well, and closed on request as Escape
// would close them. GUI thread only.
#pragma once

#include <wx/modalhook.h>

#include <memory>
#include <vector>

class wxMenu;

// Whether a modal dialog of the toolkit runs now (a dialog of the program, a
// message box, a file chooser), whoever showed it. GUI thread only.
bool IsModalDialogRunning();

class CModalDialogTracker : public wxModalDialogHook
{
public:
    // Registers itself with the toolkit for its lifetime.
    CModalDialogTracker();
    ~CModalDialogTracker() override;

    CModalDialogTracker(const CModalDialogTracker&) = delete;
    CModalDialogTracker& operator=(const CModalDialogTracker&) = delete;

    bool HasOpenDialog() const { return !m_open.empty(); }
    int GetOpenDialogCount() const { return static_cast<int>(m_open.size()); }
    // Ends the innermost dialog not yet asked to end; false when there is
    // none. The dialog counts as open until its modal run has returned.
    bool EndInnermostDialog();

    bool HasOpenPopupMenu() const { return !m_popupMenus.empty(); }
    // Closes every open popup menu; their callers' runs return afterwards.
    void ClosePopupMenus();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct SOpenDialog
    {
        wxDialog* dialog;
        bool endRequested;
    };
    std::vector<SOpenDialog> m_open;

    // Sees every popup menu open and close, whoever shows it.
    class CPopupMenuWatch;
    std::unique_ptr<CPopupMenuWatch> m_popupWatch;
    std::vector<wxMenu*> m_popupMenus;
};
