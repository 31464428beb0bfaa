/*
 * Fills the statistics entities with colours from the active scheme and guards access to the
 * channel array of a measurement container.
 */
#include "StatisticEntities.h"

#include "ColourScheme.h"

namespace
{
// An index outside the array maps to slot 0, so the accessors can return a valid reference for any
// int. With i = -1, SetChannelEntity therefore overwrites channel 0.
int SlotOf(int i)
{
    return (i >= 0 && i < StatisticChannelCount) ? i : 0;
}
} // namespace

CUIStatisticChannelEntity::CUIStatisticChannelEntity()
{
    Reset();
    Colour = CColourScheme::ActiveColour(ZORCOL_TRC1);
    for (wxColour& custom : CustomColours)
        custom = CColourScheme::ActiveColour(ZORCOL_FOCUS);
}

CUIStatisticAwgnEntity::CUIStatisticAwgnEntity() : Colour(CColourScheme::ActiveColour(ZORCOL_AWGN))
{
}

void CUIStatisticMeasEntityContainer::ResetChannelColours()
{
    // Channel i takes the scheme entry i places after ZORCOL_TRC1, so those entries must stay
    // consecutive.
    for (int i = 0; i < StatisticChannelCount; ++i)
        ChannelEntities[i].Colour = CColourScheme::ActiveColour(ZORCOL_TRC1 + i);
}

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
