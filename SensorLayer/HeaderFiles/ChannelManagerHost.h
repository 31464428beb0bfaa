// What the channel manager and its device-merger thread need of the window
// that owns them. The main frame implements it; the sensor side never sees
// the window itself.
//
// Thread use: the GUI thread calls the host. The merger thread calls
// nothing of it: it is handed what it needs (the driver wrapper, whether a
// measurement runs) when it starts, and the channel manager names channels
// and queues the merge's messages when it has ended.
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
    // NOTIFY_CHANNEL_LIST_REBUILT, NOTIFY_CHANNELS_STARTED).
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
