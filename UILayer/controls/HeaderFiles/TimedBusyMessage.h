// A short message in a busy window that goes away by itself after a while,
// without holding up the GUI thread: the main loop serves events (the device
// chain, sensor events, timers, a close) while it is shown. A newer message
// replaces one still shown. GUI thread only.
#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <memory>

class CBusyInfo;
class wxWindow;

class CTimedBusyMessage : public wxEvtHandler
{
public:
    explicit CTimedBusyMessage(wxWindow* parent);
    ~CTimedBusyMessage() override;

    CTimedBusyMessage(const CTimedBusyMessage&) = delete;
    CTimedBusyMessage& operator=(const CTimedBusyMessage&) = delete;

    void Show(const wxString& message, int durationMs);
    // Takes the message away now; nothing happens when none is shown.
    void Hide();
    // The busy window of the message shown, or null.
    CBusyInfo* GetBusyInfo() const { return m_busy.get(); }

private:
    void OnTimer(wxTimerEvent& event);

    wxWindow* m_parent = nullptr;
    std::unique_ptr<CBusyInfo> m_busy;
    wxTimer m_timer;
};
