// The trace window's data export: one line per trace point, the time in
// exponent notation (five significant digits, more where neighbouring points
// would otherwise share a time) followed by the eight channels (four sensor traces, four
// math channels), each after the list separator of the user's locale. No
// header line; values in each channel's displayed unit, times in seconds.
#pragma once

#include "TraceDisplayData.h"

#include <functional>
#include <string>

class LocaleNumberText;

struct STraceCsvSource
{
    // The time span the points cover and how many there are.
    double timeStart = 0.0;
    double timeStop = 0.0;
    int points = 0;
    // Per display channel 0..7: its samples (at least points of them) and
    // whether it is shown and holds valid data.
    const double* samples[TraceDisplayTraceCount] = {};
    bool shown[TraceDisplayTraceCount] = {};
    bool valid[TraceDisplayTraceCount] = {};
    // Trace 0..3 waits for its first trace after new settings; in Auto
    // trigger mode (0) such a trace is written as 0.
    bool awaitNewTrace[4] = {};
    int triggerMode = 0;
};

// Writes the lines through write (UTF-8 text); false as soon as a write
// fails. Nothing is written for a point count of 0 or less.
bool WriteTraceCsv(const STraceCsvSource& source, const LocaleNumberText& numbers,
                   const std::function<bool(const std::string&)>& write);
