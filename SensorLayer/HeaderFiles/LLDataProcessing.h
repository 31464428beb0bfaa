// The processing thread of a started channel (all window kinds but
// statistics): moves complete blocks from the channel's raw buffer into the
// processed buffer, converted to the unit the window shows, and into the
// node's visualisation buffer in watts, then tells the window.
//
// The raw buffer holds blocks of one length (the acquisition thread empties
// it when the length changes), which is the unit the thread cuts it by; the
// processed and the visualisation buffer are kept the same way, with the
// block length recorded for their reader.
//
// Woken once per block by the acquisition thread. The raw-buffer lock and the
// processed-buffer lock are never held together; each only for one copy.
//
// A block the window's buffer has no room for (the visualisation buffer,
// which every window kind reads; the processed buffer for a node without
// one) is not taken: it waits in the raw buffer, with the blocks behind it,
// until the window's data thread has read enough to make room. The reader
// tells nobody, so the thread looks again every RoomWaitPoll. A reader that
// makes no room for RoomWaitPatience (by default) is taken for one that
// stopped reading: blocks are then dropped, as if no window read them, until
// its buffer takes one again. A clear of the buffers (new settings) takes
// the waiting blocks with it.
//
// A joinable worker: run with cxRunJoinableWorker before the sensor is
// configured, ended with cxStopAndJoinWorker (see
// CDataChannelRecord::StopThreads).
#pragma once

#include "WorkGatherer.h"
#include "cxSemaphoreWorker.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

class CBuffers;
class wxCriticalSection;

class CLLDataProcessing : public cxSemaphoreWorker
{
public:
    // Values of the largest block handled: three arrays of 8192 values.
    static constexpr uint32_t WorkArrayLength = 24576;
    static constexpr std::chrono::milliseconds RoomWaitPoll{1};
    static constexpr std::chrono::milliseconds RoomWaitPatience{1000};

    // exitSignal: posted once when the loop ends.
    // wakeSignal: the channel's processing wake signal.
    // consumerSignal: the window data thread's semaphore, may be null.
    // rawLock (category 1) guards the raw buffer; processedLock (category 2,
    //   the node's buffer lock) the processed and the visualisation buffer.
    // newData: the consumer's flag, set to 1 after a block reached it.
    // unitMode: the consumer's unit mode (0 W, 2 dBm, 3 dBuV; any other
    //   value gives zeros), may be null (W).
    // Work arrays that cannot be allocated end the program (fatal 12002).
    CLLDataProcessing(wxSemaphore* exitSignal, wxSemaphore* wakeSignal, CBuffers* rawBuffer,
                      CBuffers* processedBuffer, CBuffers* visualizationBuffer, wxSemaphore* consumerSignal,
                      wxCriticalSection* rawLock, wxCriticalSection* processedLock,
                      std::atomic<unsigned char>* newData, const std::atomic<int>* unitMode);
    ~CLLDataProcessing() override;

    // Stop flag, then a wake; never waits. Use cxStopAndJoinWorker to end it.
    void Stop() { RequestStop(); }

    // Blocks handed on, and blocks dropped because they were longer than the
    // work arrays (any thread).
    uint64_t GetProcessedBlockCount() const { return m_processedBlocks.load(std::memory_order_relaxed); }
    uint64_t GetOversizedBlockCount() const { return m_oversizedBlocks.load(std::memory_order_relaxed); }
    // Looks that found no room in the window for the next block.
    uint64_t GetRoomWaitCount() const { return m_roomWaits.load(std::memory_order_relaxed); }
    // How long a block waits for room at most; before the thread runs.
    void SetRoomWaitPatience(std::chrono::milliseconds patience) { m_roomWaitPatience = patience; }

    // Blocks a full processed or visualisation buffer refused.
    uint64_t GetRefusedProcessedCount() const { return m_refusedProcessed.load(std::memory_order_relaxed); }
    uint64_t GetRefusedVisualizationCount() const
    {
        return m_refusedVisualization.load(std::memory_order_relaxed);
    }

    // Converts count watt values by the unit mode into target.
    static void ConvertBlock(int unitMode, const double* watts, double* target, uint32_t count);

protected:
    // Moves every complete block waiting in the raw buffer; while blocks
    // arrive in quick succession, gathers them (see CWorkGatherer).
    void DoUnitOfWork() override;

private:
    // True when it moved a block.
    bool MoveCompleteBlocks();
    // Whether the window has room for the next complete block of the raw
    // buffer; also when none is waiting, or it is dropped anyway.
    bool WindowHasRoomForNextBlock();
    // Takes the next block out of the raw buffer; its length, or 0 when no
    // complete block is waiting.
    uint32_t TakeBlock();
    void HandOn(uint32_t count);
    // While a block waits for room: looks again, and moves what it can.
    void WaitForRoom();

    CBuffers* const m_rawBuffer;
    CBuffers* const m_processedBuffer;
    CBuffers* const m_visualizationBuffer;
    wxSemaphore* const m_consumerSignal;
    wxCriticalSection* const m_rawLock;
    wxCriticalSection* const m_processedLock;
    std::atomic<unsigned char>* const m_newData;
    const std::atomic<int>* const m_unitMode;

    std::unique_ptr<double[]> m_read;
    std::unique_ptr<double[]> m_converted;
    // A complete block waits in the raw buffer for room.
    bool m_waitingForRoom = false;
    // Blocks of m_roomBlockLength values the window buffer surely has room
    // for, as last looked up.
    uint32_t m_blocksWithRoom = 0;
    uint32_t m_roomBlockLength = 0;
    std::chrono::milliseconds m_roomWaitPatience = RoomWaitPatience;
    // The window's reader made no room for the patience: blocks do not wait
    // until its buffer takes one again.
    bool m_readerStalled = false;

    CWorkGatherer m_gatherer;
    std::atomic<uint64_t> m_processedBlocks{0};
    std::atomic<uint64_t> m_oversizedBlocks{0};
    std::atomic<uint64_t> m_refusedProcessed{0};
    std::atomic<uint64_t> m_refusedVisualization{0};
    std::atomic<uint64_t> m_roomWaits{0};
    bool m_oversizeReported = false;
};
