/*
 * Keeps the current messages, each identified by its pair of code and sensor id and stamped with
 * the time it was last added. Adding a pair that is already stored only renews its time, so a
 * message stays as long as it keeps being reported and ageing removes the rest. The operations
 * that touch the entries hold the store's lock throughout, while FindEntry and RemoveEntries take
 * none and rely on their caller for it. A global pointer gives code elsewhere access to one store.
 */
#include "MessageStore.h"

#include "CSRepository.h"

#include <wx/log.h>

#include <atomic>
#include <chrono>
#include <new>

namespace
{
class CSteadyMessageClock : public HvZOR::IMessageClock
{
public:
    std::int64_t GetSeconds() const override
    {
        // A steady clock does not jump when the system time is changed, so differences between two
        // readings stay right; a single reading is no time of day.
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::seconds>(sinceStart).count();
    }
};

// Set by the main window for the lifetime of its sensor-error store.
std::atomic<HvZOR::CMessageStorage*> g_mainFrameStore{nullptr};

constexpr size_t kReservedEntries = 10;
} // namespace

namespace HvZOR
{
void SMessageInfoArray::RemoveAt(size_t position, size_t count)
{
    // Comparing count with what is left avoids an overflow in position + count, and the first test
    // keeps the subtraction from wrapping. With 3 entries, position 1 and count 3 are refused
    // because only 2 are left.
    if (position >= m_entries.size() || count > m_entries.size() - position)
    {
        wxLogDebug("bad index in SMessageInfoArray::RemoveAt()");
        return;
    }
    const auto first = m_entries.begin() + static_cast<std::ptrdiff_t>(position);
    m_entries.erase(first, first + static_cast<std::ptrdiff_t>(count));
}

std::shared_ptr<const IMessageClock> GetSteadyMessageClock()
{
    static const std::shared_ptr<const IMessageClock> clock = std::make_shared<CSteadyMessageClock>();
    return clock;
}

// A null clock is replaced by the shared steady one, so the other methods use m_clock unchecked.
CMessageStorage::CMessageStorage(std::shared_ptr<const IMessageClock> clock)
    : m_lock(nullptr), m_clock(clock ? std::move(clock) : GetSteadyMessageClock())
{
    if (CCSRepository* repository = CCSRepository::GetInstance())
        m_lock = repository->CreateLock(CS_CATEGORY_MESSAGE_STORE);
    m_entries.Alloc(kReservedEntries);
}

CMessageStorage::~CMessageStorage()
{
    {
        // The inner scope ends this guard before the lock itself goes back to the repository
        // below.
        CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::~CMessageStorage", __LINE__);
        m_entries.Clear();
    }
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_MESSAGE_STORE, m_lock);
}

void CMessageStorage::AddMessage(const SMessageInfo& entry)
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::AddMessage", __LINE__);
    const std::int64_t now = m_clock->GetSeconds();
    const int position = FindEntry(entry.m_code, entry.m_sensorId, false);
    if (position >= 0)
    {
        // Only the time changes: a different name or explanation in the new entry is ignored while
        // the old one is stored.
        m_entries[static_cast<size_t>(position)].m_time = now;
        return;
    }
    SMessageInfo* copy = new (std::nothrow) SMessageInfo(entry);
    if (!copy)
        return;
    // The time carried by the caller's entry is overwritten, so an entry copied from another store
    // starts a new age here.
    copy->m_time = now;
    m_entries.Add(copy);
}

void CMessageStorage::RemoveMessage(int code, int sensorId)
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::RemoveMessage", __LINE__);
    const int position = FindEntry(code, sensorId, false);
    if (position >= 0)
        m_entries.RemoveAt(static_cast<size_t>(position));
}

bool CMessageStorage::RemoveAllSensorMessages(int sensorId)
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::RemoveAllSensorMessages",
                 __LINE__);
    std::vector<size_t> positions;
    for (size_t i = 0; i < m_entries.GetCount(); ++i)
    {
        if (m_entries[i].m_sensorId == sensorId)
            positions.push_back(i);
    }
    RemoveEntries(positions);
    return !positions.empty();
}

bool CMessageStorage::RemoveOlderMessage(long milliseconds)
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::RemoveOlderMessage", __LINE__);
    const std::int64_t now = m_clock->GetSeconds();
    // Whole seconds, rounded down: 5999 gives 5, so an entry stamped at 100 goes once the clock
    // reads 105. Below 1000 the limit is 0 and even an entry added in the same second goes.
    const std::int64_t limit = milliseconds / 1000;
    std::vector<size_t> positions;
    for (size_t i = 0; i < m_entries.GetCount(); ++i)
    {
        if (now - m_entries[i].m_time >= limit)
            positions.push_back(i);
    }
    RemoveEntries(positions);
    return !positions.empty();
}

SMessageInfo CMessageStorage::GetMessageInfo(int code, int sensorId) const
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::GetMessageInfo", __LINE__);
    const int position = FindEntry(code, sensorId, false);
    // Code -1 tells the caller that nothing was found; the sensor id alone does not, as global
    // messages carry -1 too.
    if (position < 0)
        return SMessageInfo(-1, -1, wxString(), wxString(), 0);
    return m_entries[static_cast<size_t>(position)];
}

// Appends to the caller's array without clearing it first.
void CMessageStorage::GetMessageCodes(int sensorId, wxArrayInt& codes) const
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::GetMessageCodes", __LINE__);
    for (size_t i = 0; i < m_entries.GetCount(); ++i)
    {
        if (m_entries[i].m_sensorId == sensorId)
            codes.Add(m_entries[i].m_code);
    }
}

void CMessageStorage::GetSessorIdsWithMessageCode(int code, wxArrayInt& sensorIds) const
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::GetSessorIdsWithMessageCode",
                 __LINE__);
    for (size_t i = 0; i < m_entries.GetCount(); ++i)
    {
        if (m_entries[i].m_code == code)
            sensorIds.Add(m_entries[i].m_sensorId);
    }
}

bool CMessageStorage::IsMessageAvailable(int code, int sensorId) const
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::IsMessageAvailable", __LINE__);
    return FindEntry(code, sensorId, false) >= 0;
}

bool CMessageStorage::IsSensorMessageAvailable(int sensorId) const
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::IsSensorMessageAvailable",
                 __LINE__);
    return FindEntry(0, sensorId, true) >= 0;
}

bool CMessageStorage::IsGlobalMessageAvailable() const
{
    CCSLock lock(CS_CATEGORY_MESSAGE_STORE, m_lock, "HvZOR::CMessageStorage::IsGlobalMessageAvailable",
                 __LINE__);
    // Sensor id -1 stands for messages that belong to no sensor; the code 0 is ignored here.
    return FindEntry(0, -1, true) >= 0;
}

// Returns the first match or -1. The position holds only while the caller keeps the lock, since a
// removal shifts the entries.
int CMessageStorage::FindEntry(int code, int sensorId, bool ignoreCode) const
{
    for (size_t i = 0; i < m_entries.GetCount(); ++i)
    {
        const SMessageInfo& entry = m_entries[i];
        if (entry.m_sensorId == sensorId && (ignoreCode || entry.m_code == code))
            return static_cast<int>(i);
    }
    return -1;
}

// Positions must be ascending and without duplicates, as the callers' forward loops produce them.
// For 1 and 3 it removes 1, then 3 - 1 = 2, where the old entry 3 now is.
void CMessageStorage::RemoveEntries(const std::vector<size_t>& positions)
{
    // Each removal shifts the later entries down by one.
    for (size_t i = 0; i < positions.size(); ++i)
        m_entries.RemoveAt(positions[i] - i);
}

// The store is not owned. The atomic covers the pointer alone, so the store must be replaced by
// null, with no lookup still running, before it is destroyed.
void SetMainFrameMessageStore(CMessageStorage* store)
{
    g_mainFrameStore.store(store);
}
} // namespace HvZOR

HvZOR::SMessageInfo GetMainFrameMessageInfo(int code, int sensorId)
{
    const HvZOR::CMessageStorage* store = g_mainFrameStore.load();
    if (!store)
        return HvZOR::SMessageInfo(-1, -1, wxString(), wxString(), 0);
    return store->GetMessageInfo(code, sensorId);
}
