// Ends the program as its close box would once no modal dialog or popup
// menu runs: the request (SIGTERM, the end of the session) first closes the
// open popup menus as Escape would and ends the open modal dialogs,
// innermost first, as their Cancel would, and runs the close only when their
// loops have returned, so that the close never destroys a window that still
// runs on its caller's stack. A request that comes while the program is not
// ready to close (still starting) waits until it is. GUI thread only.
#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>

class CModalDialogTracker;

class CCloseRequest : public wxEvtHandler
{
public:
    // close: what ends the program (the main window's close); ready: whether
    // it may run now (null: always).
    CCloseRequest(CModalDialogTracker& dialogs, std::function<void()> close,
                  std::function<bool()> ready = nullptr);
    ~CCloseRequest() override;

    CCloseRequest(const CCloseRequest&) = delete;
    CCloseRequest& operator=(const CCloseRequest&) = delete;

    // A request while one is pending changes nothing.
    void Request();
    bool IsPending() const { return m_pending; }

private:
    void Step();
    void OnTimer(wxTimerEvent& event);

    CModalDialogTracker& m_dialogs;
    std::function<void()> m_close;
    std::function<bool()> m_ready;
    wxTimer m_retry;
    bool m_pending = false;
};
