// Notices from the main window to the active measurement window about a
// sensor's state and errors, and the colour refresh of every window.
#include "UIMainFrame.h"

#include <wx/aui/tabmdi.h>

namespace
{
constexpr int NOTIFY_CHANNEL_STATE_CHANGE = 6549;
constexpr int NOTIFY_SENSOR_ERROR_CHANGE = 6559;
} // namespace

void CUIMainFrame::NotifyOnSensorError(int sensorId, bool flag)
{
    wxCommandEvent event(wxEVT_BUTTON, NOTIFY_SENSOR_ERROR_CHANGE);
    event.SetInt(sensorId);
    event.SetExtraLong(flag ? 1 : 0);
    TellActiveWindow(event);
}

void CUIMainFrame::NotifyOnChannelStateChange(int sensorId)
{
    wxCommandEvent event(wxEVT_BUTTON, NOTIFY_CHANNEL_STATE_CHANGE);
    event.SetInt(sensorId);
    TellActiveWindow(event);
}

void CUIMainFrame::TellActiveWindow(wxCommandEvent& event)
{
    // Windows are touched on the GUI thread only, and not once the frame
    // closes.
    if (!wxThread::IsMain() || m_closing)
        return;
    // The notice stays with the window (unhandled, it would come back here).
    event.StopPropagation();
    if (wxAuiMDIChildFrame* window = GetActiveChild())
        window->GetEventHandler()->ProcessEvent(event);
}

void CUIMainFrame::RefreshMeasWindowColours()
{
    for (IMeasWindow* window : SnapshotMeasWindows())
        window->ReloadColours();
}
