#include "ShowWhenStarted.h"

#include "DialogFrame.h"
#include "FirstMapColour.h"
#include "MessageBoxes.h"

#include <wx/app.h>
#include <wx/toplevel.h>

namespace
{
CShowWhenStarted* g_waiting = nullptr;
} // namespace

CShowWhenStarted::~CShowWhenStarted()
{
    EndWait();
    if (m_hooked)
        Unregister();
}

void CShowWhenStarted::Begin(std::chrono::milliseconds longestWait)
{
    if (m_window.IsShown() || g_waiting)
        return;
    m_waiting = true;
    g_waiting = this;
    SetBeforeBoxHandler(&CShowWhenStarted::ShowWaitingWindow);
    // The windows are laid out in the client area the window will have on
    // screen: the window manager's frame is known before, and the window
    // keeps its whole size (DialogFrame.h).
    const wxSize outerSize = m_window.GetSize();
    TakeFrameBeforeShow(m_window);
    m_window.SetSize(outerSize);
    if (!m_hooked)
    {
        Register();
        m_hooked = true;
    }
    StartOnce(static_cast<int>(longestWait.count()));
    // The start's work waits in the event queue; nothing on screen would
    // wake the loop for it while the window is hidden.
    wxWakeUpIdle();
}

void CShowWhenStarted::ShowNow()
{
    if (!m_waiting)
        return;
    EndWait();
    // Its frame known, the window is mapped at once.
    ShowWithoutWaitingForFrame(m_window);
    FillWithOwnColourUntilDrawn(m_window);
    m_window.Show(true);
}

void CShowWhenStarted::EndWait()
{
    m_waiting = false;
    Stop();
    if (g_waiting == this)
    {
        g_waiting = nullptr;
        SetBeforeBoxHandler(nullptr);
    }
    // The dialog hook stays registered (its list may be being walked when a
    // dialog shows the window); it does nothing from now on.
}

int CShowWhenStarted::Enter(wxDialog*)
{
    ShowNow();
    return wxID_NONE;
}

void CShowWhenStarted::ShowWaitingWindow()
{
    if (g_waiting)
        g_waiting->ShowNow();
}
