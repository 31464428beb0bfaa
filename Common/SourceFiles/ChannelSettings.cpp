#include "ChannelSettings.h"

#include <wx/filename.h>

#include <cmath>

CSharedValue<bool> CFrequencySettings::FrequencyIsGlobal{true};
CSharedValue<double> CFrequencySettings::FrequencyGlobal{1e9};

namespace
{
bool NamesExistingFile(const wxString& path)
{
    return !path.empty() && wxFileName::FileExists(path);
}
} // namespace

void CGammaCorrection::GetValueAt(double frequency, double* magnitude, double* phase)
{
    double newMagnitude = MagnitudeWithoutCorrection;
    double newPhase = PhaseWithoutCorrection;
    if (GammaCorrectionEnabled)
    {
        if (GammaCorrAllFreqs)
        {
            newMagnitude = GammaCorrMagnitudeLocal;
            newPhase = GammaCorrPhaseLocal;
        }
        else if (GammaCorrFileData)
        {
            GammaCorrFileData->InterpolatePairAt(frequency, newMagnitude, newPhase);
        }
    }
    SetCurrent(newMagnitude, newPhase);
    GetCurrent(magnitude, phase);
}

void CGammaCorrection::GetCurrent(double* magnitude, double* phase) const
{
    if (magnitude)
        *magnitude = GammaCorrMagnitudeCurrent;
    if (phase)
        *phase = GammaCorrPhaseCurrent;
}

void CGammaCorrection::SetCurrent(double magnitude, double phase)
{
    GammaCorrMagnitudeCurrent = magnitude;
    GammaCorrPhaseCurrent = phase;
}

bool CGammaCorrection::LoadFile()
{
    if (!NamesExistingFile(GammaCorrFilePath))
    {
        GammaCorrFileData.reset();
        return false;
    }
    ICorrectionFileManager* manager = GetCorrectionFileManager();
    if (!manager)
        return false;
    GammaCorrFileData = manager->LoadFile(GammaCorrFilePath, CORRECTION_FILE_GAMMA);
    return GammaCorrFileData != nullptr;
}

double CAttenuationCorrection::GetValueAt(double frequency)
{
    double value = 0.0;
    if (AttenuationAllFreqs)
        value = GlobalAtt;
    else if (AttFileData)
        value = AttFileData->InterpolateAt(frequency);
    SetValue(value);
    return SensorAtt;
}

bool CAttenuationCorrection::SetValue(double value)
{
    SensorAtt = value;
    const bool nonZero = std::fabs(value) > NonZeroLimit;
    SensorAttNonZero = nonZero;
    return nonZero;
}

bool CAttenuationCorrection::LoadFile()
{
    if (!NamesExistingFile(LocalAttFilePath))
    {
        AttFileData.reset();
        return false;
    }
    ICorrectionFileManager* manager = GetCorrectionFileManager();
    if (!manager)
        return false;
    std::shared_ptr<const ICorrectionFileData> data =
        manager->LoadFile(LocalAttFilePath, CORRECTION_FILE_OFFSET);
    if (!data)
        return false; // the previous data stays in force
    AttFileData = std::move(data);
    return true;
}

void CRangeSettings::Init()
{
    RangingAutoManual = true;
    RangeAutocross = 0.0;
    RangeManual = 0;
}

void CSParameterSettings::Clear()
{
    SParamCorr = 0;
    ApplySparam = false;
}

void CFrequencySettings::Clear()
{
    FrequencyLocal = 0.0;
}

bool CRfPathSettings::UnloadFile(const wxString& path)
{
    if (path.empty())
        return false;
    if (ICorrectionFileManager* manager = GetCorrectionFileManager())
        manager->UnloadFile(path);
    return true;
}

void CMeasTimingSettings::Init()
{
    SamplingWindowLen = 0.0;
    SamplingFreq = false;
    Smoothing = false;
    DutyCycleEnable = false;
    DutyCycleVal = 0.0;
    MeasType = 0;
    AverageRes = 3;
    AutoAverage = false;
    AverageCount = 4;
    AverageCountUser = 4;
    AutoAverageSlot = 1;
}

void CAveragingFilterSettings::Init()
{
    NormalOrFixed = false;
    MaxTime = 4.0;
    FixedNoiseContent = 0.01;
}

void CBurstAverageSettings::Init()
{
    TriggerDropout = 0.00001;
    ExcludeFromStart = 0.0;
    ExcludeFromEnd = 0.0;
}
