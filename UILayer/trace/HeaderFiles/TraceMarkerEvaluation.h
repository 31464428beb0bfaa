// One evaluation pass over a trace window's markers: each marker's time and
// level are found on the display's traces according to its type, its offsets
// to its delta reference are stored, then its deltas to its calculation
// reference. The display runs a pass on every repaint, on the GUI thread,
// holding its data lock; afterwards (outside the lock) the window refreshes
// its marker table from the list.
//
// Samples and times: sample k of n lies at start + k * (stop - start) /
// (n - 1) of the display's time span. Without a time base (fewer than two
// samples, a span that is not positive, or a time that maps to no finite
// position) a search has no result: a value of 1e-32, the time unchanged, no
// crossing. A marker whose trace index lies outside -1..7 sits on no trace:
// it is invalid, and no trace is read for it.
#pragma once

#include <wx/string.h>

#include <vector>

class CUITraceMarker;
class CUITraceMarkerList;
class ITraceDisplayData;

class CTraceMarkerEvaluator
{
public:
    // mesialPercent: the mid reference level of the pulse settings, used by
    // the next-peak search.
    CTraceMarkerEvaluator(const ITraceDisplayData& data, CUITraceMarkerList& markers, double mesialPercent);

    // Clears every marker's valid flags, evaluates every marker in list
    // order, then computes every marker's deltas.
    void EvaluateMarkers();
    // Evaluates the marker after its chain of delta references; budget
    // (shared along the chain) bounds the work when references form a cycle:
    // a marker whose chain runs out of it stays invalid, and so does every
    // marker that refers to an invalid one.
    void EvaluateMarker(CUITraceMarker* marker, int& budget);
    void ComputeMarkerDeltas(CUITraceMarker* marker);

    // Linear interpolation of trace 0..7 at a time; 1e-32 outside the
    // samples.
    double TraceValueAt(int trace, double time) const;
    // The highest sample (the first of equal ones) and its time.
    double FindTracePeak(int trace, double& time) const;
    // From startTime, leaves the peak the start lies on (samples above the
    // mid reference level of the global peak) and gives the highest sample
    // beyond it in the direction; its time in time.
    double FindNextPeak(int trace, double& time, double startTime, bool toRight) const;
    // The time at which the trace crosses the level, searched from startTime
    // in the direction; startTime when it never does.
    double FindLevelCrossing(int trace, double level, double startTime, bool toRight) const;
    // A reference level (in yUnit) moved by an offset in its own unit: a
    // relative offset scales the linear level, an absolute one is added to
    // it, and on a relative Y unit an absolute offset is ignored.
    double OffsetLevel(double referenceLevel, const wxString& yUnit, double offset,
                       const wxString& offsetUnit) const;

private:
    struct SChainEntry
    {
        CUITraceMarker* marker;
        CUITraceMarker* reference;
        bool blocked; // sits on a deselected channel or on no known trace
    };

    int PointCount() const;
    bool HasTimeBase() const;
    // Fractional sample position of a time (needs a time base).
    double PositionOf(double time) const;
    double TimeOfPosition(double position) const;
    const double* Samples(int trace) const;
    bool CanMeasure(const CUITraceMarker& marker) const;
    CUITraceMarker* FindReference(const CUITraceMarker& marker) const;
    // The type's computation with the reference already evaluated.
    void Compute(CUITraceMarker& marker, const CUITraceMarker* reference);

    const ITraceDisplayData& m_data;
    CUITraceMarkerList& m_markers;
    double m_mesialPercent;
    // The chain of references of the marker being evaluated.
    std::vector<SChainEntry> m_chain;
};
