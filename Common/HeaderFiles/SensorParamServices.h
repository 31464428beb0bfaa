// What the sensor parameter table needs from the rest of the program when a
// sensor reports a value: the main frame's notification senders and the
// channel manager's look-up of a channel by name. The table calls them on
// whichever thread fed it the value (usually an acquisition thread), never
// while it holds its own lock.
#pragma once

#include <wx/string.h>

class CSensorParamTable;

// Implemented by the main frame. Every sender only queues an event for the
// GUI thread, so it may be called from any thread.
class ISensorParamNotificationSink
{
public:
    virtual ~ISensorParamNotificationSink() = default;

    // NOTIFY_FRAME_SENSOR_PARAM: the frame hands the text to the active measurement window.
    virtual void ForwardSensorParamToActiveWindow(const wxString& text) = 0;
    // NOTIFY_WINDOW_NUMERICAL_SENSOR_UPDATE to every measurement window.
    virtual void NotifyOnNumericalSensorUpdate(const wxString& text) = 0;
    // Event type EVT_TEXT_FOR_ACTIVE_WINDOW: the frame forwards the text to the active window.
    virtual void PostTextToActiveWindow(const wxString& text) = 0;
    // NOTIFY_WINDOW_TRIGGER_LEVEL for one channel to the trace and numeric windows and the
    // trigger dialog.
    virtual void NotifyOnTriggerLevelChange(const wxString& channelName) = 0;
    // NOTIFY_FRAME_TRACE_TIME_UPDATE to the measurement windows.
    virtual void PostTraceWindowUpdate() = 0;
    // NOTIFY_WINDOW_TRACE_SENSOR_UPDATE to every trace window.
    virtual void NotifyOnTraceSensorUpdate(const wxString& text) = 0;
};

// One channel as the parameter table sees it; implemented for the channel
// node. The two store operations run on acquisition threads while the GUI
// thread reads the same settings, so an implementation stores atomically or
// under the lock that guards the channel's settings.
class ISensorParamChannel
{
public:
    virtual ~ISensorParamChannel() = default;

    virtual const CSensorParamTable& GetParamTable() const = 0;
    // Settings.Trigger.TriggerLevel, in W.
    virtual void StoreTriggerLevel(double level) = 0;
    // Settings.ContinuousAverage.AverageCount.
    virtual void StoreAverageCount(int count) = 0;
};

// Implemented by the channel manager (its look-up of connected channels).
class ISensorParamChannelLookup
{
public:
    virtual ~ISensorParamChannelLookup() = default;

    // The connected channel of that name, or null. Channels live as long as
    // the channel list, so the pointer stays valid while sensors report.
    virtual ISensorParamChannel* FindConnectedChannel(const wxString& channelName) = 0;
};
