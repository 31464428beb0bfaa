// Doubles and helpers for tests of the sensor-driver wrapper against the
// simulated driver library.
#pragma once

#include "DLSensorComm.h"
#include "KylSimControl.h"
#include "SensorDataAvailableEventHandler.h"
#include "SensorEventHandler.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/event.h>

namespace HvTest
{
// The main frame's side: records what the wrapper and the VISA layer report
// (on their threads).
class CRecordingSensorEventHandler : public ISensorEventHandler
{
public:
    void OnSensorError(int32_t sensorHandle, uint32_t errorCode) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_errors.emplace_back(sensorHandle, errorCode);
    }
    void OnSensorStateChanged(int32_t sensorHandle, int32_t state) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_states.emplace_back(sensorHandle, state);
    }
    void OnDeviceChanged() override { ++m_deviceChanges; }
    void OnVisaLayerFailed(const wxString& text) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_visaFailures.push_back({text, std::this_thread::get_id()});
    }

    std::vector<std::pair<int32_t, uint32_t>> Errors()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_errors;
    }
    std::vector<std::pair<int32_t, int32_t>> States()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_states;
    }
    int DeviceChanges() const { return m_deviceChanges; }
    struct SVisaFailure
    {
        wxString text;
        std::thread::id thread;
    };
    std::vector<SVisaFailure> VisaFailures()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_visaFailures;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int32_t, uint32_t>> m_errors;
    std::vector<std::pair<int32_t, int32_t>> m_states;
    std::vector<SVisaFailure> m_visaFailures;
    std::atomic<int> m_deviceChanges{0};
};

// An acquisition thread's side: counts the data-available notices.
class CCountingDataHandler : public ISensorDataAvailableEventHandler
{
public:
    void OnDataAvailable(int32_t, int32_t) override { ++m_count; }
    void Stop() override {}
    int Count() const { return m_count; }

private:
    std::atomic<int> m_count{0};
};

// Receives completion events on the GUI thread and keeps their ids in order.
class CCompletionRecorder : public wxEvtHandler
{
public:
    CCompletionRecorder() { Bind(wxEVT_BUTTON, &CCompletionRecorder::OnCompletion, this); }

    // A completion event that names this recorder.
    wxCommandEvent Event(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(this);
        return event;
    }
    const std::vector<int>& Ids() const { return m_ids; }

private:
    void OnCompletion(wxCommandEvent& event) { m_ids.push_back(event.GetId()); }

    std::vector<int> m_ids;
};

// The commands the simulated sensor received, one per line.
inline std::string CommandLog(const char* serial)
{
    const int32_t length = KylSimGetCommandLog(serial, nullptr, 0);
    std::string log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    KylSimGetCommandLog(serial, &log[0], static_cast<int32_t>(log.size()));
    log.resize(static_cast<size_t>(length > 0 ? length : 0));
    return log;
}

inline bool LogContains(const char* serial, const std::string& command)
{
    return CommandLog(serial).find(command + "\n") != std::string::npos;
}

// Runs the work on a thread of its own (as the device merge runs its
// set-up) and waits for it.
inline void RunOnWorker(const std::function<void()>& work)
{
    std::thread worker(work);
    worker.join();
}
} // namespace HvTest
