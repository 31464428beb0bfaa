// The wrapper of the sensor-driver library: the only code that calls it.
// Every driver call of the program goes through one of its operations, every
// notification of the library arrives at one of its five callbacks, and every
// non-zero status of a result call is reported to the main frame.
//
// Per opened sensor resource it keeps a CSensorCommItem with the sensor's
// command path; items are found by sensor handle or resource name.
//
// Locks: lock 27 (the wrapper's) guards the item list and every item's
// binding; it is held only for look-ups and binding changes. Inside it the
// wrapper may take an item's queue lock 10; it never sends or waits for an
// acceptance inside it, and an item's send lock 9 is only taken after it has
// been released. Callbacks run on the library's threads and never touch a
// window: the event handler queues what it receives.
#pragma once

#include "SensorCommItem.h"
#include "SensorDriverPort.h"
#include "SensorEventHandlerSlot.h"

#include <atomic>
#include <cstdint>

class CChannelList;
class ISensorDataAvailableEventHandler;
class ISensorEventHandler;
class wxCriticalSection;

// The wrapper's own status: a comm item could not be created.
constexpr uint32_t SENSOR_STATUS_NO_COMM_ITEM = 0xC0000001u;
// KylOpenSensor: the sensor is held by another program.
constexpr uint32_t SENSOR_STATUS_IN_USE = 0xC0000022u;

class CDLSensorComm : public ISensorDriverPort
{
public:
    CDLSensorComm();
    // Stops every send thread. Closes the driver first if that was not done.
    virtual ~CDLSensorComm();

    CDLSensorComm(const CDLSensorComm&) = delete;
    CDLSensorComm& operator=(const CDLSensorComm&) = delete;

    // Opens the driver and registers the callbacks; a null handler or a
    // driver that cannot be opened ends the program (fatal error 12005).
    void OpenComm(ISensorEventHandler* eventHandler);
    // Closes the driver, then unbinds every item.
    void CloseComm();
    // The handler goes while the driver stays open (a thread still works in
    // it): the library's notifications then reach no handler. Returns once
    // no call of the handler runs any more (SensorEventHandlerSlot.h).
    void DetachEventHandler() { m_eventHandler.Detach(); }
    // For tests: whether a handler is attached, and whether a detach waits
    // for a call of it to end.
    bool HasEventHandler() const { return m_eventHandler.HasHandler(); }
    bool IsEventHandlerDetachWaiting() const { return m_eventHandler.IsDetachWaiting(); }

    // The sensors the driver lists, as a new channel list the caller owns;
    // null when it cannot be allocated.
    CChannelList* GetDeviceList();
    // Whether the device scan lists a device with these texts and state word.
    static bool IsListedDevice(const char* name, const char* type, int32_t state);

    // The driver's status unchanged when non-zero; else 0, or
    // SENSOR_STATUS_NO_COMM_ITEM when no comm item could be created.
    uint32_t OpenSensor(int32_t* sensorHandle, const char* resourceName);
    uint32_t CloseSensor(int32_t sensorHandle);
    // Hands the command to the item bound to the handle; always 0. Without
    // one the completion event is answered as failed at once.
    uint32_t SendCommand(int32_t sensorHandle, const char* command, wxEvent* completionEvent) override;
    void SetDataAvailableHandler(int32_t sensorHandle, ISensorDataAvailableEventHandler* handler);
    // Removes the handler only while it is still the sensor's: an ending
    // acquisition thread must not remove the one that has replaced it.
    void ClearDataAvailableHandler(int32_t sensorHandle, ISensorDataAvailableEventHandler* handler);

    uint32_t GetData(int32_t sensorHandle, int32_t* resultType, int32_t* group, int32_t* param) override;
    uint32_t GetFloatResult(int32_t sensorHandle, float* first, float* second, float* third) override;
    uint32_t GetLongResult(int32_t sensorHandle, int32_t* first, int32_t* second, int32_t* third) override;
    uint32_t GetBitfieldResult(int32_t sensorHandle, uint32_t* first, uint32_t* second,
                               uint32_t* third) override;
    int32_t GetStringResultLength(int32_t sensorHandle) override;
    uint32_t GetStringResult(int32_t sensorHandle, char* buffer, int32_t size) override;
    int32_t GetBinaryResultLength(int32_t sensorHandle);
    uint32_t GetBinaryResult(int32_t sensorHandle, void* buffer, int32_t size);
    virtual uint32_t GetFloatArrayLength(int32_t sensorHandle, int32_t* length);
    // read (may be null) receives how many values the driver delivered.
    virtual uint32_t GetFloatArray(int32_t sensorHandle, int32_t count, float* buffer, int32_t* read);
    virtual uint32_t GetAuxFloatArrayLength(int32_t sensorHandle, int32_t* length);
    virtual uint32_t GetAuxFloatArray(int32_t sensorHandle, float* first, float* second, float* third,
                                      int32_t count, int32_t* read);
    uint32_t DiscardResult(int32_t sensorHandle) override;
    uint32_t EmptyAllBuffers(int32_t sensorHandle) override;
    uint32_t EmptyErrorQueue(int32_t sensorHandle);
    // With a null buffer and size 0: the length of the text.
    int32_t GetErrorText(uint32_t errorCode, char* buffer, int32_t size);

    // Hands a non-zero status to the event handler as a sensor error.
    virtual void ReportStatus(int32_t sensorHandle, uint32_t status);

    // Items kept, and the queue length of the item bound to a handle (-1:
    // none), for tests.
    size_t GetCommItemCount();
    int GetQueuedCommandCount(int32_t sensorHandle);

private:
    static void CommandAcceptedCB(int32_t sensorHandle, uint32_t status, void* context);
    static void DataAvailableCB(int32_t sensorHandle, int32_t value, void* context);
    static void ErrorOccurredCB(int32_t sensorHandle, uint32_t errorCode, void* context);
    static void StateChangedCB(int32_t sensorHandle, int32_t state, void* context);
    static void DeviceChangedCB(void* context);

    uint32_t Reported(int32_t sensorHandle, uint32_t status);

    wxCriticalSection* m_lock = nullptr;
    CSensorCommList m_items;
    CSensorEventHandlerSlot m_eventHandler;
    std::atomic<bool> m_driverOpen{false};
};
