// An opened sensor: its command queue, result queue and current result, and
// the library thread that runs its model and delivers its callbacks.
#pragma once

#include "Callbacks.h"
#include "SimBench.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <initializer_list>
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
    KylStatus GetAuxFloatArray(float* first, float* second, float* third, std::int32_t count,
                               std::int32_t* read);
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

    // Joins the thread, or lets it go when called on it (from one of its callbacks).
    void EndThread();
    void Run();
    // One step of the thread; false when there was nothing to do.
    bool Step(std::vector<Notice>& notices);
    void ExecuteCommand(const std::string& command, std::vector<Notice>& notices);
    bool AdvanceModel(std::size_t room, std::vector<Notice>& notices);
    // Runs work on the model under its lock; returns the model's state after it.
    template <typename Work> int WorkModel(Work work);
    // With m_mutex held: queues the results the model made and notes a change of its state.
    void QueueModelOutput(std::vector<HvSim::SensorAnswer>& results, int state, std::vector<Notice>& notices);
    // The errors a command made, then its acceptance: removed, the first error, or success.
    static void NoteAcceptance(const std::vector<HvSim::SensorError>& errors, bool removed,
                               std::vector<Notice>& notices);
    void Deliver(const std::vector<Notice>& notices);
    void WaitForWork();
    std::size_t RoomInQueue() const;
    void PushResult(HvSim::SensorAnswer&& result, std::vector<Notice>& notices);
    // Arguments the caller found invalid fail first; then, under the lock, the
    // current result goes to read when it is one of the kinds given.
    template <typename Read>
    KylStatus ReadCurrent(bool argumentsValid, std::initializer_list<HvSim::AnswerKind> kinds, Read read);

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
    // The sensor time of the model's next event: the thread sleeps until
    // then, or until the bench changed the model and asks it to look again.
    double m_nextModelEvent = 0.0;
    bool m_refresh = false;

    std::atomic<bool> m_stopping{false};
    int m_lastModelState = 0; // the thread's own

    std::thread m_thread;
};
} // namespace KylSim
