// The worker that merges a new device list into the channel list: it opens
// the driver sensors that are new and sends them their set-up, opens and
// reads the configured VISA sensors, drops VISA sensors that are gone and
// has every connected channel named uniquely.
//
// It works on a plan (CDeviceMergePlan) that the GUI thread made of the
// channel list when the merge started, and never writes a node of the list
// nor calls the window: what it found goes back in the plan, which the
// channel manager applies on the GUI thread when the merger's end
// (NOTIFY_MERGER_FINISHED) arrives there.
//
// A configured VISA sensor that cannot be opened or does not answer keeps
// (or gets) its channel, without a session and marked as not answering; a
// sensor never heard from is known by its resource string alone until it
// answers and a later merge reads it. A VISA sensor that another program
// holds (its lock is refused) is left as a driver sensor in use is: its
// channel not present and not open. A sensor that is not taken (in use by
// another program, a VISA sensor in legacy mode, not reached) is named in a
// message with the reason, once while the reason lasts.
//
// Detached: it deletes the device list it was given and itself when it ends.
//
// The owner may ask it to stop (CLLChannelManager::RequestMergerStop): it
// then skips the sensors it has not yet reached and ends.
#pragma once

#include "cxThread.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CChannelList;
class CDLSensorComm;
class CDeviceMergePlan;
class CLLChannelManager;
class CSensorIdentification;

class CLLChannelManagerDeviceMergerThread : public cxThread
{
public:
    // What a merge is handed on the GUI thread when it starts.
    struct SInput
    {
        // The device scan's list; owned by the merger from here on.
        CChannelList* NewList = nullptr;
        // The driver wrapper; null: no driver sensors are opened.
        CDLSensorComm* Comm = nullptr;
        // The VISA resources in use, read from the configuration store (the
        // store is not made for two threads).
        wxArrayString VisaResources;
        // Whether the active measurement window measured when the merge
        // started: VISA sensors are then left as they are.
        bool Measuring = false;
        std::unique_ptr<CDeviceMergePlan> Plan;
    };

    CLLChannelManagerDeviceMergerThread(CLLChannelManager* manager, SInput input);
    ~CLLChannelManagerDeviceMergerThread() override;

    ExitCode Entry() override;
    void OnExit() override;

private:
    bool StopRequested() const;
    void MergeDriverSensors();
    void MergeVisaSensors();
    void MergeVisaSensor(const CSensorIdentification& record);
    // A channel known by its resource alone takes the identity of the
    // sensor found there; it goes when that sensor has a channel already.
    void AdoptUnidentifiedChannel(const CSensorIdentification& record);
    void DropVanishedVisaSensors(const std::vector<CSensorIdentification>& found);
    void KeepUnreachableVisaSensors(const std::vector<CSensorIdentification>& found,
                                    const wxArrayString& locked);
    void RefuseLockedVisaSensor(const wxString& resource);
    bool IsConfigured(const char* resourceName) const;
    // Whether a sensor is left for the next merge: its zeroing runs.
    bool IsDeferred(uint32_t session) const;

    CLLChannelManager* m_manager = nullptr;
    CChannelList* m_newList = nullptr;
    CDLSensorComm* m_comm = nullptr;
    const wxArrayString m_visaResources;
    const bool m_measuring = false;
    std::unique_ptr<CDeviceMergePlan> m_plan;
    // Open VISA sessions this merge left alone (a zeroing ran on them).
    std::set<uint32_t> m_deferredSessions;
};
