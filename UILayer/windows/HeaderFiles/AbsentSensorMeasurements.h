// The measurements of a sensor that leaves while the task is open wait for
// it, as those of an absent sensor of a task file do: they go free but keep
// what a save wrote of them while they were bound (CAbsentSensorKeys), so a
// save writes them as before and the sensor takes them back when it is
// connected again. GUI thread.
#pragma once

#include <tinyxml.h>

#include <memory>

class CChannelList;
class INumericConfigWindow;

class CLeavingSensorMeasurements
{
public:
    // Writes the window's measurements as a save would, while those of the
    // sensors that left are still bound.
    CLeavingSensorMeasurements(INumericConfigWindow& window, const CChannelList* channels);
    // Once the window has freed those measurements, each keeps what was
    // written of it (math results fed by them too).
    void KeepFreedMeasurements();

private:
    INumericConfigWindow& m_window;
    const CChannelList* m_channels;
    TiXmlElement m_measurements{"MeasurementPara"};
    TiXmlElement m_maths{"MathDialogPara"};
};

// Binds the free measurements that keep the keys of a sensor which is
// connected again to it, read from those keys as a load would read them;
// true when any was bound (the window has applied them then).
bool RebindReturnedSensors(INumericConfigWindow& window, const CChannelList* channels);
