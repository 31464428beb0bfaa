// The worker that merges a new device list into the channel manager's
// channel list: it opens the driver sensors that are new, sends them their
// set-up, opens and reads the configured VISA sensors, drops VISA sensors
// that are gone and gives every connected channel a unique name.
//
// A configured VISA sensor that cannot be opened or does not answer keeps
// (or gets) its channel, without a session and marked as not answering, and
// the user is told once; a sensor never heard from is known by its resource
// string alone until it answers and a later merge reads it.
//
// Detached: it deletes the device list it was given and itself when it ends.
// Its end reaches the GUI thread as NOTIFY_MERGER_FINISHED to the manager; its
// messages as NOTIFY_MERGER_MESSAGES to the window. It never touches a window.
//
// The owner may ask it to stop (CLLChannelManager::RequestMergerStop): it
// then skips the sensors it has not yet reached and ends.
#pragma once

#include "cxThread.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <set>
#include <vector>

class CChannelList;
class CChannelNode;
class CDLSensorComm;
class CLLChannelManager;
class CSensorIdentification;
class IChannelManagerHost;
class wxEvtHandler;

class CLLChannelManagerDeviceMergerThread : public cxThread
{
public:
    // Owns the new list from here on. Built on the GUI thread, where it
    // takes the manager's channel list and the window's driver wrapper and
    // event handler once. visaResources: the VISA resources in use, read
    // from the configuration store on the GUI thread (the store is not made
    // for two threads).
    CLLChannelManagerDeviceMergerThread(CChannelList* newList, CLLChannelManager* manager,
                                        const wxArrayString& visaResources);
    ~CLLChannelManagerDeviceMergerThread() override;

    ExitCode Entry() override;
    void OnExit() override;

    // The text of the "in use" message of a sensor.
    static wxString InUseMessage(const char* resourceName);

private:
    bool StopRequested() const;
    void AddMessage(const wxString& message);
    void MergeDriverSensors(CChannelList& channels);
    void StopVisaMeasurement(CChannelList& channels);
    void MergeVisaSensors(CChannelList& channels);
    void MergeVisaSensor(CChannelList& channels, const CSensorIdentification& record);
    void ReadVisaParameterTable(CChannelNode& node);
    // A channel known by its resource alone takes the identity of the
    // sensor found there; it goes when that sensor has a channel already.
    void AdoptUnidentifiedChannel(CChannelList& channels, const CSensorIdentification& record);
    void DropVanishedVisaSensors(CChannelList& channels, const std::vector<CSensorIdentification>& found);
    void KeepUnreachableVisaSensors(CChannelList& channels, const std::vector<CSensorIdentification>& found);
    bool IsConfigured(const char* resourceName) const;
    // Whether a sensor is left for the next merge: its zeroing runs.
    bool IsDeferred(uint32_t session) const;
    void NameChannel(CChannelNode& node);
    void QueueMessages();

    CChannelList* m_newList = nullptr;
    CLLChannelManager* m_manager = nullptr;
    IChannelManagerHost* m_host = nullptr;
    CChannelList* m_channels = nullptr;
    CDLSensorComm* m_comm = nullptr;
    wxEvtHandler* m_hostHandler = nullptr;
    const wxArrayString m_visaResources;
    wxString m_messages;
    // Open VISA sessions this merge left alone (a zeroing ran on them).
    std::set<uint32_t> m_deferredSessions;
};
