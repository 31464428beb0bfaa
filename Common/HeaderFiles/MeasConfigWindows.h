// The measurement windows and the main window as the stored measurement
// configurations see them. Each window class implements the interface of
// its kind; the main window implements IMeasWindowHost.
#pragma once

#include "TraceEntities.h"

#include <wx/string.h>

class IConfigProvider;
class IMeasConfigChannel;
class IMeasConfigChannelList;
class wxEvtHandler;

// Command ids the stored configurations queue to the windows.
enum EMeasConfigWindowEvent
{
    ID_NUMERIC_APPLY_ENTITIES = 6419, // apply the window's entities
    ID_NUMERIC_REFRESH = 6429,
    ID_TRACE_REFRESH = 6739,
    ID_TRACE_CONFIG_UPDATED = 6749
};

class IMeasConfigWindow
{
public:
    virtual ~IMeasConfigWindow() = default;

    // EMeasWindowKind 1..6.
    virtual int GetWindowType() const = 0;
    // True when one of the window's feeds reads the channel of the node's
    // settings; false for a null node and never for a "None" name.
    virtual bool UsesChannel(const IMeasConfigChannel* node) const = 0;
    // Where queued notifications for the window go.
    virtual wxEvtHandler* GetConfigEventHandler() = 0;
};

// Numerical, time-slot and statistics windows.
class INumericConfigWindow : public IMeasConfigWindow
{
public:
    // Exchanges the window's entities with the provider: the numerical
    // window calls ExchangeNumericConfig with its entity set and flag 0, the
    // time-slot window ExchangeTimeslotConfig, the statistics window
    // ExchangeStatisticsConfig. When the answer is true the window applies
    // its entities (off the GUI thread by queueing ID_NUMERIC_APPLY_ENTITIES to itself).
    // Returns the answer.
    virtual bool UpdateConfigEntities(IConfigProvider& provider) = 0;
    // Copies the configuration of another window of the same class.
    virtual void CopyConfigFrom(INumericConfigWindow& other) = 0;
    // Measurement entity i (0..3); an index out of range gives the first.
    // The time-slot window has one entity, the statistics window answers its
    // channel entities.
    virtual CUIBaseConfigDlgEntity* GetMeasEntity(int index) = 0;
    // Starts the window's acquisition (queued when called off the GUI thread).
    virtual void RequestRefresh() = 0;
};

// The rows of an open trace configuration dialog.
class ITraceConfigDialogRows
{
public:
    virtual ~ITraceConfigDialogRows() = default;

    virtual CUITraceConfigDlgEntity& GetRowEntity(int row) = 0;
    virtual void EnableTraceControls(int row, bool enable) = 0;
};

class ITraceConfigWindow : public IMeasConfigWindow
{
public:
    static constexpr int SwrDisplayMode = 2;

    // The window's four trace and four math entities.
    virtual CUITraceEntityBlock& GetTraceEntities() = 0;
    // Channel name of trace feed 0..3; empty or "None" when free.
    virtual wxString GetFeedName(int feed) const = 0;
    virtual void SetFeedName(int feed, const wxString& channelName) = 0;
    // 0, 1 or SwrDisplayMode.
    virtual int GetDisplayMode() const = 0;
    // The per-feed trigger-delay record: the delay and its negation.
    virtual void SetFeedTriggerDelay(int feed, double delay, double negatedDelay) = 0;
    // The open trace configuration dialog, or null.
    virtual ITraceConfigDialogRows* GetOpenTraceConfigDialog() = 0;
    // (Re)starts the acquisition (queued when called off the GUI thread).
    virtual void StartAcquisition() = 0;
    // Shares the feed data of each of the window's feed channels.
    virtual void ShareFeedDataByChannel() = 0;
};

// The main window with its list of measurement windows.
class IMeasWindowHost
{
public:
    virtual ~IMeasWindowHost() = default;

    // The window at position 0..3 of the window list, or null.
    virtual IMeasConfigWindow* GetMeasWindowAt(int position) = 0;
    // The window list assigns the node to the window at the position from
    // the node's stored configurations and marks configuration position
    // valid; false when nothing was assigned.
    virtual bool AssignChannelSlot(int position, IMeasConfigChannel& node) = 0;
    // The channel manager's channel list.
    virtual IMeasConfigChannelList& GetChannelList() = 0;
    // The active measurement window, or null.
    virtual IMeasConfigWindow* GetActiveMeasWindow() = 0;
    virtual void SetTaskModified(bool modified) = 0;
};

// Position of the window in the host's window list, or -1.
int FindMeasWindowPosition(IMeasWindowHost& host, const IMeasConfigWindow* window);
