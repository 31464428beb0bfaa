/*
 * Sets the defaults of the numerical windows' configuration entities, counts the entities shown,
 * and maps unit texts to the indexes stored beside them. A unit is kept both as text and as index,
 * and the two must agree: ReferenceInWatt picks its field by the numbering that AbsUnitToIndex
 * uses. The count for a whole set adds its measurement and math entities.
 */
#include "NumericalEntities.h"

#include "ColourScheme.h"
#include "UnitConversion.h"
#include "UnitTexts.h"

namespace
{
const wxColour DefaultEntityColour(255, 0, 0);
const wxColour DefaultCustomColour(255, 255, 255);

void ResetCustomColours(wxColour (&colours)[CustomColourCount])
{
    for (wxColour& colour : colours)
        colour = DefaultCustomColour;
}
} // namespace

// The units have separate reference fields, and only the one belonging to AbsUnitIndex is read and
// converted. An index without a field gives 0.
double CUIContinuousNumericalMeasDlgEntity::ReferenceInWatt() const
{
    switch (AbsUnitIndex)
    {
    case 0:
        return AbsChRef;
    case 2:
        return ConvertDbmToWatt(AbsDBMChRef);
    case 3:
        return ConvertDbuvToWatt(AbsDBUVChRef);
    default:
        return 0.0;
    }
}

void CUIContinuousNumericalMeasDlgEntity::Reset()
{
    CUIBaseConfigDlgEntity::Reset();
    RelativeChecked = false;
    MeasurandType = 0;
    ChannelStartSetting = 2;
    AveragingEnabled = false;
    AveragingCount = 4;
    AveragingCountUser = 4;
    AbsUnit = wxS("dBm");
    // Has to be the index AbsUnitToIndex gives for the text above.
    AbsUnitIndex = 2;
    RelUnit = wxS("dB");
    RelUnitIndex = 1;
    // The three references state one power in three units: 0.001 W is 0 dBm, or about 106.99 dBuV
    // at 50 ohm.
    AbsChRef = 0.001;
    AbsDBMChRef = 0.0;
    AbsDBUVChRef = 106.99;
    Resolution = 3;
    FirstAux = wxS("Freq");
    SecondAux = wxS("StDev");
    ThirdAux = wxS("Count");
    for (wxString& read : AuxNamesRead)
        read.clear();
    DutyCycleEnabled = false;
    DutyCycle = 0.0;
    Color = DefaultEntityColour;
    ResetCustomColours(CustomColours);
    IsAnalogMeter = false;
    Limits.Reset();
}

int CUIContinuousNumericalMeasDlgEntity::CountActiveFeeds(const CUIContinuousNumericalEntitySet& set)
{
    int count = 0;
    for (const auto& entity : set.MeasEntities)
        count += entity.View ? 1 : 0;
    return count;
}

void CUIContinuousNumericalMathDlgEntity::Reset()
{
    RelativeChecked = false;
    AppliedUnit.clear();
    AbsMathUnit = wxS("dB");
    // Both units start as dB, which is index 1 in RelUnitToIndex.
    AbsUnitIndex = 1;
    RelMathUnit = wxS("dB");
    RelUnitIndex = 1;
    AbsMathDBMChRef = 0.0;
    AbsMathChRef = 0.001;
    AbsMathDBUVChRef = 106.99;
    dBMathChRef = 0.0;
    DELPERMathChRef = 1.0;
    NOUNITMathChRef = 1.0;
    MathResolution = 3;
    FirstAux = wxS("Freq");
    SecondAux = wxS("StDev");
    ThirdAux = wxS("Count");
    for (wxString& read : AuxNamesRead)
        read.clear();
    Color = DefaultEntityColour;
    ResetCustomColours(CustomColours);
    IsAnalogMeter = false;
    Limits.Reset();
}

int CUIContinuousNumericalMathDlgEntity::CountActiveFeeds(const CUIContinuousNumericalEntitySet& set)
{
    int count = 0;
    for (const auto& entity : set.MathEntities)
        count += entity.View ? 1 : 0;
    return count;
}

CUIContinuousNumericalDisplayDlgEntity::CUIContinuousNumericalDisplayDlgEntity()
    : BkgndColor(0, 0, 0), WindowName(wxS("Continuous"))
{
    ResetCustomColours(CustomColours);
}

// Two shown measurements and one shown math entity give 3; hidden ones do not count.
int CUIContinuousNumericalEntitySet::CountActiveEntries() const
{
    return CUIContinuousNumericalMeasDlgEntity::CountActiveFeeds(*this) +
           CUIContinuousNumericalMathDlgEntity::CountActiveFeeds(*this);
}

void CUITimeslotMeasConfigEntity::SetDefaults()
{
    CUIBaseConfigDlgEntity::Reset();
    ActiveTS = wxS("1-8");
    AvgRefTS = 1;
    RelRefTS = 1;
    // The scheme is used at once, so it has to exist before this runs.
    const CColourScheme* scheme = CColourScheme::GetScheme();
    AvColor = scheme->GetColour(ZORCOL_TSLOTAV);
    PkColor = scheme->GetColour(ZORCOL_TSLOTPK);
    // The custom colours start as copies of the entity's own colour, not as the white of
    // ResetCustomColours.
    for (wxColour& colour : AvCustomColours)
        colour = AvColor;
    for (wxColour& colour : PkCustomColours)
        colour = PkColor;
}

// A count below 1 is taken as 1, so the range is not empty. With 8 slots, a reference of 12
// becomes 8 and 0 becomes 1. A resolution outside 1 to 4 goes back to 3, not to the nearest bound.
void CUITimeslotMeasConfigEntity::ClampToSlotCount(int slotCount)
{
    const int highest = slotCount > 0 ? slotCount : 1;
    AvgRefTS = AvgRefTS < 1 ? 1 : (AvgRefTS > highest ? highest : AvgRefTS);
    RelRefTS = RelRefTS < 1 ? 1 : (RelRefTS > highest ? highest : RelRefTS);
    if (Resolution < 1 || Resolution > 4)
        Resolution = 3;
}

int AbsUnitToIndex(const wxString& unit)
{
    if (unit == wxS("dBm"))
        return 2;
    if (unit == wxS("dBuV"))
        return 3;
    // Watt and unknown texts alike.
    return 0;
}

int RelUnitToIndex(const wxString& unit)
{
    if (unit == wxS("1"))
        return 4;
    // FromUTF8 is needed because the second spelling is not plain ASCII.
    if (unit == wxS("%") || unit == wxString::FromUTF8("\xce\x94%"))
        return 5;
    // dB and unknown texts alike.
    return 1;
}
