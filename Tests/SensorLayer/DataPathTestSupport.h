// Doubles and a channel of buffers for the tests of the acquisition and
// processing threads.
#pragma once

#include "AcquisitionChannelAccess.h"
#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelNode.h"
#include "DLSensorComm.h"
#include "LLChannelManager.h"
#include "MeasurementResultClient.h"
#include "MeasurementStartConfig.h"
#include "ProcessThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/thread.h>

namespace HvTest
{
// The channel manager's side: the node of the channel and scripted VISA
// fetches. The fetches run on the acquisition thread.
class CFakeChannelAccess : public IAcquisitionChannelAccess
{
public:
    explicit CFakeChannelAccess(CChannelNode* node = nullptr) : m_node(node) {}
    // Before the acquisition thread starts.
    void SetNode(CChannelNode* node) { m_node = node; }

    CChannelNode* FindAcquisitionNode(uint32_t sensorHandle) override
    {
        return m_node && m_node->SensorHandle == sensorHandle ? m_node : nullptr;
    }
    void FetchScalarVisa(CChannelNode*, const std::atomic<bool>& stop, float& value) override
    {
        Fetching(stop);
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_scalarValid)
            value = m_scalar;
    }
    void FetchTraceVisa(CChannelNode*, const std::atomic<bool>& stop, std::vector<float>& values) override
    {
        Fetching(stop);
        std::lock_guard<std::mutex> guard(m_mutex);
        values.assign(m_list.begin(), m_list.end());
    }
    void FetchStatisticsVisa(CChannelNode*, const std::atomic<bool>& stop,
                             std::vector<float>& values) override
    {
        FetchTraceVisa(nullptr, stop, values);
    }

    void SetScalar(float value, bool valid = true)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_scalar = value;
        m_scalarValid = valid;
    }
    void SetList(const std::vector<float>& values)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_list = values;
    }
    // A fetch then waits until the stop flag is set before it gives up.
    void HoldFetchesUntilStopped() { m_holdUntilStopped = true; }
    int FetchCount() const { return m_fetches; }
    bool WasHeld() const { return m_held; }

private:
    void Fetching(const std::atomic<bool>& stop)
    {
        ++m_fetches;
        if (!m_holdUntilStopped)
            return;
        m_held = true;
        while (!stop.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    CChannelNode* m_node;
    std::mutex m_mutex;
    float m_scalar = 0.0f;
    bool m_scalarValid = false;
    std::vector<float> m_list;
    std::atomic<bool> m_holdUntilStopped{false};
    std::atomic<bool> m_held{false};
    std::atomic<int> m_fetches{0};
};

// The driver wrapper without a driver: array results are scripted and handed
// out in order, as the driver's result queue would. The acquisition thread
// is woken by the test (OnDataAvailable).
class CScriptedSensorComm : public CDLSensorComm
{
public:
    static constexpr int32_t FloatArray = 4;
    static constexpr int32_t AuxArrays = 11;

    struct SResult
    {
        int32_t type;
        std::vector<float> values; // each array of an auxiliary result holds these
        int32_t delivered;         // values the getter delivers; below the length: a short delivery
    };

    // A result of n values, all of the given value.
    void Queue(int32_t type, size_t n, float value, int32_t delivered = -1)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_queue.push_back(
            {type, std::vector<float>(n, value), delivered < 0 ? static_cast<int32_t>(n) : delivered});
    }
    // Results handed to the acquisition thread so far.
    int Taken() const { return m_taken.load(); }

    uint32_t GetData(int32_t, int32_t* type, int32_t* group, int32_t* param) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_queue.empty())
            return SENSOR_STATUS_NO_RESULT;
        m_current = m_queue.front();
        m_queue.pop_front();
        *type = m_current.type;
        *group = 0;
        *param = 0;
        ++m_taken;
        return 0;
    }
    uint32_t GetFloatArrayLength(int32_t, int32_t* length) override
    {
        *length = static_cast<int32_t>(m_current.values.size());
        return 0;
    }
    uint32_t GetFloatArray(int32_t, int32_t count, float* buffer, int32_t* read) override
    {
        const int32_t n = std::min(count, m_current.delivered);
        std::copy(m_current.values.begin(), m_current.values.begin() + n, buffer);
        if (read)
            *read = n;
        return 0;
    }
    uint32_t GetAuxFloatArrayLength(int32_t sensorHandle, int32_t* length) override
    {
        return GetFloatArrayLength(sensorHandle, length);
    }
    uint32_t GetAuxFloatArray(int32_t sensorHandle, float* first, float* second, float* third, int32_t count,
                              int32_t* read) override
    {
        GetFloatArray(sensorHandle, count, first, read);
        GetFloatArray(sensorHandle, count, second, read);
        return GetFloatArray(sensorHandle, count, third, read);
    }
    uint32_t DiscardResult(int32_t) override { return 0; }
    uint32_t EmptyAllBuffers(int32_t) override { return 0; }

private:
    std::mutex m_mutex;
    std::deque<SResult> m_queue;
    SResult m_current{FloatArray, {}, 0}; // read on the acquisition thread only
    std::atomic<int> m_taken{0};
};

// The statistics window's client: keeps what it receives.
class CRecordingResultClient : public IMeasurementResultClient
{
public:
    struct SResult
    {
        int clientValue;
        float first, second, third;
    };
    void ReportResult(int clientValue, float first, float second, float third) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_results.push_back({clientValue, first, second, third});
    }
    std::vector<SResult> Results()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_results;
    }

private:
    std::mutex m_mutex;
    std::vector<SResult> m_results;
};

// What a measurement window holds for a channel it starts through the
// channel manager, with reads of the channel's buffers under its lock.
struct SChannelConsumer
{
    wxSemaphore Wake{0};
    wxCriticalSection* ProcessedLock = nullptr;
    std::atomic<unsigned char> NewData{0};
    std::atomic<int> UnitMode{0};
    CBuffers* Processed = nullptr;

    // Starts the channel on the manager as a window does, with this
    // consumer's wake, lock and flags; the processed buffer or null.
    CBuffers* StartOn(CLLChannelManager& manager, const char* name, int mode, CMeasurementStartConfig& start,
                      intptr_t key)
    {
        return manager.StartChannel(name, mode, &start, &Wake, &ProcessedLock, &NewData, &UnitMode, key);
    }

    uint32_t Count(CBuffers* buffer)
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, ProcessedLock, "SChannelConsumer::Count", __LINE__);
        return buffer->GetCount();
    }
    std::vector<double> Take(CBuffers* buffer, uint32_t count)
    {
        std::vector<double> values(count);
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, ProcessedLock, "SChannelConsumer::Take", __LINE__);
        if (!buffer->Read(values.data(), count))
            values.clear();
        return values;
    }
};

// The buffers, locks and signals of one started channel, and the consumer's
// fields, as the channel manager and the window would hold them.
struct SChannelBuffers
{
    static constexpr uint32_t Capacity = 307200;

    SChannelBuffers()
        : Raw(Capacity, "RawDataBuffer for A"), Processed(Capacity, "ProcessedDataBuffer for A"),
          Visualization(Capacity, "VisualizationBuffer for A")
    {
        RawLock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_RAW_BUFFER);
        ProcessedLock = CCSRepository::GetInstance()->CreateLock(CS_CATEGORY_PROCESSED_BUFFER);
    }
    ~SChannelBuffers()
    {
        CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_RAW_BUFFER, RawLock);
        CCSRepository::GetInstance()->ReleaseLock(CS_CATEGORY_PROCESSED_BUFFER, ProcessedLock);
    }

    // Values of a buffer, taken under its lock.
    std::vector<double> Take(CBuffers& buffer, wxCriticalSection* lock, uint32_t count)
    {
        std::vector<double> values(count);
        CCSLock guard(&buffer == &Raw ? CS_CATEGORY_RAW_BUFFER : CS_CATEGORY_PROCESSED_BUFFER, lock,
                      "SChannelBuffers::Take", __LINE__);
        if (!buffer.Read(values.data(), count))
            values.clear();
        return values;
    }
    uint32_t Count(CBuffers& buffer, wxCriticalSection* lock)
    {
        CCSLock guard(&buffer == &Raw ? CS_CATEGORY_RAW_BUFFER : CS_CATEGORY_PROCESSED_BUFFER, lock,
                      "SChannelBuffers::Count", __LINE__);
        return buffer.GetCount();
    }

    CBuffers Raw;
    CBuffers Processed;
    CBuffers Visualization;
    wxCriticalSection* RawLock = nullptr;
    wxCriticalSection* ProcessedLock = nullptr;
    wxSemaphore ProcessingWake;
    wxSemaphore Consumer;
    std::atomic<int> UnitMode{2};
    std::atomic<unsigned char> NewData{0};
};

// Tests compare snapshots of the process's threads (ProcessThreads.h) rather
// than counts: a thread of the toolkit or the system may end or begin
// meanwhile, but one of ours must not outlive its stop.

// Polls the condition until it holds or the time-out passes.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(10000))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace HvTest
