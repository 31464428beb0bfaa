/*
 * Closing this frame only hides it as long as the close can be refused, so the owner ends it
 * through DestroyWindow.
 */
#include "RecorderFrame.h"

CRecorderFrame::CRecorderFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                               const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style)
{
    Bind(wxEVT_CLOSE_WINDOW, &CRecorderFrame::OnClose, this);
}

void CRecorderFrame::DestroyWindow()
{
    // Recording ends first, while the window still exists; Destroy merely queues the deletion.
    StopRecording();
    Hide();
    Destroy();
}

void CRecorderFrame::OnClose(wxCloseEvent& event)
{
    // The owning measurement window keeps the recorder for its whole life.
    if (event.CanVeto())
    {
        event.Veto();
        Hide();
        return;
    }
    Destroy();
}
