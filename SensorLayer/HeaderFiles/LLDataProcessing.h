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
// one) is not dropped: the thread holds it, and the blocks behind it wait in
// the raw buffer, until the window's data thread has read enough to make
// room. The reader tells nobody, so the thread looks again every
// HeldBlockPoll. A reader that makes no room for HeldBlockPatience (by
// default) is taken
// for one that stopped reading: the block is dropped, and blocks are dropped
// at once while its buffer stays full, as if no window read it. A clear of
// the buffers (new settings) drops the held block, which belongs to the old
// ones.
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
    static constexpr std::chrono::milliseconds HeldBlockPoll{1};
    static constexpr std::chrono::milliseconds HeldBlockPatience{1000};

    // exitSignal: posted once when the loop ends.
    // wakeSignal: the channel's processing wake signal.
    // consumerSignal: the window data thread's semaphore, may be null.
    // rawLock (category 1) guards the raw buffer; processedLock (category 2)
    //   the processed and the visualisation buffer.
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
    // The channel's buffers were cleared: a held block is dropped. Called by
    // the thread that cleared them, under the processed-buffer lock.
    void OnBuffersCleared() { m_clears.fetch_add(1, std::memory_order_relaxed); }
    // How long a held block waits for room; before the thread runs.
    void SetHeldBlockPatience(std::chrono::milliseconds patience) { m_heldBlockPatience = patience; }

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
    // True when it handed a block on (or dropped one).
    bool MoveCompleteBlocks();
    // Takes the next block out of the raw buffer, and notes the clear count
    // for it; its length, or 0 when no complete block is waiting.
    uint32_t TakeBlock();
    // Whether the buffers were cleared since the block was taken (under the
    // processed-buffer lock).
    bool IsHeldBlockStale() const { return m_clears.load(std::memory_order_relaxed) != m_heldClears; }
    // False when the window's buffer has no room: the block is held.
    bool HandOn(uint32_t count);
    // While a block is held: looks again for room, and moves what arrived.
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
    // Length of the block held in m_read, 0 when none is; the clear count
    // when it was taken.
    uint32_t m_heldCount = 0;
    uint64_t m_heldClears = 0;
    std::chrono::milliseconds m_heldBlockPatience = HeldBlockPatience;
    // The window's reader made no room for HeldBlockPatience: blocks are not
    // held until its buffer takes one again.
    bool m_readerStalled = false;
    std::atomic<uint64_t> m_clears{0};

    CWorkGatherer m_gatherer;
    std::atomic<uint64_t> m_processedBlocks{0};
    std::atomic<uint64_t> m_oversizedBlocks{0};
    std::atomic<uint64_t> m_refusedProcessed{0};
    std::atomic<uint64_t> m_refusedVisualization{0};
    bool m_oversizeReported = false;
};
