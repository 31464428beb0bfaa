/*
 * Turns blocks of trace samples into gate and time-slot readings and passes them to a result
 * writer. CTraceResultPlan::Build has to run first: it settles labels, slot rows and unit modes
 * for eight channels, traces in 0 to 3 and maths in 4 to 7. The update functions then select the
 * channels a block belongs to and calculate their values. Times become fractional sample
 * positions, a fence splits the span into two parts, and averages are formed in linear units
 * before being converted back to the trace's unit.
 */
#include "TraceGateResults.h"

#include "TraceEntities.h"
#include "TraceSamplePosition.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
constexpr double PositionEpsilon = 1e-13;
// Starting value for a maximum search, low enough that real levels replace it.
constexpr double MaximumFloor = -1e32;
// Stands in for an average of (nearly) 0 in a peak-to-average ratio: 2^-23.
constexpr double ZeroAverage = 1.1920928955078125e-7;

const wxChar* const GateKindTexts[GATE_KIND_COUNT] = {wxS("av"), wxS("pk"), wxS("pk/av"), wxS("av")};
const wxChar* const GateRowSuffixes[GATE_KIND_COUNT] = {wxS(" (av)"), wxS(" (pk)"), wxS(" (pk/av)"), wxS("")};

bool HasTimeBase(const STraceBlock& block)
{
    return block.samples && block.n >= 2 && std::isfinite(block.timeStart) && std::isfinite(block.timeStop) &&
           block.timeStop > block.timeStart;
}

double PositionOf(const STraceBlock& block, double time)
{
    return IntervalSamplePosition(time, block.timeStart, block.timeStop, block.n);
}

// The upper bound is n, not n - 1, because a position marks an edge between samples and n is the
// end of the last one.
double ClampToBlock(double position, int n)
{
    return std::min(std::max(position, 0.0), static_cast<double>(n));
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

struct SPartSums
{
    double sum = 0.0;
    double maximum = MaximumFloor;
    double weight = 0.0;
};

// An empty or reversed part is skipped and keeps its defaults, weight 0 and the floor as maximum,
// so it drops out when the parts are combined.
void AccumulatePart(const STraceBlock& block, const STraceUnitConversion& conversion, double from, double to,
                    SPartSums& part, bool withMaximum)
{
    if (to - from > PositionEpsilon)
        AccumulateInterval(block.samples, block.n, conversion, from, to, part.sum,
                           withMaximum ? &part.maximum : nullptr, part.weight);
}

bool IsBound(const wxString& sensorName)
{
    return !sensorName.empty() && sensorName != NoneText;
}
} // namespace

void AccumulateInterval(const double* samples, int n, const STraceUnitConversion& conversion, double from,
                        double to, double& sum, double* maximum, double& weight)
{
    sum = 0.0;
    weight = 0.0;
    // A rejected interval returns sum and weight 0 and leaves the maximum untouched.
    if (!std::isfinite(from) || !std::isfinite(to) || from < 0.0 || to > n)
        return;
    const auto linear = [&](int j) { return conversion.toLinear(samples[j]); };
    double highest = MaximumFloor;
    double leadWeight = 0.0;
    double leadMean = 0.0;
    const int k = static_cast<int>(from);
    int first = k;
    if (std::fabs(from - k) > PositionEpsilon)
    {
        // Interpolation needs a right neighbour, so a cut last sample contributes neither sum nor
        // weight.
        if (k >= 0 && k < n - 1)
        {
            // This is the straight line through samples k and k + 1, evaluated at from. In the
            // example it gives 1 * 2 - 0 * 4 + 2 * 0.5 = 3, and the mean up to the next sample is
            // (3 + 4) / 2 = 3.5.
            const double a = (k + 1) * linear(k) - k * linear(k + 1) + (linear(k + 1) - linear(k)) * from;
            leadMean = (a + linear(k + 1)) / 2.0;
            leadWeight = 1.0 - (from - k);
            // The maximum is kept in the samples' own unit, so interpolated linear values are
            // converted back before they are compared.
            highest = std::max(conversion.fromLinear(a), MaximumFloor);
        }
        first = k + 1;
    }
    const int e = static_cast<int>(to);
    double wholeSum = 0.0;
    int count = 0;
    for (int j = std::max(first, 0); j < e && j < n; ++j)
    {
        wholeSum += linear(j);
        ++count;
        highest = std::max(highest, samples[j]);
    }
    double trailWeight = 0.0;
    double trailMean = 0.0;
    if (std::fabs(to - e) > PositionEpsilon && e >= 0 && e < n - 1)
    {
        // The same line, now evaluated at the end: 3 * 6 - 2 * 8 + 2 * 2.5 = 7, averaged with
        // sample e to 6.5.
        const double b = (e + 1) * linear(e) - e * linear(e + 1) + (linear(e + 1) - linear(e)) * to;
        trailMean = (b + linear(e)) / 2.0;
        trailWeight = to - e;
        highest = std::max(highest, conversion.fromLinear(b));
    }
    sum = wholeSum + leadWeight * leadMean + trailWeight * trailMean;
    weight = count + leadWeight + trailWeight;
    if (maximum)
        *maximum = highest;
}

// Writes only the field of result that belongs to kind, and nothing at all when it returns
// GATE_NO_RESULT.
int GateValue(const STraceGateSpan& gate, const STraceBlock& block, int unitMode, bool wattDisplay, int kind,
              STraceGateResult& result)
{
    STraceUnitConversion conversion{};
    if (!HasTimeBase(block) || !GetTraceUnitConversion(unitMode, conversion))
        return GATE_NO_RESULT;
    const int n = block.n;
    double a = PositionOf(block, gate.start);
    double b = PositionOf(block, gate.start + gate.length);
    double fs = PositionOf(block, gate.fenceStart);
    double fe = PositionOf(block, gate.fenceStart + gate.fenceLength);
    // The fence positions are checked only when the fence is on, since they are not used
    // otherwise.
    if (!AllFinite({a, b}) || (gate.fenceOn && !AllFinite({fs, fe})))
        return GATE_NO_RESULT;
    if (gate.tooShort)
        return GATE_NO_RESULT;
    // Rejects a gate lying wholly on one side of the block or having no length. A gate that
    // overlaps partly goes on and is cut to the block.
    if ((a < 0.0 && b < 0.0) || (a > n && b > n) || std::fabs(a - b) < PositionEpsilon)
        return GATE_NO_RESULT;
    a = ClampToBlock(a, n);
    b = ClampToBlock(b, n);
    fe = ClampToBlock(fe, n);
    // With a fence the first part ends where the fence starts; without one it runs to the gate's
    // end and there is no second part.
    const double firstEnd = gate.fenceOn ? ClampToBlock(fs, n) : b;

    SPartSums first;
    SPartSums second;
    AccumulatePart(block, conversion, a, firstEnd, first, true);
    if (gate.fenceOn)
        AccumulatePart(block, conversion, fe, b, second, true);
    const double weight = first.weight + second.weight;
    // Less than one whole sample's weight gives no result.
    if (static_cast<long long>(weight) == 0)
        return GATE_NO_RESULT;

    // The parts are weighted by length: sums 12 and 8 with weights 3 and 1 give 20 / 4 = 5, not
    // the mean of 4 and 8.
    double average = conversion.fromLinear((first.sum + second.sum) / weight);
    const double peak = std::max(first.maximum, second.maximum);
    switch (kind)
    {
    case GATE_KIND_AVERAGE:
        result.average = average;
        break;
    case GATE_KIND_PEAK:
        result.peak = peak;
        break;
    case GATE_KIND_PEAK_TO_AVERAGE:
        if (std::fabs(average) < 1e-32)
            average = ZeroAverage;
        // Watt values are divided, while logarithmic levels are subtracted: a peak of -10 dBm over
        // an average of -13 dBm gives 3 dB.
        result.peakToAverage = wattDisplay ? peak / average : peak - average;
        break;
    case GATE_KIND_PLAIN:
        if (std::fabs(average) < 1e-32)
            average = ZeroAverage;
        result.average = average;
        break;
    default:
        break;
    }
    return TRACE_RESULT_PRESENT;
}

// Slot numbers start at 1. With width 1 ms, first start 0, 0.1 ms excluded at both ends and a
// fence from 0.4 lasting 0.2 ms, slot 3 is averaged over 2.1 to 2.4 and 2.6 to 2.9 ms. When there
// is no result, value stays 0.
int TimeSlotValue(const STraceTimeSlotSpan& slots, const STraceBlock& block, int unitMode, int slotNumber,
                  double& value)
{
    value = 0.0;
    STraceUnitConversion conversion{};
    if (!HasTimeBase(block) || !GetTraceUnitConversion(unitMode, conversion))
        return TIME_SLOT_NO_RESULT;
    const double base = (slotNumber - 1) * slots.width + slots.firstSlotStart;
    const double end = slotNumber * slots.width + slots.firstSlotStart - slots.excludeEnd;
    const double firstFrom = base + slots.excludeStart;
    const double firstTo = slots.fenceOn ? base + slots.fenceStart : end;
    const double secondFrom = base + slots.fenceStart + slots.fenceLength;
    double positions[4] = {PositionOf(block, firstFrom), PositionOf(block, firstTo),
                           PositionOf(block, secondFrom), PositionOf(block, end)};
    if (!AllFinite({positions[0], positions[1]}) ||
        (slots.fenceOn && !AllFinite({positions[2], positions[3]})))
        return TIME_SLOT_NO_RESULT;
    for (double& position : positions)
        position = ClampToBlock(position, block.n);

    SPartSums first;
    SPartSums second;
    AccumulatePart(block, conversion, positions[0], positions[1], first, false);
    if (slots.fenceOn)
        AccumulatePart(block, conversion, positions[2], positions[3], second, false);
    const double weight = first.weight + second.weight;
    // Unlike GateValue, this accepts less than one whole sample; only zero weight, which can't be
    // divided by, is refused.
    if (weight == 0.0)
        return TIME_SLOT_NO_RESULT;
    value = conversion.fromLinear((first.sum + second.sum) / weight);
    return TRACE_RESULT_PRESENT;
}

wxString GateRowBaseLabel(const CUITraceConfigDlgEntity& trace)
{
    return trace.SelectedChannel + trace.GetMeasurandAbbreviation();
}

wxString ComposeGateRowLabel(const wxString& base, int kind)
{
    if (kind < 0 || kind >= GATE_KIND_COUNT)
        return base;
    return base + GateRowSuffixes[kind];
}

CTraceResultPlan::CTraceResultPlan()
    : m_mathSelected(), m_timeSlotRows(), m_unitModes(), m_gateActive(), m_wattDisplay(false)
{
    for (wxString& name : m_sensorNames)
        name = NoneText;
    // A row of -1 means that the channel has no time-slot row.
    std::fill(std::begin(m_timeSlotRows), std::end(m_timeSlotRows), -1);
}

void CTraceResultPlan::Build(const CUITraceConfigDlgEntity (&traces)[4],
                             const CUITraceMathDlgEntity (&maths)[4], const wxString (&mathLabels)[4],
                             const bool (&gateActive)[TraceGateCount], int windowUnitMode, bool wattDisplay)
{
    m_wattDisplay = wattDisplay;
    std::copy(std::begin(gateActive), std::end(gateActive), std::begin(m_gateActive));
    // Incremented before use, so rows count from 0 without gaps, and the maths rows follow those
    // of the sensors.
    int row = -1;
    for (int k = 0; k < 4; ++k)
    {
        const CUITraceConfigDlgEntity& trace = traces[k];
        m_sensorNames[k] = trace.SelectedChannel;
        m_unitModes[k] = windowUnitMode;
        const bool bound = IsBound(trace.SelectedChannel);
        const wxString base = bound ? GateRowBaseLabel(trace) : wxString();
        // The plain kind is not offered for traces; it is the one kind that maths channels use
        // below.
        const bool selections[GATE_KIND_COUNT] = {trace.GatedAvg, trace.GatedPeak, trace.GatedPeakAvg, false};
        for (int kind = 0; kind < GATE_KIND_COUNT; ++kind)
            m_gateLabels[k][kind] = bound && selections[kind] ? ComposeGateRowLabel(base, kind) : wxString();

        // One trace with time slots enabled is enough to give its sensor a row, even if that trace
        // comes later in the array.
        bool sensorHasSlots = false;
        for (const CUITraceConfigDlgEntity& other : traces)
            if (other.TimeSlot && other.SelectedChannel == trace.SelectedChannel)
                sensorHasSlots = true;
        // One row per sensor: a later trace of the same sensor writes the
        // first trace's row.
        int earlier = -1;
        for (int e = 0; e < k && earlier < 0; ++e)
            if (traces[e].SelectedChannel == trace.SelectedChannel)
                earlier = e;
        // For sensors A, B, A with slots enabled only on the third trace, the rows are 0, -1, 0,
        // and the first maths channel with slots gets row 1. The earlier trace's row is already
        // set here because the same sensor passed the same test.
        if (bound && sensorHasSlots)
            m_timeSlotRows[k] = earlier >= 0 ? m_timeSlotRows[earlier] : ++row;
        else
            m_timeSlotRows[k] = -1;
    }
    for (int m = 0; m < 4; ++m)
    {
        const CUITraceMathDlgEntity& math = maths[m];
        const int channel = 4 + m;
        m_mathSelected[m] = math.Enabled;
        m_unitModes[channel] = GetTraceUnitMode(windowUnitMode, channel, math.OperationCode);
        for (int kind = 0; kind < GATE_KIND_COUNT; ++kind)
            m_gateLabels[channel][kind] = wxString();
        if (math.Enabled && math.Gate)
            m_gateLabels[channel][GATE_KIND_PLAIN] = ComposeGateRowLabel(mathLabels[m], GATE_KIND_PLAIN);
        m_timeSlotRows[channel] = math.Enabled && math.TimeSlot ? ++row : -1;
    }
}

bool CTraceResultPlan::IsAnyGateActive() const
{
    return std::any_of(std::begin(m_gateActive), std::end(m_gateActive), [](bool active) { return active; });
}

// Calculates each wanted kind for each active gate, but only where the plan has a label and the
// writer knows a row for it.
void UpdateGateValues(const CTraceResultPlan& plan, ITraceResultWriter& writer, int traceIndex,
                      const wxString& sensorName, const STraceBlock& block,
                      const STraceGateSpan (&gates)[TraceGateCount],
                      STraceGateResult (&results)[TraceGateCount])
{
    if (!plan.IsAnyGateActive() || traceIndex < 0 || traceIndex > 7)
        return;
    const int channel = traceIndex;
    // A maths channel only has to be selected; a trace channel must also be bound to the sensor
    // that delivered this block.
    if (channel >= 4 ? !plan.IsMathSelected(channel - 4)
                     : (!IsBound(plan.GetSensorName(channel)) || plan.GetSensorName(channel) != sensorName))
        return;
    for (int kind = 0; kind < GATE_KIND_COUNT; ++kind)
    {
        const wxString& label = plan.GetGateRowLabel(channel, kind);
        if (label.empty())
            continue;
        const int row = writer.FindGateRow(label);
        if (row < 0)
            continue;
        for (int g = 0; g < TraceGateCount; ++g)
        {
            if (!plan.IsGateActive(g))
                continue;
            // The writer is called even without a result. The value is then what results[g] held
            // before, so the status tells whether it counts.
            const int status =
                GateValue(gates[g], block, plan.GetUnitMode(channel), plan.IsWattDisplay(), kind, results[g]);
            double value = results[g].average;
            if (kind == GATE_KIND_PEAK)
                value = results[g].peak;
            else if (kind == GATE_KIND_PEAK_TO_AVERAGE)
                value = results[g].peakToAverage;
            writer.UpdateGatesValues(row, g, value, status, GateKindTexts[kind], channel);
        }
    }
}

void UpdateTimeSlotValues(const CTraceResultPlan& plan, ITraceResultWriter& writer, int traceIndex,
                          int subTrace, const wxString& sensorName, const STraceBlock& block,
                          const STraceTimeSlotSpan& slots, const int* slotNumbers, int slotCount)
{
    // A null slot list counts as empty, and the count is capped at the number of slots that can be
    // displayed.
    const int count = slotNumbers ? std::min(slotCount, TraceMaxDisplayedSlots) : 0;
    const auto writeRow = [&](int channel)
    {
        const int row = plan.GetTimeSlotRow(channel);
        for (int i = 0; i < count; ++i)
        {
            double value = 0.0;
            const int status = TimeSlotValue(slots, block, plan.GetUnitMode(channel), slotNumbers[i], value);
            writer.UpdateTSValue(row, i, value, status, channel);
        }
    };
    // A trace channel without a row of its own writes nothing.
    for (int k = 0; k < 4; ++k)
        if (plan.GetTimeSlotRow(k) >= 0 && plan.GetSensorName(k) == sensorName &&
            (subTrace == -1 || subTrace == 0))
            writeRow(k);
    // Maths channels are matched by trace index, whereas the traces above are matched by sensor
    // name, so one block can serve several trace channels sharing a sensor.
    for (int channel = 4; channel < 8; ++channel)
        if (plan.GetTimeSlotRow(channel) >= 0 && channel == traceIndex)
            writeRow(channel);
}
