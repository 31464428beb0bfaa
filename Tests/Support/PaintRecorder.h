// Every region a window was painted in, from the toolkit's paint events. A
// test clears the region, does something, and asks the window to paint what
// is invalid at once (wxWindow::Update) to see what was repainted.
#pragma once

#include <wx/region.h>
#include <wx/window.h>

namespace HvTest
{
struct SPaintRecorder
{
    explicit SPaintRecorder(wxWindow* window) : m_window(window)
    {
        m_window->Bind(wxEVT_PAINT, &SPaintRecorder::OnPaint, this);
    }
    ~SPaintRecorder() { m_window->Unbind(wxEVT_PAINT, &SPaintRecorder::OnPaint, this); }
    SPaintRecorder(const SPaintRecorder&) = delete;
    SPaintRecorder& operator=(const SPaintRecorder&) = delete;

    void OnPaint(wxPaintEvent& event)
    {
        m_painted.Union(m_window->GetUpdateRegion());
        ++m_paints;
        event.Skip();
    }
    // Paints what is invalid now and tells whether the rectangle was painted
    // whole since the last Clear.
    bool PaintedNow(const wxRect& rect)
    {
        m_window->Update();
        return m_painted.Contains(rect) == wxInRegion;
    }
    void Clear() { m_painted.Clear(); }

    wxWindow* m_window;
    wxRegion m_painted;
    int m_paints = 0;
};
} // namespace HvTest
