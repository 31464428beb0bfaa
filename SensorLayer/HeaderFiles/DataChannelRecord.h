// One started channel, as the channel manager keeps it in its data-channel
// list: the channel's name, its node and its sensor, its acquisition and
// processing threads with their signals, its raw and processed buffers with
// their locks, and its result holds.
//
// A sensor is its handle together with its kind: a driver handle and a VISA
// session may be the same number (both libraries number their sensors
// themselves), so a record is looked up by both.
//
// The manager fills the record in StartChannel and guards the list and the
// records with its data-channel mutex. Release ends both threads (joined:
// their threads no longer exist when it returns) before anything they use is
// freed. Statistics channels have no processing thread and no buffers.
#pragma once

#include "ResultHolds.h"
#include "SensorIdentification.h"

#include <cstddef>
#include <cstdint>

class CBuffers;
class CChannelNode;
class CLLDataProcessing;
class CUSBDataManager;
class wxCriticalSection;
class wxSemaphore;

class CDataChannelRecord
{
public:
    // Bytes of the sensor name, the terminator included.
    static constexpr size_t SensorNameSize = 100;
    static constexpr intptr_t NoKey = -1;

    CDataChannelRecord() = default;
    // Releases what the record still holds.
    ~CDataChannelRecord();

    CDataChannelRecord(const CDataChannelRecord&) = delete;
    CDataChannelRecord& operator=(const CDataChannelRecord&) = delete;

    // Keeps at most SensorNameSize - 1 characters; false when the name was
    // cut (or null).
    bool SetSensorName(const char* name);
    const char* GetSensorName() const { return SensorName; }
    bool HasSensorName(const char* name) const;
    bool IsOfSensor(uint32_t sensorHandle, bool visaSensor) const
    {
        return SensorHandle == sensorHandle && VisaSensor == visaSensor;
    }
    // The sensor id of the record's sensor (SensorIdentification.h).
    int GetSensorId() const
    {
        return VisaSensor ? VisaSensorId(SensorHandle) : DriverSensorId(static_cast<std::int32_t>(SensorHandle));
    }

    // Ends the acquisition thread (first: it feeds the processing thread),
    // then the processing thread, each stopped and joined; deletes their exit
    // signals. Threads never run are only deleted. Call without holding the
    // raw-buffer or processed-buffer lock.
    void StopThreads();
    // StopThreads, then deletes the processing wake signal and both buffers
    // and returns the raw-buffer lock to the lock repository (the processed
    // buffer's is the node's). The record is then cleared (key NoKey, no
    // holds) and may be freed.
    void Release();

    char SensorName[SensorNameSize] = {};
    // The node the channel was started on; it outlives the record (the
    // channel list goes only after every data channel). Null in a record
    // that was never started.
    const CChannelNode* Node = nullptr;
    uint32_t SensorHandle = 0;
    // The handle is a VISA session (else a driver handle).
    bool VisaSensor = false;
    wxSemaphore* AcquisitionExitSignal = nullptr;
    CUSBDataManager* AcquisitionThread = nullptr;
    wxSemaphore* ProcessingExitSignal = nullptr;
    CLLDataProcessing* ProcessingThread = nullptr;
    wxSemaphore* ProcessingWakeSignal = nullptr;
    CBuffers* RawBuffer = nullptr;
    CBuffers* ProcessedBuffer = nullptr;
    wxCriticalSection* RawBufferLock = nullptr; // category 1, the record's own
    // The node's buffer lock (category 2): it guards the processed buffer
    // and the node's visualisation buffer together. Not the record's.
    wxCriticalSection* ProcessedBufferLock = nullptr;
    CDataChannelRecord* Next = nullptr;
    // What the starting caller gave (the window); NoKey in a cleared record.
    intptr_t Key = NoKey;
    // Settings whose results the channel holds back (GUI thread).
    CResultHolds Holds;
};
