/*
 * Carries a window's measurements across a sensor's leaving and return by passing its
 * configuration through XML elements in memory. The CLeavingSensorMeasurements object must be
 * built before the feeds are freed, since a freed feed would be written without its sensor;
 * KeepFreedMeasurements then takes the lost keys from those elements.
 */
#include "AbsentSensorMeasurements.h"

#include "ConfigPersistence.h"
#include "MeasConfigWindows.h"
#include "NumericalEntities.h"

CLeavingSensorMeasurements::CLeavingSensorMeasurements(INumericConfigWindow& window,
                                                       const CChannelList* channels)
    : m_window(window), m_channels(channels)
{
    CConfigPersistence writer(m_measurements, m_maths, m_channels);
    m_window.UpdateConfigEntities(writer);
}

void CLeavingSensorMeasurements::KeepFreedMeasurements()
{
    CConfigPersistence keeper(CConfigPersistence::EAbsentSensors::Keep, m_measurements, m_maths, m_channels);
    m_window.UpdateConfigEntities(keeper);
}

bool RebindReturnedSensors(INumericConfigWindow& window, const CChannelList* channels)
{
    bool keeps = false;
    for (int index = 0; index < NumericFeedCount && !keeps; ++index)
    {
        const CUIBaseConfigDlgEntity* entity = window.GetMeasEntity(index);
        keeps = entity && !entity->AbsentSensorKeys.IsEmpty();
    }
    if (!keeps)
        return false;
    // The kept keys go over what a free feed writes, so these elements name the absent sensor and
    // the rebinder can look it up.
    TiXmlElement measurements("MeasurementPara");
    TiXmlElement maths("MathDialogPara");
    CConfigPersistence writer(measurements, maths, channels);
    window.UpdateConfigEntities(writer);
    CConfigPersistence rebinder(CConfigPersistence::EAbsentSensors::Rebind, measurements, maths, channels);
    return window.UpdateConfigEntities(rebinder);
}
