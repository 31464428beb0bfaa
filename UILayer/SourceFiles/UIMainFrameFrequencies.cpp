// The common frequency after the set of channels changed.
#include "UIMainFrame.h"

#include "ChannelFrequencyClamp.h"
#include "ChannelNode.h"

bool ClampFrequencyToChannels(const CChannelNode* firstChannel, double& frequency)
{
    const double before = frequency;
    for (const CChannelNode* node = firstChannel; node; node = node->GetNextConnectedNode())
    {
        double minimum = 0.0;
        double maximum = 0.0;
        node->ParamTable.GetRangeG3P9(minimum, maximum);
        if (minimum > frequency)
            frequency = minimum;
        if (frequency > maximum)
            frequency = maximum;
    }
    return frequency != before;
}

void CUIMainFrame::RefreshChannelFrequencies()
{
    // Needs the channel manager's trigger and channel settings; wired when
    // the frame owns the manager.
}
