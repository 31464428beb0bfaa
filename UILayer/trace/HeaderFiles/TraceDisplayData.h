// The read-only view through which the trace model's computations (auto
// scale, marker evaluation, pulse crossings) see the eight traces a trace
// display holds. The display implements it over its stored data and the
// window's records; callers hold the display's data lock (category 7) for as
// long as they use it.
#pragma once

#include <wx/string.h>

// Display traces: 0..3 the sensor traces 1 to 4, 4..7 the math channels M1
// to M4.
constexpr int TraceDisplayTraceCount = 8;
constexpr int TraceFirstMathTrace = 4;
// The value a search gives when it has no result (in the displayed unit).
constexpr double TraceNoValue = 1e-32;

// The operations of the window's four math channels.
class ITraceMathOperations
{
public:
    virtual ~ITraceMathOperations() = default;
    // Operation code of math channel 0..3: 0 Ratio, 1 Diff, 2 SWR, -1 none.
    virtual int GetMathOperation(int math) const = 0;
};

class ITraceDisplayData : public ITraceMathOperations
{
public:
    // Samples per trace: the diagram's trace points (at most 8192).
    virtual int GetPointCount() const = 0;
    // The samples of display trace 0..7 in the displayed unit, at least
    // GetPointCount() of them.
    virtual const double* GetSamples(int trace) const = 0;
    // Whether the display holds data for the trace.
    virtual bool HasData(int trace) const = 0;
    // The time span the samples cover: sample k of n lies at
    // start + k * (stop - start) / (n - 1).
    virtual double GetTimeStart() const = 0;
    virtual double GetTimeStop() const = 0;
    // The unit text of the diagram's current Y axis ("Watt, 1", "dBm, dB",
    // "dBuV, dB" or "1").
    virtual const wxString& GetYUnit() const = 0;
    // The View and IsSelected flags of the trace's record (trace record for
    // 0..3, math record for 4..7).
    virtual bool IsTraceViewed(int trace) const = 0;
    virtual bool IsTraceSelected(int trace) const = 0;
};
