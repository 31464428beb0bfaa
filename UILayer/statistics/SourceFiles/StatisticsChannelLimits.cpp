// The limit look-up over the channel manager's connected channels.
#include "StatisticsScaleLimits.h"

#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "StatisticsTiming.h"

namespace HvZOR
{
// The look-up keeps the bare pointer, so the manager must outlive it. It returns false, with the
// limits untouched, for an empty name, "None" or a channel that is not connected.
StatisticsLimitLookup MakeChannelManagerLookup(CLLChannelManager* manager)
{
    return [manager](const wxString& name, const CStatisticsSensorParams& params,
                     SStatisticsChannelLimits& limits) {
        if (!manager || name.empty() || name == wxS("None"))
            return false;
        CChannelNode* node = manager->GetConnectedChannelNode(name);
        if (!node)
            return false;
        // Neither this value nor the minimum below is read afterwards; they only fill the
        // parameter.
        double value = 0.0;
        node->GetParamG14P5(limits.ReferenceMin, limits.ReferenceMax, value);
        node->GetParamG14P6(limits.WidthMin, limits.WidthMax, value);
        double minimum = 0.0;
        limits.FinestResolution = node->GetParamG14P8(minimum);
        StatisticsSampleRange(*node, params, limits.SamplesMin, limits.SamplesMax);
        return true;
    };
}
} // namespace HvZOR
