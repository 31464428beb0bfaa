#include "TraceConfigDlgRules.h"

#include "ConfigEntities.h"
#include "AveragingCountSteps.h"
#include "PowerOfTwo.h"

#include <algorithm>

namespace
{
bool IsBoundName(const wxString& name)
{
    return !name.empty() && name != NoneText;
}
} // namespace

SAvgCountLimits UnconnectedAvgCountLimits(bool forArrows)
{
    SAvgCountLimits limits;
    limits.Max = forArrows ? 1024 : 65536;
    return limits;
}

int StepAvgCount(int oldCount, int value, int min, int max)
{
    return SteppedAveragingCount(oldCount, value, min, max);
}

int ClampAvgCount(int value, int min, int max)
{
    if (value <= min)
        value = min;
    else if (value >= max)
        value = max;
    int rounded = RoundToPowerOfTwo(value);
    if (rounded > max)
    {
        rounded = 1;
        while (rounded <= max / 2)
            rounded *= 2;
        if (rounded < min)
            rounded = min;
    }
    return rounded;
}

bool HasDuplicateChannel(const wxString (&names)[4], const wxString (&measurands)[4])
{
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (IsBoundName(names[a]) && names[a] == names[b] && measurands[a] == measurands[b])
                return true;
    return false;
}

SChannelChangePlan PlanChannelChange(const wxString (&old)[4], const wxString (&names)[4], bool measuring)
{
    SChannelChangePlan plan;
    for (int k = 0; k < 4; ++k)
    {
        if (!IsBoundName(old[k]))
            continue;
        const bool kept = std::find(std::begin(names), std::end(names), old[k]) != std::end(names);
        if (!kept)
        {
            if (measuring)
                plan.Stop.push_back(k);
            continue;
        }
        // The later old trace of a channel wins, as the marks are handed on
        // trace by trace.
        for (int i = 0; i < 4; ++i)
            if (names[i] == old[k])
                plan.MarksFrom[i] = k;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (!IsBoundName(names[i]))
            continue;
        plan.ShownBefore[i] = std::find(std::begin(old), std::end(old), names[i]) != std::end(old);
        const bool earlier = std::find(names, names + i, names[i]) != names + i;
        if (!plan.ShownBefore[i] && measuring && !earlier)
            plan.Start.push_back(i);
    }
    return plan;
}

std::vector<SPulseSwitch> PlanPulseSwitches(const wxString (&channels)[4], const bool (&selected)[4],
                                            const bool (&pulse)[4], const bool (&previous)[4],
                                            bool pulseMeasurementOn)
{
    std::vector<SPulseSwitch> switches;
    if (!pulseMeasurementOn)
        return switches;
    for (int i = 0; i < 4; ++i)
    {
        if (!selected[i] || pulse[i] == previous[i])
            continue;
        if (std::find(channels, channels + i, channels[i]) != channels + i)
            continue;
        switches.push_back({channels[i], pulse[i]});
    }
    return switches;
}
