#include "AveragingSettingsPlan.h"

#include "ChannelSettingsPlan.h"

double SinglePrecisionValue(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

double RereadTimeValue(bool readable, double parsed, double minimum, double maximum)
{
    return LimitToRange(readable ? parsed : 0.0, minimum, maximum);
}
