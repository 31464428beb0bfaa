#include "ConfigProvider.h"

#include "StoredMeasConfigs.h"

namespace
{
// Target for a stored entity i: entity i when its feed is "None", else the
// first entity whose feed is "None"; -1 when there is none. An empty feed is
// no target.
template <typename TEntity> int FindNoneTarget(TEntity (&entities)[4], int i)
{
    if (entities[i].SelectedChannel == NoneText)
        return i;
    for (int j = 0; j < 4; ++j)
        if (entities[j].SelectedChannel == NoneText)
            return j;
    return -1;
}

bool CopyStoredNumeric(const CChannelMeasConfig& config, int kind, CUIContinuousNumericalEntitySet& entities)
{
    const CUIContinuousNumericalEntitySet* stored = config.GetNumericEntities();
    if (config.GetKind() != kind || !stored)
        return false;
    bool delivered = false;
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        if (entities.CountActiveEntries() >= NumericFeedCount)
            break;
        const CUIContinuousNumericalMeasDlgEntity& source = stored->MeasEntities[i];
        if (IsFreeFeed(source.SelectedChannel))
            continue;
        const int target = FindNoneTarget(entities.MeasEntities, i);
        if (target < 0)
            continue;
        entities.MeasEntities[target] = source;
        delivered = true;
    }
    return delivered;
}

bool CopyStoredStatistics(const CChannelMeasConfig& config, CUIStatisticMeasEntityContainer& container)
{
    const CUIStatisticMeasEntityContainer* stored = config.GetStatisticsContainer();
    if (config.GetKind() != MEAS_WINDOW_STATISTICS || !stored)
        return false;
    for (int i = 0; i < StatisticChannelCount; ++i)
    {
        const CUIStatisticChannelEntity& source = stored->ChannelEntities[i];
        if (source.SelectedChannel == NoneText)
            continue;
        const int target = FindNoneTarget(container.ChannelEntities, i);
        if (target < 0)
            continue;
        container.ChannelEntities[target] = source;
        return true;
    }
    return false;
}

bool CopyStoredTimeslot(const CChannelMeasConfig& config, CUITimeslotMeasConfigEntity& entity)
{
    const CUITimeslotMeasConfigEntity* stored = config.GetTimeslotEntity();
    if (config.GetKind() != MEAS_WINDOW_TIMESLOT || !stored || stored->SelectedChannel == NoneText)
        return false;
    entity = *stored;
    return true;
}

// The stored part for one node: the first configuration that is not valid
// and delivers something.
template <typename TCopy> bool DeliverStored(IMeasConfigChannel& node, TCopy copy)
{
    RenameChannelInStoredConfigs(node, SettingsChannelName(node));
    for (int position = 0; position < MeasWindowPositionCount; ++position)
    {
        CChannelMeasConfig& config = node.GetMeasConfig(position);
        if (!config.IsValid() && copy(config))
            return true;
    }
    return false;
}

bool OffersKind(const IMeasConfigChannel& node, int kind)
{
    return node.HasMeasFunction(MeasKindToFunctionIndex(kind));
}

// Channel and measurand of a numeric math feed "Meas N" (N = 1..4), or "None".
wxString ResolveNumericMathFeed(const CUIContinuousNumericalEntitySet& entities, const wxString& feed)
{
    const wxString prefix = MeasPrefixText();
    if (!feed.StartsWith(prefix))
        return NoneText;
    long number = 0;
    const wxString digits = feed.Mid(prefix.length(), 3);
    size_t end = 0;
    while (end < digits.length() && digits[end] >= '0' && digits[end] <= '9')
        ++end;
    if (end == 0 || !digits.Left(end).ToLong(&number) || number < 1 || number > NumericFeedCount)
        return NoneText;
    return entities.MeasEntities[number - 1].SelectedChannel;
}

// Takes the window's entities that read the channel into the output set.
bool TakeNumericEntities(const CUIContinuousNumericalEntitySet& entities,
                         CUIContinuousNumericalEntitySet& output, const wxString& channelName, int flag)
{
    if (IsFreeFeed(channelName))
        return false;
    bool taken = false;
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        if (entities.MeasEntities[i].SelectedChannel == channelName)
        {
            output.MeasEntities[i] = entities.MeasEntities[i];
            taken = true;
        }
        if (flag != 0)
            continue;
        const CUIContinuousNumericalMathDlgEntity& math = entities.MathEntities[i];
        const bool firstMatches = ResolveNumericMathFeed(entities, math.Feed1) == channelName;
        const bool secondMatches =
            !firstMatches && ResolveNumericMathFeed(entities, math.Feed2) == channelName;
        CUIContinuousNumericalMathDlgEntity& target = output.MathEntities[i];
        if (!firstMatches && !secondMatches)
        {
            target.Feed1 = NoneText;
            target.Feed2 = NoneText;
            continue;
        }
        target = math;
        (firstMatches ? target.Feed1 : target.Feed2) = MeasPrefixText() + wxString::Format(wxS("%d"), i + 1);
        taken = true;
    }
    return taken;
}

void StoreNumericForNode(IMeasConfigChannel& node, int kind, int position,
                         const CUIContinuousNumericalEntitySet& entities, int flag)
{
    if (!IsMeasWindowPosition(position))
        return;
    CUIContinuousNumericalEntitySet output;
    if (!TakeNumericEntities(entities, output, SettingsChannelName(node), flag))
        return;
    CChannelMeasConfig& config = node.GetMeasConfig(position);
    switch (kind)
    {
    case MEAS_WINDOW_CONTINUOUS:
        config.SetNumeric(output);
        break;
    case MEAS_WINDOW_BURST:
        config.SetBurstNumeric(output);
        break;
    case MEAS_WINDOW_GATED:
        config.SetGatedNumeric(output);
        break;
    default:
        return;
    }
    config.SetValid(false);
}

void StoreStatisticsForNode(IMeasConfigChannel& node, int position,
                            const CUIStatisticMeasEntityContainer& container)
{
    const wxString channelName = SettingsChannelName(node);
    if (!IsMeasWindowPosition(position) || IsFreeFeed(channelName))
        return;
    CUIStatisticMeasEntityContainer output;
    bool taken = false;
    for (int i = 0; i < StatisticChannelCount; ++i)
    {
        if (container.ChannelEntities[i].SelectedChannel == channelName)
        {
            output.ChannelEntities[i] = container.ChannelEntities[i];
            taken = true;
        }
    }
    if (!taken)
        return;
    CChannelMeasConfig& config = node.GetMeasConfig(position);
    config.SetStatistics(output);
    config.SetValid(false);
}

void StoreTimeslotForNode(IMeasConfigChannel& node, int position, const CUITimeslotMeasConfigEntity& entity)
{
    const wxString channelName = SettingsChannelName(node);
    if (!IsMeasWindowPosition(position) || IsFreeFeed(channelName) || entity.SelectedChannel != channelName)
        return;
    CChannelMeasConfig& config = node.GetMeasConfig(position);
    config.SetTimeslot(entity);
    config.SetValid(false);
}

template <typename TVisit> void ForEachConnectedNode(IMeasConfigChannelList* list, TVisit visit)
{
    if (!list)
        return;
    for (IMeasConfigChannel* node = list->GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
        visit(*node);
}
} // namespace

// ---- CChannelConfigProvider

bool CChannelConfigProvider::ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag)
{
    bool changed = false;
    ForEachConnectedNode(
        m_channelList,
        [&](IMeasConfigChannel& node)
        {
            if (!node.HasSettings())
                return;
            bool delivered = DeliverStored(node, [&](const CChannelMeasConfig& config)
                                           { return CopyStoredNumeric(config, m_windowKind, entities); });
            if (!delivered && OffersKind(node, m_windowKind))
                delivered = CChannelDefaultConfigProvider(node).ExchangeNumericConfig(entities, flag);
            changed = changed || delivered;
        });
    return changed;
}

bool CChannelConfigProvider::ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container)
{
    bool changed = false;
    ForEachConnectedNode(m_channelList,
                         [&](IMeasConfigChannel& node)
                         {
                             if (!node.HasSettings())
                                 return;
                             const bool delivered =
                                 DeliverStored(node, [&](const CChannelMeasConfig& config)
                                               { return CopyStoredStatistics(config, container); });
                             if (!delivered && OffersKind(node, m_windowKind))
                             {
                                 // The default part counts whether or not it found a free entity.
                                 CChannelDefaultConfigProvider(node).ExchangeStatisticsConfig(container);
                                 changed = true;
                             }
                             changed = changed || delivered;
                         });
    return changed;
}

bool CChannelConfigProvider::ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity)
{
    bool changed = false;
    ForEachConnectedNode(m_channelList,
                         [&](IMeasConfigChannel& node)
                         {
                             if (!node.HasSettings())
                                 return;
                             bool delivered = false;
                             if (entity.SelectedChannel == NoneText)
                                 delivered = DeliverStored(node, [&](const CChannelMeasConfig& config)
                                                           { return CopyStoredTimeslot(config, entity); });
                             if (!delivered && OffersKind(node, m_windowKind))
                             {
                                 CChannelDefaultConfigProvider(node).ExchangeTimeslotConfig(entity);
                                 changed = true;
                             }
                             changed = changed || delivered;
                         });
    return changed;
}

// ---- CChannelDefaultConfigProvider

CChannelDefaultConfigProvider::CChannelDefaultConfigProvider(IMeasConfigChannel& node)
    : m_node(node), m_measurandChoice(node.IsParamSupported(3, 30))
{
}

bool CChannelDefaultConfigProvider::FillEntity(CUIContinuousNumericalMeasDlgEntity& entity) const
{
    if (!IsFreeFeed(entity.SelectedChannel))
        return false;
    entity.SelectedChannel = SettingsChannelName(m_node);
    entity.View = true;
    entity.IsSelected = true;
    const CMeasTimingSettings& timing = m_node.GetSettings().ContinuousAverage;
    entity.DutyCycleEnabled = timing.DutyCycleEnable;
    entity.DutyCycle = timing.DutyCycleVal;
    entity.Resolution = timing.AverageRes;
    entity.AveragingEnabled = timing.AutoAverage;
    entity.AveragingCount = timing.AverageCount;
    entity.AveragingCountUser = timing.AverageCountUser;
    if (m_measurandChoice)
        entity.SetMeasurand(AverageText);
    return true;
}

bool CChannelDefaultConfigProvider::ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag)
{
    for (auto& entity : entities.MeasEntities)
    {
        if (entities.CountActiveEntries() >= NumericFeedCount)
            return false;
        if (FillEntity(entity))
            return true;
    }
    return false;
}

bool CChannelDefaultConfigProvider::ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity)
{
    return FillEntity(entity);
}

bool CChannelDefaultConfigProvider::ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container)
{
    for (auto& entity : container.ChannelEntities)
    {
        if (!IsFreeFeed(entity.SelectedChannel))
            continue;
        entity.SelectedChannel = SettingsChannelName(m_node);
        entity.View = true;
        entity.IsSelected = true;
        entity.SetXMarkerEnabled(true);
        entity.SetYMarkerEnabled(true);
        if (m_measurandChoice)
            entity.SetMeasurand(AverageText);
        return true;
    }
    return false;
}

// ---- CChannelConfigUpdater

bool CChannelConfigUpdater::ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag)
{
    ForEachConnectedNode(m_channelList, [&](IMeasConfigChannel& node)
                         { StoreNumericForNode(node, m_windowKind, m_position, entities, flag); });
    return false;
}

bool CChannelConfigUpdater::ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container)
{
    if (m_windowKind == MEAS_WINDOW_STATISTICS)
        ForEachConnectedNode(m_channelList, [&](IMeasConfigChannel& node)
                             { StoreStatisticsForNode(node, m_position, container); });
    return false;
}

bool CChannelConfigUpdater::ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity)
{
    if (m_windowKind == MEAS_WINDOW_TIMESLOT)
        ForEachConnectedNode(m_channelList, [&](IMeasConfigChannel& node)
                             { StoreTimeslotForNode(node, m_position, entity); });
    return false;
}

// ---- CSingleChannelConfigUpdater

bool CSingleChannelConfigUpdater::ExchangeNumericConfig(CUIContinuousNumericalEntitySet& entities, int flag)
{
    StoreNumericForNode(m_node, m_windowKind, m_position, entities, flag);
    return false;
}

bool CSingleChannelConfigUpdater::ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container)
{
    StoreStatisticsForNode(m_node, m_position, container);
    return false;
}

bool CSingleChannelConfigUpdater::ExchangeTimeslotConfig(CUITimeslotMeasConfigEntity& entity)
{
    StoreTimeslotForNode(m_node, m_position, entity);
    return false;
}
