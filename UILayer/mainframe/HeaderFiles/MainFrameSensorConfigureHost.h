// The main window's answers to the sensor configuration. The acquisition
// threads of VISA channels ask about the measuring flag and the user's mouse
// while they wait for a result; those answers come from flags that the GUI
// thread keeps, so no toolkit call happens on their threads.
#pragma once

#include "SensorConfigureHost.h"

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <atomic>

class CUIMainFrame;

class CMainFrameSensorConfigureHost : public ISensorConfigureHost, private wxEventFilter
{
public:
    explicit CMainFrameSensorConfigureHost(CUIMainFrame& frame);
    ~CMainFrameSensorConfigureHost() override;

    CMainFrameSensorConfigureHost(const CMainFrameSensorConfigureHost&) = delete;
    CMainFrameSensorConfigureHost& operator=(const CMainFrameSensorConfigureHost&) = delete;

    const CGlobalConfig* GetGlobalConfig() override;
    // The gate of the active window when it is a gated window; asked on the
    // GUI thread while a window starts its channels (0 on any other thread).
    int GetActiveGatedWindowGate() override;
    bool IsMeasuring() override;
    bool IsLeftMouseButtonDown() override { return m_leftButtonDown.load(std::memory_order_relaxed); }
    bool IsTriggerDialogOpen() override { return m_triggerDialogOpen.load(std::memory_order_relaxed); }
    HvZOR::CMessageStorage* GetSensorErrorStore() override;
    void ReportSensorAnswering(CChannelNode& node, bool answering) override;
    void ReportSensorDataReadable(CChannelNode& node, bool readable) override;

    // The trigger settings dialog says when it opens and closes.
    void SetTriggerDialogOpen(bool open) { m_triggerDialogOpen.store(open, std::memory_order_relaxed); }

private:
    // Sees every mouse button event of the program on the GUI thread.
    int FilterEvent(wxEvent& event) override;

    CUIMainFrame& m_frame;
    std::atomic<bool> m_leftButtonDown{false};
    std::atomic<bool> m_triggerDialogOpen{false};
};
