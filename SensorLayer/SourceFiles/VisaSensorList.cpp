/*
 * Keeps the configured VISA resources and finds out which of them are sensors that answer. The
 * list lives in the wxWidgets configuration as numbered entries, each with an enabled mark and a
 * resource string. Reload takes the enabled ones, or a list from the caller, and FindSensors
 * opens, resets and queries each in turn, filling m_foundSensors, m_lockedResources and
 * m_failures. The status kept in m_failures can then be worded for the user by
 * VisaSensorUnreachableMessage.
 */
#include "VisaSensorList.h"

#include "VisaLibrary.h"

#include <wx/config.h>
#include <wx/tokenzr.h>

std::atomic<VisaSensorList*> VisaSensorList::s_instance{nullptr};
std::mutex VisaSensorList::s_instanceMutex;

namespace
{
// An entry is the mark, the bar and the resource, for example "1|USB0::INSTR" for one in use.
const wxString ENABLED_PREFIX = wxT("1|");
const wxString DISABLED_PREFIX = wxT("0|");

wxString TrimmedBothEnds(wxString text)
{
    text.Trim(true);
    text.Trim(false);
    return text;
}

void SetTextField(char (&field)[SENSOR_IDENTIFICATION_TEXT_SIZE], const wxString& text)
{
    CSensorIdentification::CopyText(field, ToVisaText(text).c_str());
}
} // namespace

// Two digits with a leading zero: index 3 gives "/MEVA/VisaSensors/Sens-03". Reader and writer
// must share this form.
wxString GetVisaSensorKey(int index)
{
    return wxString::Format(wxT("/MEVA/VisaSensors/Sens-%02d"), index);
}

// Appends to both lists without clearing them, one element each per entry, so equal indexes belong
// together if they start out equally long. Returns the number of entries read, 0 without a
// configuration.
int ReadVisaResources(std::vector<bool>& enabled, wxArrayString& resources)
{
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return 0;
    int count = 0;
    for (int index = 0; index < VISA_SENSOR_ENTRY_COUNT; ++index)
    {
        const wxString value = config->Read(GetVisaSensorKey(index), wxString());
        // The first empty or "None" entry ends the list; entries behind a gap are not seen.
        if (value.empty() || value == wxT("None"))
            break;
        enabled.push_back(value.StartsWith(ENABLED_PREFIX));
        // An entry without a bar gives an empty resource but keeps its slot, so the numbering of
        // those after it does not shift.
        resources.Add(value.Find(wxT('|')) == wxNOT_FOUND ? wxString() : value.AfterFirst(wxT('|')));
        ++count;
    }
    return count;
}

int ReadEnabledVisaResources(wxArrayString& resources)
{
    std::vector<bool> enabled;
    wxArrayString all;
    ReadVisaResources(enabled, all);
    int kept = 0;
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (enabled[i])
        {
            resources.Add(all[i]);
            ++kept;
        }
    }
    return kept;
}

bool HasEnabledVisaResources()
{
    wxArrayString resources;
    return ReadEnabledVisaResources(resources) > 0;
}

// Writes the entries from index 0 without gaps, as ReadVisaResources needs. A resource with no
// matching element in enabled is stored as disabled, and resources beyond VISA_SENSOR_ENTRY_COUNT
// are not stored.
void WriteVisaResources(const std::vector<bool>& enabled, const wxArrayString& resources)
{
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return;
    for (int index = 0; index < VISA_SENSOR_ENTRY_COUNT; ++index)
    {
        const wxString key = GetVisaSensorKey(index);
        if (static_cast<size_t>(index) < resources.size())
        {
            const bool inUse = static_cast<size_t>(index) < enabled.size() && enabled[index];
            config->Write(key, (inUse ? ENABLED_PREFIX : DISABLED_PREFIX) + resources[index]);
        }
        else if (config->HasEntry(key))
        {
            // Entries left from a longer list must go, or they would be read back: after
            // shortening four resources to two, Sens-02 and Sens-03 are deleted here.
            config->DeleteEntry(key, true);
        }
    }
    // The list is saved when the user confirms it, not only when the program
    // ends.
    config->Flush();
}

// Judges by the start of the string, case-sensitively; 0 means that the resource is no sensor
// connection.
int GetVisaConnectionType(const wxString& resource)
{
    if (resource.StartsWith(wxT("USB")))
        return SENSOR_CONNECTION_VISA_USB;
    if (resource.StartsWith(wxT("TCPIP")))
        return SENSOR_CONNECTION_VISA_LAN;
    return 0;
}

// The strict comparison leaves one byte of a text field for the terminating zero, so an accepted
// name is not cut when it is copied.
bool IsVisaSensorResource(const wxString& resource)
{
    return GetVisaConnectionType(resource) != 0 &&
           ToVisaText(resource).size() < SENSOR_IDENTIFICATION_TEXT_SIZE;
}

namespace
{
// Why VISA could not reach the resource, as its status says.
wxString UnreachableReason(VisaStatus status)
{
    struct SReason
    {
        VisaStatus Status;
        const wxChar* Name;
        const wxChar* Text;
    };
    static const SReason reasons[] = {
        {VISA_ERROR_TMO, wxT("VI_ERROR_TMO"), wxT("it did not answer in time")},
        {VISA_ERROR_RSRC_NFOUND, wxT("VI_ERROR_RSRC_NFOUND"), wxT("nothing answers at that address")},
        {VISA_ERROR_INV_RSRC_NAME, wxT("VI_ERROR_INV_RSRC_NAME"), wxT("the resource string is not valid")},
        {VISA_ERROR_IO, wxT("VI_ERROR_IO"), wxT("the connection to it failed")},
        {VISA_ERROR_CONN_LOST, wxT("VI_ERROR_CONN_LOST"), wxT("its connection was lost")},
        {VISA_ERROR_SYSTEM_ERROR, wxT("VI_ERROR_SYSTEM_ERROR"), wxT("the VISA library reported a system error")},
    };
    // The cast shows a negative status as the eight hex digits in which VISA codes are usually
    // written.
    const auto code = wxString::Format(wxT("0x%08X"), static_cast<unsigned>(status));
    for (const SReason& reason : reasons)
    {
        if (reason.Status == status)
            return wxString(reason.Text) + wxT(" (VISA status ") + reason.Name + wxT(", ") + code + wxT(")");
    }
    return wxT("VISA status ") + code;
}
} // namespace

// The reason is added for negative statuses, which are VISA errors; with 0, the value
// GetDiscoveryFailure gives when nothing was recorded, the message goes without one. The advice
// depends on whether the resource is a network one.
wxString VisaSensorUnreachableMessage(const wxString& resource, std::int32_t status)
{
    wxString text = wxT("VISA sensor ") + resource + wxT(" cannot be reached");
    if (status < 0)
        text += wxT(": ") + UnreachableReason(status);
    text += wxT(".\n");
    if (GetVisaConnectionType(resource) == SENSOR_CONNECTION_VISA_LAN)
        text += wxT("Check that the sensor is switched on and reached over the network (nothing blocking its "
                    "port), and that Configure > VISA Sensor Configuration names its address and port: "
                    "TCPIP0::<address>::hislip0::INSTR for port 4880, "
                    "TCPIP0::<address>::hislip0,<port>::INSTR for another.");
    else
        text += wxT("Check that the sensor is plugged in and that Configure > VISA Sensor Configuration names "
                    "it as the VISA library lists it.");
    return text;
}

// Answers for the latest search. 0 also covers resources that were skipped or not part of it, so
// it does not prove that the sensor was found.
std::int32_t VisaSensorList::GetDiscoveryFailure(const wxString& resource) const
{
    const auto found = m_failures.find(resource);
    return found == m_failures.end() ? 0 : found->second;
}

// Picks the type and serial number out of the lines of a SYST:INFO? reply: "Serial: 1234" stores
// "1234". Fields without a line keep their value, and the last of several equal lines wins.
void ParseVisaSystemInfo(const wxString& systemInfo, CSensorIdentification& identification)
{
    wxStringTokenizer lines(systemInfo, wxT("\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        if (line.StartsWith(wxT("Type:")))
            SetTextField(identification.SensorType, TrimmedBothEnds(line.AfterFirst(wxT(':'))));
        else if (line.StartsWith(wxT("Serial:")))
            SetTextField(identification.SerialNumber, TrimmedBothEnds(line.AfterFirst(wxT(':'))));
    }
}

// Created on first use under the mutex, with the same acquire and release pairing as
// VisaLibrary::GetInstance.
VisaSensorList* VisaSensorList::GetInstance()
{
    VisaSensorList* instance = s_instance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    instance = s_instance.load(std::memory_order_relaxed);
    if (!instance)
    {
        instance = new VisaSensorList();
        s_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

// References returned by Reload point into the instance and end with it.
void VisaSensorList::DestroyInstance()
{
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    VisaSensorList* instance = s_instance.load(std::memory_order_relaxed);
    if (!instance)
        return;
    s_instance.store(nullptr, std::memory_order_release);
    delete instance;
}

const std::vector<CSensorIdentification>& VisaSensorList::Reload(IVisaDiscoveryFence* fence)
{
    wxArrayString resources;
    ReadEnabledVisaResources(resources);
    return Reload(resources, fence);
}

// The returned reference is to the member list, which the next Reload clears and fills anew; copy
// what must last longer.
const std::vector<CSensorIdentification>& VisaSensorList::Reload(const wxArrayString& resources,
                                                                 IVisaDiscoveryFence* fence)
{
    m_resources = resources;
    FindSensors(fence);
    return m_foundSensors;
}

// Returns the number of sensors that answered. Results of the previous search are dropped first,
// so without a usable library the lists are empty and no failure is recorded.
int VisaSensorList::FindSensors(IVisaDiscoveryFence* fence)
{
    m_foundSensors.clear();
    m_lockedResources.Clear();
    m_failures.clear();
    VisaLibrary* visa = VisaLibrary::GetInstance();
    if (!visa->IsInitialized())
        return 0;

    int found = 0;
    for (const wxString& resource : m_resources)
    {
        // Only USB and TCPIP resources are sensors; any other kind of
        // instrument is neither opened nor reset.
        if (!IsVisaSensorResource(resource))
            continue;
        const int connectionType = GetVisaConnectionType(resource);
        const std::string narrowResource = ToVisaText(resource);

        // Declared inside the loop, so a lock the fence puts into it is held until this resource
        // is finished and released before the next one.
        std::unique_lock<std::recursive_mutex> hold;
        VisaSession session = 0;
        // The fence can refuse a resource, which is then skipped without a failure entry, or
        // supply a session that is already open.
        if (fence && !fence->Enter(resource, hold, session))
            continue;
        // A held session whose connection is gone lost the lock with it.
        const bool ownSession = session == 0 || visa->Clear(session) == VISA_ERROR_CONN_LOST;
        if (ownSession)
        {
            // The lost handle is dropped and the resource opened afresh, as if no session had been
            // supplied.
            session = 0;
            const VisaStatus status = visa->Open(resource, VISA_DISCOVERY_OPEN_TIMEOUT_MS, &session);
            // A locked sensor is listed here and, as its open failed, among the failures as well.
            if (status == VISA_ERROR_RSRC_LOCKED)
                m_lockedResources.Add(resource);
            if (!IsVisaSuccess(status))
            {
                m_failures[resource] = status;
                continue;
            }
            visa->Clear(session);
        }
        // The reset precedes the query, so the sensor is asked in its default state.
        visa->Write(session, wxT("*RST\n"));

        CSensorIdentification identification;
        CSensorIdentification::ResetIdentification(identification);
        CSensorIdentification::CopyText(identification.ResourceName, narrowResource.c_str());
        identification.ConnectionType = connectionType;

        // Query takes the command from this string and puts the answer in its place.
        wxString reply = wxT("SYST:INFO?");
        const VisaStatus status = visa->Query(session, reply);
        // Closed before the status is looked at, so a failed query does not leave the sensor
        // locked. A session supplied by the fence stays open for its holder.
        if (ownSession)
            visa->Close(session);
        if (!IsVisaSuccess(status))
        {
            m_failures[resource] = status;
            continue;
        }

        identification.SystemInfo = reply;
        identification.ParseOptions(reply);
        ParseVisaSystemInfo(reply, identification);
        m_foundSensors.push_back(identification);
        ++found;
    }
    return found;
}
