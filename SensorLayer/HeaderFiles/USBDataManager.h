// The acquisition thread of a started channel: the only reader of its
// sensor's results.
//
// Driver sensor: sleeps until the driver wrapper reports a queued result
// (OnDataAvailable), fetches it and, by its type, stores a block of measured
// values into the target buffer or a parameter answer into the node's
// parameter table. VISA sensor: polls the sensor through the channel manager
// every 50 ms while acquiring (every 100 ms while not). After each stored
// block it posts the block signal: the channel's processing thread or, for a
// statistics window, the window's data thread.
//
// The target buffer only ever holds blocks of one length: a block of another
// length (a new point count, the auxiliary arrays switched on or off) first
// empties it, so its reader never cuts across two traces. Arrays that the
// driver delivers shorter than it announced are dropped.
//
// Measured values are stored only once the acquiring flag is set; earlier
// ones are read and dropped. A driver sensor's thread sets it itself when
// the sensor has taken the stop that begins its start (OnStartAccepted),
// after dropping what is still queued, unless a result hold began since;
// the channel manager's wake handler sets it too, later. Values
// are sanitised on the thread's own arrays; the target lock is held only for
// the copy into the buffer. Results that arrive in quick succession are read
// together (CWorkGatherer). An array longer than the work arrays is dropped
// unread, with one log entry per thread (it reaches the GUI thread queued).
//
// A joinable worker: the channel manager builds it, attaches it to the driver
// (AttachToDriver) before the start sequence goes to the sensor, runs it with
// cxRunJoinableWorker once the sensor has been configured, and ends it with
// cxStopAndJoinWorker (see CDataChannelRecord::StopThreads); when that returns
// the thread is gone and the buffers may be freed.
#pragma once

#include "SensorDataAvailableEventHandler.h"
#include "WorkGatherer.h"
#include "cxSemaphoreWorker.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CBuffers;
class CChannelNode;
class CDLSensorComm;
class IAcquisitionChannelAccess;
class IMeasurementResultClient;
class wxCriticalSection;

class CUSBDataManager : public cxSemaphoreWorker, public ISensorDataAvailableEventHandler
{
public:
    // Values of one array the thread handles: a longer array result is
    // dropped with one report, never read past the work arrays.
    static constexpr int32_t WorkArrayLength = 8192;
    static constexpr int32_t BinaryBufferSize = 8192;
    static constexpr int32_t TextBufferSize = 8193;

    // driver: the wrapper of the sensor-driver library (driver channels).
    // channels: the manager; looks up the node (by handle) here and serves
    //   the VISA fetches.
    // exitSignal: posted once when the loop ends.
    // blockSignal: posted after each stored block.
    // targetBuffer, targetLock, targetLockCategory: the raw buffer with the
    //   raw-buffer lock (category 1), or in statistics mode the node's
    //   visualisation buffer with the node's buffer lock (category 2).
    // expectedBlockLength: 0 takes arrays of any length, otherwise only arrays
    //   of this length are stored (a VISA trace: this many values, or three
    //   times as many with its minimum and maximum).
    // unitMode: the consumer's unit mode (0 W, 2 dBm, 3 dBuV), may be null;
    //   with 0 values are stored unsanitised.
    // resultClient, clientValue: optional receiver of single results instead
    //   of the buffer.
    // Work arrays that cannot be allocated end the program (fatal 12002).
    CUSBDataManager(CDLSensorComm* driver, IAcquisitionChannelAccess* channels, wxSemaphore* exitSignal,
                    uint32_t sensorHandle, wxSemaphore* blockSignal, CBuffers* targetBuffer,
                    wxCriticalSection* targetLock, int targetLockCategory, uint32_t expectedBlockLength,
                    const std::atomic<int>* unitMode, IMeasurementResultClient* resultClient,
                    int clientValue);
    ~CUSBDataManager() override;

    // ISensorDataAvailableEventHandler: wakes the thread (driver thread).
    void OnDataAvailable(int32_t sensorHandle, int32_t value) override;
    // The stop of the start of that number was taken: when it is this
    // thread's start, the thread acquires from its next pass on (send
    // thread).
    void OnStartAccepted(int32_t sensorHandle, int startNumber) override;
    // The number of the start this thread reads for, given before that
    // start's stop is sent (GUI thread).
    void SetStartNumber(int startNumber) { m_startNumber.store(startNumber); }
    // Stop flag, then a wake; never waits. Use cxStopAndJoinWorker to end it.
    void Stop() override;

    // Driver sensor: empties the driver's result queues and registers this
    // object as the sensor's data handler, so that every later result is
    // kept for the thread and wakes it, even before the thread runs. Called
    // before the start sequence is sent: its answers (the trigger level
    // queried at the start) arrive after this and are never emptied away.
    // The thread does it itself when nobody did before it runs.
    void AttachToDriver();

    // From the channel manager's wake handler (GUI thread).
    void SetAcquiring(bool acquiring) { m_acquiring.store(acquiring); }
    bool IsAcquiring() const { return m_acquiring.load(); }
    // A result hold of the thread's data channel begins (GUI thread):
    // results are dropped until a later ResumeAcquiring has taken effect.
    void PauseAcquiring();
    // The data channel's last hold has ended (GUI thread). What the driver
    // still queues was measured before: the thread itself first reads and
    // drops every queued result (so none is in its hands when it acquires
    // again), then acquires, unless a pause came meanwhile. A VISA sensor's
    // fetch gives only what it measured since: it acquires again at once.
    void ResumeAcquiring();
    // From the trace-point and statistics-point settings (GUI thread).
    void SetExpectedBlockLength(uint32_t length) { m_expectedBlockLength.store(length); }
    uint32_t GetExpectedBlockLength() const { return m_expectedBlockLength.load(); }

    uint32_t GetSensorHandle() const { return m_sensorHandle; }
    CChannelNode* GetNode() const { return m_node; }

    // Blocks refused by the full target buffer and results dropped because
    // they were longer than the work arrays (any thread).
    uint64_t GetRefusedBlockCount() const { return m_refusedBlocks.load(std::memory_order_relaxed); }
    uint64_t GetOversizedResultCount() const { return m_oversizedResults.load(std::memory_order_relaxed); }

    // Makes the values fit for a logarithmic display: absolute values, a
    // floor of 1e-32 for the first two arrays (a sample of 0 W stays at the
    // floor, wherever it lies) and the third raised to the largest of the
    // three. With a unit mode of 0 nothing changes.
    void SanitizeBlock(int32_t count, float* first, float* second, float* third) const;
    // The same rule for a caller without a thread object (unitMode may be null).
    static void SanitizeValues(const std::atomic<int>* unitMode, int32_t count, float* first, float* second,
                               float* third);

protected:
    ExitCode Entry() override;
    // Unused: Entry runs a loop of its own.
    void DoUnitOfWork() override {}

private:
    void RunDriverLoop();
    // The start's stop was taken: drops what is still queued (measured
    // before), then acquires unless a hold paused the thread meanwhile.
    void AcquireAfterStartStop();
    void RunVisaLoop();
    // Reads every result the driver has queued; true when there was one.
    bool HandlePendingResults();
    // Reads the current driver result by its type; true when a block (or a
    // single result without client) was handled and the block signal is due.
    bool HandleDriverResult(int32_t type, int32_t group, int32_t param);
    bool HandleFloatArray();
    bool HandleFloatTriple();
    bool HandleAuxArrays();
    void HandleParameterAnswer(int32_t type, int32_t group, int32_t param);

    // A single result a, b, c: to the client, or 1 or 3 values into the buffer.
    // True when it went to the buffer (a block).
    bool StoreSingleResult(float a, float b, float c);
    // Stores count values of each of the three arrays one after the other
    // (arrays = 1 or 3) under the target lock.
    void StoreArrays(int32_t count, int arrays);
    // Stores the trace of the last VISA fetch; true when it was a block (the
    // block signal is due).
    bool StoreVisaTrace();
    bool IsWantedLength(int32_t length) const;
    // Whether an array result of this length can be read; a longer one is
    // discarded and reported.
    bool FitsWorkArrays(uint32_t lengthStatus, int32_t length);
    // One report per kind of oversized result and thread.
    void ReportOversized(int32_t length);
    void PostBlockSignal();
    // Waits on the wake signal up to the time given; false once stopping.
    bool PauseUnlessStopped(int milliseconds);

    CDLSensorComm* const m_driver;
    IAcquisitionChannelAccess* const m_channels;
    const uint32_t m_sensorHandle;
    wxSemaphore* const m_blockSignal;
    CBuffers* const m_targetBuffer;
    wxCriticalSection* const m_targetLock;
    const int m_targetLockCategory;
    std::atomic<uint32_t> m_expectedBlockLength;
    const std::atomic<int>* const m_unitMode;
    std::atomic<bool> m_acquiring{false};
    // Pauses so far, and the count a resume waiting for the thread's drain
    // belongs to (0: none): a pause after it makes the drain end in no
    // acquisition. The mutex makes a pause and a resume's last step exclude
    // each other.
    std::mutex m_pauseMutex;
    uint64_t m_pauses = 0;
    std::atomic<uint64_t> m_resumeAfterDrain{0};
    std::atomic<int> m_startNumber{0};
    // Set by OnStartAccepted, taken by the thread's loop.
    std::atomic<bool> m_startStopTaken{false};
    // Registered as the sensor's data handler and not yet cleared.
    std::atomic<bool> m_attached{false};
    CChannelNode* m_node = nullptr;
    IMeasurementResultClient* const m_resultClient;
    const int m_clientValue;

    // Work arrays of WorkArrayLength floats each, and the block as doubles.
    std::unique_ptr<float[]> m_first;
    std::unique_ptr<float[]> m_second;
    std::unique_ptr<float[]> m_third;
    std::unique_ptr<double[]> m_block;
    std::unique_ptr<char[]> m_binary;
    std::unique_ptr<char[]> m_text;
    std::vector<float> m_visaValues;

    CWorkGatherer m_gatherer;
    std::atomic<uint64_t> m_refusedBlocks{0};
    std::atomic<uint64_t> m_oversizedResults{0};
    bool m_oversizeReported = false;
};
