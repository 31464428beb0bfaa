#include "CloseRequest.h"

#include "MEVAHelp.h"
#include "ModalDialogTracker.h"

#include <utility>

namespace
{
// How often the request looks again whether the dialogs have ended and the
// program is ready to close.
constexpr int RETRY_MS = 20;
} // namespace

CCloseRequest::CCloseRequest(CModalDialogTracker& dialogs, std::function<void()> close,
                             std::function<bool()> ready)
    : m_dialogs(dialogs), m_close(std::move(close)), m_ready(std::move(ready))
{
    m_retry.SetOwner(this);
    Bind(wxEVT_TIMER, &CCloseRequest::OnTimer, this);
}

CCloseRequest::~CCloseRequest()
{
    m_retry.Stop();
}

void CCloseRequest::Request()
{
    if (m_pending)
        return;
    m_pending = true;
    Step();
}

void CCloseRequest::Step()
{
    // A popup menu is innermost, also over a dialog.
    if (m_dialogs.HasOpenPopupMenu())
    {
        m_dialogs.ClosePopupMenus();
        m_retry.StartOnce(RETRY_MS);
        return;
    }
    if (m_dialogs.HasOpenDialog())
    {
        // The help viewer beside a modal dialog closes first, as its close
        // box would close it (it keeps its place in the settings); the
        // dialog at the next look.
        if (CMEVAHelp::CloseViewer())
        {
            m_retry.StartOnce(RETRY_MS);
            return;
        }
        // The ended dialog's loop returns once this handler is left; the
        // next look comes from whatever loop runs then.
        m_dialogs.EndInnermostDialog();
        m_retry.StartOnce(RETRY_MS);
        return;
    }
    if (m_ready && !m_ready())
    {
        m_retry.StartOnce(RETRY_MS);
        return;
    }
    m_pending = false;
    if (m_close)
        m_close();
}

void CCloseRequest::OnTimer(wxTimerEvent&)
{
    Step();
}
