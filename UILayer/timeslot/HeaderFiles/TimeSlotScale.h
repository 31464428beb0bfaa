// The Y range of the time-slot diagram: decade rounding, the "Auto" fit and
// the check of the nominal slot width against the sensor's range.
#pragma once

#include <vector>

// Rounds low down and high up to multiples of the larger decade of the two
// (values below 1e-32 in magnitude count as 0; swapped into order first).
// Returns |high - low| / 10, or 1 when either is missing or they are equal.
double RoundRangeToDecade(double* low, double* high);

// What "Auto" fits the range to.
struct STimeSlotAutoScaleInput
{
    // The primary series' values of the displayed slots, in the display unit.
    std::vector<double> Values;
    // The display unit is "W".
    bool WattUnit = false;
    bool Relative = false;
    // Trigger level in W and in the absolute unit.
    double TriggerWatt = 0.0;
    double TriggerInAbsoluteUnit = 0.0;
    int Divisions = 10;
};

// The fitted range; false (nothing written) without values. Values whose
// display text does not read back (see the window) are left out by the
// caller.
bool ComputeAutoScaleRange(const STimeSlotAutoScaleInput& input, double& low, double& high);
