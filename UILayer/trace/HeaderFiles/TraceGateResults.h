// Gate and time-slot results of a trace block: the average, peak and
// peak-to-average power inside up to four time gates (each with an optional
// excluded fence) and the average power inside each displayed time slot.
// Averages are formed on linear power; an edge between two samples weighs the
// fraction of the sample interval it covers.
//
// The trace display runs these for every block on the window's data thread;
// results go to the gate overlays and, through ITraceResultWriter, to the
// window's gates and time-slot tables.
//
// Sample positions: time t lies at (t - t0) * n / (t1 - t0) on a block of n
// samples over [t0, t1]; an edge within a millionth of a sample of a whole
// sample lies on it (TraceSamplePosition.h). Without a time base (n < 2,
// t1 <= t0, non-finite times) or a unit mode without conversion there is no
// result.
#pragma once

#include "TraceUnitMode.h"

#include <wx/string.h>

class CUITraceConfigDlgEntity;
class CUITraceMathDlgEntity;

// One block of samples in a trace's displayed unit.
struct STraceBlock
{
    const double* samples;
    int n;
    double timeStart; // the display's shown span
    double timeStop;
};

// A gate as its overlay holds it (times in s).
struct STraceGateSpan
{
    double start = 0.0;
    double length = 0.0;
    double fenceStart = 0.0;
    double fenceLength = 0.0;
    bool fenceOn = false;
    // The gate covers fewer than four sample intervals.
    bool tooShort = false;
};

// What a gate's overlay shows, in the trace's displayed unit (the
// peak-to-average ratio linear on a "Watt, 1" display, else in dB).
struct STraceGateResult
{
    double average = 0.0;
    double peak = 0.0;
    double peakToAverage = 0.0;
};

// The time slots of the display (times in s): slot s (1-based) starts at
// firstSlotStart + (s - 1) * width; the exclusions cut both ends of a slot,
// the fence (relative to the slot start) its middle.
struct STraceTimeSlotSpan
{
    double firstSlotStart = 0.0;
    double width = 0.0;
    double excludeStart = 0.0;
    double excludeEnd = 0.0;
    double fenceStart = 0.0;
    double fenceLength = 0.0;
    bool fenceOn = false;
};

enum ETraceGateKind
{
    GATE_KIND_AVERAGE = 0,
    GATE_KIND_PEAK = 1,
    GATE_KIND_PEAK_TO_AVERAGE = 2,
    GATE_KIND_PLAIN = 3, // the average, in a math channel's single row
    GATE_KIND_COUNT = 4
};

// Status codes the tables receive.
enum
{
    TRACE_RESULT_PRESENT = 0,
    GATE_NO_RESULT = 3,
    TIME_SLOT_NO_RESULT = 4
};

constexpr int TraceGateCount = 4;
// Slots a display lists at most.
constexpr int TraceMaxDisplayedSlots = 256;

// Weighted accumulation of linear power over the fractional sample positions
// [from, to) (both within 0..n): sum and weight of the covered part and, when
// maximum is given, the largest displayed value in it (at least -1e32).
void AccumulateInterval(const double* samples, int n, const STraceUnitConversion& conversion, double from,
                        double to, double& sum, double* maximum, double& weight);

// Computes the gate on the block and stores the kind's result (average, peak,
// peak-to-average, or plain average) in result. wattDisplay: the diagram's Y
// unit is "Watt, 1". Returns TRACE_RESULT_PRESENT or GATE_NO_RESULT (gate too
// short, outside the block, of zero length or covering less than one sample).
int GateValue(const STraceGateSpan& gate, const STraceBlock& block, int unitMode, bool wattDisplay, int kind,
              STraceGateResult& result);

// The average of slot slotNumber (1-based) on the block; 0 and
// TIME_SLOT_NO_RESULT when the slot covers nothing of it.
int TimeSlotValue(const STraceTimeSlotSpan& slots, const STraceBlock& block, int unitMode, int slotNumber,
                  double& value);

// Gate table row labels. The base of a trace's rows is its sensor name
// directly followed by its measurand's abbreviation ("Apk"); a row adds
// " (av)", " (pk)" or " (pk/av)" by kind; a math channel's single row
// (GATE_KIND_PLAIN) is the base alone, the channel's result label. The table
// builder and the value writer both use these, so a value always finds its
// row.
wxString GateRowBaseLabel(const CUITraceConfigDlgEntity& trace);
wxString ComposeGateRowLabel(const wxString& base, int kind);

// The window's result tables as the data thread writes them: the writer only
// touches the tables' locked cell model; repainting stays on the GUI thread.
class ITraceResultWriter
{
public:
    virtual ~ITraceResultWriter() = default;
    // The gates table row whose label is exactly the text; -1 when none.
    virtual int FindGateRow(const wxString& label) = 0;
    // kindText: "av", "pk" or "pk/av"; trace: display channel 0..7.
    virtual void UpdateGatesValues(int row, int gate, double value, int status, const wxChar* kindText,
                                   int trace) = 0;
    // column: the entry of the displayed-slot list.
    virtual void UpdateTSValue(int row, int column, double value, int status, int trace) = 0;
};

// What the results need of the window's records: sensor names, measurands,
// row selections, active gates, unit modes and the rows of the tables. The
// window builds it under its configuration lock whenever those change and
// hands it to the data thread, which reads nothing else of the records.
class CTraceResultPlan
{
public:
    CTraceResultPlan();

    // mathLabels: the result label of each math channel, as its table rows
    // read. windowUnitMode: the unit mode of the processed data.
    // wattDisplay: the diagram's Y unit is "Watt, 1".
    void Build(const CUITraceConfigDlgEntity (&traces)[4], const CUITraceMathDlgEntity (&maths)[4],
               const wxString (&mathLabels)[4], const bool (&gateActive)[TraceGateCount], int windowUnitMode,
               bool wattDisplay);

    bool IsGateActive(int gate) const { return m_gateActive[gate]; }
    bool IsAnyGateActive() const;
    // Label of the gate row of channel 0..7 for the kind; empty when the
    // channel has no row of that kind.
    const wxString& GetGateRowLabel(int channel, int kind) const { return m_gateLabels[channel][kind]; }
    // The time-slot table row of channel 0..7: one per bound trace whose
    // sensor has time-slot results on some trace, then one per selected math
    // channel with time-slot results; -1 for a channel without its own row.
    int GetTimeSlotRow(int channel) const { return m_timeSlotRows[channel]; }
    // Sensor name of trace channel 0..3 ("None" when unbound).
    const wxString& GetSensorName(int trace) const { return m_sensorNames[trace]; }
    bool IsMathSelected(int math) const { return m_mathSelected[math]; }
    int GetUnitMode(int channel) const { return m_unitModes[channel]; }
    bool IsWattDisplay() const { return m_wattDisplay; }

private:
    wxString m_sensorNames[4];
    bool m_mathSelected[4];
    wxString m_gateLabels[8][GATE_KIND_COUNT];
    int m_timeSlotRows[8];
    int m_unitModes[8];
    bool m_gateActive[TraceGateCount];
    bool m_wattDisplay;
};

// The gate results of a block of display channel traceIndex (-1: a block that
// feeds no displayed trace: nothing) from the sensor sensorName: for each row
// kind the channel has, every active gate is computed into results[gate] and
// written to the row that carries the kind's label.
void UpdateGateValues(const CTraceResultPlan& plan, ITraceResultWriter& writer, int traceIndex,
                      const wxString& sensorName, const STraceBlock& block,
                      const STraceGateSpan (&gates)[TraceGateCount],
                      STraceGateResult (&results)[TraceGateCount]);

// The time-slot results of a block: every trace channel of the block's sensor
// that has its own row takes the block (only sub-trace -1 or 0 of a sensor
// that delivers several), a math channel with its own row only its own
// block. slotNumbers: the displayed slots (1-based), at most 256 are used.
void UpdateTimeSlotValues(const CTraceResultPlan& plan, ITraceResultWriter& writer, int traceIndex,
                          int subTrace, const wxString& sensorName, const STraceBlock& block,
                          const STraceTimeSlotSpan& slots, const int* slotNumbers, int slotCount);
