// Where a trace crosses the levels of its pulse results: the places on the
// time axis at which the trace display draws its pulse annotations (power
// lines, duration and period spans, edge rectangles).
//
// Searches run over the samples v[0..n-1] of one display trace from a start
// index. A level within 1e-32 of v[a] is found at a. Rising: with the level
// above v[a] the search moves right to the first sample at or above it,
// below v[a] left to the first sample at or below it; falling the other way
// round. The position is interpolated between the two samples around the
// level; a search that runs off the data gives 0; a position below 0 becomes
// 0, one at or beyond n becomes n - 1.
#pragma once

class CPulseParamEntity;
class CUITraceConfigDlgEntity;
class ITraceDisplayData;

// Fractional sample positions of a crossing; false when the search gave no
// finite position (a start outside the samples, samples that are not
// numbers).
bool SearchRisingCrossing(const double* samples, int n, int start, double level, double& position);
bool SearchFallingCrossing(const double* samples, int n, int start, double level, double& position);

// The times of trace 0..3's rising crossing of levelWatt from the pulse start
// and of its falling crossing from the pulse end. The pulse starts at the
// pulse start time (result 16) less the trigger delay (0 when that is not
// finite) and lasts the pulse duration (result 9). Nothing (false) unless the
// trace's record is selected with pulse results, and without a time base
// (fewer than two samples, a span that is not positive, a pulse end that is
// not finite).
bool FindPulseCrossings(const ITraceDisplayData& data, int trace, const CUITraceConfigDlgEntity& record,
                        const CPulseParamEntity& pulse, double triggerDelay, double levelWatt, double& first,
                        double& second);
// As FindPulseCrossings, with the first sample at or above the level from the
// pulse start and from the pulse end (sample 0 when there is none).
bool FindPulseLevelIndices(const ITraceDisplayData& data, int trace, const CUITraceConfigDlgEntity& record,
                           const CPulseParamEntity& pulse, double triggerDelay, double levelWatt,
                           double& first, double& second);
