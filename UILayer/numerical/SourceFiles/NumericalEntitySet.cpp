#include "NumericalEntitySet.h"

#include "CSRepository.h"
#include "ColourScheme.h"
#include "ContinuousNumericalDisplay.h"
#include "MeasWindowEvents.h"
#include "UIContinuousNumericalFrame.h"
#include "UnitTexts.h"

namespace
{
constexpr int ID_MATH_APPLIED = 6429;
constexpr int ID_DISPLAY_APPLIED = 6439;

wxCriticalSection* OwnerLock(CUIContinuousNumericalFrame* owner)
{
    return owner ? owner->GetDisplayLock() : nullptr;
}

void ProcessOwnerCommand(CUIContinuousNumericalFrame* owner, int id)
{
    if (!owner)
        return;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(owner);
    owner->GetEventHandler()->ProcessEvent(event);
}
} // namespace

NumericalEntitySet::NumericalEntitySet(CUIContinuousNumericalFrame* owner) : m_owner(owner)
{
    ReloadColours();
    if (m_owner && m_owner->GetDisplay())
        m_owner->GetDisplay()->ApplySchemeColours();
}

void NumericalEntitySet::ReloadColours()
{
    CColourScheme* scheme = CColourScheme::GetScheme();
    if (!scheme)
        return;
    CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, OwnerLock(m_owner), "NumericalEntitySet::ReloadColours", __LINE__);
    for (int i = 0; i < NumericFeedCount; ++i)
    {
        MeasEntities[i].Color = scheme->GetColour(ZORCOL_NDTEXT1 + i);
        MathEntities[i].Color = scheme->GetColour(ZORCOL_NDTEXT1 + i);
    }
    DisplayEntity.BkgndColor = scheme->GetColour(ZORCOL_NUMDISP);
}

void NumericalEntitySet::ApplyMeasEntities(const CUIContinuousNumericalMeasDlgEntity* sources)
{
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, OwnerLock(m_owner), "NumericalEntitySet::ApplyMeasEntities",
                      __LINE__);
        for (int i = 0; i < NumericFeedCount; ++i)
        {
            const CUIContinuousNumericalMeasDlgEntity& source = sources[i];
            CUIContinuousNumericalMeasDlgEntity& target = MeasEntities[i];
            target.View = source.View;
            target.Rebind(source.SelectedChannel);
            target.SetMeasurand(source.Measurand);
            target.RelativeChecked = source.RelativeChecked;
            target.AbsUnit = source.AbsUnit;
            target.AbsUnitIndex = source.AbsUnitIndex;
            target.RelUnit = source.RelUnit;
            target.RelUnitIndex = source.RelUnitIndex;
            if (source.AbsUnit == UNIT_WATT)
                target.AbsChRef = source.AbsChRef;
            else if (source.AbsUnit == UNIT_DBM)
                target.AbsDBMChRef = source.AbsDBMChRef;
            else if (source.AbsUnit == UNIT_DBUV)
                target.AbsDBUVChRef = source.AbsDBUVChRef;
            target.FirstAux = source.FirstAux;
            target.SecondAux = source.SecondAux;
            target.ThirdAux = source.ThirdAux;
            target.Color = source.Color;
            target.IsAnalogMeter = source.IsAnalogMeter;
            target.IsSelected = source.IsSelected;
            target.DutyCycleEnabled = source.DutyCycleEnabled;
            target.DutyCycle = source.DutyCycle;
            target.AveragingEnabled = source.AveragingEnabled;
            target.AveragingCount = source.AveragingCount;
            target.AveragingCountUser = source.AveragingCountUser;
            target.Resolution = source.Resolution;
            target.MeasurandType = source.MeasurandType;
            target.ChannelStartSetting = source.ChannelStartSetting;
            target.Limits = source.Limits;
        }
    }
    if (m_owner)
        m_owner->RunEntitiesUpdated();
}

void NumericalEntitySet::ApplyMathEntities(const CUIContinuousNumericalMathDlgEntity* sources)
{
    {
        CCSLock guard(CS_CATEGORY_NUMERIC_DISPLAY, OwnerLock(m_owner), "NumericalEntitySet::ApplyMathEntities",
                      __LINE__);
        for (int i = 0; i < NumericFeedCount; ++i)
        {
            const CUIContinuousNumericalMathDlgEntity& source = sources[i];
            CUIContinuousNumericalMathDlgEntity& target = MathEntities[i];
            target.View = source.View;
            target.Enabled = source.Enabled;
            target.RelativeChecked = source.RelativeChecked;
            target.Feed1 = source.Feed1;
            target.Operation = source.Operation;
            target.Feed2 = source.Feed2;
            target.AppliedUnit = source.AbsMathUnit;
            target.AbsMathUnit = source.AbsMathUnit;
            target.AbsUnitIndex = source.AbsUnitIndex;
            target.RelMathUnit = source.RelMathUnit;
            target.RelUnitIndex = source.RelUnitIndex;
            target.AbsMathDBMChRef = source.AbsMathDBMChRef;
            target.AbsMathChRef = source.AbsMathChRef;
            target.AbsMathDBUVChRef = source.AbsMathDBUVChRef;
            target.dBMathChRef = source.dBMathChRef;
            target.DELPERMathChRef = source.DELPERMathChRef;
            target.NOUNITMathChRef = source.NOUNITMathChRef;
            target.MathResolution = source.MathResolution;
            target.FirstAux = source.FirstAux;
            target.SecondAux = source.SecondAux;
            target.ThirdAux = source.ThirdAux;
            target.Color = source.Color;
            target.IsAnalogMeter = source.IsAnalogMeter;
            target.Limits = source.Limits;
        }
    }
    ProcessOwnerCommand(m_owner, ID_MATH_APPLIED);
}

void NumericalEntitySet::ApplyDisplayEntity(const CUIContinuousNumericalDisplayDlgEntity& source)
{
    DisplayEntity.BkgndColor = source.BkgndColor;
    DisplayEntity.FontStyle = source.FontStyle;
    DisplayEntity.FontSize = source.FontSize;
    DisplayEntity.WindowName = source.WindowName;
    ProcessOwnerCommand(m_owner, ID_DISPLAY_APPLIED);
}
