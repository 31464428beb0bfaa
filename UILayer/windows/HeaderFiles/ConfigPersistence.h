// The task file's side of a numerical, time-slot or statistics window's
// configuration exchange: the measurement entities of one window block as
// elements of its "MeasurementPara" (and, for the numerical windows,
// "MathDialogPara").
//
// Saving, the window's entities are written into the elements; loading, the
// entities are filled from them and bound again to the connected channels by
// the sensor's serial number and type ("SelectedChannel"), so a file from
// another set of sensors loads with those measurements unbound; a free
// measurement keeps the keys of a sensor that is not connected and writes
// them back as read (CAbsentSensorKeys). Every value
// is checked before it reaches an entity; an element a hand-edited file
// lacks leaves its entity unbound with the values it had.
//
// Built on the stack for one call of the window's UpdateConfigEntities, on
// the GUI thread.
#pragma once

#include "ConfigProvider.h"

class CChannelList;
class CChannelNode;
class TiXmlElement;

class CConfigPersistence : public IConfigProvider
{
public:
    // Loading from the block's elements (math: null when the block has
    // none); channels: the channel list the entities are bound to (null:
    // none connected).
    CConfigPersistence(const TiXmlElement& measurementPara, const TiXmlElement* mathDialogPara,
                       const CChannelList* channels);
    // Saving into the block's elements.
    CConfigPersistence(TiXmlElement& measurementPara, TiXmlElement& mathDialogPara, const CChannelList* channels);

    // Each answers the load flag: true when the entities were filled.
    bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) override;
    bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) override;
    bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag) override;

    // The "SelectedChannel" text of a channel name: the connected channel's
    // serial number, a comma and its sensor type; "None" when no connected
    // channel carries the name.
    static wxString SelectedChannelText(const CChannelList* channels, const wxString& channelName);
    // Whether a "SelectedChannel" text names a sensor (it is neither empty
    // nor "None") that no connected channel is.
    static bool NamesAbsentSensor(const CChannelList* channels, const wxString& text);
    // The connected channel a "SelectedChannel" text names (serial number
    // before the first comma, sensor type after it, both exact), or null.
    static CChannelNode* FindSelectedChannel(const CChannelList* channels, const wxString& text);

private:
    const bool m_load;
    const TiXmlElement* m_measNode;
    const TiXmlElement* m_mathNode;
    TiXmlElement* m_measOut = nullptr;
    TiXmlElement* m_mathOut = nullptr;
    const CChannelList* m_channels;
};
