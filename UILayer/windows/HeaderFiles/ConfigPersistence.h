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
// A sensor that leaves while the task is open is treated as an absent
// sensor of the file: its measurements go free and keep what a save wrote of
// them just before (EAbsentSensors::Keep), and once the sensor is connected
// again they are read back from those keys, as a load would
// (EAbsentSensors::Rebind).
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

    enum class EAbsentSensors
    {
        // Free measurements whose element names a sensor that is not
        // connected keep the element's keys (math results fed by them too).
        Keep,
        // Free measurements that keep the keys of a sensor connected again
        // are read from their element and bound to it; so are the math
        // results that kept keys with them once their feeds are bound.
        Rebind
    };
    // Only the absent sensors' measurements, over elements that a save of
    // the same window wrote (the window's other entities stay as they are).
    CConfigPersistence(EAbsentSensors work, const TiXmlElement& measurementPara,
                       const TiXmlElement& mathDialogPara, const CChannelList* channels);

    // Each answers whether entities were filled (a load, or a rebind that
    // bound a measurement).
    bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) override;
    bool ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity) override;
    bool ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag) override;

    // The "SelectedChannel" text of a channel name: the serial number of the
    // channel's sensor, a comma and its sensor type; "None" when no channel
    // of the list carries the name (a sensor that left keeps its name).
    static wxString SelectedChannelText(const CChannelList* channels, const wxString& channelName);
    // Whether a "SelectedChannel" text names a sensor (it is neither empty
    // nor "None") that no connected channel is.
    static bool NamesAbsentSensor(const CChannelList* channels, const wxString& text);
    // The connected channel a "SelectedChannel" text names (serial number
    // before the first comma, sensor type after it, both exact), or null.
    static CChannelNode* FindSelectedChannel(const CChannelList* channels, const wxString& text);

private:
    bool KeepOrRebind(CUIContinuousNumericalEntitySet& entities) const;
    bool KeepOrRebind(CUITimeslotMeasConfigEntity& entity) const;
    bool KeepOrRebind(CUIStatisticMeasEntityContainer& container) const;

    const bool m_load;
    // Set for the work on absent sensors' measurements only.
    const bool m_absentOnly = false;
    const EAbsentSensors m_absentWork = EAbsentSensors::Keep;
    const TiXmlElement* m_measNode;
    const TiXmlElement* m_mathNode;
    TiXmlElement* m_measOut = nullptr;
    TiXmlElement* m_mathOut = nullptr;
    const CChannelList* m_channels;
};
