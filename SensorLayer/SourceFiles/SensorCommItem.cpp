#include "SensorCommItem.h"

#include "CSRepository.h"
#include "CommandCompletion.h"
#include "KylControl2.h"
#include "SendCommandThread.h"
#include "SensorDataAvailableEventHandler.h"
#include "SensorWakeEvent.h"
#include "SensorZeroingEvent.h"

#include <cstring>
#include <new>

#include <wx/event.h>

CSensorCommItem::CSensorCommItem(const char* resourceName, int32_t sensorHandle,
                                 wxCriticalSection* bindingLock)
    : m_resourceName(resourceName ? resourceName : ""), m_sensorHandle(sensorHandle), m_bindingLock(bindingLock)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    if (repository)
        m_sendLock = repository->CreateLock(CS_CATEGORY_SENSOR_SEND);
    m_sendThread = new (std::nothrow) CSendCommandThread(this, &m_exitSignal, &m_threadGoneSignal);
    // Without a running send thread, commands of the GUI thread are sent there.
    cxStartThread(m_sendThread);
}

CSensorCommItem::~CSensorCommItem()
{
    m_acceptance.Shutdown();
    const bool running = m_sendThread != nullptr;
    cxStopWorker(m_sendThread, &m_exitSignal);
    // The thread deletes itself after its loop; wait for that too.
    if (running)
        while (m_threadGoneSignal.Wait() != wxSEMA_NO_ERROR)
        {
        }
    CCSRepository* repository = CCSRepository::GetInstance();
    if (repository && m_sendLock)
        repository->ReleaseLock(CS_CATEGORY_SENSOR_SEND, m_sendLock);
}

void CSensorCommItem::SendSensorCommand(int32_t sensorHandle, const char* command,
                                        const wxEvent* completionEvent)
{
    if (wxThread::IsMain() && m_sendThread)
    {
        m_sendThread->StoreSensorCommand(sensorHandle, command, completionEvent);
        return;
    }
    if (!m_sendLock || !command)
        return;

    {
        CCSLock lock(CS_CATEGORY_SENSOR_SEND, m_sendLock, "CSensorCommItem::SendSensorCommand", __LINE__);
        // Read before the send, so that a rebinding or close in between ends
        // the wait at once instead of after the time-out.
        const uint64_t generation = m_acceptance.GetGeneration();
        const bool zeroing = completionEvent && completionEvent->GetEventType() == EVT_SENSOR_ZEROING;
        if (zeroing)
            m_zeroingFailed = false;
        const bool accepted = KylSendCommand(sensorHandle, command, 0) == KYL_SUCCESS &&
                              m_acceptance.Wait(generation, AcceptanceTimeout);

        // The driver reports a failed zeroing before it accepts the command;
        // the answer carries it, so that the outcome does not depend on when
        // the error report reaches the error store.
        if (completionEvent)
            AnswerCommandCompletion(*completionEvent, !accepted || (zeroing && m_zeroingFailed));
    }
    // The wake reaches the acquisition thread only once the GUI thread serves
    // it, which may take long while it draws: results the sensor measures for
    // the start meanwhile would be dropped as old ones. Told here, the thread
    // drops only what the sensor measured before it took the stop.
    if (const int startNumber = completionEvent ? StartNumberOfWake(*completionEvent) : 0)
        TellStartAccepted(sensorHandle, startNumber);
}

void CSensorCommItem::TellStartAccepted(int32_t sensorHandle, int startNumber)
{
    if (!m_bindingLock)
        return;
    CCSLock lock(CS_CATEGORY_DRIVER_WRAPPER, m_bindingLock, "CSensorCommItem::TellStartAccepted", __LINE__);
    if (m_dataHandler && m_sensorHandle.load() == sensorHandle)
        m_dataHandler->OnStartAccepted(sensorHandle, startNumber);
}

void CSensorCommItem::OnCommandAccepted(int32_t, uint32_t)
{
    m_acceptance.Post();
}

void CSensorCommItem::OnSensorError(int32_t, uint32_t errorCode)
{
    if (errorCode == static_cast<uint32_t>(SENSOR_MESSAGE_ZEROING_FAILED))
        m_zeroingFailed = true;
}

void CSensorCommItem::OnDataAvailable(int32_t sensorHandle, int32_t value)
{
    if (m_dataHandler)
        m_dataHandler->OnDataAvailable(sensorHandle, value);
}

void CSensorCommItem::Unbind()
{
    m_sensorHandle.store(0);
    m_dataHandler = nullptr;
    if (m_sendThread)
        m_sendThread->Empty();
    m_acceptance.Reset();
}

int CSensorCommItem::GetQueuedCommandCount()
{
    return m_sendThread ? m_sendThread->GetQueuedCount() : 0;
}

CSensorCommItem* CSensorCommList::FindByHandle(int32_t sensorHandle) const
{
    if (sensorHandle == 0)
        return nullptr;
    for (const auto& item : m_items)
        if (item->GetSensorHandle() == sensorHandle)
            return item.get();
    return nullptr;
}

CSensorCommItem* CSensorCommList::FindByResourceName(const char* resourceName) const
{
    if (!resourceName)
        return nullptr;
    for (const auto& item : m_items)
        if (item->GetResourceName() == resourceName)
            return item.get();
    return nullptr;
}

std::vector<std::unique_ptr<CSensorCommItem>> CSensorCommList::TakeAll()
{
    std::vector<std::unique_ptr<CSensorCommItem>> items;
    items.swap(m_items);
    return items;
}
