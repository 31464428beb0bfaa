// The main window's two timers: the refresh timer, which runs while channels
// exist and keeps the sensor message stores current, and the load timer,
// which lets the channel manager follow the computer's load.
#include "UIMainFrame.h"

#include "ChannelList.h"
#include "LLChannelManager.h"
#include "MainFrameIds.h"
#include "SensorMessageAgeing.h"
#include "UIStatusBar.h"

#include <wx/app.h>

namespace
{
constexpr int TIMER_PERIOD_MS = 1000;
} // namespace

void CUIMainFrame::OnTimer(wxTimerEvent& event)
{
    switch (event.GetId())
    {
    case ID_TIMER_REFRESH:
        OnRefreshTick();
        break;
    case ID_TIMER_SECOND:
        m_channelManager->AdaptToCpuUsage();
        break;
    default:
        event.Skip();
        break;
    }
}

void CUIMainFrame::OnRefreshTick()
{
    KeepVisaSensorFaults();
    const HvZOR::SSensorMessageRefresh refresh =
        HvZOR::RefreshSensorMessages(*m_messageStores[STORE_SENSOR_ERRORS],
                                     *m_messageStores[STORE_SENSOR_STATES], *m_messageStores[STORE_STAGING]);
    if (refresh.ErrorsRemoved)
        NotifyOnSensorError(-1, false);
    for (const int sensorId : refresh.PromotedSensorIds)
        NotifyOnChannelStateChange(sensorId);
}

void CUIMainFrame::UpdateRefreshTimer(CChannelList* channelList)
{
    if (channelList && channelList->GetFirstConnectedNode())
    {
        if (!m_refreshTimer.IsRunning())
            m_refreshTimer.Start(TIMER_PERIOD_MS, wxTIMER_CONTINUOUS);
    }
    else
    {
        m_refreshTimer.Stop();
    }
}

void CUIMainFrame::ShowStatusText(const wxString& text, int field)
{
    if (!wxThread::IsMain())
    {
        CallAfter([this, text, field] { ShowStatusText(text, field); });
        return;
    }
    if (m_statusBar && field >= 0 && field < CUIStatusBar::FIELD_COUNT)
        m_statusBar->SetStatusText(text, field);
}
