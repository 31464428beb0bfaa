// Configuration entities of a statistics window as far as the channel model
// copies and fills them: one record per shown channel and the window's
// measurement container. The statistics window owns their display meaning.
#pragma once

#include "ConfigEntities.h"
#include "StatisticsSettings.h"

#include <wx/colour.h>

constexpr int StatisticChannelCount = 4;

class CUIStatisticChannelEntity : public CUIBaseConfigDlgEntity
{
public:
    CUIStatisticChannelEntity() { Reset(); }

    void SetXMarkerEnabled(bool enabled) { XMarkerEnabled = enabled; }
    void SetYMarkerEnabled(bool enabled) { YMarkerEnabled = enabled; }

    wxColour Colour;
    wxColour CustomColours[16];
    bool XMarkerEnabled = false;
    bool YMarkerEnabled = false;
};

// The AWGN reference curve.
class CUIStatisticAwgnEntity
{
public:
    virtual ~CUIStatisticAwgnEntity() = default;

    wxColour Colour;
    bool RefCurveEnabled = false;
};

class CUIStatisticMeasEntityContainer
{
public:
    virtual ~CUIStatisticMeasEntityContainer() = default;

    // Channel entity i (0..3); any other index gives the first.
    CUIStatisticChannelEntity& GetChannelEntity(int i);
    const CUIStatisticChannelEntity& GetChannelEntity(int i) const;
    // Copies the entity into the slot whose index it is given.
    void SetChannelEntity(int i, const CUIStatisticChannelEntity& entity);
    CStatisticsSensorParams& GetSensorParams() { return SensorParams; }
    const CStatisticsSensorParams& GetSensorParams() const { return SensorParams; }

    CUIStatisticChannelEntity ChannelEntities[StatisticChannelCount];
    CStatisticsSensorParams SensorParams;
    CUIStatisticAwgnEntity Awgn;
};
