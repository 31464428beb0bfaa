// The common frequency after the set of channels changed.
#include "UIMainFrame.h"

#include "ChannelFrequencyClamp.h"
#include "ChannelNode.h"
#include "ChannelSettingIds.h"
#include "LLChannelManager.h"
#include "SensorText.h"

// Fits one frequency into the ranges of the connected channels and keeps it as the global one.
// RefreshChannelFrequencies sends the trigger sync first, then clamps, stores the result, and only
// if it moved while the global frequency is in use configures and notifies node by node.
bool ClampFrequencyToChannels(const CChannelNode* firstChannel, double& frequency)
{
    const double before = frequency;
    for (const CChannelNode* node = firstChannel; node; node = node->GetNextConnectedNode())
    {
        double minimum = 0.0;
        double maximum = 0.0;
        node->ParamTable.GetRangeG3P9(minimum, maximum);
        // The nodes clamp in turn: with ranges 1 to 6 and 2 to 4, a frequency of 5 passes the
        // first and becomes 4 at the second.
        if (minimum > frequency)
            frequency = minimum;
        if (frequency > maximum)
            frequency = maximum;
    }
    return frequency != before;
}

void CUIMainFrame::RefreshChannelFrequencies()
{
    // The trigger master is re-applied here too once the trigger commands of
    // the main window exist.
    m_channelManager->SetTriggerSync();

    CChannelNode* first = m_channelManager->GetFirstChannelNode();
    if (!first)
        return;
    double frequency = CFrequencySettings::FrequencyGlobal;
    const bool changed = ClampFrequencyToChannels(first, frequency);
    // Stored before the return below, so the clamped value is kept also when the channels do not
    // use it.
    CFrequencySettings::FrequencyGlobal = frequency;
    if (!changed || !CFrequencySettings::FrequencyIsGlobal)
        return;
    const double useGlobal = CFrequencySettings::FrequencyIsGlobal ? 1.0 : 0.0;
    for (CChannelNode* node = first; node; node = node->GetNextConnectedNode())
    {
        m_channelManager->ApplyChannelConfiguration(node->Name.Get().c_str(), CSID_FrequencyIsGlobal,
                                                    useGlobal);
        NotifyOnFrequencyChange(SensorTextToString(node->Settings.ChannelName.Get().c_str()));
    }
}
