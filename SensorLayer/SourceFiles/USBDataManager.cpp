#include "USBDataManager.h"

#include "AcquisitionChannelAccess.h"
#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelBufferBlocks.h"
#include "ChannelNode.h"
#include "DLSensorComm.h"
#include "FatalErrorHook.h"
#include "HVLog.h"
#include "MeasurementResultClient.h"

#include <KylControl2.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr float kFloor = 1e-32f;
constexpr float kFirstVisaScalar = 1e-9f;
constexpr int kIdlePollMs = 100;
constexpr int kAcquiringPollMs = 50;

template <typename T> std::unique_ptr<T[]> AllocateOrDie(size_t count)
{
    std::unique_ptr<T[]> array(new (std::nothrow) T[count]());
    if (!array)
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    return array;
}
} // namespace

CUSBDataManager::CUSBDataManager(CDLSensorComm* driver, IAcquisitionChannelAccess* channels,
                                 wxSemaphore* exitSignal, uint32_t sensorHandle, wxSemaphore* blockSignal,
                                 CBuffers* targetBuffer, wxCriticalSection* targetLock,
                                 int targetLockCategory, uint32_t expectedBlockLength,
                                 const std::atomic<int>* unitMode, IMeasurementResultClient* resultClient,
                                 int clientValue)
    : cxSemaphoreWorker(exitSignal, nullptr, wxTHREAD_JOINABLE), m_driver(driver), m_channels(channels),
      m_sensorHandle(sensorHandle), m_blockSignal(blockSignal), m_targetBuffer(targetBuffer),
      m_targetLock(targetLock), m_targetLockCategory(targetLockCategory),
      m_expectedBlockLength(expectedBlockLength), m_unitMode(unitMode), m_resultClient(resultClient),
      m_clientValue(clientValue)
{
    m_first = AllocateOrDie<float>(WorkArrayLength);
    m_second = AllocateOrDie<float>(WorkArrayLength);
    m_third = AllocateOrDie<float>(WorkArrayLength);
    m_block = AllocateOrDie<double>(3 * static_cast<size_t>(WorkArrayLength));
    m_binary = AllocateOrDie<char>(BinaryBufferSize);
    m_text = AllocateOrDie<char>(TextBufferSize);
    // Reserved here so that polling never allocates.
    m_visaValues.reserve(3 * static_cast<size_t>(WorkArrayLength));
    if (m_channels)
        m_node = m_channels->FindAcquisitionNode(sensorHandle);
}

CUSBDataManager::~CUSBDataManager()
{
    // Attached but never run (its thread could not be started): the driver
    // must not call into a deleted handler.
    if (m_attached.exchange(false) && m_driver)
        m_driver->ClearDataAvailableHandler(static_cast<int32_t>(m_sensorHandle), this);
}

void CUSBDataManager::AttachToDriver()
{
    if (!m_driver || m_attached.exchange(true))
        return;
    const int32_t handle = static_cast<int32_t>(m_sensorHandle);
    // Emptied first: what is left of an earlier measurement goes, and what
    // the sensor answers from now on wakes this thread.
    m_driver->EmptyAllBuffers(handle);
    m_driver->SetDataAvailableHandler(handle, this);
}

void CUSBDataManager::OnDataAvailable(int32_t, int32_t)
{
    PostWake();
}

void CUSBDataManager::OnStartAccepted(int32_t, int startNumber)
{
    if (startNumber == 0 || startNumber != m_startNumber.load())
        return;
    m_startStopTaken.store(true);
    PostWake();
}

void CUSBDataManager::AcquireAfterStartStop()
{
    // Read and dropped while not acquiring: a result of the earlier
    // measurement may still be queued. The sensor measures for the start
    // only after the start sequence, which follows the stop.
    if (m_driver)
        HandlePendingResults();
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    // A hold begun since the start resumes the channel when it ends.
    if (m_pauses == 0)
        m_acquiring.store(true);
}

void CUSBDataManager::PauseAcquiring()
{
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    ++m_pauses;
    m_acquiring.store(false);
}

void CUSBDataManager::ResumeAcquiring()
{
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    if (m_node && !m_node->IsDriverConnection())
    {
        m_acquiring.store(true);
        return;
    }
    m_resumeAfterDrain.store(m_pauses);
    PostWake();
}

void CUSBDataManager::Stop()
{
    RequestStop();
}

wxThread::ExitCode CUSBDataManager::Entry()
{
    if (!m_node || m_node->IsDriverConnection())
        RunDriverLoop();
    else
        RunVisaLoop();
    SignalExit();
    return 0;
}

void CUSBDataManager::RunDriverLoop()
{
    const int32_t handle = static_cast<int32_t>(m_sensorHandle);
    // Normally done by the channel manager before the start sequence; the
    // wake signal has kept the notices of results queued since then.
    AttachToDriver();
    // A stop request's post may have been let go of while gathering: the
    // flag is looked at before every wait.
    while (!IsStopRequested() && WaitForWake())
    {
        if (m_startStopTaken.exchange(false))
            AcquireAfterStartStop();
        if (const uint64_t pause = m_resumeAfterDrain.exchange(0))
        {
            // Still not acquiring: what the driver queues now is dropped.
            if (m_driver)
                HandlePendingResults();
            std::lock_guard<std::mutex> lock(m_pauseMutex);
            if (pause == m_pauses)
                m_acquiring.store(true);
        }
        if (!m_driver || !HandlePendingResults())
            continue;
        m_gatherer.AfterPass([this] { return HandlePendingResults(); }, *GetWakeSignal(), GetStopFlag());
    }
    // The wrapper calls its data handler under its lock: once this returns no
    // call into this object is under way or can begin. A thread of a later
    // start of the channel may have registered itself meanwhile; it keeps
    // its notices.
    if (m_driver && m_attached.exchange(false))
        m_driver->ClearDataAvailableHandler(handle, this);
}

bool CUSBDataManager::HandlePendingResults()
{
    const int32_t handle = static_cast<int32_t>(m_sensorHandle);
    bool any = false;
    while (!IsStopRequested())
    {
        int32_t type = 0;
        int32_t group = 0;
        int32_t param = 0;
        // No result pending is normal; the wrapper reports other statuses.
        if (m_driver->GetData(handle, &type, &group, &param) != KYL_SUCCESS)
        {
            // A trace's pulse results follow its trace at once: with none
            // left to read, the trace's set is whole, whatever it holds.
            if (any && m_node)
                m_node->ParamTable.EndPulseSet(wxString(m_node->Settings.ChannelName.Get()));
            break;
        }
        any = true;
        if (HandleDriverResult(type, group, param) && !IsStopRequested())
            PostBlockSignal();
    }
    return any;
}

bool CUSBDataManager::HandleDriverResult(int32_t type, int32_t group, int32_t param)
{
    const int32_t handle = static_cast<int32_t>(m_sensorHandle);
    switch (type)
    {
    case KYL_RESULT_BINARY:
        // Read and dropped; the driver copies at most the buffer's size.
        m_driver->GetBinaryResult(handle, m_binary.get(), BinaryBufferSize);
        return false;
    case KYL_RESULT_BITFIELD:
    case KYL_RESULT_GROUP_MASK:
    {
        uint32_t a = 0, b = 0, c = 0;
        m_driver->GetBitfieldResult(handle, &a, &b, &c);
        return false;
    }
    case KYL_RESULT_FLOAT_ARRAY:
        return HandleFloatArray();
    case KYL_RESULT_FLOAT_TRIPLE:
        return HandleFloatTriple();
    case KYL_RESULT_TEXT:
        // Read and dropped; the driver copies at most size - 1 characters.
        m_driver->GetStringResult(handle, m_text.get(), TextBufferSize);
        return false;
    case KYL_RESULT_AUX_FLOAT_ARRAYS:
        return HandleAuxArrays();
    case KYL_RESULT_CHOICE:
    case KYL_RESULT_REAL_RANGE:
    case KYL_RESULT_REAL_VALUE:
    case KYL_RESULT_INTEGER_RANGE:
    case KYL_RESULT_INTEGER_VALUE:
        HandleParameterAnswer(type, group, param);
        return false;
    default:
        return false;
    }
}

void CUSBDataManager::HandleParameterAnswer(int32_t type, int32_t group, int32_t param)
{
    const int32_t handle = static_cast<int32_t>(m_sensorHandle);
    if (type == KYL_RESULT_CHOICE)
    {
        uint32_t a = 0, b = 0, c = 0;
        if (m_driver->GetBitfieldResult(handle, &a, &b, &c) == KYL_SUCCESS && m_node)
            m_node->ParamTable.SetEnumRaw(group, param, type, static_cast<float>(a), b);
        return;
    }
    if (type == KYL_RESULT_REAL_RANGE || type == KYL_RESULT_REAL_VALUE)
    {
        float a = 0, b = 0, c = 0;
        if (m_driver->GetFloatResult(handle, &a, &b, &c) != KYL_SUCCESS || !m_node)
            return;
        const wxString channelName(m_node->Settings.ChannelName.Get());
        if (type == KYL_RESULT_REAL_RANGE)
            m_node->ParamTable.SetRealRangeRaw(group, param, type, a, b, c, channelName);
        else
            m_node->ParamTable.SetValue(group, param, type, a, channelName);
        return;
    }
    int32_t a = 0, b = 0, c = 0;
    if (m_driver->GetLongResult(handle, &a, &b, &c) != KYL_SUCCESS || !m_node)
        return;
    if (type == KYL_RESULT_INTEGER_RANGE)
        m_node->ParamTable.SetNumericRangeRaw(group, param, type, static_cast<float>(a),
                                              static_cast<float>(b), static_cast<float>(c));
    else
        m_node->ParamTable.SetValue(group, param, type, static_cast<float>(a),
                                    wxString(m_node->Settings.ChannelName.Get()));
}

bool CUSBDataManager::HandleFloatArray()
{
    const int32_t handle = static_cast<int32_t>(m_sensorHandle);
    int32_t length = 0;
    const uint32_t status = m_driver->GetFloatArrayLength(handle, &length);
    if (!FitsWorkArrays(status, length))
        return false;
    // Read also when it is dropped: the driver's current result is consumed.
    int32_t read = 0;
    if (m_driver->GetFloatArray(handle, length, m_first.get(), &read) != KYL_SUCCESS)
        return false;
    // A short delivery would leave the previous trace's tail in the array.
    if (read != length || !IsAcquiring() || !IsWantedLength(length))
        return false;
    StoreArrays(length, 1);
    return true;
}

bool CUSBDataManager::FitsWorkArrays(uint32_t lengthStatus, int32_t length)
{
    if (lengthStatus != KYL_SUCCESS || length <= 0)
        return false;
    if (length <= WorkArrayLength)
        return true;
    // Never read past the work arrays: the result is dropped unread.
    ReportOversized(length);
    m_driver->DiscardResult(static_cast<int32_t>(m_sensorHandle));
    return false;
}

bool CUSBDataManager::HandleFloatTriple()
{
    float a = 0, b = 0, c = 0;
    if (m_driver->GetFloatResult(static_cast<int32_t>(m_sensorHandle), &a, &b, &c) != KYL_SUCCESS)
        return false;
    if (!IsAcquiring())
        return false;
    return StoreSingleResult(a, b, c);
}

bool CUSBDataManager::HandleAuxArrays()
{
    const int32_t handle = static_cast<int32_t>(m_sensorHandle);
    int32_t length = 0;
    const uint32_t status = m_driver->GetAuxFloatArrayLength(handle, &length);
    if (!FitsWorkArrays(status, length))
        return false;
    int32_t read = 0;
    if (m_driver->GetAuxFloatArray(handle, m_first.get(), m_second.get(), m_third.get(), length, &read) !=
        KYL_SUCCESS)
        return false;
    // A short delivery would leave the previous trace's tail in the arrays.
    if (read != length || !IsAcquiring() || !IsWantedLength(length))
        return false;
    StoreArrays(length, 3);
    return true;
}

bool CUSBDataManager::StoreSingleResult(float a, float b, float c)
{
    SanitizeBlock(1, &a, &b, &c);
    if (m_resultClient)
    {
        m_resultClient->ReportResult(m_clientValue, a, b, c);
        return false;
    }
    const float values[3] = {a, b, c};
    const uint32_t count = (m_node && m_node->ParamTable.IsSupported(3, 30)) ? 3 : 1;
    bool written = false;
    {
        CCSLock lock(m_targetLockCategory, m_targetLock, "CUSBDataManager::StoreSingleResult", __LINE__);
        written = AppendBlockOfOneLength(*m_targetBuffer, values, count);
    }
    if (!written)
        m_refusedBlocks.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void CUSBDataManager::StoreArrays(int32_t count, int arrays)
{
    const uint32_t n = static_cast<uint32_t>(count);
    bool written = false;
    if (arrays == 1)
    {
        // Only the first array is stored; the others need no care.
        SanitizeBlock(count, m_first.get(), nullptr, nullptr);
        CCSLock lock(m_targetLockCategory, m_targetLock, "CUSBDataManager::StoreArrays", __LINE__);
        written = AppendBlockOfOneLength(*m_targetBuffer, m_first.get(), n);
    }
    else
    {
        // Sanitised and widened outside the lock, on the thread's own arrays.
        SanitizeBlock(count, m_first.get(), m_second.get(), m_third.get());
        double* block = m_block.get();
        std::copy(m_first.get(), m_first.get() + n, block);
        std::copy(m_second.get(), m_second.get() + n, block + n);
        std::copy(m_third.get(), m_third.get() + n, block + 2 * n);
        CCSLock lock(m_targetLockCategory, m_targetLock, "CUSBDataManager::StoreArrays", __LINE__);
        written = AppendBlockOfOneLength(*m_targetBuffer, static_cast<const double*>(block), 3 * n);
    }
    if (!written)
        m_refusedBlocks.fetch_add(1, std::memory_order_relaxed);
}

bool CUSBDataManager::IsWantedLength(int32_t length) const
{
    const uint32_t expected = m_expectedBlockLength.load();
    return expected == 0 || expected == static_cast<uint32_t>(length);
}

void CUSBDataManager::ReportOversized(int32_t length)
{
    m_oversizedResults.fetch_add(1, std::memory_order_relaxed);
    if (m_oversizeReported)
        return;
    m_oversizeReported = true;
    HVLog::Error("Sensor %u delivered an array of %d values; arrays longer than %d values are dropped.",
                 m_sensorHandle, static_cast<int>(length), static_cast<int>(WorkArrayLength));
}

void CUSBDataManager::PostBlockSignal()
{
    if (m_blockSignal)
        m_blockSignal->Post();
}

bool CUSBDataManager::PauseUnlessStopped(int milliseconds)
{
    if (IsStopRequested())
        return false;
    GetWakeSignal()->WaitTimeout(static_cast<unsigned long>(milliseconds));
    return !IsStopRequested();
}

void CUSBDataManager::RunVisaLoop()
{
    const std::atomic<bool>& stop = GetStopFlag();
    // Kept from poll to poll: a failed fetch leaves the last value.
    float scalar = kFirstVisaScalar;
    while (!IsStopRequested())
    {
        if (!IsAcquiring())
        {
            if (!PauseUnlessStopped(kIdlePollMs))
                break;
            continue;
        }
        const int mode = m_node->RunState.MeasurementMode;
        bool block = false;
        if (mode == 1 && m_channels)
        {
            m_channels->FetchTraceVisa(m_node, stop, m_visaValues);
            block = StoreVisaTrace();
        }
        else if ((mode == 2 || mode == 3 || mode == 4 || mode == 6) && m_channels)
        {
            m_channels->FetchScalarVisa(m_node, stop, scalar);
            if (IsAcquiring())
                block = StoreSingleResult(scalar, scalar, scalar);
        }
        else if (mode == 5 && m_channels)
        {
            m_channels->FetchStatisticsVisa(m_node, stop, m_visaValues);
            const size_t n = m_visaValues.size();
            if (n > static_cast<size_t>(WorkArrayLength))
                ReportOversized(static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)));
            else if (n > 0 && IsWantedLength(static_cast<int32_t>(n)))
            {
                std::copy(m_visaValues.begin(), m_visaValues.end(), m_first.get());
                StoreArrays(static_cast<int32_t>(n), 1);
                block = true;
            }
        }
        if (block && !IsStopRequested())
            PostBlockSignal();
        if (!PauseUnlessStopped(kAcquiringPollMs))
            break;
    }
}

bool CUSBDataManager::StoreVisaTrace()
{
    const size_t total = m_visaValues.size();
    if (total > 3 * static_cast<size_t>(WorkArrayLength))
    {
        ReportOversized(static_cast<int32_t>(std::min<size_t>((total + 2) / 3, INT32_MAX)));
        return false;
    }
    // A sensor sends one record per array: the trace alone, or with its
    // minimum and maximum. With the point count known, any other length is
    // a trace of an earlier setting and is dropped, as on the driver path.
    const size_t expected = m_expectedBlockLength.load();
    const bool single = expected != 0 && total == expected;
    if (expected != 0 && !single && total != 3 * expected)
        return false;
    const size_t n = single ? total : total / 3;
    if (n == 0)
        return false;
    float* values = m_visaValues.data();
    if (single)
        SanitizeBlock(static_cast<int32_t>(n), values, nullptr, nullptr);
    else
        SanitizeBlock(static_cast<int32_t>(n), values, values + n, values + 2 * n);
    bool written = false;
    {
        CCSLock lock(m_targetLockCategory, m_targetLock, "CUSBDataManager::StoreVisaTrace", __LINE__);
        written = AppendBlockOfOneLength(*m_targetBuffer, static_cast<const float*>(values),
                                         static_cast<uint32_t>(total));
    }
    if (!written)
        m_refusedBlocks.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void CUSBDataManager::SanitizeBlock(int32_t count, float* first, float* second, float* third) const
{
    SanitizeValues(m_unitMode, count, first, second, third);
}

void CUSBDataManager::SanitizeValues(const std::atomic<int>* unitMode, int32_t count, float* first,
                                     float* second, float* third)
{
    if (unitMode && unitMode->load(std::memory_order_relaxed) == 0)
        return;
    if (count <= 0 || !first)
        return;
    const int32_t n = count;
    // A sample of no power is a level like any other: it goes to the
    // logarithmic units as the floor (-290 dBm), never as its neighbour.
    for (int32_t i = 0; i < n; ++i)
        first[i] = std::max(std::fabs(first[i]), kFloor);
    if (second)
        for (int32_t i = 0; i < n; ++i)
            second[i] = std::max(std::fabs(second[i]), kFloor);
    if (!third)
        return;
    for (int32_t i = 0; i < n; ++i)
    {
        float peak = std::max(std::fabs(third[i]), first[i]);
        if (second)
            peak = std::max(peak, second[i]);
        third[i] = peak;
    }
}
