#include "TimedBusyMessage.h"

#include "BusyInfo.h"

CTimedBusyMessage::CTimedBusyMessage(wxWindow* parent) : m_parent(parent)
{
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, &CTimedBusyMessage::OnTimer, this);
}

CTimedBusyMessage::~CTimedBusyMessage()
{
    Hide();
}

void CTimedBusyMessage::Show(const wxString& message, int durationMs)
{
    Hide();
    m_busy = std::make_unique<CBusyInfo>(message, wxDefaultCoord, wxDefaultCoord, m_parent);
    m_timer.StartOnce(durationMs);
}

void CTimedBusyMessage::Hide()
{
    m_timer.Stop();
    m_busy.reset();
}

void CTimedBusyMessage::OnTimer(wxTimerEvent&)
{
    m_busy.reset();
}
