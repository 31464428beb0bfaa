// The driver: the bench of simulated sensors, the open sessions and the
// library thread that reports device changes.
#pragma once

#include "Callbacks.h"
#include "SensorSession.h"
#include "SimBench.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KylSim
{
struct ListedDevice
{
    std::string name;
    std::string type;
    std::string serial;
    std::string resource;
    std::int32_t state = KYL_DEVICE_AVAILABLE;
};

class CDriver
{
public:
    static CDriver& Instance();

    KylStatus Open();
    KylStatus Close();
    CCallbackRegistry& Callbacks() { return m_callbacks; }

    KylStatus LockDeviceList();
    KylStatus GetDeviceListLength(std::int32_t* count);
    KylStatus GetDeviceInfo(std::int32_t index, ListedDevice& device);

    KylStatus OpenSensor(const char* resourceName, std::int32_t* handle);
    KylStatus CloseSensor(std::int32_t handle);
    // The session of an open handle, or null.
    std::shared_ptr<CSensorSession> Session(std::int32_t handle);
    bool IsOpen();

    // Bench steering.
    KylStatus Reset(const char* configuration);
    KylStatus Plug(const std::string& type, const std::string& serial);
    KylStatus Unplug(const std::string& serial);
    KylStatus SetInUse(const std::string& serial, bool inUse);
    KylStatus HoldOpen(const std::string& serial, bool hold);
    // Opens waiting in a hold now; closes of the driver that came while an
    // open was inside it, since the last reset.
    int HeldOpenCount();
    int ClosesDuringOpensCount();
    // Runs an action on a sensor's device record and, when it is open, its session.
    template <typename Action> KylStatus WithDevice(const std::string& serial, Action action)
    {
        std::shared_ptr<CSimDevice> device;
        std::shared_ptr<CSensorSession> session;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            EnsureBench();
            device = FindDevice(serial);
            if (!device)
                return KYL_STATUS_NO_SUCH_DEVICE;
            const auto open = m_sessions.find(device->openHandle);
            if (device->openHandle != 0 && open != m_sessions.end())
                session = open->second;
        }
        action(*device, session.get());
        return KYL_SUCCESS;
    }
    void WakeAllSessions();

private:
    CDriver() = default;
    void EnsureBench();
    // The bench of HVKYL_SIM (the default bench without it), or of a text;
    // false, with no sensors and a message on standard error, for a text
    // that cannot be read.
    bool BuildBenchFromEnvironment();
    bool BuildBenchFromText(const char* source, const std::string& text);
    void BuildBench(const BenchConfiguration& configuration);
    std::shared_ptr<CSimDevice> FindDevice(const std::string& serial) const;
    void NotifyDeviceChange();
    void RunDeviceThread();
    void CloseLocked(std::unique_lock<std::mutex>& lock);
    // Makes the file named by HVKYL_SIM_HOLD_NOTICE, when set.
    static void AnnounceHeldOpen();
    KylStatus OpenSensorLocked(std::unique_lock<std::mutex>& lock, const char* resourceName, std::int32_t* handle);

    std::mutex m_mutex; // guards everything below
    bool m_open = false;
    bool m_benchBuilt = false;
    std::uint64_t m_benchSeed = 1;
    std::vector<std::shared_ptr<CSimDevice>> m_devices;
    std::vector<ListedDevice> m_lockedList;
    std::map<std::int32_t, std::shared_ptr<CSensorSession>> m_sessions;
    std::int32_t m_lastHandle = 0x1000;
    std::condition_variable m_holdWake;
    int m_heldOpens = 0;
    int m_opensRunning = 0;
    int m_closesDuringOpens = 0;

    std::thread m_deviceThread;
    std::condition_variable m_deviceWake;
    int m_pendingDeviceChanges = 0;
    bool m_stopDeviceThread = false;

    CCallbackRegistry m_callbacks;
};
} // namespace KylSim
