/*
 * Wraps the Kyl driver: opens sensors, sends them commands, reads their results and routes the
 * driver's callbacks. A resource name keeps one comm item in m_items until the wrapper is
 * destroyed, bound to the handle of its current opening; lock 27 (m_lock) guards the list and the
 * bindings. Commands go through the item, while result reads go straight to the driver. Callbacks
 * find the wrapper through their context pointer and the item by its handle. OpenComm has to come
 * first, since it opens the driver and registers the callbacks.
 */
#include "DLSensorComm.h"

#include "CSRepository.h"
#include "CommandCompletion.h"
#include "FatalError.h"
#include "KylControl2.h"
#include "SensorEventHandler.h"
#include "VisaQueryAdapter.h"

#include <new>

CDLSensorComm::CDLSensorComm()
{
    CCSRepository* repository = CCSRepository::GetInstance();
    if (repository)
        m_lock = repository->CreateLock(CS_CATEGORY_DRIVER_WRAPPER);
}

CDLSensorComm::~CDLSensorComm()
{
    // Callbacks carry this object as their context: none may come once it
    // is gone.
    if (m_driverOpen)
        CloseComm();

    // The send threads are stopped outside lock 27: a sender may need it
    // until it has been released.
    std::vector<std::unique_ptr<CSensorCommItem>> items;
    {
        CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::~CDLSensorComm", __LINE__);
        items = m_items.TakeAll();
    }
    items.clear();

    CCSRepository* repository = CCSRepository::GetInstance();
    if (repository && m_lock)
        repository->ReleaseLock(CS_CATEGORY_DRIVER_WRAPPER, m_lock);
}

void CDLSensorComm::OpenComm(ISensorEventHandler* eventHandler)
{
    // A null handler is tested first, so the driver is not even opened without one.
    if (!eventHandler || KylOpenDriver() != KYL_SUCCESS)
        FatalError(FATAL_ERROR_DRIVER_NOT_OPENED);
    // Attached before the callbacks are registered, so that the first one to arrive finds its
    // handler.
    m_eventHandler.Attach(eventHandler);
    m_driverOpen = true;
    KylSetNotifyCallbackCommandAccepted(&CDLSensorComm::CommandAcceptedCB, this);
    KylSetNotifyCallbackDataAvailable(&CDLSensorComm::DataAvailableCB, this);
    KylSetNotifyCallbackErrorOccurred(&CDLSensorComm::ErrorOccurredCB, this);
    KylSetNotifyCallbackStateChanged(&CDLSensorComm::StateChangedCB, this);
    KylSetNotifyCallbackDeviceChanged(&CDLSensorComm::DeviceChangedCB, this);
    // The device scan leaves sensors of the newer command set to VISA: its
    // resource check asks the VISA layer whether it is loaded.
    InstallVisaLibraryQueryAccess();
}

// The driver is closed before the lock is taken, because callbacks still running need that lock to
// finish. Items are only unbound, not removed: a sender may still hold a pointer to one.
void CDLSensorComm::CloseComm()
{
    KylCloseDriver();
    m_driverOpen = false;
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::CloseComm", __LINE__);
    m_items.ForEach([](CSensorCommItem& item) { item.Unbind(); });
}

uint32_t CDLSensorComm::OpenSensor(int32_t* sensorHandle, const char* resourceName)
{
    const KylStatus status = KylOpenSensor(resourceName, sensorHandle);
    if (status != KYL_SUCCESS)
        return status;

    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::OpenSensor", __LINE__);
    // Looked up by name, since the handle can differ at each opening: a sensor opened as handle 3,
    // closed and reopened as 7 keeps its item, which is then bound to 7.
    CSensorCommItem* item = m_items.FindByResourceName(resourceName);
    if (!item)
    {
        std::unique_ptr<CSensorCommItem> created(new (std::nothrow)
                                                     CSensorCommItem(resourceName, *sensorHandle, m_lock));
        // The driver has the sensor open at this point and *sensorHandle holds its handle, so the
        // caller has to close it, as the merger thread does for any nonzero handle.
        if (!created)
            return SENSOR_STATUS_NO_COMM_ITEM;
        item = created.get();
        m_items.Append(std::move(created));
    }
    // Nothing of an earlier binding may reach the new handle.
    item->Unbind();
    item->Bind(*sensorHandle);
    return KYL_SUCCESS;
}

uint32_t CDLSensorComm::CloseSensor(int32_t sensorHandle)
{
    const KylStatus status = KylCloseSensor(sensorHandle);
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::CloseSensor", __LINE__);
    // Unbound whatever the driver answered, so that later commands to this handle are refused in
    // SendCommand rather than sent.
    if (CSensorCommItem* item = m_items.FindByHandle(sensorHandle))
        item->Unbind();
    return status;
}

uint32_t CDLSensorComm::SendCommand(int32_t sensorHandle, const char* command, wxEvent* completionEvent)
{
    // The item may be bound to another handle once the lock is released, so the handle is passed
    // along with the command.
    CSensorCommItem* item = nullptr;
    {
        CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::SendCommand", __LINE__);
        item = m_items.FindByHandle(sensorHandle);
    }
    // Sent outside lock 27: the acceptance callback needs it. Items live as
    // long as the wrapper. A sensor no longer bound takes nothing; whoever
    // waits for the command's completion hears so.
    if (item)
        item->SendSensorCommand(sensorHandle, command, completionEvent);
    else if (completionEvent)
        AnswerCommandCompletion(*completionEvent, true);
    // Returned for an unbound sensor too; that failure is told only through completionEvent.
    return 0;
}

void CDLSensorComm::SetDataAvailableHandler(int32_t sensorHandle, ISensorDataAvailableEventHandler* handler)
{
    // DataAvailableCB holds the same lock while it calls the item, so the handler does not change
    // in the middle of a notification.
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::SetDataAvailableHandler", __LINE__);
    if (CSensorCommItem* item = m_items.FindByHandle(sensorHandle))
        item->SetDataHandler(handler);
}

void CDLSensorComm::ClearDataAvailableHandler(int32_t sensorHandle, ISensorDataAvailableEventHandler* handler)
{
    // Waits for a notification running on another thread to leave the item, since DataAvailableCB
    // holds this lock throughout.
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::ClearDataAvailableHandler", __LINE__);
    if (CSensorCommItem* item = m_items.FindByHandle(sensorHandle))
        item->ClearDataHandler(handler);
}

// Hands the status through unchanged, so that a driver call can be wrapped in a return statement
// while the event handler also hears of a failure.
uint32_t CDLSensorComm::Reported(int32_t sensorHandle, uint32_t status)
{
    if (status != KYL_SUCCESS)
        ReportStatus(sensorHandle, status);
    return status;
}

uint32_t CDLSensorComm::GetData(int32_t sensorHandle, int32_t* resultType, int32_t* group, int32_t* param)
{
    const KylStatus status = KylGetData(sensorHandle, resultType, group, param);
    // An empty result queue is normal.
    if (status != KYL_STATUS_NO_RESULT)
        Reported(sensorHandle, status);
    return status;
}

uint32_t CDLSensorComm::GetFloatResult(int32_t sensorHandle, float* first, float* second, float* third)
{
    return Reported(sensorHandle, KylGetFloatResult(sensorHandle, first, second, third));
}

uint32_t CDLSensorComm::GetLongResult(int32_t sensorHandle, int32_t* first, int32_t* second, int32_t* third)
{
    return Reported(sensorHandle, KylGetLongResult(sensorHandle, first, second, third));
}

uint32_t CDLSensorComm::GetBitfieldResult(int32_t sensorHandle, uint32_t* first, uint32_t* second,
                                          uint32_t* third)
{
    return Reported(sensorHandle, KylGetBitfieldResult(sensorHandle, first, second, third));
}

int32_t CDLSensorComm::GetStringResultLength(int32_t sensorHandle)
{
    // Without a buffer the driver's return value is taken as the text length, not as a status, so
    // it does not go through Reported.
    return static_cast<int32_t>(KylGetStringResult(sensorHandle, nullptr, 0));
}

uint32_t CDLSensorComm::GetStringResult(int32_t sensorHandle, char* buffer, int32_t size)
{
    return Reported(sensorHandle, KylGetStringResult(sensorHandle, buffer, size));
}

int32_t CDLSensorComm::GetBinaryResultLength(int32_t sensorHandle)
{
    // Stays 0 when the driver fails without writing a length. The failure is not reported, so a
    // caller sees it as nothing to read.
    int32_t length = 0;
    KylGetBinaryResultLength(sensorHandle, &length);
    return length;
}

uint32_t CDLSensorComm::GetBinaryResult(int32_t sensorHandle, void* buffer, int32_t size)
{
    // The driver call wants a place for the count it delivered; callers of this method get the
    // status only.
    int32_t read = 0;
    return Reported(sensorHandle, KylGetBinaryResult(sensorHandle, buffer, size, &read));
}

uint32_t CDLSensorComm::GetFloatArrayLength(int32_t sensorHandle, int32_t* length)
{
    return Reported(sensorHandle, KylGetFloatArrayLength(sensorHandle, length));
}

uint32_t CDLSensorComm::GetFloatArray(int32_t sensorHandle, int32_t count, float* buffer, int32_t* read)
{
    // Counted in a local so that read may be null. A non-null read is written on failure too, with
    // 0 if the driver set no count.
    int32_t delivered = 0;
    const uint32_t status = Reported(sensorHandle, KylGetFloatArray(sensorHandle, buffer, count, &delivered));
    if (read)
        *read = delivered;
    return status;
}

uint32_t CDLSensorComm::GetAuxFloatArrayLength(int32_t sensorHandle, int32_t* length)
{
    return Reported(sensorHandle, KylGetAuxFloatArrayLength(sensorHandle, length));
}

uint32_t CDLSensorComm::GetAuxFloatArray(int32_t sensorHandle, float* first, float* second, float* third,
                                         int32_t count, int32_t* read)
{
    // Here read goes to the driver as it is, without the local that GetFloatArray puts in between.
    return Reported(sensorHandle, KylGetAuxFloatArray(sensorHandle, first, second, third, count, read));
}

uint32_t CDLSensorComm::DiscardResult(int32_t sensorHandle)
{
    // The status is returned but not reported to the event handler; the two emptying calls below
    // do the same.
    return KylDiscardResult(sensorHandle);
}

uint32_t CDLSensorComm::EmptyAllBuffers(int32_t sensorHandle)
{
    return KylEmptyAllBuffers(sensorHandle);
}

uint32_t CDLSensorComm::EmptyErrorQueue(int32_t sensorHandle)
{
    return KylEmptyErrorQueue(sensorHandle);
}

int32_t CDLSensorComm::GetErrorText(uint32_t errorCode, char* buffer, int32_t size)
{
    return KylGetErrorText(errorCode, buffer, size);
}

void CDLSensorComm::ReportStatus(int32_t sensorHandle, uint32_t status)
{
    // Tested again although Reported has done so, which lets callers pass any status here
    // directly.
    if (status != KYL_SUCCESS)
        m_eventHandler.Call([&](ISensorEventHandler& handler)
                            { handler.OnSensorError(sensorHandle, status); });
}

size_t CDLSensorComm::GetCommItemCount()
{
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::GetCommItemCount", __LINE__);
    return m_items.GetCount();
}

int CDLSensorComm::GetQueuedCommandCount(int32_t sensorHandle)
{
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_lock, "CDLSensorComm::GetQueuedCommandCount", __LINE__);
    CSensorCommItem* item = m_items.FindByHandle(sensorHandle);
    // -1 tells an unbound handle from a bound sensor whose queue is empty, which gives 0.
    return item ? item->GetQueuedCommandCount() : -1;
}

void CDLSensorComm::CommandAcceptedCB(int32_t sensorHandle, uint32_t status, void* context)
{
    CDLSensorComm* self = static_cast<CDLSensorComm*>(context);
    if (!self)
        return;
    // Held during the item call, so CloseSensor cannot unbind the item meanwhile. For the same
    // reason nobody may wait for an acceptance while holding this lock: the callback that brings
    // it could not get in.
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, self->m_lock, "CDLSensorComm::CommandAcceptedCB", __LINE__);
    if (CSensorCommItem* item = self->m_items.FindByHandle(sensorHandle))
        item->OnCommandAccepted(sensorHandle, status);
}

void CDLSensorComm::DataAvailableCB(int32_t sensorHandle, int32_t value, void* context)
{
    CDLSensorComm* self = static_cast<CDLSensorComm*>(context);
    if (!self)
        return;
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, self->m_lock, "CDLSensorComm::DataAvailableCB", __LINE__);
    if (CSensorCommItem* item = self->m_items.FindByHandle(sensorHandle))
        item->OnDataAvailable(sensorHandle, value);
}

void CDLSensorComm::ErrorOccurredCB(int32_t sensorHandle, uint32_t errorCode, void* context)
{
    CDLSensorComm* self = static_cast<CDLSensorComm*>(context);
    if (self)
    {
        // Covers the item only and is released before the event handler is called, so the
        // handler's own work, including calls back into the wrapper, does not run under lock 27.
        // The handler hears of the error even when no item is bound to the handle.
        CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, self->m_lock, "CDLSensorComm::ErrorOccurredCB", __LINE__);
        if (CSensorCommItem* item = self->m_items.FindByHandle(sensorHandle))
            item->OnSensorError(sensorHandle, errorCode);
    }
    if (self)
        self->m_eventHandler.Call([&](ISensorEventHandler& handler)
                                  { handler.OnSensorError(sensorHandle, errorCode); });
}

void CDLSensorComm::StateChangedCB(int32_t sensorHandle, int32_t state, void* context)
{
    CDLSensorComm* self = static_cast<CDLSensorComm*>(context);
    // No item takes part in a state change, so the list and its lock are not needed.
    if (self)
        self->m_eventHandler.Call([&](ISensorEventHandler& handler)
                                  { handler.OnSensorStateChanged(sensorHandle, state); });
}

void CDLSensorComm::DeviceChangedCB(void* context)
{
    CDLSensorComm* self = static_cast<CDLSensorComm*>(context);
    if (self)
        self->m_eventHandler.Call([](ISensorEventHandler& handler) { handler.OnDeviceChanged(); });
}
