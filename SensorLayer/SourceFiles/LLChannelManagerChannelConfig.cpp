// Channel settings that the settings dialogs hand to the channel manager by
// parameter id: each is stored into the channel's settings and, while the
// channel measures, sent to its sensor. Values are stored also while the
// channel is idle; the next start sends them with the start sequence.
#include "LLChannelManager.h"

#include "ChannelList.h"
#include "ChannelSettingIds.h"
#include "LLSensorConfigure.h"
#include "MeasWindowKinds.h"

namespace
{
bool Flag(double value)
{
    return static_cast<int>(value) != 0;
}

bool IsAnyOf(int mode, std::initializer_list<int> modes)
{
    for (int candidate : modes)
    {
        if (mode == candidate)
            return true;
    }
    return false;
}

// Trigger level and hysteresis apply to trace and burst measurements, and to
// gated and time-slot measurements only with the internal trigger source.
bool TriggerLevelApplies(int mode, const CTriggerParams& trigger)
{
    if (IsAnyOf(mode, {MEAS_WINDOW_TRACE, MEAS_WINDOW_BURST}))
        return true;
    return IsAnyOf(mode, {MEAS_WINDOW_GATED, MEAS_WINDOW_TIMESLOT}) && trigger.TriggerSource == 0;
}
} // namespace

void CLLChannelManager::SendGammaPair(CChannelNode* node)
{
    double magnitude = 0.0, phase = 0.0;
    node->Settings.RfPath.GammaCorrection.GetCurrent(&magnitude, &phase);
    m_sensorConfigure->SetGammaMagnitude(node, magnitude);
    m_sensorConfigure->SetGammaPhase(node, phase);
}

int CLLChannelManager::ApplyChannelConfiguration(const char* channelName, int id, double value)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    if (!node)
        return 0;
    CLLSensorConfigure& send = *m_sensorConfigure;
    CChannelSettings& settings = node->Settings;
    CRfPathSettings& rfPath = settings.RfPath;
    CTriggerParams& trigger = settings.Trigger;
    const bool active = node->RunState.Running;
    const int mode = node->RunState.MeasurementMode;
    const bool numerical = IsNumericalMode(mode);
    const bool flag = Flag(value);
    const int integer = static_cast<int>(value);

    switch (id)
    {
    case CSID_FrequencyGlobal:
        CFrequencySettings::FrequencyGlobal = value;
        break;
    case CSID_GlobalAtt:
        rfPath.Attenuation.GlobalAtt = value;
        break;
    case CSID_SensorAtt:
        // The value is not used: the offset in force is sent again.
        if (active)
        {
            send.SetOffsetState(node, rfPath.Attenuation.SensorAttNonZero);
            send.SetOffset(node, rfPath.Attenuation.SensorAtt);
        }
        break;
    case CSID_ApplySparam:
        rfPath.SParameter.ApplySparam = flag;
        if (active)
            send.SetSParameterCorrectionState(node, flag);
        break;
    case CSID_GammaCorrectionEnabled:
        rfPath.GammaCorrection.GammaCorrectionEnabled = flag;
        if (flag)
            rfPath.GammaCorrection.GetValueAt(settings.GetFrequency());
        if (active)
        {
            send.SetGammaCorrectionState(node, flag);
            if (flag)
                SendGammaPair(node);
        }
        break;
    case CSID_GammaCorrectionDisplayRI:
        rfPath.GammaCorrection.GammaCorrectionDisplayRI = flag;
        break;
    case CSID_RangeManual:
        rfPath.Range.RangeManual = integer;
        if (active)
            send.SetRange(node, integer);
        break;
    case CSID_GammaCorrMagnitudeLocal:
        rfPath.GammaCorrection.GammaCorrMagnitudeLocal = value;
        break;
    case CSID_GammaCorrPhaseLocal:
        rfPath.GammaCorrection.GammaCorrPhaseLocal = value;
        break;
    case CSID_GammaCorrMagnitudeCurrent:
        rfPath.GammaCorrection.GammaCorrMagnitudeCurrent = value;
        if (active)
            SendGammaPair(node);
        break;
    case CSID_GammaCorrPhaseCurrent:
        rfPath.GammaCorrection.GammaCorrPhaseCurrent = value;
        if (active)
            SendGammaPair(node);
        break;
    case CSID_RangingAutoManual:
        rfPath.Range.RangingAutoManual = flag;
        if (active)
            send.SetRangeAuto(node, flag);
        break;
    case CSID_RangeAutocross:
        rfPath.Range.RangeAutocross = value;
        if (active)
            send.SetRangeCrossoverLevel(node, value);
        break;
    case CSID_GammaCorrAllFreqs:
        rfPath.GammaCorrection.GammaCorrAllFreqs = flag;
        break;
    case CSID_AttenuationAllFreqs:
        rfPath.Attenuation.AttenuationAllFreqs = flag;
        break;
    case CSID_SParamCorr:
        rfPath.SParameter.SParamCorr = integer;
        if (active && integer > 0)
            send.SetSParameterSelection(node, integer);
        break;
    case CSID_VideoBandwidth:
        rfPath.VideoBandwidth = integer;
        if (active && node->ParamTable.IsSupportedG2P1())
            send.SetVideoBandwidth(node, integer);
        break;
    case CSID_FrequencyIsGlobal:
        CFrequencySettings::FrequencyIsGlobal = flag;
        if (active)
            send.SetFrequency(node, settings.GetFrequency());
        break;
    case CSID_FrequencyLocal:
        rfPath.FrequencyLocal = value;
        break;
    case CSID_EquivalentSamplingMode:
        settings.EquivalentSamplingMode = flag;
        if (active && mode == MEAS_WINDOW_TRACE && node->ParamTable.IsSupportedG7P18())
            send.SetTraceEquivalentSampling(node, flag);
        break;
    case CSID_TriggerSource:
        trigger.TriggerSource = integer;
        if (active && !IsAnyOf(mode, {MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_BURST}))
            send.SetTriggerSource(node, integer);
        break;
    case CSID_TriggerSlope:
        trigger.TriggerSlope = flag;
        if (active && !IsAnyOf(mode, {MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_BURST}))
            send.SetTriggerSlope(node, flag);
        break;
    case CSID_TriggerDelay:
        trigger.TriggerDelay = value;
        if (active && !IsAnyOf(mode, {MEAS_WINDOW_CONTINUOUS, MEAS_WINDOW_BURST}))
            send.SetTriggerDelay(node, value);
        break;
    case CSID_TriggerMode:
        trigger.TriggerMode = flag;
        // The mode flag set means a fixed level: the automatic level is off.
        if (active)
            send.SetTriggerAutoLevelState(node, !flag);
        break;
    case CSID_TriggerLevel:
        trigger.TriggerLevel = value;
        if (active && TriggerLevelApplies(mode, trigger))
            send.SetTriggerLevel(node, value);
        break;
    case CSID_TriggerHoldoff:
        trigger.TriggerHoldoff = value;
        if (active && mode != MEAS_WINDOW_CONTINUOUS)
            send.SetTriggerHoldoff(node, value);
        break;
    case CSID_TriggerDropout:
        trigger.TriggerDropout = value;
        if (active && mode != MEAS_WINDOW_CONTINUOUS)
            send.SetTriggerDropoutTime(node, value);
        break;
    case CSID_TriggerHysteresis:
        trigger.TriggerHysteresis = value;
        if (active && TriggerLevelApplies(mode, trigger))
            send.SetTriggerHysteresis(node, value);
        break;
    case CSID_TriggerLock:
        trigger.TriggerLock = flag;
        break;
    case CSID_SamplingWindowLen:
        settings.ContinuousAverage.SamplingWindowLen = value;
        if (active)
            send.SetAperture(node, value);
        break;
    case CSID_SamplingFreq:
        settings.ContinuousAverage.SamplingFreq = flag;
        if (active)
            send.SetSamplingFrequency(node, flag);
        break;
    case CSID_Smoothing:
    {
        const bool supported = node->ParamTable.IsSupportedG4P4();
        settings.ContinuousAverage.Smoothing = flag && supported;
        if (active && supported)
            send.SetSmoothingState(node, flag);
        break;
    }
    case CSID_NormalOrFixed:
        settings.AveragingFilter.NormalOrFixed = flag;
        if (active && numerical)
            send.SetAverageCountAutoType(node, flag);
        break;
    case CSID_MaxTime:
        settings.AveragingFilter.MaxTime = value;
        if (active && numerical)
            send.SetAverageCountAutoMaxTime(node, value);
        break;
    case CSID_FixedNoiseContent:
        settings.AveragingFilter.FixedNoiseContent = value;
        if (active && numerical)
            send.SetAverageCountAutoNsr(node, value);
        break;
    case CSID_SampWinLen:
        settings.Statistics.SampWinLen = value;
        break;
    case CSID_ExcludeFromStart:
        settings.BurstAverage.ExcludeFromStart = value;
        if (active && numerical)
            send.SetExcludeStart(node, value);
        break;
    case CSID_ExcludeFromEnd:
        settings.BurstAverage.ExcludeFromEnd = value;
        if (active && numerical)
            send.SetExcludeStop(node, value);
        break;
    case CSID_BurstTriggerDropout:
        settings.BurstAverage.TriggerDropout = value;
        if (active && numerical)
            send.SetBurstDropoutTolerance(node, value);
        break;
    default:
        return 1;
    }
    return 0;
}

bool CLLChannelManager::SetChannelStringSetting(const char* channelName, int id, const wxString& text)
{
    CChannelNode* node = GetConnectedChannelNode(channelName);
    if (!node)
        return false;
    CRfPathSettings& rfPath = node->Settings.RfPath;
    switch (id)
    {
    case CSID_GammaCorrFilePath:
        rfPath.GammaCorrection.GammaCorrFilePath = text;
        if (!rfPath.GammaCorrection.GammaCorrAllFreqs)
            rfPath.GammaCorrection.LoadFile();
        return false;
    case CSID_LocalAttFilePath:
        rfPath.Attenuation.LocalAttFilePath = text;
        if (!rfPath.Attenuation.AttenuationAllFreqs)
            rfPath.Attenuation.LoadFile();
        return false;
    default:
        return true;
    }
}
