// The VISA sensors the user wants: VISA resource strings of the USB and TCPIP
// kinds kept in the configuration store, each with a flag that says whether
// it is in use, and their discovery: every resource in use is opened, reset
// and asked for its information text, from which its type and serial number
// are taken. A sensor that another program holds (its lock is refused) is
// neither reset nor asked; discovery lists it apart.
//
// Stored entries: "/MEVA/VisaSensors/Sens-%02d" for 00 to 48, numbered from
// 00 without gaps, each "1|" (in use) or "0|" (not in use) followed by the
// resource string. Reading stops at the first entry that is absent, empty or
// "None".
//
// The configuration store is the toolkit's current configuration object
// (wxConfigBase::Get without creating one); the main window installs it.
// The store is not made for several threads: the functions that read or
// write it run on the GUI thread only, and a worker is handed what they
// read.
#pragma once

#include "SensorIdentification.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class wxConfigBase;

constexpr int VISA_SENSOR_ENTRY_COUNT = 49;
// Discovery gives each resource this long to open.
constexpr std::uint32_t VISA_DISCOVERY_OPEN_TIMEOUT_MS = 800;

// The key of stored entry index (0 to 48).
wxString GetVisaSensorKey(int index);

// The stored entries in index order, as two parallel lists; returns how many
// were read (0 without a configuration store).
int ReadVisaResources(std::vector<bool>& enabled, wxArrayString& resources);
// The resources of the stored entries that are in use; returns their number.
int ReadEnabledVisaResources(wxArrayString& resources);
bool HasEnabledVisaResources();

// Writes the rows as entries 00 onwards and deletes the entries after the
// last row; rows beyond 49 are not stored. Nothing happens without a
// configuration store.
void WriteVisaResources(const std::vector<bool>& enabled, const wxArrayString& resources);

// Whether a resource string names a kind of resource the program can use as
// a sensor, and which connection type it gets (0 for none).
int GetVisaConnectionType(const wxString& resource);
// A resource discovery looks at: a sensor kind whose string fits a sensor's
// identification whole (a string cut there would name another resource).
bool IsVisaSensorResource(const wxString& resource);

// What the user is told of a configured VISA sensor that cannot be opened or
// does not answer: the reason VISA gave (its status, 0 when none is known)
// and what to check.
wxString VisaSensorUnreachableMessage(const wxString& resource, std::int32_t status);

// What discovery asks before it opens, clears and resets a resource. A caller
// that holds the sensor open elsewhere keeps discovery away from it while the
// sensor must not be disturbed, and fences its own session meanwhile.
class IVisaDiscoveryFence
{
public:
    virtual ~IVisaDiscoveryFence() = default;
    // False leaves the resource out of this discovery. True lets discovery
    // talk to it while hold is held; discovery releases hold when it is done
    // with the resource. held: the caller's open session to the sensor, or 0.
    // That session holds the sensor's lock, so discovery talks over it rather
    // than open another, unless its connection is gone.
    virtual bool Enter(const wxString& resource, std::unique_lock<std::recursive_mutex>& hold,
                       std::uint32_t& held) = 0;
};

class VisaSensorList
{
public:
    static VisaSensorList* GetInstance();
    static void DestroyInstance();

    // Reads the resources in use, runs the discovery and returns the sensors
    // found. The list stays valid until the next Reload; it must not be read
    // while a Reload runs (the device merger is its only reader). GUI thread.
    const std::vector<CSensorIdentification>& Reload(IVisaDiscoveryFence* fence = nullptr);
    // The same over resources read before (the device merger's thread is
    // handed them); touches no configuration store.
    const std::vector<CSensorIdentification>& Reload(const wxArrayString& resources,
                                                     IVisaDiscoveryFence* fence = nullptr);
    // Discovery over the current resource list, each resource past the fence
    // when one is given; returns how many were found.
    int FindSensors(IVisaDiscoveryFence* fence = nullptr);

    const wxArrayString& GetResources() const { return m_resources; }
    const std::vector<CSensorIdentification>& GetFoundSensors() const { return m_foundSensors; }
    // The resources of the last discovery that another program holds.
    const wxArrayString& GetLockedResources() const { return m_lockedResources; }
    // The VISA status with which the last discovery failed to open or ask
    // the resource; 0 when it did not fail (or was not tried).
    std::int32_t GetDiscoveryFailure(const wxString& resource) const;

    VisaSensorList(const VisaSensorList&) = delete;
    VisaSensorList& operator=(const VisaSensorList&) = delete;

private:
    VisaSensorList() = default;
    ~VisaSensorList() = default;

    static std::atomic<VisaSensorList*> s_instance;
    static std::mutex s_instanceMutex;

    wxArrayString m_resources;
    std::vector<CSensorIdentification> m_foundSensors;
    wxArrayString m_lockedResources;
    std::map<wxString, std::int32_t> m_failures;
};

// Takes the type and serial number from an information text: a line that
// begins with "Type:" or "Serial:" gives the text after the colon, blanks
// trimmed (a later line of the same kind wins).
void ParseVisaSystemInfo(const wxString& systemInfo, CSensorIdentification& identification);
