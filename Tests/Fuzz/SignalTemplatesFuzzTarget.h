// One input of the signal-template fuzzer: any text must be refused or read
// without a fault, and every template read from it must hold only values
// that the program's dialogs admit. Shared by the libFuzzer target and the
// corpus replay test.
#pragma once

#include "SignalTemplates.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace SignalTemplatesFuzz
{
// Aborting works in builds with NDEBUG too, where assert would vanish; libFuzzer records the input
// as a crash, and in the replay test it ends the whole process.
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Takes one template as the reader filled it in and ends the process at the first value out of
// range.
inline void CheckValues(const SSignalTemplate& values)
{
    const double finite[] = {values.Aperture,
                             values.BurstExcludeStart,
                             values.BurstExcludeEnd,
                             values.BurstDropout,
                             values.NominalWidth,
                             values.ExcludeFromStart,
                             values.ExcludeFromEnd,
                             values.FenceStart,
                             values.FenceLength,
                             values.StatisticsAperture,
                             values.TriggerDelay,
                             values.TriggerHoldoff,
                             values.TriggerHysteresis,
                             values.TriggerDropout,
                             values.TriggerLevel,
                             values.DutyCycle,
                             values.TraceTimeOffset,
                             values.TraceTimeSpan,
                             values.TotalSamples,
                             values.XValueA,
                             values.XValueB,
                             values.YValueA,
                             values.YValueB};
    // Finiteness needs its own check because one-sided bounds let infinity through: TotalSamples
    // >= 1.0 holds for it. Values such as TriggerDelay and TriggerLevel have no other check here,
    // so they may be negative.
    for (double value : finite)
        Require(std::isfinite(value));
    Require(values.NumOfTimeslots >= 1 && values.NumOfTimeslots <= 16);
    // The limit is the float nearest to 999.999, about 999.99902 as a double, so a width that went
    // through a float at the limit still passes; the double 999.999 would refuse it.
    Require(values.NominalWidth >= 0.0 && values.NominalWidth <= static_cast<double>(999.999f));
    for (double time : {values.ExcludeFromStart, values.ExcludeFromEnd, values.FenceStart, values.FenceLength,
                        values.BurstExcludeStart, values.BurstExcludeEnd, values.BurstDropout})
        Require(time >= 0.0);
    // Gate times are not in the array above, so both checks are made here.
    for (const SSignalTemplateGate& gate : values.Gates)
        for (double time : {gate.GateStart, gate.GateLength, gate.FenceStart, gate.FenceLength})
            Require(std::isfinite(time) && time >= 0.0);
    // The admitted values have a gap: 3 and 4 abort although 2 and 5 pass.
    Require(values.TriggerSource == 0 || values.TriggerSource == 1 || values.TriggerSource == 2 ||
            values.TriggerSource == 5);
    for (int count :
         {values.NumericAveragingCount, values.TimeslotAveragingCount, values.TraceAveragingCount})
        Require(count >= 1);
    Require(values.AvgRefTS >= 1 && values.AvgRefTS <= 16);
    Require(values.TotalSamples >= 1.0);
    Require(values.TraceTimeSpan > 0.0);
    // Strictly greater, so a range of zero width, with A equal to B, aborts as well as a reversed
    // one.
    Require(values.XValueB > values.XValueA && values.YValueB > values.YValueA);
    Require(values.DistributionFunction >= 0 && values.DistributionFunction <= 4);
}

inline void RunSignalTemplatesInput(const uint8_t* data, size_t size)
{
    CSignalTemplateFile file;
    if (!file.LoadText(std::string(reinterpret_cast<const char*>(data), size)))
    {
        // A refused text must leave no names behind from a partial read.
        Require(file.GetNames().empty());
        return;
    }
    // Caps the work for one input: of 100 names, the first 64 are checked.
    int checked = 0;
    for (const wxString& name : file.GetNames())
    {
        // Fresh for each name, so values of the template before cannot carry over.
        SSignalTemplate values;
        Require(file.GetTemplate(name, values));
        CheckValues(values);
        if (++checked == 64)
            break;
    }
}
} // namespace SignalTemplatesFuzz
