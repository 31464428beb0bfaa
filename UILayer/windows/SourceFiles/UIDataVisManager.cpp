/*
 * A worker that moves measured values from the read buffers to a numerical client. Each unit of
 * work first applies a changed block size, then goes through the slots, copies complete blocks
 * into the rows of the work buffer and dispatches each row to the channel that shows it. m_lock
 * guards the buffer table and the requested size, while each entry's own lock guards its buffer
 * contents. Where both are needed, m_lock is taken first; keep that order to avoid a deadlock.
 */
#include "UIDataVisManager.h"

#include "Buffers.h"
#include "CSRepository.h"
#include "FatalError.h"
#include "NumericalDataClient.h"

#include <new>

CUIDataVisManager::CUIDataVisManager(wxSemaphore* exitSignal, wxSemaphore* wakeSignal,
                                     INumericalDataClient* client, int valuesPerBlock, int blockSize,
                                     AlarmSwitch alarmSwitch)
    : cxSemaphoreWorker(exitSignal, wakeSignal), m_requestedBlockSize(blockSize),
      m_valuesPerBlock(valuesPerBlock > 0 ? valuesPerBlock : 1), m_client(client),
      m_alarmSwitch(std::move(alarmSwitch))
{
    if (CCSRepository* repository = CCSRepository::GetInstance())
        m_lock = repository->CreateLock(CS_CATEGORY_DATAVIS_BUFFERS);
}

CUIDataVisManager::~CUIDataVisManager()
{
    m_workBuffer.reset();
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_DATAVIS_BUFFERS, m_lock);
}

void CUIDataVisManager::SetBuffers(int index, CBuffers* processed, CBuffers* read, wxCriticalSection* lock)
{
    if (index < 0 || index >= SLOT_COUNT)
        return;
    // The three pointers change under one lock, so a reader holding it never sees a buffer paired
    // with another entry's lock.
    CCSLock guard(CS_CATEGORY_DATAVIS_BUFFERS, m_lock, "CUIDataVisManager::SetBuffers", __LINE__);
    m_entries[index].Processed = processed;
    m_entries[index].Read = read;
    m_entries[index].Lock = lock;
}

void CUIDataVisManager::GetBuffers(int index, CBuffers** processed, CBuffers** read,
                                   wxCriticalSection** lock) const
{
    if (index < 0 || index >= SLOT_COUNT)
        return;
    CCSLock guard(CS_CATEGORY_DATAVIS_BUFFERS, m_lock, "CUIDataVisManager::GetBuffers", __LINE__);
    if (processed)
        *processed = m_entries[index].Processed;
    if (read)
        *read = m_entries[index].Read;
    if (lock)
        *lock = m_entries[index].Lock;
}

void CUIDataVisManager::SetDataBlockSize(int count)
{
    CCSLock guard(CS_CATEGORY_DATAVIS_BUFFERS, m_lock, "CUIDataVisManager::SetDataBlockSize", __LINE__);
    if (count == m_requestedBlockSize)
        return;
    // Only the request is noted here. The worker rebuilds its buffers at its next unit of work, so
    // a block being read keeps its size.
    m_requestedBlockSize = count;
    m_recreate = true;
}

int CUIDataVisManager::GetRequestedBlockSize() const
{
    CCSLock guard(CS_CATEGORY_DATAVIS_BUFFERS, m_lock, "CUIDataVisManager::GetRequestedBlockSize", __LINE__);
    return m_requestedBlockSize;
}

void CUIDataVisManager::ReleaseWorkBuffer()
{
    m_workBuffer.reset();
    ReleaseProcessingBuffers();
}

CBuffers* CUIDataVisManager::GetReadBuffer(int index) const
{
    return index >= 0 && index < SLOT_COUNT ? m_entries[index].Read : nullptr;
}

const double* CUIDataVisManager::GetWorkRow(int row) const
{
    if (!m_workBuffer || row < 0 || row >= m_valuesPerBlock || m_blockSize <= 0)
        return nullptr;
    // Rows lie one after another: with a block size of 4, row 2 starts at value 8.
    return m_workBuffer.get() + static_cast<size_t>(row) * static_cast<size_t>(m_blockSize);
}

void CUIDataVisManager::DoUnitOfWork()
{
    // Has to come before the slots are read, since their row offsets depend on m_blockSize.
    RecreateBuffersIfRequired();
    if (!m_client)
        return;
    for (int slot = 0; slot < SLOT_COUNT && !IsStopRequested(); ++slot)
        ReadMeasurementDataAndSendToClient(slot);
    // Cleared after the slots have been handled, then the alarm sound follows the flags as they
    // stand after this pass.
    m_client->ClearUpdatePending();
    if (m_alarmSwitch)
        m_alarmSwitch(m_client->IsAnyAlarmSet());
}

void CUIDataVisManager::RecreateBuffersIfRequired()
{
    CCSLock guard(CS_CATEGORY_DATAVIS_BUFFERS, m_lock, "CUIDataVisManager::RecreateBuffersIfRequired",
                  __LINE__);
    if (!m_recreate)
        return;
    // A size of zero or less becomes 0, which makes ReadMeasurementDataAndSendToClient() return at
    // once.
    m_blockSize = m_requestedBlockSize > 0 ? m_requestedBlockSize : 0;
    ReleaseWorkBuffer();
    const size_t count = static_cast<size_t>(m_valuesPerBlock) * static_cast<size_t>(m_blockSize);
    CreateProcessingBuffers(static_cast<int>(count));
    // At least one element is allocated, zeroed by the trailing parentheses. The nothrow form
    // returns null on failure, which the check below turns into a fatal error instead of an
    // exception.
    m_workBuffer.reset(new (std::nothrow) double[count > 0 ? count : 1]());
    if (!m_workBuffer)
        FatalError(FATAL_ERROR_OUT_OF_MEMORY);
    m_recreate = false;
}

void CUIDataVisManager::ReadMeasurementDataAndSendToClient(int slot)
{
    if (!m_client || m_blockSize <= 0)
        return;
    // A disabled slot is still read when another channel takes values from it.
    if (!m_client->IsMeasurementEnabled(slot) && !m_client->HasDependentChannel(slot))
        return;
    // A slot with aux measurands needs values for its whole block, any other slot just one row.
    const int blockValues = m_client->IsAuxMeasurandSupported(slot) ? GetBlockValueCount() : m_blockSize;
    int stored = 0;
    if (!IsBufferAvailable(slot, stored) || stored < blockValues)
        return;
    // Works on the count taken above. With blocks of 4 and 10 stored values, two blocks go out and
    // 2 values wait for a later pass.
    while (stored >= blockValues && !IsStopRequested())
    {
        const int consumed = ReadMeasurementData(slot, stored, blockValues);
        // Zero comes back when the buffer was taken out of the table after the count; going on
        // would loop without progress.
        if (consumed < blockValues)
            break;
        DispatchMeasurementBlock(slot);
        stored -= consumed;
    }
}

bool CUIDataVisManager::IsBufferAvailable(int slot, int& count)
{
    CCSLock guard(CS_CATEGORY_DATAVIS_BUFFERS, m_lock, "CUIDataVisManager::IsBufferAvailable", __LINE__);
    const SEntry& entry = m_entries[slot];
    if (!entry.Read)
    {
        count = 0;
        return false;
    }
    CCSLock bufferGuard(CS_CATEGORY_PROCESSED_BUFFER, entry.Lock, "CUIDataVisManager::IsBufferAvailable",
                        __LINE__);
    count = static_cast<int>(entry.Read->GetCount());
    return true;
}

int CUIDataVisManager::ReadMeasurementData(int slot, int stored, int blockValues)
{
    CCSLock guard(CS_CATEGORY_DATAVIS_BUFFERS, m_lock, "CUIDataVisManager::ReadMeasurementData", __LINE__);
    const SEntry& entry = m_entries[slot];
    // Looked up again because the locks were released after IsBufferAvailable(), so SetBuffers()
    // may have changed the entry.
    if (!entry.Read)
        return 0;
    CCSLock bufferGuard(CS_CATEGORY_PROCESSED_BUFFER, entry.Lock, "CUIDataVisManager::ReadMeasurementData",
                        __LINE__);
    // Prefix, rows and suffix are read in this order under one hold of the buffer lock, and all of
    // them count as consumed.
    int consumed = ReadPrefixData(slot, stored);
    const bool allRows = m_client->IsAuxMeasurandSupported(slot);
    for (int row = 0; row < m_valuesPerBlock; ++row)
    {
        if (row > 0 && !allRows)
            break;
        double* target = m_workBuffer.get() + static_cast<size_t>(row) * static_cast<size_t>(m_blockSize);
        // A buffer holding less than a row gives zeros and keeps its values.
        entry.Read->Read(target, static_cast<uint32_t>(m_blockSize));
    }
    consumed += ReadSuffixData(slot, stored);
    return consumed + blockValues;
}

void CUIDataVisManager::DispatchMeasurementBlock(int slot)
{
    const int own = m_client->GetMeasurandType(slot);
    // A slot read only for its dependents keeps its own row.
    const bool ownMeasures = m_client->IsMeasurementEnabled(slot);
    for (int row = 0; row < m_valuesPerBlock; ++row)
    {
        // The slot's own measurand row goes to the slot itself, the others to their dependent
        // channels; -1 means nobody takes the row. With own 0 and the slot disabled, row 0 is
        // dropped while rows 1 and 2 can still find a target.
        const int target = row == own ? (ownMeasures ? slot : -1) : m_client->GetDependentChannelIndex(slot, row);
        if (target == -1)
            continue;
        if (!m_client->IsMeasurandSupported(target, row))
            continue;
        // Points into the work buffer, which the next block overwrites.
        const double* values = GetWorkRow(row);
        if (m_client->IsMathOperand(target))
            ProcessMeasurement(target, values, m_blockSize);
        m_client->UpdateMeasurementData(values, m_blockSize, target, 0);
        m_client->NoteResultShown(target);
    }
}
