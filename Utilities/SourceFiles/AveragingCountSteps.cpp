#include "AveragingCountSteps.h"

#include "PowerOfTwo.h"

#include <cstdint>

namespace
{
void EffectiveRange(int& minimum, int& maximum)
{
    // Unknown range: the counts every sensor takes.
    if (minimum <= 0 && maximum <= 0)
    {
        minimum = 1;
        maximum = MaxAveragingCount;
    }
}
} // namespace

int EnteredAveragingCount(long typed, int minimum, int maximum)
{
    EffectiveRange(minimum, maximum);
    long clamped = typed;
    if (typed <= minimum)
        clamped = minimum;
    else if (typed >= maximum)
        clamped = maximum;
    int count = RoundToPowerOfTwo(static_cast<int32_t>(clamped));
    // Rounding up must not pass the channel's maximum.
    if (count > maximum)
        count = maximum;
    return count;
}

int SteppedAveragingCount(int previous, int stepped, int minimum, int maximum)
{
    EffectiveRange(minimum, maximum);
    if (stepped == previous)
        return previous;
    int count = 0;
    if (stepped > previous)
    {
        count = stepped == 2 ? 2 : NextPowerOfTwo(stepped);
        if (count > maximum || count <= 0)
            count = maximum;
    }
    else
    {
        count = PreviousPowerOfTwo(stepped);
        if (count < minimum)
            count = minimum;
    }
    return count;
}
