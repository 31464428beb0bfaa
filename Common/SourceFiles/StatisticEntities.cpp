#include "StatisticEntities.h"

#include "ColourScheme.h"

namespace
{
int SlotOf(int i)
{
    return (i >= 0 && i < StatisticChannelCount) ? i : 0;
}

wxColour SchemeColour(int id)
{
    const CColourScheme* scheme = CColourScheme::GetScheme();
    return scheme ? scheme->GetColour(id) : CColourScheme::GetDefaultColour(id);
}
} // namespace

CUIStatisticChannelEntity::CUIStatisticChannelEntity()
{
    Reset();
    Colour = SchemeColour(ZORCOL_TRC1);
    for (wxColour& custom : CustomColours)
        custom = SchemeColour(ZORCOL_FOCUS);
}

CUIStatisticAwgnEntity::CUIStatisticAwgnEntity() : Colour(SchemeColour(ZORCOL_AWGN))
{
}

void CUIStatisticMeasEntityContainer::ResetChannelColours()
{
    for (int i = 0; i < StatisticChannelCount; ++i)
        ChannelEntities[i].Colour = SchemeColour(ZORCOL_TRC1 + i);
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
