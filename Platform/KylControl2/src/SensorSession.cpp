#include "SensorSession.h"

#include "KylSimControl.h"
#include "SimClock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace KylSim
{
namespace
{
// What the sensor buffers before it pauses its measurement.
constexpr std::size_t kMaxQueuedResults = 1024;
constexpr std::size_t kMaxQueuedValues = 4u * 1024u * 1024u;
// Results made in one step before the thread looks at its commands again.
constexpr std::size_t kResultsPerStep = 32;
constexpr auto kLongestSleep = std::chrono::milliseconds(200);

std::size_t ValueCount(const HvSim::SensorAnswer& answer)
{
    return 3 + answer.first.size() + answer.second.size() + answer.third.size() + answer.text.size() / 4;
}

std::int32_t Saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace

using HvSim::AnswerKind;

CSensorSession::CSensorSession(std::int32_t handle, std::shared_ptr<CSimDevice> device,
                               CCallbackRegistry& callbacks)
    : m_handle(handle), m_device(std::move(device)), m_callbacks(callbacks)
{
}

CSensorSession::~CSensorSession()
{
    EndThread();
}

void CSensorSession::EndThread()
{
    if (!m_thread.joinable())
        return;
    // Closed from one of its own callbacks: the thread ends after it returns.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void CSensorSession::Start()
{
    {
        std::lock_guard<std::mutex> lock(m_device->modelMutex);
        m_lastModelState = static_cast<int>(m_device->model->State());
    }
    std::shared_ptr<CSensorSession> self = shared_from_this();
    m_thread = std::thread([self] { self->Run(); });
}

void CSensorSession::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
        m_stopping = true;
    }
    m_wake.notify_all();
    EndThread();
}

void CSensorSession::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refresh = true;
    }
    m_wake.notify_all();
}

void CSensorSession::MarkRemoved()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_removed = true;
    }
    m_wake.notify_all();
}

void CSensorSession::InjectError(KylStatus code)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_injected.push_back(Notice{Notice::Error, static_cast<std::int32_t>(code)});
    }
    m_wake.notify_all();
}

void CSensorSession::InjectState(std::int32_t state)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_injected.push_back(Notice{Notice::State, state});
    }
    m_wake.notify_all();
}

KylStatus CSensorSession::SendCommand(const std::string& command)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closing)
            return KYL_STATUS_INVALID_HANDLE;
        if (m_removed)
            return KYL_STATUS_DEVICE_REMOVED;
        m_commands.push_back(command);
    }
    {
        std::lock_guard<std::mutex> lock(m_device->logMutex);
        m_device->commandLog.push_back(command);
        if (m_device->commandLog.size() > KYL_SIM_COMMAND_LOG_LINES)
            m_device->commandLog.pop_front();
    }
    m_wake.notify_all();
    return KYL_SUCCESS;
}

void CSensorSession::Run()
{
    std::vector<Notice> notices;
    while (!m_stopping)
    {
        notices.clear();
        const bool worked = Step(notices);
        if (!notices.empty())
            Deliver(notices);
        if (!worked && notices.empty())
            WaitForWork();
    }
}

bool CSensorSession::Step(std::vector<Notice>& notices)
{
    std::string command;
    bool haveCommand = false;
    bool removed = false;
    std::size_t room = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closing)
            return false;
        notices.insert(notices.end(), m_injected.begin(), m_injected.end());
        m_injected.clear();
        removed = m_removed;
        if (m_acceptance.active)
        {
            // A command whose acceptance waits (zeroing) holds back the next ones.
            if (!removed && CSimClock::Instance().Now() < m_acceptance.at)
                return !notices.empty();
            NoteAcceptance(m_acceptance.errors, removed, notices);
            m_acceptance = PendingAcceptance();
            return true;
        }
        if (!m_commands.empty())
        {
            command = std::move(m_commands.front());
            m_commands.pop_front();
            haveCommand = true;
        }
        room = RoomInQueue();
        m_stalled = room == 0;
    }
    if (haveCommand)
    {
        if (removed)
            notices.push_back(Notice{Notice::Accepted, static_cast<std::int32_t>(KYL_STATUS_DEVICE_REMOVED)});
        else
            ExecuteCommand(command, notices);
        return true;
    }
    if (removed || room == 0)
        return !notices.empty();
    return AdvanceModel(room, notices);
}

template <typename Work> int CSensorSession::WorkModel(Work work)
{
    std::lock_guard<std::mutex> lock(m_device->modelMutex);
    work(*m_device->model);
    const int state = static_cast<int>(m_device->model->State());
    m_nextModelEvent = m_device->model->NextEventTime();
    return state;
}

void CSensorSession::ExecuteCommand(const std::string& command, std::vector<Notice>& notices)
{
    const double now = CSimClock::Instance().Now();
    HvSim::CommandOutcome outcome;
    const int state = WorkModel([&](HvSim::CSensorModel& model) { outcome = model.Execute(command, now); });
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueModelOutput(outcome.answers, state, notices);
    if (outcome.acceptAt > now)
    {
        m_acceptance.active = true;
        m_acceptance.at = outcome.acceptAt;
        m_acceptance.errors = std::move(outcome.errors);
        return;
    }
    NoteAcceptance(outcome.errors, false, notices);
}

bool CSensorSession::AdvanceModel(std::size_t room, std::vector<Notice>& notices)
{
    const double now = CSimClock::Instance().Now();
    std::vector<HvSim::SensorAnswer> results;
    const int state = WorkModel([&](HvSim::CSensorModel& model)
                                { model.Advance(now, results, std::min(room, kResultsPerStep)); });
    std::lock_guard<std::mutex> lock(m_mutex);
    QueueModelOutput(results, state, notices);
    return !results.empty();
}

void CSensorSession::QueueModelOutput(std::vector<HvSim::SensorAnswer>& results, int state,
                                      std::vector<Notice>& notices)
{
    for (auto& result : results)
        PushResult(std::move(result), notices);
    if (state != m_lastModelState)
    {
        m_lastModelState = state;
        notices.push_back(Notice{Notice::State, state});
    }
}

void CSensorSession::NoteAcceptance(const std::vector<HvSim::SensorError>& errors, bool removed,
                                    std::vector<Notice>& notices)
{
    for (const auto& error : errors)
        notices.push_back(Notice{Notice::Error, static_cast<std::int32_t>(error.driverCode)});
    const KylStatus status = removed          ? KYL_STATUS_DEVICE_REMOVED
                             : errors.empty() ? KYL_SUCCESS
                                              : errors.front().driverCode;
    notices.push_back(Notice{Notice::Accepted, static_cast<std::int32_t>(status)});
}

void CSensorSession::WaitForWork()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    double until = m_acceptance.active ? m_acceptance.at : m_nextModelEvent;
    if (m_stalled || m_removed)
        until = m_acceptance.active ? m_acceptance.at : HvSim::CSensorModel::kNever;
    const auto latest = std::chrono::steady_clock::now() + kLongestSleep;
    const auto deadline = std::min(latest, CSimClock::Instance().WallAt(until));
    m_wake.wait_until(lock, deadline,
                      [&]
                      {
                          return m_closing || m_refresh || !m_injected.empty() ||
                                 (!m_acceptance.active && !m_commands.empty()) ||
                                 (m_stalled && RoomInQueue() > 0);
                      });
    m_refresh = false;
}

void CSensorSession::Deliver(const std::vector<Notice>& notices)
{
    const CallbackSet callbacks = m_callbacks.Snapshot();
    for (const Notice& notice : notices)
    {
        if (m_stopping)
            return;
        switch (notice.kind)
        {
        case Notice::Data:
            if (callbacks.dataAvailable)
                callbacks.dataAvailable(m_handle, notice.value, callbacks.dataAvailableContext);
            break;
        case Notice::Error:
            if (callbacks.errorOccurred)
                callbacks.errorOccurred(m_handle, static_cast<KylStatus>(notice.value),
                                        callbacks.errorOccurredContext);
            break;
        case Notice::State:
            if (callbacks.stateChanged)
                callbacks.stateChanged(m_handle, notice.value, callbacks.stateChangedContext);
            break;
        case Notice::Accepted:
            if (callbacks.commandAccepted)
                callbacks.commandAccepted(m_handle, static_cast<KylStatus>(notice.value),
                                          callbacks.commandAcceptedContext);
            break;
        }
    }
}

std::size_t CSensorSession::RoomInQueue() const
{
    if (m_results.size() >= kMaxQueuedResults || m_queuedValues >= kMaxQueuedValues)
        return 0;
    return kMaxQueuedResults - m_results.size();
}

void CSensorSession::PushResult(HvSim::SensorAnswer&& result, std::vector<Notice>& notices)
{
    notices.push_back(Notice{Notice::Data, static_cast<std::int32_t>(result.kind)});
    m_queuedValues += ValueCount(result);
    m_results.push_back(std::move(result));
}

KylStatus CSensorSession::GetData(std::int32_t* type, std::int32_t* group, std::int32_t* param)
{
    if (!type || !group || !param)
        return KYL_STATUS_INVALID_PARAMETER;
    bool wasStalled = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hasCurrent = false;
        if (m_results.empty())
            return KYL_STATUS_NO_RESULT;
        m_current = std::move(m_results.front());
        m_results.pop_front();
        m_queuedValues -= std::min(m_queuedValues, ValueCount(m_current));
        m_hasCurrent = true;
        *type = static_cast<std::int32_t>(m_current.kind);
        *group = m_current.group;
        *param = m_current.param;
        wasStalled = m_stalled;
    }
    if (wasStalled)
        m_wake.notify_all();
    return KYL_SUCCESS;
}

template <typename Read>
KylStatus CSensorSession::ReadCurrent(bool argumentsValid, std::initializer_list<AnswerKind> kinds,
                                      Read read)
{
    if (!argumentsValid)
        return KYL_STATUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_hasCurrent)
        return KYL_STATUS_NO_RESULT;
    if (std::find(kinds.begin(), kinds.end(), m_current.kind) == kinds.end())
        return KYL_STATUS_WRONG_RESULT_TYPE;
    read(m_current);
    return KYL_SUCCESS;
}

KylStatus CSensorSession::GetFloatResult(float* first, float* second, float* third)
{
    return ReadCurrent(first && second && third,
                       {AnswerKind::RealRange, AnswerKind::RealValue, AnswerKind::FloatTriple},
                       [&](const HvSim::SensorAnswer& current)
                       {
                           *first = static_cast<float>(current.reals[0]);
                           *second = static_cast<float>(current.reals[1]);
                           *third = static_cast<float>(current.reals[2]);
                       });
}

KylStatus CSensorSession::GetLongResult(std::int32_t* first, std::int32_t* second, std::int32_t* third)
{
    return ReadCurrent(first && second && third, {AnswerKind::IntegerRange, AnswerKind::IntegerValue},
                       [&](const HvSim::SensorAnswer& current)
                       {
                           *first = Saturate(current.integers[0]);
                           *second = Saturate(current.integers[1]);
                           *third = Saturate(current.integers[2]);
                       });
}

KylStatus CSensorSession::GetBitfieldResult(std::uint32_t* first, std::uint32_t* second, std::uint32_t* third)
{
    return ReadCurrent(first && second && third,
                       {AnswerKind::Choice, AnswerKind::Bitfield, AnswerKind::GroupMask},
                       [&](const HvSim::SensorAnswer& current)
                       {
                           *first = static_cast<std::uint32_t>(current.integers[0]);
                           *second = static_cast<std::uint32_t>(current.integers[1]);
                           *third = static_cast<std::uint32_t>(current.integers[2]);
                       });
}

KylStatus CSensorSession::GetStringResult(char* buffer, std::int32_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool isText = m_hasCurrent && m_current.kind == AnswerKind::Text;
    if (!buffer)
        return isText ? static_cast<KylStatus>(m_current.text.size()) : 0u;
    if (size <= 0)
        return KYL_STATUS_INVALID_PARAMETER;
    if (!m_hasCurrent)
        return KYL_STATUS_NO_RESULT;
    if (!isText)
        return KYL_STATUS_WRONG_RESULT_TYPE;
    const std::size_t count = std::min(m_current.text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, m_current.text.data(), count);
    buffer[count] = '\0';
    return KYL_SUCCESS;
}

KylStatus CSensorSession::GetBinaryResultLength(std::int32_t* length)
{
    if (!length)
        return KYL_STATUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool isBinary = m_hasCurrent && m_current.kind == AnswerKind::Binary;
    *length = isBinary ? static_cast<std::int32_t>(m_current.text.size()) : 0;
    return KYL_SUCCESS;
}

KylStatus CSensorSession::GetBinaryResult(void* buffer, std::int32_t size, std::int32_t* read)
{
    return ReadCurrent(buffer && read && size >= 0, {AnswerKind::Binary},
                       [&](const HvSim::SensorAnswer& current)
                       {
                           const std::size_t count =
                               std::min(current.text.size(), static_cast<std::size_t>(size));
                           std::memcpy(buffer, current.text.data(), count);
                           *read = static_cast<std::int32_t>(count);
                       });
}

KylStatus CSensorSession::GetFloatArrayLength(std::int32_t* length)
{
    return ReadCurrent(length != nullptr, {AnswerKind::FloatArray, AnswerKind::AuxArrays},
                       [&](const HvSim::SensorAnswer& current)
                       { *length = static_cast<std::int32_t>(current.first.size()); });
}

KylStatus CSensorSession::GetFloatArray(float* buffer, std::int32_t count, std::int32_t* read)
{
    return ReadCurrent(buffer && read && count >= 0, {AnswerKind::FloatArray, AnswerKind::AuxArrays},
                       [&](const HvSim::SensorAnswer& current)
                       {
                           const std::size_t n =
                               std::min(current.first.size(), static_cast<std::size_t>(count));
                           std::copy_n(current.first.begin(), n, buffer);
                           *read = static_cast<std::int32_t>(n);
                       });
}

KylStatus CSensorSession::GetAuxFloatArrayLength(std::int32_t* length)
{
    return ReadCurrent(length != nullptr, {AnswerKind::AuxArrays},
                       [&](const HvSim::SensorAnswer& current)
                       { *length = static_cast<std::int32_t>(current.first.size()); });
}

KylStatus CSensorSession::GetAuxFloatArray(float* first, float* second, float* third, std::int32_t count,
                                           std::int32_t* read)
{
    return ReadCurrent(first && second && third && read && count >= 0, {AnswerKind::AuxArrays},
                       [&](const HvSim::SensorAnswer& current)
                       {
                           const std::size_t n =
                               std::min(current.first.size(), static_cast<std::size_t>(count));
                           std::copy_n(current.first.begin(), n, first);
                           std::copy_n(current.second.begin(), n, second);
                           std::copy_n(current.third.begin(), n, third);
                           *read = static_cast<std::int32_t>(n);
                       });
}

KylStatus CSensorSession::DiscardResult()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hasCurrent = false;
    m_current = HvSim::SensorAnswer();
    return KYL_SUCCESS;
}

KylStatus CSensorSession::EmptyAllBuffers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hasCurrent = false;
        m_current = HvSim::SensorAnswer();
        m_results.clear();
        m_queuedValues = 0;
    }
    m_wake.notify_all();
    return KYL_SUCCESS;
}

KylStatus CSensorSession::EmptyErrorQueue()
{
    std::lock_guard<std::mutex> lock(m_device->modelMutex);
    m_device->model->ClearErrorQueue();
    return KYL_SUCCESS;
}
} // namespace KylSim
