// Notices from the main window to the active measurement window about a
// sensor's state and errors, and the colour refresh of every window.
#include "UIMainFrame.h"

#include <wx/aui/tabmdi.h>

namespace
{
constexpr int NOTIFY_CHANNEL_STATE_CHANGE = 6549;
constexpr int NOTIFY_SENSOR_ERROR_CHANGE = 6559;
} // namespace

void CUIMainFrame::NotifyOnSensorError(int sensorHandle, bool flag)
{
    if (!wxThread::IsMain() || m_closing)
        return;
    wxAuiMDIChildFrame* window = GetActiveChild();
    if (!window)
        return;
    wxCommandEvent event(wxEVT_BUTTON, NOTIFY_SENSOR_ERROR_CHANGE);
    event.SetInt(sensorHandle);
    event.SetExtraLong(flag ? 1 : 0);
    window->GetEventHandler()->ProcessEvent(event);
}

void CUIMainFrame::NotifyOnChannelStateChange(int sensorHandle)
{
    if (!wxThread::IsMain() || m_closing)
        return;
    wxAuiMDIChildFrame* window = GetActiveChild();
    if (!window)
        return;
    wxCommandEvent event(wxEVT_BUTTON, NOTIFY_CHANNEL_STATE_CHANGE);
    event.SetInt(sensorHandle);
    window->GetEventHandler()->ProcessEvent(event);
}

void CUIMainFrame::RefreshMeasWindowColours()
{
    // Each measurement window reloads its colours; the window list arrives
    // with the measurement windows, until then there is none to refresh.
}
