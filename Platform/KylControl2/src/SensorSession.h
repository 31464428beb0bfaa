// An opened sensor: its command queue, result queue and current result, and
// the library thread that runs its model and delivers its callbacks.
#pragma once

#include "Callbacks.h"
#include "SimBench.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KylSim
{
class CSensorSession : public std::enable_shared_from_this<CSensorSession>
{
public:
    CSensorSession(std::int32_t handle, std::shared_ptr<CSimDevice> device, CCallbackRegistry& callbacks);
    ~CSensorSession();
    CSensorSession(const CSensorSession&) = delete;
    CSensorSession& operator=(const CSensorSession&) = delete;

    void Start();
    // Stops the thread; when this returns no further callback names the handle.
    void Close();

    std::int32_t Handle() const { return m_handle; }
    const std::shared_ptr<CSimDevice>& Device() const { return m_device; }

    KylStatus SendCommand(const std::string& command);
    KylStatus GetData(std::int32_t* type, std::int32_t* group, std::int32_t* param);
    KylStatus GetFloatResult(float* first, float* second, float* third);
    KylStatus GetLongResult(std::int32_t* first, std::int32_t* second, std::int32_t* third);
    KylStatus GetBitfieldResult(std::uint32_t* first, std::uint32_t* second, std::uint32_t* third);
    KylStatus GetStringResult(char* buffer, std::int32_t size);
    KylStatus GetBinaryResultLength(std::int32_t* length);
    KylStatus GetBinaryResult(void* buffer, std::int32_t size, std::int32_t* read);
    KylStatus GetFloatArrayLength(std::int32_t* length);
    KylStatus GetFloatArray(float* buffer, std::int32_t count, std::int32_t* read);
    KylStatus GetAuxFloatArrayLength(std::int32_t* length);
    KylStatus GetAuxFloatArray(float* first, float* second, float* third, std::int32_t count, std::int32_t* read);
    KylStatus DiscardResult();
    KylStatus EmptyAllBuffers();
    KylStatus EmptyErrorQueue();

    // Steering from the bench.
    void InjectError(KylStatus code);
    void InjectState(std::int32_t state);
    void MarkRemoved();
    void Wake();

private:
    struct PendingAcceptance
    {
        bool active = false;
        double at = 0.0;
        std::vector<HvSim::SensorError> errors;
    };
    struct Notice
    {
        enum Kind
        {
            Data,
            Error,
            State,
            Accepted
        } kind;
        std::int32_t value;
    };

    void Run();
    // One step of the thread; false when there was nothing to do.
    bool Step(std::vector<Notice>& notices);
    void ExecuteCommand(const std::string& command, std::vector<Notice>& notices);
    bool AdvanceModel(std::size_t room, std::vector<Notice>& notices);
    void Deliver(const std::vector<Notice>& notices);
    void WaitForWork();
    std::size_t RoomInQueue() const;
    void PushResult(HvSim::SensorAnswer&& result, std::vector<Notice>& notices);
    const HvSim::SensorAnswer* Current(KylStatus& status) const;

    const std::int32_t m_handle;
    std::shared_ptr<CSimDevice> m_device;
    CCallbackRegistry& m_callbacks;

    std::mutex m_mutex; // guards everything below
    std::condition_variable m_wake;
    bool m_closing = false;
    bool m_removed = false;
    std::deque<std::string> m_commands;
    std::deque<HvSim::SensorAnswer> m_results;
    std::size_t m_queuedValues = 0;
    bool m_hasCurrent = false;
    HvSim::SensorAnswer m_current;
    PendingAcceptance m_acceptance;
    std::vector<Notice> m_injected;
    bool m_stalled = false; // the queue was full when the thread last looked
    double m_nextModelEvent = 0.0;

    std::atomic<bool> m_stopping{false};
    int m_lastModelState = 0; // the thread's own

    std::thread m_thread;
};
} // namespace KylSim
