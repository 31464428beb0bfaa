// Whether a trace window analyses the pulses of a trace feed: the one rule
// the pulse table, the pulse values, the sensors' pulse switching, the
// pulse settings and the acquisition start all follow.
//
// A sensor analyses the pulses of all its traces at once, so the answer is
// the same for every trace of a sensor: the first trace that names the
// sensor (in trace order) decides, by being selected and having "Pulse"
// ticked. The analysis runs while, besides, the diagram's "Pulse
// Measurement" node is on.
#pragma once

#include "TraceEntities.h"

#include <vector>

class CUITraceDiagDlgEntity;

// The sensor of trace feed 0..3 is asked for its pulse parameters; false for
// an unbound trace or an index outside 0..3.
bool SensorAsksForPulses(const CUITraceConfigDlgEntity (&traces)[TraceFeedCount], int trace);

// The pulses of trace feed 0..3 are analysed: its sensor is asked for them
// and the diagram's pulse measurement is on.
bool IsPulseAnalysisOn(const CUITraceDiagDlgEntity& diagram,
                       const CUITraceConfigDlgEntity (&traces)[TraceFeedCount], int trace);

// The first trace of each sensor whose pulses are analysed, in trace order:
// one pulse-table column each.
std::vector<int> PulseAnalysedSensorTraces(const CUITraceDiagDlgEntity& diagram,
                                           const CUITraceConfigDlgEntity (&traces)[TraceFeedCount]);
