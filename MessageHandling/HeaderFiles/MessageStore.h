// Stores of the messages that are currently active for the user: sensor
// errors, sensor states and similar conditions, each keyed by a message code
// and the sensor it concerns (sensor id -1 for a global message). Windows ask
// a store whether a sensor has an active message and read copies of the
// entries to show them. Every operation may be called from any thread.
#pragma once

#include <wx/dynarray.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace HvZOR
{
// One active message.
struct SMessageInfo
{
    SMessageInfo() = default;
    SMessageInfo(int code, int sensorId, const wxString& title, const wxString& text, std::int64_t time)
        : m_code(code), m_sensorId(sensorId), m_time(time), m_text(text), m_title(title)
    {
    }

    // -1 in the answer for a missing entry.
    int m_code = -1;
    // The sensor id (a driver sensor's handle, or the number made from a
    // VISA sensor's session, which never equals a driver handle); -1 for a
    // message that concerns no single sensor.
    int m_sensorId = -1;
    // Seconds on the store's clock when the entry was added or last
    // refreshed (see IMessageClock).
    std::int64_t m_time = 0;
    // The explanation (body of a popup).
    wxString m_text;
    // The short name (heading of a popup).
    wxString m_title;
};

// Owning array of message entries, kept in the order they were added.
class SMessageInfoArray
{
public:
    SMessageInfoArray() = default;
    SMessageInfoArray(const SMessageInfoArray&) = delete;
    SMessageInfoArray& operator=(const SMessageInfoArray&) = delete;

    void Alloc(size_t count) { m_entries.reserve(count); }
    // Takes ownership of the entry.
    void Add(SMessageInfo* entry) { m_entries.emplace_back(entry); }
    size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    SMessageInfo& Item(size_t position) const { return *m_entries[position]; }
    SMessageInfo& operator[](size_t position) const { return Item(position); }

    // Destroys and removes count entries from the position on. A range that
    // does not lie inside the array changes nothing and gives a debug report.
    void RemoveAt(size_t position, size_t count = 1);
    // Destroys every entry.
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::unique_ptr<SMessageInfo>> m_entries;
};

// The clock that stamps and ages the entries of a store. The default one
// counts whole seconds of std::chrono::steady_clock, so that setting the
// system's calendar clock neither keeps messages alive nor drops them early;
// tests inject their own.
class IMessageClock
{
public:
    virtual ~IMessageClock() = default;
    virtual std::int64_t GetSeconds() const = 0;
};

// The default clock, shared by every store that is given none.
std::shared_ptr<const IMessageClock> GetSteadyMessageClock();

class CMessageStorage
{
public:
    explicit CMessageStorage(std::shared_ptr<const IMessageClock> clock = nullptr);
    ~CMessageStorage();

    CMessageStorage(const CMessageStorage&) = delete;
    CMessageStorage& operator=(const CMessageStorage&) = delete;

    // Appends a copy of the entry stamped with the current time; when an
    // entry with the same code and sensor id exists, only its time is set to
    // now and its texts stay. The entry's own time is not used.
    void AddMessage(const SMessageInfo& entry);
    void RemoveMessage(int code, int sensorId);
    // True when at least one entry was removed.
    bool RemoveAllSensorMessages(int sensorId);
    // Removes every entry that is at least the given age old, measured in
    // whole seconds (the milliseconds are cut down to whole seconds: 999
    // removes everything). True when at least one entry was removed.
    bool RemoveOlderMessage(long milliseconds);

    // A copy of the matching entry; code -1, sensor id -1, time 0 and empty
    // texts when there is none.
    SMessageInfo GetMessageInfo(int code, int sensorId) const;
    // Appends the codes of the sensor's entries, in store order.
    void GetMessageCodes(int sensorId, wxArrayInt& codes) const;
    // Appends the sensor ids of the entries with that code, in store order.
    void GetSessorIdsWithMessageCode(int code, wxArrayInt& sensorIds) const;
    bool IsMessageAvailable(int code, int sensorId) const;
    bool IsSensorMessageAvailable(int sensorId) const;
    // Whether an entry with sensor id -1 exists.
    bool IsGlobalMessageAvailable() const;
    // Now on the store's clock, in whole seconds (the time base of the
    // entries' times).
    std::int64_t GetClockSeconds() const { return m_clock->GetSeconds(); }

private:
    // Position of the first entry of the sensor with the code (any code when
    // ignoreCode is set); -1 when none. Call under the lock.
    int FindEntry(int code, int sensorId, bool ignoreCode) const;
    // Removes the entries at the ascending positions. Call under the lock.
    void RemoveEntries(const std::vector<size_t>& positions);

    SMessageInfoArray m_entries;
    wxCriticalSection* m_lock;
    std::shared_ptr<const IMessageClock> m_clock;
};

// The main window registers its first store (the sensor-error store) here
// while it exists, and clears it (null) before the store is destroyed.
void SetMainFrameMessageStore(CMessageStorage* store);
} // namespace HvZOR

// GetMessageInfo on the main window's sensor-error store; the missing-entry
// answer while no store is registered.
HvZOR::SMessageInfo GetMainFrameMessageInfo(int code, int sensorId);
