#include "NumericalEntities.h"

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
    AbsUnitIndex = 2;
    RelUnit = wxS("dB");
    RelUnitIndex = 1;
    AbsChRef = 0.001;
    AbsDBMChRef = 0.0;
    AbsDBUVChRef = 106.99;
    Resolution = 3;
    FirstAux = wxS("Freq");
    SecondAux = wxS("StDev");
    ThirdAux = wxS("Count");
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

int CUIContinuousNumericalEntitySet::CountActiveEntries() const
{
    return CUIContinuousNumericalMeasDlgEntity::CountActiveFeeds(*this) +
           CUIContinuousNumericalMathDlgEntity::CountActiveFeeds(*this);
}
