// How a statistics window keeps each sensor's measured range centred on the
// sensor's average power: the range it asks for, and when an average power
// has moved far enough to ask again.
#pragma once

#include "StatisticWindowEntities.h"

namespace HvZOR
{
// What a sensor's range was laid out from: the average power it is centred
// on (dBm, at the reference division) and the diagram's scale. A curve
// measured over the range reads right only against this power and scale.
struct SStatisticsCurveScale
{
    double Level = 0.0;
    double PowPerDiv = 0.0;
    int FocusPt = 0;
};

struct SStatisticsXRange
{
    double Start = 0.0; // dBm
    double Width = 0.0; // dB
    int Points = 0;
    SStatisticsCurveScale Scale;
};

// The range of slot 0..3: from its average power minus focus x dB per
// division over the ten divisions, with HorResolution points.
SStatisticsXRange GetChannelXRange(const CUIStatisticalDiagramEntity& diagram, int slot);

// An average power delivered for a slot whose range was last sent at
// referenceWatt: averageDbm gets the power in dBm; true when it moved by
// 20 % of the reference's dBm value or more (so at every delivery for a
// reference of 0 dBm), which asks for a new range.
bool TrackAveragePower(double referenceWatt, double averageWatt, double& averageDbm);

// Whether the average power moved by more than one pixel of an X axis of
// graphWidth pixels over ten divisions of powPerDiv dB since referenceWatt.
bool HasAveragePowerMoved(double referenceWatt, double averageDbm, double powPerDiv, int graphWidth);
} // namespace HvZOR
