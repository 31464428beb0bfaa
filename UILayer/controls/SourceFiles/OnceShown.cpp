#include "OnceShown.h"

#include <wx/window.h>

#include <utility>

namespace
{
// The work waiting for its window's first idle time on screen. It unbinds
// itself when it has run (or when the window goes first) and then goes.
class COnceShownWork
{
public:
    COnceShownWork(wxWindow* window, std::function<void()> work) : m_window(window), m_work(std::move(work))
    {
        m_window->Bind(wxEVT_IDLE, &COnceShownWork::OnIdle, this);
        m_window->Bind(wxEVT_DESTROY, &COnceShownWork::OnDestroy, this);
    }

private:
    void Unbind()
    {
        m_window->Unbind(wxEVT_IDLE, &COnceShownWork::OnIdle, this);
        m_window->Unbind(wxEVT_DESTROY, &COnceShownWork::OnDestroy, this);
    }

    void OnIdle(wxIdleEvent& event)
    {
        event.Skip();
        if (!m_window->IsShownOnScreen())
            return;
        Unbind();
        // The work runs after this idle event, not inside it: a layout that
        // sends the window events at once would otherwise be handled while
        // the toolkit still walks the window's handlers, two of them just
        // unbound.
        m_window->CallAfter(std::move(m_work));
        delete this;
    }

    void OnDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        Unbind();
        delete this;
    }

    wxWindow* m_window;
    std::function<void()> m_work;
};
} // namespace

void RunOnceShown(wxWindow* window, std::function<void()> work)
{
    if (window && work)
        new COnceShownWork(window, std::move(work));
}

void ForgetBestSizes(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        child->InvalidateBestSize();
        ForgetBestSizes(child);
    }
}
