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

namespace
{
CRfPathSettings::EFileState FileState(const wxString& path, const ICorrectionFileData* data, double frequency)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return CRfPathSettings::FILE_MISSING;
    if (!data)
        return CRfPathSettings::FILE_NOT_LOADED;
    return data->CoversFrequency(frequency) ? CRfPathSettings::FILE_IN_USE
                                            : CRfPathSettings::FILE_FREQUENCY_OUTSIDE;
}

// An empty path is not reported: the dialog asks for one.
void ReportFileState(CRfPathSettings::EFileState state, CRfPathSettings::EFileState reported,
                     const wxString& channel, const wxString& path, int kind)
{
    ICorrectionFileManager* manager = GetCorrectionFileManager();
    if (!manager || state != reported || path.empty())
        return;
    if (state == CRfPathSettings::FILE_MISSING)
        manager->ReportMissingFile(channel, path, kind);
    else
        manager->ReportFrequencyOutsideFile(channel, path, kind);
}
} // namespace

CRfPathSettings::EFileState CRfPathSettings::OffsetFileState() const
{
    if (Attenuation.AttenuationAllFreqs)
        return FILE_NOT_USED;
    return FileState(Attenuation.LocalAttFilePath, Attenuation.AttFileData.get(), GetFrequency());
}

CRfPathSettings::EFileState CRfPathSettings::GammaFileState() const
{
    if (!GammaCorrection.GammaCorrectionEnabled || GammaCorrection.GammaCorrAllFreqs)
        return FILE_NOT_USED;
    return FileState(GammaCorrection.GammaCorrFilePath, GammaCorrection.GammaCorrFileData.get(),
                     GetFrequency());
}

void CRfPathSettings::ReportMissingFiles(const wxString& channel) const
{
    ReportFileState(OffsetFileState(), FILE_MISSING, channel, Attenuation.LocalAttFilePath,
                    CORRECTION_FILE_OFFSET);
    ReportFileState(GammaFileState(), FILE_MISSING, channel, GammaCorrection.GammaCorrFilePath,
                    CORRECTION_FILE_GAMMA);
}

void CRfPathSettings::ReportFrequencyOutsideFiles(const wxString& channel) const
{
    ReportFileState(OffsetFileState(), FILE_FREQUENCY_OUTSIDE, channel, Attenuation.LocalAttFilePath,
                    CORRECTION_FILE_OFFSET);
    ReportFileState(GammaFileState(), FILE_FREQUENCY_OUTSIDE, channel, GammaCorrection.GammaCorrFilePath,
                    CORRECTION_FILE_GAMMA);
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
