// The data-visualisation thread of a numerical, time-slot or statistics
// window: carries the results of the window's channels to the window.
//
// The sensor side converts each block into a channel's buffers and posts the
// window's wake semaphore. Each wake-up the thread reads, for measurement
// slots 0..3 in turn, every complete block stored in the slot's read buffer
// (oldest first; a partial block stays for a later cycle) and hands each row
// to the client (INumericalDataClient): the row of the slot's own measurand
// to the slot's measurement, the other rows to the measurements that depend
// on the same channel. Then it clears the client's new-data flag and passes
// the client's alarm state to the alarm switch.
//
// A block holds values-per-block rows of block-size values each (3 rows of
// 1 value for the numerical windows: "Average", "Random", "Peak"; the
// statistics window 1 row). Rows beyond the first are read only for a slot
// whose channel delivers the auxiliary rows.
//
// Owner (the window), on the GUI thread:
//   thread = new CUIDataVisManager(&exitSignal, &wakeSignal, client, 3, 1, alarmSwitch);
//   cxStartThread(thread);                  // detached: deletes itself when done
//   thread->SetBuffers(slot, processed, read, lock);   // at each channel start
//   thread->SetBuffers(slot, nullptr, nullptr, nullptr); // before the channel stops
//   cxStopWorker(thread, &exitSignal);      // RequestStop, then wait for the end
// The owner stops the channels that post the wake semaphore before it frees
// the semaphores, and holds no lock the thread takes while it waits.
//
// Locks: the thread's own lock (category 13) guards the buffer table and the
// requested block size; a slot's buffer (its node's visualisation buffer)
// is read under the node's buffer lock (category 2), taken after lock 13.
// Neither is held while the client is called.
#pragma once

#include "cxSemaphoreWorker.h"

#include <functional>
#include <memory>

class CBuffers;
class INumericalDataClient;
class wxCriticalSection;

class CUIDataVisManager : public cxSemaphoreWorker
{
public:
    static constexpr int SLOT_COUNT = 4;
    // Called after every cycle with whether any alarm flag of the client is
    // set (the main window's looped alarm sound).
    using AlarmSwitch = std::function<void(bool)>;

    // exitSignal: posted once when the thread ends. wakeSignal: the window's
    // semaphore, posted by the sensor side after each block and by
    // RequestStop. client: the window (may be null: then nothing is read).
    CUIDataVisManager(wxSemaphore* exitSignal, wxSemaphore* wakeSignal, INumericalDataClient* client,
                      int valuesPerBlock, int blockSize, AlarmSwitch alarmSwitch = AlarmSwitch());
    // Runs on the data thread as it ends. A subclass frees its processing
    // buffers in its own destructor (this one cannot reach the override).
    ~CUIDataVisManager() override;

    // Entry `index` (0..3; others ignored): the processed buffer the channel
    // start returned (kept for the window, never read here), the buffer the
    // thread reads and the lock that guards it. Three nulls empty the entry.
    // Any thread; returns once the thread no longer reads the old entry.
    void SetBuffers(int index, CBuffers* processed, CBuffers* read, wxCriticalSection* lock);
    // Copies entry `index` into the outputs that are not null.
    void GetBuffers(int index, CBuffers** processed, CBuffers** read, wxCriticalSection** lock) const;
    // A new block size (values per row), taken before the next read.
    void SetDataBlockSize(int count);
    int GetRequestedBlockSize() const;
    int GetValuesPerBlock() const { return m_valuesPerBlock; }

    // Data thread: the values of one block (values per block x current
    // block size), and the current block size (-1 before the first cycle).
    int GetBlockValueCount() const { return m_valuesPerBlock * m_blockSize; }
    int GetCurrentBlockSize() const { return m_blockSize; }
    // Frees the work buffer and calls ReleaseProcessingBuffers.
    void ReleaseWorkBuffer();

protected:
    // One cycle after a wake-up.
    void DoUnitOfWork() override;

    // Hooks for the windows' subclasses, all on the data thread:
    // The work buffer was rebuilt for count values.
    virtual void CreateProcessingBuffers(int count) {}
    // Before every rebuild.
    virtual void ReleaseProcessingBuffers() {}
    // Before and after the rows of a block are read from slot `index`, with
    // the number of values stored; each returns how many further values it
    // took from GetReadBuffer(index). Called with the buffer's lock held.
    virtual int ReadPrefixData(int index, int available) { return 0; }
    virtual int ReadSuffixData(int index, int available) { return 0; }
    // Before a row is delivered to a measurement that is a math operand.
    virtual void ProcessMeasurement(int measurement, const double* row, int count) {}

    INumericalDataClient* GetClient() const { return m_client; }
    // The read buffer of a slot; only inside ReadPrefixData / ReadSuffixData.
    CBuffers* GetReadBuffer(int index) const;
    // Row `row` of the work buffer.
    const double* GetWorkRow(int row) const;

private:
    struct SEntry
    {
        CBuffers* Processed = nullptr;
        CBuffers* Read = nullptr;
        wxCriticalSection* Lock = nullptr;
    };

    void RecreateBuffersIfRequired();
    void ReadMeasurementDataAndSendToClient(int slot);
    // Values stored in the slot's read buffer; false without a read buffer.
    bool IsBufferAvailable(int slot, int& count);
    // Reads one block into the work buffer; the values consumed.
    int ReadMeasurementData(int slot, int stored, int blockValues);
    void DispatchMeasurementBlock(int slot);

    wxCriticalSection* m_lock = nullptr;
    SEntry m_entries[SLOT_COUNT];
    int m_requestedBlockSize;
    bool m_recreate = true;

    // Data thread only.
    std::unique_ptr<double[]> m_workBuffer;
    int m_blockSize = -1;

    const int m_valuesPerBlock;
    INumericalDataClient* const m_client;
    const AlarmSwitch m_alarmSwitch;
};
