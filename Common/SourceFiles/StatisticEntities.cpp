#include "StatisticEntities.h"

namespace
{
int SlotOf(int i)
{
    return (i >= 0 && i < StatisticChannelCount) ? i : 0;
}
} // namespace

CUIStatisticChannelEntity& CUIStatisticMeasEntityContainer::GetChannelEntity(int i)
{
    return ChannelEntities[SlotOf(i)];
}

const CUIStatisticChannelEntity& CUIStatisticMeasEntityContainer::GetChannelEntity(int i) const
{
    return ChannelEntities[SlotOf(i)];
}

void CUIStatisticMeasEntityContainer::SetChannelEntity(int i, const CUIStatisticChannelEntity& entity)
{
    ChannelEntities[SlotOf(i)] = entity;
}
