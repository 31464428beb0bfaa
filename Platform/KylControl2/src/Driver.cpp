/*
 * Keeps a bench of simulated sensor records, the sessions opened on them and a thread that reports
 * plug changes. The bench is built from text or the environment on first need, and Reset replaces
 * it. LockDeviceList copies the plugged sensors into a list that the index-based queries read;
 * OpenSensor turns a resource name from it into a handle, and Session turns the handle back into
 * its session. One mutex guards this state, but it is released while a device-changed callback
 * runs, while an open waits in a hold and while sessions are closed. Open must come before the
 * list and sensor calls, whereas the bench steering also works on a closed driver.
 */
#include "Driver.h"

#include "SimClock.h"

#include <cstdio>
#include <cstdlib>

namespace KylSim
{
CDriver& CDriver::Instance()
{
    static CDriver* driver = new CDriver; // lives to the end of the process, after every static user
    return *driver;
}

// The caller must hold m_mutex. Building sets m_benchBuilt, so the environment is not read again
// until Reset clears the flag.
void CDriver::EnsureBench()
{
    if (!m_benchBuilt)
        BuildBenchFromEnvironment();
}

bool CDriver::BuildBenchFromEnvironment()
{
    const char* text = std::getenv("HVKYL_SIM");
    // An empty variable counts as unset and gives the default bench, not an empty one.
    if (!text || !*text)
    {
        BuildBench(DefaultBenchConfiguration());
        return true;
    }
    return BuildBenchFromText("HVKYL_SIM", text);
}

bool CDriver::BuildBenchFromText(const char* source, const std::string& text)
{
    BenchConfiguration configuration;
    std::string reason;
    if (ParseBenchConfiguration(text, configuration, &reason))
    {
        BuildBench(configuration);
        return true;
    }
    // Unreadable: no sensors rather than guessed ones, and said where the
    // tests and the program both see it.
    std::fputs(UnreadableBenchText(source, reason).c_str(), stderr);
    // Building the empty bench also sets m_benchBuilt, so later calls keep working on no sensors
    // instead of parsing the bad text and printing the message again.
    BuildBench(BenchConfiguration());
    return false;
}

// Replaces all device records. Reset closes the driver before it gets here, so no session in
// m_sessions still refers to a record that is dropped.
void CDriver::BuildBench(const BenchConfiguration& configuration)
{
    m_devices.clear();
    m_benchSeed = configuration.seed;
    for (const DeviceConfiguration& entry : configuration.devices)
    {
        auto device = std::make_shared<CSimDevice>();
        device->configuration = entry;
        // This is the name OpenSensor compares against: type KYL-18P with serial 100001 gives
        // "HVKYL::KYL-18P::100001".
        device->resourceName = "HVKYL::" + entry.type + "::" + entry.serial;
        // A seed given for the sensor wins. Otherwise it is derived from the bench seed and the
        // serial, so it does not depend on the sensor's place in the list.
        device->seed = entry.hasSeed ? entry.seed : SeedOfSerial(configuration.seed, entry.serial);
        device->plugged = entry.plugged;
        device->inUse = entry.inUse;
        device->holdOpen = entry.holdOpen;
        device->PowerOn();
        m_devices.push_back(device);
    }
    CSimClock::Instance().SetSpeedUp(configuration.speedUp);
    m_benchBuilt = true;
}

// Searches unplugged sensors too, which lets Plug bring an old record back. The caller must hold
// m_mutex and gets null for an unknown serial.
std::shared_ptr<CSimDevice> CDriver::FindDevice(const std::string& serial) const
{
    for (const auto& device : m_devices)
        if (device->configuration.serial == serial)
            return device;
    return nullptr;
}

bool CDriver::IsOpen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

KylStatus CDriver::Open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Opening an open driver succeeds and changes nothing. There is no count of opens, so a single
    // Close ends it for all callers.
    if (m_open)
        return KYL_SUCCESS;
    EnsureBench();
    m_open = true;
    // The stop flag and the pending count are reset before the thread starts, or it could end at
    // once or report changes from before this open.
    m_stopDeviceThread = false;
    m_pendingDeviceChanges = 0;
    m_lockedList.clear();
    // Assigning to m_deviceThread needs it to hold no running thread; CloseLocked ensures that by
    // moving the old one out. The new thread first waits for m_mutex, which is held until Open
    // returns.
    m_deviceThread = std::thread([this] { RunDeviceThread(); });
    return KYL_SUCCESS;
}

KylStatus CDriver::Close()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_open)
        return KYL_STATUS_DRIVER_NOT_OPEN;
    // OpenSensor keeps m_mutex for its whole run except while it waits in a hold, so a count above
    // zero here means an open has entered that wait and not yet finished.
    if (m_opensRunning > 0)
        ++m_closesDuringOpens;
    CloseLocked(lock);
    return KYL_SUCCESS;
}

// Expects the lock held and returns with it held, but releases it in between. All shared state is
// therefore changed first: with m_sessions emptied and m_open false, other threads find no session
// and are refused while the old sessions shut down.
void CDriver::CloseLocked(std::unique_lock<std::mutex>& lock)
{
    std::map<std::int32_t, std::shared_ptr<CSensorSession>> sessions;
    sessions.swap(m_sessions);
    for (auto& device : m_devices)
        device->openHandle = 0;
    m_open = false;
    m_stopDeviceThread = true;
    // Taken out under the lock, so the thread is joined through a local object and the member is
    // free for the next Open.
    std::thread deviceThread = std::move(m_deviceThread);
    // The device thread needs m_mutex to see the stop flag and to return from a callback, so
    // joining it with the lock held would deadlock.
    lock.unlock();

    m_deviceWake.notify_all();
    for (auto& entry : sessions)
        entry.second->Close();
    if (deviceThread.joinable())
    {
        // A thread cannot join itself, so a close from inside its own callback has to let it go
        // instead.
        if (deviceThread.get_id() == std::this_thread::get_id())
            deviceThread.detach(); // closed from the device-changed callback; it ends on return
        else
            deviceThread.join();
    }
    // Cleared only after the sessions are closed and the device thread is dealt with. Callbacks do
    // not survive a close and must be registered again.
    m_callbacks.Update([](CallbackSet& set) { set = CallbackSet(); });
    // Reset goes on to rebuild the bench after this call and relies on the lock being held again.
    lock.lock();
}

void CDriver::RunDeviceThread()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopDeviceThread)
    {
        // The condition is tested before sleeping as well, so a change counted before the thread
        // got here is not lost, and a spurious wake-up goes back to waiting.
        m_deviceWake.wait(lock, [this] { return m_stopDeviceThread || m_pendingDeviceChanges > 0; });
        // Stopping wins over pending changes: those not yet delivered are dropped.
        if (m_stopDeviceThread)
            break;
        // One change is taken per round, so two quick plugs give two callbacks, not one merged
        // report.
        --m_pendingDeviceChanges;
        // The callback runs without m_mutex, so it may call the driver, for example to lock the
        // device list again.
        lock.unlock();
        const CallbackSet callbacks = m_callbacks.Snapshot();
        if (callbacks.deviceChanged)
            callbacks.deviceChanged(callbacks.deviceChangedContext);
        lock.lock();
    }
}

// The caller must hold m_mutex. Changes on a closed driver are not counted, so a later Open does
// not report them.
void CDriver::NotifyDeviceChange()
{
    if (!m_open)
        return;
    ++m_pendingDeviceChanges;
    m_deviceWake.notify_all();
}

// Takes a copy that stays as it is until the next call or the next Open, so indexes keep their
// meaning while sensors come and go. A sensor plugged in afterwards is missing from it, and one
// unplugged since is still listed.
KylStatus CDriver::LockDeviceList()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return KYL_STATUS_DRIVER_NOT_OPEN;
    m_lockedList.clear();
    for (const auto& device : m_devices)
    {
        if (!device->plugged)
            continue;
        ListedDevice listed;
        listed.name = device->resourceName;
        listed.resource = device->resourceName;
        listed.type = device->configuration.type;
        listed.serial = device->configuration.serial;
        m_lockedList.push_back(listed);
    }
    return KYL_SUCCESS;
}

KylStatus CDriver::GetDeviceListLength(std::int32_t* count)
{
    if (!count)
        return KYL_STATUS_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return KYL_STATUS_DRIVER_NOT_OPEN;
    *count = static_cast<std::int32_t>(m_lockedList.size());
    return KYL_SUCCESS;
}

KylStatus CDriver::GetDeviceInfo(std::int32_t index, ListedDevice& device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return KYL_STATUS_DRIVER_NOT_OPEN;
    if (index < 0 || index >= static_cast<std::int32_t>(m_lockedList.size()))
        return KYL_STATUS_INVALID_PARAMETER;
    device = m_lockedList[static_cast<std::size_t>(index)];
    return KYL_SUCCESS;
}

KylStatus CDriver::OpenSensor(const char* resourceName, std::int32_t* handle)
{
    if (!resourceName || !handle)
        return KYL_STATUS_INVALID_PARAMETER;
    *handle = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Raised and lowered under the lock on every path, failed opens included. OpenSensorLocked
    // returns with the lock held again even after a wait, so the decrement is guarded too.
    ++m_opensRunning;
    const KylStatus status = OpenSensorLocked(lock, resourceName, handle);
    --m_opensRunning;
    return status;
}

KylStatus CDriver::OpenSensorLocked(std::unique_lock<std::mutex>& lock, const char* resourceName,
                                    std::int32_t* handle)
{
    if (!m_open)
        return KYL_STATUS_DRIVER_NOT_OPEN;
    std::shared_ptr<CSimDevice> device;
    for (const auto& candidate : m_devices)
        if (candidate->plugged && candidate->resourceName == resourceName)
            device = candidate;
    // An unplugged sensor is treated like an unknown one, even if its name is still in the locked
    // list.
    if (!device)
        return KYL_STATUS_NO_SUCH_DEVICE;
    if (device->holdOpen)
    {
        // A sensor that does not answer its open: the call stays inside the
        // driver until the test lets it go, whatever happens meanwhile.
        ++m_heldOpens;
        // Announced after the count is raised and before the wait releases m_mutex, so whoever
        // sees the file and then asks HeldOpenCount finds this open counted, unless the hold has
        // ended since.
        AnnounceHeldOpen();
        // The wait releases m_mutex, which lets HoldOpen, Close and other opens in. The local
        // shared pointer keeps the record alive even if the bench is rebuilt meanwhile.
        m_holdWake.wait(lock, [&device] { return !device->holdOpen; });
        --m_heldOpens;
        // The driver may have been closed during the wait, so the check at the top no longer
        // counts.
        if (!m_open)
            return KYL_STATUS_DRIVER_NOT_OPEN;
    }
    // Tested after the hold, so an open that got the sensor during the wait, or a SetInUse, is
    // respected.
    if (device->inUse || device->openHandle != 0)
        return KYL_STATUS_IN_USE;
    // Counts up from 0x1000, so the first handle is 0x1001. Closing or resetting does not set it
    // back, so an old handle does not name a later session, and 0 stays free to mean not open.
    const std::int32_t newHandle = ++m_lastHandle;
    auto session = std::make_shared<CSensorSession>(newHandle, device, m_callbacks);
    device->openHandle = newHandle;
    m_sessions[newHandle] = session;
    *handle = newHandle;
    session->Start();
    return KYL_SUCCESS;
}

void CDriver::AnnounceHeldOpen()
{
    // A test that runs the program as another process cannot ask; it waits
    // for this file instead.
    const char* notice = std::getenv("HVKYL_SIM_HOLD_NOTICE");
    if (!notice || !*notice)
        return;
    if (std::FILE* file = std::fopen(notice, "w"))
        std::fclose(file);
}

KylStatus CDriver::HoldOpen(const std::string& serial, bool hold)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    EnsureBench();
    std::shared_ptr<CSimDevice> device = FindDevice(serial);
    if (!device)
        return KYL_STATUS_NO_SUCH_DEVICE;
    device->holdOpen = hold;
    // One condition variable serves all held sensors, so every waiter is woken and those whose own
    // sensor is still held go back to waiting.
    if (!hold)
        m_holdWake.notify_all();
    return KYL_SUCCESS;
}

int CDriver::HeldOpenCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heldOpens;
}

int CDriver::ClosesDuringOpensCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closesDuringOpens;
}

KylStatus CDriver::CloseSensor(std::int32_t handle)
{
    std::shared_ptr<CSensorSession> session;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open)
            return KYL_STATUS_DRIVER_NOT_OPEN;
        const auto found = m_sessions.find(handle);
        if (found == m_sessions.end())
            return KYL_STATUS_INVALID_HANDLE;
        session = found->second;
        // Removed from the map under the lock, so a second close of the same handle gets
        // KYL_STATUS_INVALID_HANDLE. The local pointer keeps the session alive for the Close that
        // follows outside the lock.
        m_sessions.erase(found);
        if (session->Device()->openHandle == handle)
            session->Device()->openHandle = 0;
    }
    session->Close();
    return KYL_SUCCESS;
}

// The shared pointer keeps the session object alive for the caller even if another thread closes
// the handle meanwhile. Null stands for both a closed driver and an unknown handle.
std::shared_ptr<CSensorSession> CDriver::Session(std::int32_t handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return nullptr;
    const auto found = m_sessions.find(handle);
    return found == m_sessions.end() ? nullptr : found->second;
}

KylStatus CDriver::Reset(const char* configurationText)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_open)
        CloseLocked(lock);
    m_benchBuilt = false;
    // Reset to zero after the driver is closed. The close done here goes straight to CloseLocked
    // and is not counted as one by the caller.
    m_closesDuringOpens = 0;
    const bool read = configurationText ? BuildBenchFromText("The bench of KylSimReset", configurationText)
                                        : BuildBenchFromEnvironment();
    return read ? KYL_SUCCESS : KYL_STATUS_INVALID_PARAMETER;
}

KylStatus CDriver::Plug(const std::string& type, const std::string& serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    EnsureBench();
    if (type.empty() || serial.empty())
        return KYL_STATUS_INVALID_PARAMETER;
    std::shared_ptr<CSimDevice> device = FindDevice(serial);
    // Plugging a sensor that is already in succeeds without a power-on or a notification, and a
    // different type passed here is ignored.
    if (device && device->plugged)
        return KYL_SUCCESS;
    if (!device)
    {
        device = std::make_shared<CSimDevice>();
        device->configuration.type = type;
        device->configuration.serial = serial;
        device->seed = SeedOfSerial(m_benchSeed, serial);
        m_devices.push_back(device);
    }
    // A known serial may come back with another type, so the type and the name built from it are
    // set again.
    device->configuration.type = type;
    device->resourceName = "HVKYL::" + type + "::" + serial;
    device->plugged = true;
    device->PowerOn();
    NotifyDeviceChange();
    return KYL_SUCCESS;
}

KylStatus CDriver::Unplug(const std::string& serial)
{
    std::shared_ptr<CSensorSession> session;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        EnsureBench();
        std::shared_ptr<CSimDevice> device = FindDevice(serial);
        if (!device)
            return KYL_STATUS_NO_SUCH_DEVICE;
        if (!device->plugged)
            return KYL_SUCCESS;
        device->plugged = false;
        // The session is looked up under the lock but told of the removal after it is released.
        // Its entry stays in m_sessions, so the handle still has to be closed.
        const auto open = m_sessions.find(device->openHandle);
        if (device->openHandle != 0 && open != m_sessions.end())
            session = open->second;
        NotifyDeviceChange();
    }
    if (session)
        session->MarkRemoved();
    return KYL_SUCCESS;
}

KylStatus CDriver::SetInUse(const std::string& serial, bool inUse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    EnsureBench();
    std::shared_ptr<CSimDevice> device = FindDevice(serial);
    if (!device)
        return KYL_STATUS_NO_SUCH_DEVICE;
    device->inUse = inUse;
    return KYL_SUCCESS;
}

// Copies the sessions under the lock and wakes them without it. The copies keep them alive if a
// handle is closed meanwhile; sessions opened after the copy are not woken.
void CDriver::WakeAllSessions()
{
    std::vector<std::shared_ptr<CSensorSession>> sessions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_sessions)
            sessions.push_back(entry.second);
    }
    for (const auto& session : sessions)
        session->Wake();
}
} // namespace KylSim
