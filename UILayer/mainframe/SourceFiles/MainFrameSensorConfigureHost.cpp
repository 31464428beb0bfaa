#include "MainFrameSensorConfigureHost.h"

#include "ChannelNode.h"
#include "GateSettingsPlan.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "MeasWindowList.h"
#include "UIMainFrame.h"

#include <wx/thread.h>

CMainFrameSensorConfigureHost::CMainFrameSensorConfigureHost(CUIMainFrame& frame) : m_frame(frame)
{
    wxEvtHandler::AddFilter(this);
}

CMainFrameSensorConfigureHost::~CMainFrameSensorConfigureHost()
{
    wxEvtHandler::RemoveFilter(this);
}

const CGlobalConfig* CMainFrameSensorConfigureHost::GetGlobalConfig()
{
    return m_frame.GetGlobalConfig();
}

int CMainFrameSensorConfigureHost::GetActiveGatedWindowGate()
{
    if (!wxIsMainThread())
        return 0;
    IMeasWindow* active = m_frame.GetActiveMeasWindowEntry();
    if (!active || GetMeasWindowKind(active) != MEAS_WINDOW_GATED)
        return 0;
    const auto* gated = dynamic_cast<const IGateConfiguredWindow*>(active);
    return gated ? gated->GetGateNumber() : 0;
}

bool CMainFrameSensorConfigureHost::IsMeasuring()
{
    return m_frame.IsMeasuring();
}

HvZOR::CMessageStorage* CMainFrameSensorConfigureHost::GetSensorErrorStore()
{
    return &m_frame.GetMessageStore(CUIMainFrame::STORE_SENSOR_ERRORS);
}

void CMainFrameSensorConfigureHost::ReportSensorAnswering(CChannelNode& node, bool answering)
{
    m_frame.OnSensorAnswering(node.GetSensorId(), answering);
}

void CMainFrameSensorConfigureHost::ReportSensorDataReadable(CChannelNode& node, bool readable)
{
    m_frame.OnSensorDataReadable(node.GetSensorId(), readable);
}

int CMainFrameSensorConfigureHost::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK)
        m_leftButtonDown.store(true, std::memory_order_relaxed);
    else if (type == wxEVT_LEFT_UP || type == wxEVT_MOUSE_CAPTURE_LOST)
        m_leftButtonDown.store(false, std::memory_order_relaxed);
    return Event_Skip;
}
