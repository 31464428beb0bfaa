#include "ShowWhenStarted.h"

#include "DialogFrame.h"
#include "FirstMapColour.h"
#include "MessageBoxes.h"

#include <wx/app.h>
#include <wx/toplevel.h>

namespace
{
CShowWhenStarted* g_waiting = nullptr;
// The start whose message windows wait for its end.
CShowWhenStarted* g_holding = nullptr;
} // namespace

CShowWhenStarted::~CShowWhenStarted()
{
    EndWait();
    if (g_holding == this)
    {
        g_holding = nullptr;
        SetHoldShowHandler(nullptr);
    }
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
    if (!g_holding)
    {
        g_holding = this;
        SetHoldShowHandler(&CShowWhenStarted::HoldUntilStarted);
    }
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

void CShowWhenStarted::Finish()
{
    ShowNow();
    if (g_holding != this)
        return;
    g_holding = nullptr;
    SetHoldShowHandler(nullptr);
    // Nothing of the start takes the keyboard any more (which raised the
    // window): its messages go up in front of it.
    std::vector<wxWeakRef<wxWindow>> held;
    held.swap(m_held);
    for (const wxWeakRef<wxWindow>& window : held)
        if (window && !window->IsBeingDeleted())
            window->Show();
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

bool CShowWhenStarted::HoldUntilStarted(wxWindow& window)
{
    if (!g_holding || &window == &g_holding->m_window)
        return false;
    g_holding->m_held.emplace_back(&window);
    return true;
}

void CShowWhenStarted::ShowWaitingWindow()
{
    if (g_waiting)
        g_waiting->ShowNow();
}
