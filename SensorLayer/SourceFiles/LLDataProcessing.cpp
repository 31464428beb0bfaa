#include "LLDataProcessing.h"

#include "Buffers.h"
#include "CSRepository.h"
#include "ChannelBufferBlocks.h"
#include "FatalErrorHook.h"
#include "HVLog.h"
#include "UnitConversion.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace
{
constexpr int kUnitWatt = 0;
constexpr int kUnitDbm = 2;
constexpr int kUnitDbuv = 3;

std::unique_ptr<double[]> AllocateWorkArray()
{
    std::unique_ptr<double[]> array(new (std::nothrow) double[CLLDataProcessing::WorkArrayLength]());
    if (!array)
        CFatalErrorHook::RaiseFatalError(CFatalErrorHook::AllocationFailed);
    return array;
}
} // namespace

CLLDataProcessing::CLLDataProcessing(wxSemaphore* exitSignal, wxSemaphore* wakeSignal, CBuffers* rawBuffer,
                                     CBuffers* processedBuffer, CBuffers* visualizationBuffer,
                                     wxSemaphore* consumerSignal, wxCriticalSection* rawLock,
                                     wxCriticalSection* processedLock, std::atomic<unsigned char>* newData,
                                     const std::atomic<int>* unitMode)
    : cxSemaphoreWorker(exitSignal, wakeSignal, wxTHREAD_JOINABLE), m_rawBuffer(rawBuffer),
      m_processedBuffer(processedBuffer), m_visualizationBuffer(visualizationBuffer),
      m_consumerSignal(consumerSignal), m_rawLock(rawLock), m_processedLock(processedLock),
      m_newData(newData), m_unitMode(unitMode)
{
    m_read = AllocateWorkArray();
    m_converted = AllocateWorkArray();
}

CLLDataProcessing::~CLLDataProcessing() = default;

void CLLDataProcessing::ConvertBlock(int unitMode, const double* watts, double* target, uint32_t count)
{
    switch (unitMode)
    {
    case kUnitWatt:
        std::copy(watts, watts + count, target);
        break;
    case kUnitDbm:
        for (uint32_t i = 0; i < count; ++i)
            target[i] = ConvertWattToDbm(watts[i]);
        break;
    case kUnitDbuv:
        for (uint32_t i = 0; i < count; ++i)
            target[i] = ConvertWattToDbuv(watts[i]);
        break;
    default:
        std::fill(target, target + count, 0.0);
        break;
    }
}

void CLLDataProcessing::DoUnitOfWork()
{
    if (MoveCompleteBlocks())
        m_gatherer.AfterPass([this] { return MoveCompleteBlocks(); }, *GetWakeSignal(), GetStopFlag());
    WaitForRoom();
}

bool CLLDataProcessing::MoveCompleteBlocks()
{
    // Every complete block waiting is moved while the window has room; a
    // partial one stays for the next wake.
    m_waitingForRoom = false;
    bool any = false;
    while (!IsStopRequested())
    {
        if (!WindowHasRoomForNextBlock())
        {
            m_waitingForRoom = true;
            m_roomWaits.fetch_add(1, std::memory_order_relaxed);
            break;
        }
        const uint32_t count = TakeBlock();
        if (count == 0)
            break;
        any = true;
        HandOn(count);
    }
    return any;
}

bool CLLDataProcessing::WindowHasRoomForNextBlock()
{
    // Room only grows behind this thread's back (the reader reads, a clear
    // empties): blocks known to fit need no look.
    if (m_blocksWithRoom > 0 || m_readerStalled)
        return true;
    uint32_t count = 0;
    {
        CCSLock lock(CS_CATEGORY_RAW_BUFFER, m_rawLock, "CLLDataProcessing::WindowHasRoomForNextBlock",
                     __LINE__);
        count = m_rawBuffer->GetBlockLength();
        if (count == 0 || m_rawBuffer->GetCount() < count)
            return true;
    }
    if (count > WorkArrayLength)
        return true;
    const CBuffers& windowBuffer = m_visualizationBuffer ? *m_visualizationBuffer : *m_processedBuffer;
    CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, m_processedLock,
                 "CLLDataProcessing::WindowHasRoomForNextBlock", __LINE__);
    m_blocksWithRoom = BlocksOfOneLengthWithRoom(windowBuffer, count);
    m_roomBlockLength = count;
    return m_blocksWithRoom > 0;
}

void CLLDataProcessing::WaitForRoom()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastMove = Clock::now();
    while (m_waitingForRoom && !IsStopRequested())
    {
        // Woken early by a block arriving (it waits behind the first) or by
        // a stop request.
        GetWakeSignal()->WaitTimeout(static_cast<unsigned long>(RoomWaitPoll.count()));
        if (IsStopRequested())
            return;
        if (MoveCompleteBlocks())
        {
            lastMove = Clock::now();
        }
        else if (m_waitingForRoom && Clock::now() - lastMove >= m_roomWaitPatience)
        {
            // The reader stopped reading: the blocks go, refused, while its
            // buffer stays full.
            m_readerStalled = true;
            MoveCompleteBlocks();
        }
    }
}

uint32_t CLLDataProcessing::TakeBlock()
{
    uint32_t oversized = 0;
    {
        CCSLock lock(CS_CATEGORY_RAW_BUFFER, m_rawLock, "CLLDataProcessing::TakeBlock", __LINE__);
        const uint32_t count = m_rawBuffer->GetBlockLength();
        if (count == 0 || m_rawBuffer->GetCount() < count)
            return 0;
        if (count <= WorkArrayLength)
        {
            m_rawBuffer->Read(m_read.get(), count);
            return count;
        }
        // Larger than the work arrays: consumed piece by piece and dropped.
        for (uint32_t left = count; left > 0;)
        {
            const uint32_t piece = std::min(left, WorkArrayLength);
            m_rawBuffer->Read(m_read.get(), piece);
            left -= piece;
        }
        oversized = count;
    }
    m_oversizedBlocks.fetch_add(1, std::memory_order_relaxed);
    if (!m_oversizeReported)
    {
        m_oversizeReported = true;
        HVLog::Error("A block of %u values was dropped; blocks longer than %u values are not processed.",
                     oversized, WorkArrayLength);
    }
    // Go on with the blocks behind it.
    return TakeBlock();
}

void CLLDataProcessing::HandOn(uint32_t count)
{
    const int unitMode = m_unitMode ? m_unitMode->load(std::memory_order_relaxed) : kUnitWatt;
    const double* converted = m_read.get();
    if (unitMode != kUnitWatt)
    {
        ConvertBlock(unitMode, m_read.get(), m_converted.get(), count);
        converted = m_converted.get();
    }
    bool processed = false;
    bool visualised = false;
    {
        CCSLock lock(CS_CATEGORY_PROCESSED_BUFFER, m_processedLock, "CLLDataProcessing::HandOn", __LINE__);
        // Blocks of an earlier length still waiting for the window are dropped, so
        // it never reads the end of an old trace joined to a new one.
        processed = AppendBlockOfOneLength(*m_processedBuffer, converted, count);
        if (m_visualizationBuffer)
            visualised = AppendBlockOfOneLength(*m_visualizationBuffer, m_read.get(), count);
    }
    if (m_visualizationBuffer ? visualised : processed)
        m_readerStalled = false;
    // A block of another length emptied the buffer: what fits is looked up
    // again.
    if (count != m_roomBlockLength)
        m_blocksWithRoom = 0;
    else if (m_blocksWithRoom > 0)
        --m_blocksWithRoom;
    m_processedBlocks.fetch_add(1, std::memory_order_relaxed);
    if (!processed)
        m_refusedProcessed.fetch_add(1, std::memory_order_relaxed);
    if (m_visualizationBuffer && !visualised)
        m_refusedVisualization.fetch_add(1, std::memory_order_relaxed);
    // The window reads whichever buffer took the block.
    if (!processed && !visualised)
        return;
    if (m_newData)
        m_newData->store(1);
    if (m_consumerSignal)
        m_consumerSignal->Post();
}
