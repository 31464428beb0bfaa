// A channel node as the stored measurement configurations and the
// configuration providers see it, and the channel list they walk. The
// channel node and the channel list implement these; the names are theirs,
// so that their own operations serve as the implementations.
#pragma once

#include "ChannelMeasConfig.h"
#include "ChannelSettings.h"

#include <wx/string.h>

class IMeasConfigChannel
{
public:
    virtual ~IMeasConfigChannel() = default;

    // The node's own name (not the settings' channel name).
    virtual wxString GetName() const = 0;
    // Whether the channel manager has filled the settings.
    virtual bool HasSettings() const = 0;
    virtual CChannelSettings& GetSettings() = 0;
    virtual const CChannelSettings& GetSettings() const = 0;
    // The stored configuration of window position 0..3.
    virtual CChannelMeasConfig& GetMeasConfig(int position) = 0;
    // The sensor's measurement-function flag (MeasKindToFunctionIndex);
    // false for an index outside 0..5.
    virtual bool HasMeasFunction(int functionIndex) const = 0;
    // Whether entry (group, param) of the sensor's parameter table is supported.
    virtual bool IsParamSupported(int group, int param) const = 0;
    // Minimum and maximum of entry (group, param) of the parameter table;
    // answers whether the entry is supported.
    virtual bool GetParamRange(int group, int param, double& minimum, double& maximum) const = 0;
    // The next node of the list that is connected, or null.
    virtual IMeasConfigChannel* GetNextConnectedNode() const = 0;
    // The sensor as a task file's measurement names it: its serial number, a
    // comma and its type.
    virtual wxString GetSensorSelectionText() const = 0;
};

class IMeasConfigChannelList
{
public:
    virtual ~IMeasConfigChannelList() = default;

    virtual IMeasConfigChannel* GetFirstConnectedNode() const = 0;
};

// The channel name of the node's settings.
wxString SettingsChannelName(const IMeasConfigChannel& node);
