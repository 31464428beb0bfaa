// What the channel manager and its device-merger thread need of the window
// that owns them. The main frame implements it; the sensor side never sees
// the window itself.
//
// Thread use: IsClosing, IsMeasuring, GetSensorComm and GetHostEventHandler
// may be called from the merger thread; queueing to the event handler
// (wxEvtHandler::AddPendingEvent / QueueEvent) is the only way anything
// reaches the window from there. MakeChannelNameUnique runs on the caller's
// thread and only reads the channel list. The merger-thread record is read
// and written on the GUI thread only.
#pragma once

#include <wx/string.h>

class CChannelNode;
class CDLSensorComm;
class CGlobalConfig;
class CLLChannelManagerDeviceMergerThread;
class ISensorConfigureHost;
class ISensorParamNotificationSink;
class wxEvtHandler;

class IChannelManagerHost
{
public:
    virtual ~IChannelManagerHost() = default;

    // Where queued events for the window go (NOTIFY_MERGER_MESSAGES,
    // NOTIFY_CHANNEL_LIST_REBUILT, NOTIFY_CHANNELS_STARTED and
    // CHANNEL_MANAGER_STOP_MEASUREMENT_COMMAND, all in LLChannelManager.h).
    virtual wxEvtHandler* GetHostEventHandler() = 0;
    virtual CDLSensorComm* GetSensorComm() = 0;
    // The frame-wide measurement settings; null when there are none.
    virtual CGlobalConfig* GetGlobalConfig() = 0;
    // What the sensor configuration asks of the window; null: nothing.
    virtual ISensorConfigureHost* GetSensorConfigureHost() { return nullptr; }
    // Where the channels' parameter tables send the values their sensors
    // report (trigger level, averaging count, ...); null: nowhere. Any thread
    // may call the sink; it only queues events.
    virtual ISensorParamNotificationSink* GetParamNotificationSink() { return nullptr; }
    // Shows the text in a field of the window's status bar (GUI thread).
    virtual void ShowStatusText(const wxString& /*text*/, int /*field*/) {}

    // True once the window has begun to close: no merge is started then.
    virtual bool IsClosing() const = 0;
    // True while the active measurement window measures.
    virtual bool IsMeasuring() const = 0;

    // The running merger thread (null: no merge runs). The manager records a
    // thread it starts; the window releases it once the merge's end event
    // has arrived.
    virtual CLLChannelManagerDeviceMergerThread* GetMergerThread() const = 0;
    virtual void SetMergerThread(CLLChannelManagerDeviceMergerThread* thread) = 0;

    // The name the node is to carry: the given one, or a free one when
    // another channel carries it already.
    virtual wxString MakeChannelNameUnique(CChannelNode* node, const wxString& name) = 0;
};
