// The sensor side's central object. It owns the channel list, merges every
// new device list into it (closing sensors that left, opening new ones on a
// device-merger thread), keeps one data channel per started measurement and
// turns the user interface's sensor settings into commands through its
// CLLSensorConfigure.
//
// The main window owns exactly one CLLChannelManagerHW and reaches it through
// IChannelManagerHost's counterpart, CUIMainFrame::GetChannelManager.
//
// Threads: every operation runs on the GUI thread, except the merger
// thread's work (CLLChannelManagerDeviceMergerThread), the look-ups by name
// (name lock, category 0) and the counters, which any thread may call. The
// merger writes no node of the channel list: its plan is applied here, on
// the GUI thread, when its end arrives.
//
// Lock order: the data-channel mutex before lock 1 or lock 2 (a node's
// buffer lock), one at a time; the merger thread never takes the
// data-channel mutex. The name lock is a leaf: nothing is taken while it is
// held, so the parameter tables' look-up of a channel by name
// (FindConnectedChannel) may take it on any thread.
#pragma once

#include "AcquisitionChannelAccess.h"
#include "CpuLoadMeter.h"
#include "SensorParamServices.h"
#include "SensorRefusals.h"
#include "SensorWakeEvent.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CBuffers;
class CChannelList;
class CChannelNode;
class CDataChannelRecord;
class CDeviceMergePlan;
class CLLChannelManagerDeviceMergerThread;
class CLLSensorConfigure;
class CMeasurementStartConfig;
class CUIStatisticMeasEntityContainer;
class IChannelManagerHost;
class IMeasurementResultClient;
class wxCriticalSection;
class wxMutex;
class wxSemaphore;


// Ids the channel manager and its merger thread queue (button-click command
// events).
enum EChannelManagerNotification
{
    NOTIFY_MERGER_FINISHED = 6639,      // merger thread -> manager
    NOTIFY_MERGER_MESSAGES = 6640,      // manager -> window, text = one message of the merge
    NOTIFY_CHANNEL_LIST_REBUILT = 6649, // manager -> window
    NOTIFY_CHANNELS_STARTED = 6689      // manager -> window (start, stop)
};

class CLLChannelManager : public wxEvtHandler,
                          public IAcquisitionChannelAccess,
                          public ISensorParamChannelLookup
{
public:
    // host: the owning window; may be null (no merges are started then).
    explicit CLLChannelManager(IChannelManagerHost* host);
    // Stops a running merger thread and waits for it, removes every data
    // channel. The channel list goes with DeleteChannelList, which the owner
    // calls first.
    ~CLLChannelManager() override;

    CLLChannelManager(const CLLChannelManager&) = delete;
    CLLChannelManager& operator=(const CLLChannelManager&) = delete;

    // --- Channel list and device merge ---
    virtual void Initialize();
    virtual void CreateChannelList();
    virtual int CountRemovedDevices(const CChannelList* newList);
    virtual int CountNewDevices(const CChannelList* newList);
    // Takes ownership of the list.
    virtual void MergeDeviceList(CChannelList* newList);
    virtual CChannelList* GetChannelList();
    virtual CChannelNode* GetFirstListNode();
    virtual CChannelNode* GetFirstChannelNode();
    virtual CChannelNode* GetConnectedChannelNode(const wxString& channelName);
    virtual CChannelNode* GetConnectedChannelNode(const char* channelName);
    // The connected node of the driver's sensor with this handle; never a
    // VISA node, whose session may carry the same number.
    virtual CChannelNode* GetConnectedChannelNodeByDriverHandle(int32_t driverHandle);
    virtual int32_t GetSensorHandle(const char* channelName);

    // --- Channel start, stop and sensor settings ---
    // Before a start while nothing measures (GUI thread): a VISA sensor that
    // stopped answering because its connection is gone (its instrument
    // restarted) gets a new session to the same resource, so the start
    // reaches it. A sensor whose connection still stands is left as it is.
    // Returns the sessions replaced, old and new.
    std::vector<std::pair<uint32_t, uint32_t>> ReconnectLostVisaSensors();
    // Closes every VISA session of the channel list; a session whose zeroing
    // still runs is left to the VISA library's end.
    void CloseVisaSessions();
    // newDataFlag and unitMode belong to the consumer (the window's data
    // thread) and must outlive the data channel. processedLock receives the
    // node's buffer lock, which guards the processed buffer returned and the
    // node's visualisation buffer.
    virtual CBuffers* StartChannel(const char* channelName, int mode, CMeasurementStartConfig* startConfig,
                                   wxSemaphore* consumerWake, wxCriticalSection** processedLock,
                                   std::atomic<unsigned char>* newDataFlag, const std::atomic<int>* unitMode,
                                   intptr_t key, IMeasurementResultClient* resultClient = nullptr,
                                   int clientValue = 0);
    virtual void StopChannel(const char* channelName, bool stop, intptr_t key);
    // One channel's stop of StopChannels.
    struct SChannelStop
    {
        std::string Name;
        bool Stop = true;
        intptr_t Key = 0;
    };
    // Stops the channels as StopChannel stops each, in the given order,
    // with the waits for the running ones' last results taken together:
    // every channel still waits 30 + 10 + 10 ms after its sensor's stop,
    // but four channels no longer wait four times as long as one.
    void StopChannels(const std::vector<SChannelStop>& stops);
    // While one lives (a task load that closes measuring windows and opens
    // others), a stop waits for none of its sensors' last results: the
    // channels end at once, and what the sensors still send is dropped at
    // the next start, or when the last one ends, still 30 + 10 + 10 ms after
    // the stop. The windows are built meanwhile. GUI thread.
    class CDeferredDrains
    {
    public:
        explicit CDeferredDrains(CLLChannelManager* manager);
        ~CDeferredDrains();
        CDeferredDrains(const CDeferredDrains&) = delete;
        CDeferredDrains& operator=(const CDeferredDrains&) = delete;

    private:
        CLLChannelManager* m_manager;
    };
    // How long after its sensor's stop a running channel's drain is over.
    static constexpr std::chrono::milliseconds DrainTime{50};
    // Whether sensors stopped under a deferral still have their last
    // results to be dropped, and when the last of those drains is over
    // (GUI thread).
    bool HasPendingDrains() const { return !m_pendingDrains.empty(); }
    std::chrono::steady_clock::time_point PendingDrainsEnd() const { return m_pendingDrainsStopped + DrainTime; }
    virtual void CopyCapabilitiesToSettings(const char* sensorType, const char* serialNumber,
                                            const char* channelName);
    virtual int SetGlobalSetting(int id, double value);
    virtual bool SetChannelStringSetting(const char* channelName, int id, const wxString& text);
    virtual int ApplyChannelConfiguration(const char* channelName, int id, double value);
    virtual void SetTraceTime(const char* channelName, double seconds);
    virtual void SetTracePoints(const char* channelName, int count);
    virtual void SetTraceRealTime(const char* channelName, bool on);
    virtual void SetAuxMode(const char* channelName, int auxMode);
    virtual void SetTraceOffsetTime(const char* channelName, double seconds, wxCommandEvent* completionEvent);
    virtual void SetTimeslotCount(const wxString& channelName, int count);
    virtual void SetTimeslotWidth(const wxString& channelName, double seconds);
    virtual void SetExcludeStart(const wxString& channelName, double seconds);
    virtual void SetExcludeStop(const wxString& channelName, double seconds);
    virtual void SetTimeslotMidOffset(const wxString& channelName, double seconds);
    // With `resumed`, the channel's results are held back from this command
    // until its sensor has taken it (SendHoldingResults), then `resumed` is
    // queued to its event object.
    virtual void SetTimeslotMidLength(const wxString& channelName, double seconds,
                                      const wxCommandEvent* resumed = nullptr);
    virtual void SetExcludeStartOnAllChannels(double seconds);
    virtual void SetTimeslotWidthOnAllChannels(double seconds);
    // Removes the data channels, closes the channels' VISA sessions (which
    // lets their sensors' locks go) and deletes the list.
    virtual void DeleteChannelList();
    virtual void SetTraceAverageCount(const char* channelName, int count);
    virtual void SetTriggerLevel(const char* channelName, double level);
    virtual void ResetAveraging(const char* channelName);
    virtual void SetTriggerSourceAndMaster(bool on);
    virtual void SetTriggerSync();
    virtual void SetTriggerDelay(const char* channelName, double seconds);
    virtual void ClearChBuffers(const char* channelName);
    virtual bool IsNumericalMode(int mode);
    virtual void ZeroChannel(wxEvent* completionEvent, CChannelNode* node);
    virtual void ArmTrigger(const char* channelName, int value);
    virtual void TriggerSingle(const char* channelName, int mode);
    virtual void DoNothing(const char* channelName, const char* sensorType, const char* serialNumber, int mode);
    // Copies the channel name (at most 128 bytes with the terminator) of the
    // first connected node with this handle; the buffer stays unchanged when
    // there is none.
    virtual void GetChannelNameByHandle(int32_t sensorHandle, char* buffer);
    virtual int MapBitCodeA(int code);
    virtual int MapBitCodeB(int code);
    virtual int MapBitCodeC(int code);
    virtual void SetDutyCycleState(const char* channelName, bool on);
    virtual void SetDutyCycle(const char* channelName, double value);
    virtual void SetAverageCountAuto(const char* channelName, bool on);
    virtual void SetAverageCount(const char* channelName, int count);
    virtual void SetAverageCountAutoType(const char* channelName, int type);
    virtual void SetAverageCountAutoNsr(const char* channelName, double value);
    virtual void SetAverageCountAutoResolution(const char* channelName, int value);
    virtual void SetAverageCountAutoMaxTime(const char* channelName, double seconds);
    virtual void SetAverageCountAutoSlot(const char* channelName, int slot);
    // Automatic averaging as the channel's averaging-filter settings keep
    // it: the type, the maximum time, then the noise-to-signal ratio (type
    // set: fixed noise content) or the given resolution index. Nothing for
    // a channel that is not connected.
    void SetAverageCountAutoFilter(const char* channelName, int resolution);
    virtual bool CheckChannelNode(const char* channelName);
    virtual bool IsAnySensorConnected();
    virtual void ApplyStatisticsTiming(const char* channelName, const CUIStatisticMeasEntityContainer* timing);
    // The range's results are held back until the sensor has taken it
    // (SendHoldingResults): a curve of the old range never follows it.
    virtual void SetStatisticsScaleRange(const char* channelName, double referenceLevel, double range, int points);
    virtual void SetStatisticsScalePoints(const char* channelName, int count);
    virtual void SetStatisticsFunction(const char* channelName, const char* functionName);
    virtual void SetPulseMeasurementState(const char* channelName, bool on);
    virtual void ApplyPulseMeasurement(const char* channelName, bool on);
    virtual void AbortChannel(const char* channelName);
    virtual void SetContinuousInit(const char* channelName, int mode);
    virtual int GetChannelCount();
    // Stops the measurement of the channel's sensor at once (a driver
    // sensor: its stop and abort commands; a VISA sensor is left alone).
    virtual void AbortMeasurement(const char* channelName);
    virtual void ApplyPulseParameters(CChannelNode* node);
    virtual void AdaptToCpuUsage();
    // IAcquisitionChannelAccess (acquisition threads).
    void FetchScalarVisa(CChannelNode* node, const std::atomic<bool>& stop, float& value) override;
    void FetchTraceVisa(CChannelNode* node, const std::atomic<bool>& stop,
                        std::vector<float>& values) override;
    void FetchStatisticsVisa(CChannelNode* node, const std::atomic<bool>& stop,
                             std::vector<float>& values) override;
    // The node an acquisition thread serves: while a channel is being
    // started, that channel's node (also a VISA one); otherwise the first
    // connected node whose SensorHandle is this number.
    CChannelNode* FindAcquisitionNode(uint32_t sensorHandle) override;

    // ISensorParamChannelLookup (acquisition and merger threads): the
    // connected channel of the name, through the name look-up.
    ISensorParamChannel* FindConnectedChannel(const wxString& channelName) override;

    // --- Used inside the manager (data channels) ---
    // The record belongs to the node's sensor: its handle and its kind.
    void AddDataChannel(const char* channelName, const CChannelNode& node, CDataChannelRecord* record);
    // The first data channel of the sensor (its sensor id, see
    // SensorIdentification.h) with this key goes. A window that ends calls
    // it for each sensor it started, also one that has left since (all of
    // the window's data channels go in turn).
    void RemoveDataChannel(int sensorId, intptr_t key);
    // Whether the node's data channels all belong to keys other than this
    // one (and there is at least one).
    bool IsChannelHeldByOtherKey(const CChannelNode& node, intptr_t key);
    void RemoveAllDataChannels();
    CDataChannelRecord* ResetChannelBuffers(const char* channelName);
    void ClearDataBuffer(CDataChannelRecord* record);
    // Diagnostics (any thread): blocks the processing thread of the
    // channel's data channel has handed on since it started; 0 when the
    // channel has none.
    uint64_t GetProcessedBlockCount(const char* channelName);
    // The process-wide data-channel mutex (recursive).
    static wxMutex& GetDataChannelMutex();

    // How long a result hold waits for its sensor to take the setting at
    // most; twice the time a driver sensor is given to accept one command,
    // so that a command queued behind a slow one (a zeroing) still makes it.
    static constexpr std::chrono::milliseconds ResultHoldDeadline{60000};
    // Another deadline for the holds begun from now on (tests).
    void SetResultHoldDeadline(std::chrono::milliseconds deadline) { m_resultHoldDeadline = deadline; }

    // --- Device merger ---
    IChannelManagerHost* GetHost() const { return m_host; }
    // The host goes while a merger still runs (a close that could not wait
    // for it): the merger's end then reaches nobody. GUI thread.
    void DetachHost() { m_host = nullptr; }
    CLLSensorConfigure* GetSensorConfigure() const { return m_sensorConfigure; }
    // True from the start of a merger thread until it has queued its end.
    bool IsMergerRunning() const;
    // Asks a running merger thread to end after the step it is in.
    void RequestMergerStop();
    bool IsMergerStopRequested() const { return m_mergerStopRequested.load(); }
    // Waits until no merger thread runs; false on time-out. Processes no
    // events, so a merger thread never depends on the caller's thread.
    bool WaitForMergerEnd(int timeoutMs);
    // Called by the merger thread as its very last use of the manager: keeps
    // its plan for the GUI thread, queues NOTIFY_MERGER_FINISHED to the
    // manager and counts the thread as ended. Makes no virtual call, so it is
    // safe while the manager's destructor waits.
    void OnMergerThreadEnded(std::unique_ptr<CDeviceMergePlan> plan);

protected:
    // The program's processor load in percent (the CPU-load meter).
    virtual int ReadCpuLoad() { return m_cpuLoadMeter.GetLoad(); }
    void OnWakeAcquisition(wxCommandEvent& event);
    // The wake of the channel's acquisition: names its sensor by handle and
    // kind.
    static wxCommandEvent MakeWakeEvent(const char* channelName, const CChannelNode& node);
    // Stops the channel's sensor with the wake as the abort's completion
    // event, marked with the start's number unless it is 0.
    void StopBeforeStart(const char* channelName, int startNumber);
    static int NextStartNumber();
    void OnMergerFinished(wxCommandEvent& event);

private:
    // Dispatcher construction and destruction (with the channel operations).
    void CreateSensorConfigure();
    // Removes the first data channel the predicate takes, under the
    // data-channel mutex.
    template <typename Match> void RemoveFirstDataChannel(Match matches);
    void DestroySensorConfigure();
    // Clears a node's measurement state and its channel name after its
    // sensor left or could not be opened.
    void ResetMergedNode(CChannelNode* node);
    // Sends the gamma magnitude and phase currently in force.
    void SendGammaPair(CChannelNode* node);
    // Whether the channel's data channel has an acquisition thread.
    bool HasAcquisitionThread(const char* channelName);
    // A new trace or statistics point count: clears the channel's buffers,
    // sends the count and lets only blocks of that length through.
    void ChangeBlockLength(const char* channelName, int count,
                           void (CLLSensorConfigure::*sendCount)(CChannelNode*, int), CChannelNode* node);
    // Queues NOTIFY_CHANNELS_STARTED (channels started or stopped) to the window.
    void NotifyChannelsChanged();
    // Sends a setting that changes what the running channel measures so that
    // no result its sensor measured before reaches a window: from now on the
    // acquisition of the channel's data channel (the newest of the name)
    // drops what it reads and its buffers are emptied, until the sensor has
    // taken the command that `send` sends with the event it is given (a
    // driver sensor's command thread hands the event back once the sensor
    // accepted the command, or once the command was dropped unsent; a VISA
    // write has reached the sensor when it returns). The hold is that data
    // channel's (CResultHolds); it ends also at its deadline. When the data
    // channel's last hold has ended its acquisition resumes and `resumed`,
    // when given, is queued to its event object if that still exists.
    void SendHoldingResults(CChannelNode* node, const char* channelName, const wxCommandEvent* resumed,
                            const std::function<void(const wxEvent* completion)>& send);
    // Ends hold `holdId` (its wake came back, or its deadline came); nothing
    // when its data channel went meanwhile.
    void EndResultHold(int holdId);
    // The hold deadline timer: ends the holds whose deadline has come, each
    // with a log entry, and waits for the next deadline.
    void OnResultHoldDeadline(wxTimerEvent& event);
    void ArmResultHoldDeadline();
    // Data channels (hold the data-channel mutex).
    CDataChannelRecord* FindDataChannel(const char* channelName) const;
    // Empties the data channel's buffers and its node's visualisation
    // buffer, under the node's buffer lock.
    void ClearChannelBuffers(CDataChannelRecord* record);
    // The channel of the name when it is Running, else null.
    CChannelNode* GetActiveChannelNode(const char* channelName);
    CChannelNode* GetActiveChannelNode(const wxString& channelName);
    // The active channel of the name while it measures in mode 4 or 5.
    CChannelNode* GetTimeslotChannelNode(const wxString& channelName);
    // The active channel of the name while it measures statistics.
    CChannelNode* GetStatisticsChannelNode(const char* channelName);
    bool StartMergerThread(CChannelList* newList);
    void NotifyMergerEnded();
    // Writes what the merge found into the channel list and queues its
    // messages to the window (GUI thread).
    void ApplyMergePlan(CDeviceMergePlan& plan);

    IChannelManagerHost* m_host = nullptr;
    // Guards look-ups by name (category 0).
    wxCriticalSection* m_nameLock = nullptr;
    CCpuLoadMeter m_cpuLoadMeter;
    CLLSensorConfigure* m_sensorConfigure = nullptr;
    CChannelList* m_channelList = nullptr;
    // Head of the data channels; guarded by the data-channel mutex.
    CDataChannelRecord* m_dataChannels = nullptr;
    // The node of the channel StartChannel is building (GUI thread).
    CChannelNode* m_startingNode = nullptr;
    // Deferred drains (GUI thread): how many deferrals live, the driver
    // handles of the sensors whose last results are still to be dropped,
    // and when the last of them was stopped.
    int m_drainDeferrals = 0;
    std::vector<std::int32_t> m_pendingDrains;
    std::chrono::steady_clock::time_point m_pendingDrainsStopped;
    // Drops the last results of the sensors stopped under a deferral, each
    // at its time after the stop (waiting what remains of it).
    void FinishPendingDrains();
    // Result holds (GUI thread): the number of the last one begun, the
    // deadline of those to come, and the timer of the next deadline (made
    // with the first hold).
    int m_lastHoldId = 0;
    std::chrono::milliseconds m_resultHoldDeadline = ResultHoldDeadline;
    std::unique_ptr<wxTimer> m_holdDeadlineTimer;

    // Merger thread bookkeeping (any thread).
    mutable std::mutex m_mergerMutex;
    std::condition_variable m_mergerEnded;
    // Merger threads started and not yet ended (a new one may start while
    // the last one is still leaving).
    int m_mergersAlive = 0;
    std::atomic<bool> m_mergerStopRequested{false};
    // Plans of ended mergers not yet applied (under the merger mutex).
    std::vector<std::unique_ptr<CDeviceMergePlan>> m_endedMerges;
    // The sensors the merges could not take, as last told (GUI thread).
    SensorRefusals m_refusals;
};

// The manager the main window holds; it adds nothing to the base.
class CLLChannelManagerHW : public CLLChannelManager
{
public:
    using CLLChannelManager::CLLChannelManager;
};
