// Kinds of measurement windows and the positions of the main window's list
// of measurement windows.
#pragma once

enum EMeasWindowKind
{
    MEAS_WINDOW_NONE = 0,
    MEAS_WINDOW_TRACE = 1,
    MEAS_WINDOW_CONTINUOUS = 2,
    MEAS_WINDOW_BURST = 3,
    MEAS_WINDOW_GATED = 4,
    MEAS_WINDOW_TIMESLOT = 5,
    MEAS_WINDOW_STATISTICS = 6
};

// At most this many measurement windows are open; each has a position 0..3.
constexpr int MeasWindowPositionCount = 4;
inline bool IsMeasWindowPosition(int position)
{
    return position >= 0 && position < MeasWindowPositionCount;
}

// The index of the channel node's measurement-function flag that must be
// set before a channel is offered to a window of the kind: trace 3,
// continuous 0, burst 2, gated 1, time slot 1, statistics 5; -1 for any
// other kind (no channel is offered). Gated windows run the sensor in its
// time-slot function, so they need the time-slot flag.
int MeasKindToFunctionIndex(int kind);
