/*
 * Narrows doubles to single precision, and rereads an entry with zero, limited to the range, as
 * its last value.
 */
#include "AveragingSettingsPlan.h"

double SinglePrecisionValue(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

double RereadTimeValue(const SEntryReading& reading, double minimum, double maximum)
{
    return TakeEntry(reading, LimitEntryToRange(0.0, minimum, maximum), minimum, maximum);
}
