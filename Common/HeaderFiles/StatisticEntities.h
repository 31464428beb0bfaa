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
    // Reset through the base; curve colour ZORCOL_TRC1 and the custom
    // colours ZORCOL_FOCUS of the current colour scheme.
    CUIStatisticChannelEntity();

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
    // Colour ZORCOL_AWGN of the current colour scheme.
    CUIStatisticAwgnEntity();
    virtual ~CUIStatisticAwgnEntity() = default;

    wxColour Colour;
    bool RefCurveEnabled = false;
};

class CUIStatisticMeasEntityContainer
{
public:
    // Slots 0..3 get the colours ZORCOL_TRC1..ZORCOL_TRC4.
    CUIStatisticMeasEntityContainer() { ResetChannelColours(); }
    virtual ~CUIStatisticMeasEntityContainer() = default;

    // Channel entity i (0..3); any other index gives the first.
    CUIStatisticChannelEntity& GetChannelEntity(int i);
    const CUIStatisticChannelEntity& GetChannelEntity(int i) const;
    // Copies the entity into the slot whose index it is given.
    void SetChannelEntity(int i, const CUIStatisticChannelEntity& entity);
    CStatisticsSensorParams& GetSensorParams() { return SensorParams; }
    const CStatisticsSensorParams& GetSensorParams() const { return SensorParams; }
    CUIStatisticAwgnEntity& GetAwgnEntity() { return Awgn; }
    const CUIStatisticAwgnEntity& GetAwgnEntity() const { return Awgn; }
    // The curve colours of slots 0..3 become ZORCOL_TRC1..ZORCOL_TRC4 of the
    // current colour scheme (also after the scheme changed).
    void ResetChannelColours();

    CUIStatisticChannelEntity ChannelEntities[StatisticChannelCount];
    CStatisticsSensorParams SensorParams;
    CUIStatisticAwgnEntity Awgn;
};
