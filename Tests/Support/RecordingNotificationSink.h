// The main frame's notification senders as the sensor parameter tables call
// them, recorded instead of sent. Any thread.
#pragma once

#include "SensorParamServices.h"

#include <mutex>
#include <string>
#include <vector>

// Records every call as "<id>:<text>" (the notification ids of the main frame).
class CRecordingNotificationSink : public ISensorParamNotificationSink
{
public:
    void ForwardSensorParamToActiveWindow(const wxString& text) override { Record("6139", text); }
    void NotifyOnNumericalSensorUpdate(const wxString& text) override { Record("6140", text); }
    void PostTextToActiveWindow(const wxString& text) override { Record("6579", text); }
    void NotifyOnTriggerLevelChange(const wxString& channelName) override { Record("6759", channelName); }
    void PostTraceWindowUpdate() override { Record("6789", wxString()); }
    void NotifyOnTraceSensorUpdate(const wxString& text) override { Record("6799", text); }

    std::vector<std::string> Calls() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }

private:
    void Record(const char* id, const wxString& text)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(std::string(id) + ":" + text.ToStdString());
    }

    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};
