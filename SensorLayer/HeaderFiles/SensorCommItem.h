// The record that binds one driver sensor resource to its command path: its
// current sensor handle, its send thread, its send lock and acceptance
// signal, and the acquisition thread told of its results.
//
// Created the first time a resource is opened and kept (and rebound) by the
// driver wrapper until the wrapper is destroyed. The wrapper changes the
// binding (handle, data handler) under its lock 27.
//
// At most one command of a sensor is between the driver's send and its
// acceptance at any time: the send lock (category 9) is held across both.
// A command issued on the GUI thread goes through the send thread instead.
#pragma once

#include "AcceptanceSignal.h"
#include "SendCommand.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/thread.h>

class CSendCommandThread;
class ISensorDataAvailableEventHandler;

class CSensorCommItem : public ISendCommand
{
public:
    // How long a sender waits for the driver's acceptance of a command.
    static constexpr std::chrono::milliseconds AcceptanceTimeout{30000};

    // Takes the send lock and starts the send thread (when either cannot be
    // had the item still works: see SendSensorCommand). bindingLock: the
    // wrapper's lock 27, under which the binding is read and changed.
    CSensorCommItem(const char* resourceName, int32_t sensorHandle, wxCriticalSection* bindingLock);
    // Releases a waiting sender, stops the send thread and waits for it.
    ~CSensorCommItem() override;

    CSensorCommItem(const CSensorCommItem&) = delete;
    CSensorCommItem& operator=(const CSensorCommItem&) = delete;

    // Once the stop of a channel start has been taken (its completion event
    // is the start's wake), the sensor's data handler hears so at once, as
    // well as through the answered event.
    void SendSensorCommand(int32_t sensorHandle, const char* command,
                           const wxEvent* completionEvent) override;
    void OnCommandAccepted(int32_t sensorHandle, uint32_t value);
    // The driver's error report of the item's sensor (any thread): a failed
    // zeroing is noted for the zeroing command that waits for its acceptance.
    void OnSensorError(int32_t sensorHandle, uint32_t errorCode);
    void OnDataAvailable(int32_t sensorHandle, int32_t value);

    // Binding; the wrapper calls these under its lock 27.
    const std::string& GetResourceName() const { return m_resourceName; }
    int32_t GetSensorHandle() const { return m_sensorHandle.load(); }
    void Bind(int32_t sensorHandle) { m_sensorHandle.store(sensorHandle); }
    // Handle 0, no data handler, queued commands dropped (their completions
    // answered as failed), and a sender still waiting for an acceptance of
    // this binding released.
    void Unbind();
    void SetDataHandler(ISensorDataAvailableEventHandler* handler) { m_dataHandler = handler; }
    void ClearDataHandler(ISensorDataAvailableEventHandler* handler)
    {
        if (m_dataHandler == handler)
            m_dataHandler = nullptr;
    }

    bool HasSendThread() const { return m_sendThread != nullptr; }
    // Commands waiting in the send thread's queue, for tests.
    int GetQueuedCommandCount();

private:
    void TellStartAccepted(int32_t sensorHandle, int startNumber);

    wxSemaphore m_exitSignal;
    // Posted when the send thread's object is destroyed.
    wxSemaphore m_threadGoneSignal;
    const std::string m_resourceName;
    std::atomic<int32_t> m_sensorHandle;
    CSendCommandThread* m_sendThread = nullptr;
    wxCriticalSection* m_sendLock = nullptr;
    wxCriticalSection* const m_bindingLock;
    CAcceptanceSignal m_acceptance;
    // Set by a failed-zeroing report while a zeroing command is under way.
    std::atomic<bool> m_zeroingFailed{false};
    ISensorDataAvailableEventHandler* m_dataHandler = nullptr;
};

// The wrapper's items; owns them.
class CSensorCommList
{
public:
    CSensorCommItem* FindByHandle(int32_t sensorHandle) const;
    CSensorCommItem* FindByResourceName(const char* resourceName) const;
    void Append(std::unique_ptr<CSensorCommItem> item) { m_items.push_back(std::move(item)); }
    // Hands every item over (the list is then empty).
    std::vector<std::unique_ptr<CSensorCommItem>> TakeAll();
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (const auto& item : m_items)
            visit(*item);
    }
    size_t GetCount() const { return m_items.size(); }

private:
    std::vector<std::unique_ptr<CSensorCommItem>> m_items;
};
