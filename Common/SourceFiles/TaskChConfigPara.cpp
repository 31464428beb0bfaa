#include "TaskChConfigPara.h"

#include "ChannelSettings.h"
#include "TaskFileValues.h"
#include "VideoBandwidth.h"

#include <tinyxml.h>

#include <limits>

namespace
{
TiXmlElement* AppendBlock(TiXmlElement* channelConfig, const char* name)
{
    if (!channelConfig)
        return nullptr;
    TiXmlElement* block = new TiXmlElement(name);
    channelConfig->LinkEndChild(block);
    return block;
}

const TiXmlElement* FindBlock(const TiXmlElement* channelConfig, const char* name)
{
    return channelConfig ? channelConfig->FirstChildElement(name) : nullptr;
}

// Trigger sources: internal, external, immediate, second external.
constexpr std::initializer_list<int> TriggerSources = {0, 1, 2, 5};
// Output ports of a trigger master: EXT, EXT2.
constexpr std::initializer_list<int> TriggerMasterPorts = {1, 5};
} // namespace

void CTaskChConfigPara::WriteAll(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    WriteRFPathConfig(channelConfig, settings);
    WriteTriggerConfig(channelConfig, settings);
    WriteContinuousAverageConfig(channelConfig, settings);
    WriteBurstAverageConfig(channelConfig, settings);
    WriteAveragingFilterConfig(channelConfig, settings);
    WriteStatisticsConfig(channelConfig, settings);
    WriteTraceConfig(channelConfig, settings);
}

void CTaskChConfigPara::ReadAll(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    ReadRFPathConfig(channelConfig, settings);
    ReadTriggerConfig(channelConfig, settings);
    ReadContinuousAverageConfig(channelConfig, settings);
    ReadBurstAverageConfig(channelConfig, settings);
    ReadAveragingFilterConfig(channelConfig, settings);
    ReadStatisticsConfig(channelConfig, settings);
    ReadTraceConfig(channelConfig, settings);
}

void CTaskChConfigPara::WriteRFPathConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    TiXmlElement* block = AppendBlock(channelConfig, "RFPathConfig");
    if (!block)
        return;
    const CRfPathSettings& path = settings.RfPath;
    const CAttenuationCorrection& offset = path.Attenuation;
    const CGammaCorrection& gamma = path.GammaCorrection;
    WriteDoubleElement(block, "FrequencyLocal", path.FrequencyLocal);
    WriteDoubleElement(block, "GlobalAtt", offset.GlobalAtt);
    WriteDoubleElement(block, "SensorAtt", offset.GetValue());
    WriteBoolElement(block, "AttenuationAllFreqs", offset.AttenuationAllFreqs);
    WriteTextElement(block, "LocalAttFilePath", offset.LocalAttFilePath);
    WriteIntElement(block, "VideoBandwidth", path.VideoBandwidth);
    WriteIntElement(block, "SParamCorr", path.SParameter.SParamCorr);
    WriteBoolElement(block, "ApplySparam", path.SParameter.ApplySparam);
    WriteBoolElement(block, "GammaCorrectionEnabled", gamma.GammaCorrectionEnabled);
    WriteBoolElement(block, "GammaCorrectionDisplayRI", gamma.GammaCorrectionDisplayRI);
    WriteBoolElement(block, "GammaCorrAllFreqs", gamma.GammaCorrAllFreqs);
    WriteDoubleElement(block, "GammaCorrMagnitudeLocal", gamma.GammaCorrMagnitudeLocal);
    WriteDoubleElement(block, "GammaCorrPhaseLocal", gamma.GammaCorrPhaseLocal);
    WriteTextElement(block, "GammaCorrFilePath", gamma.GammaCorrFilePath);
    WriteBoolElement(block, "RangingAutoManual", path.Range.RangingAutoManual);
    WriteIntElement(block, "RangeManual", path.Range.RangeManual);
    WriteDoubleElement(block, "RangeAutocross", path.Range.RangeAutocross);
}

int CTaskChConfigPara::ReadRFPathConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    const TiXmlElement* block = FindBlock(channelConfig, "RFPathConfig");
    if (!block)
        return 0;
    CRfPathSettings& path = settings.RfPath;
    CAttenuationCorrection& offset = path.Attenuation;
    CGammaCorrection& gamma = path.GammaCorrection;
    path.FrequencyLocal = ReadDoubleElement(block, "FrequencyLocal", 1e9);
    offset.GlobalAtt = ReadDoubleElement(block, "GlobalAtt", 0.0);
    offset.SetValue(ReadDoubleElement(block, "SensorAtt", 0.0));
    offset.AttenuationAllFreqs = ReadBoolElement(block, "AttenuationAllFreqs", false);
    const wxString offsetPath = ReadStringElement(block, "LocalAttFilePath", wxString());
    path.VideoBandwidth =
        ReadIntElementInRange(block, "VideoBandwidth", VideoBandwidthSettingFull, VideoBandwidthSettingNone,
                              VideoBandwidthCount);
    // The sensor's own data-set number (sensors number them from 1001 on).
    path.SParameter.SParamCorr =
        ReadIntElementInRange(block, "SParamCorr", 0, 0, std::numeric_limits<int>::max());
    path.SParameter.ApplySparam = ReadBoolElement(block, "ApplySparam", false);
    gamma.GammaCorrectionEnabled = ReadBoolElement(block, "GammaCorrectionEnabled", false);
    gamma.GammaCorrectionDisplayRI = ReadBoolElement(block, "GammaCorrectionDisplayRI", false);
    gamma.GammaCorrAllFreqs = ReadBoolElement(block, "GammaCorrAllFreqs", false);
    gamma.GammaCorrMagnitudeLocal = ReadDoubleElement(block, "GammaCorrMagnitudeLocal", 0.0);
    gamma.GammaCorrPhaseLocal = ReadDoubleElement(block, "GammaCorrPhaseLocal", 0.0);
    const wxString gammaPath = ReadStringElement(block, "GammaCorrFilePath", wxString());
    path.Range.RangingAutoManual = ReadBoolElement(block, "RangingAutoManual", true);
    path.Range.RangeManual = ReadIntElementInRange(block, "RangeManual", 2, 0, 2);
    path.Range.RangeAutocross = ReadDoubleElement(block, "RangeAutocross", 0.0);

    offset.LocalAttFilePath = offsetPath;
    if (!offset.AttenuationAllFreqs)
        offset.LoadFile();
    gamma.GammaCorrFilePath = gammaPath;
    if (!gamma.GammaCorrAllFreqs)
        gamma.LoadFile();
    gamma.GetValueAt(path.FrequencyLocal);
    return 0;
}

void CTaskChConfigPara::WriteTriggerConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    TiXmlElement* block = AppendBlock(channelConfig, "TriggerConfig");
    if (!block)
        return;
    const CTriggerParams& trigger = settings.Trigger;
    WriteBoolElement(block, "TriggerMaster", trigger.TriggerMaster);
    WriteIntElement(block, "TriggerMasterPort", trigger.TriggerMasterPort);
    WriteIntElement(block, "TriggerSync", trigger.TriggerSync);
    WriteIntElement(block, "TriggerSource", trigger.TriggerSource);
    WriteBoolElement(block, "TriggerSlope", trigger.TriggerSlope);
    WriteDoubleElement(block, "TriggerDelay", trigger.TriggerDelay);
    WriteDoubleElement(block, "TriggerHoldoff", trigger.TriggerHoldoff);
    WriteDoubleElement(block, "TriggerHysteresis", trigger.TriggerHysteresis);
    WriteDoubleElement(block, "TriggerDropout", trigger.TriggerDropout);
    WriteDoubleElement(block, "TriggerLevel", trigger.TriggerLevel);
    WriteBoolElement(block, "TriggerMode", trigger.TriggerMode);
    WriteBoolElement(block, "TriggerLock", trigger.TriggerLock);
}

int CTaskChConfigPara::ReadTriggerConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    const TiXmlElement* block = FindBlock(channelConfig, "TriggerConfig");
    if (!block)
        return 0;
    CTriggerParams& trigger = settings.Trigger;
    trigger.TriggerMaster = ReadBoolElement(block, "TriggerMaster", false);
    trigger.TriggerMasterPort = ReadIntElementInSet(block, "TriggerMasterPort", 1, TriggerMasterPorts);
    trigger.TriggerSync = ReadIntElementInRange(block, "TriggerSync", 0, 0, 2);
    trigger.TriggerSource = ReadIntElementInSet(block, "TriggerSource", 0, TriggerSources);
    trigger.TriggerSlope = ReadBoolElement(block, "TriggerSlope", true);
    trigger.TriggerDelay = ReadDoubleElement(block, "TriggerDelay", 0.0);
    trigger.TriggerHoldoff = ReadDoubleElement(block, "TriggerHoldoff", 0.0);
    trigger.TriggerHysteresis = ReadDoubleElement(block, "TriggerHysteresis", 0.5);
    trigger.TriggerDropout = ReadDoubleElement(block, "TriggerDropout", 2e-7);
    trigger.TriggerLevel = ReadDoubleElement(block, "TriggerLevel", 1e-4);
    trigger.TriggerMode = ReadBoolElement(block, "TriggerMode", false);
    trigger.TriggerLock = ReadBoolElement(block, "TriggerLock", false);
    return 0;
}

void CTaskChConfigPara::WriteContinuousAverageConfig(TiXmlElement* channelConfig,
                                                     const CChannelSettings& settings)
{
    TiXmlElement* block = AppendBlock(channelConfig, "ContinuousAverageConfig");
    if (!block)
        return;
    const CMeasTimingSettings& timing = settings.ContinuousAverage;
    WriteDoubleElement(block, "SamplingWindowLen", timing.SamplingWindowLen);
    WriteBoolElement(block, "SamplingFreq", timing.SamplingFreq);
    WriteBoolElement(block, "Smoothing", timing.Smoothing);
    WriteBoolElement(block, "AutoAverage", timing.AutoAverage);
    WriteDoubleElement(block, "DutyCycleVal", timing.DutyCycleVal);
    WriteBoolElement(block, "DutyCycleEnable", timing.DutyCycleEnable);
    WriteIntElement(block, "AverageCount", timing.AverageCount);
    WriteIntElement(block, "AverageCountUser", timing.AverageCountUser);
    WriteIntElement(block, "AverageRes", timing.AverageRes);
    WriteIntElement(block, "MeasType", timing.MeasType);
}

int CTaskChConfigPara::ReadContinuousAverageConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    const TiXmlElement* block = FindBlock(channelConfig, "ContinuousAverageConfig");
    if (!block)
        return 0;
    CMeasTimingSettings& timing = settings.ContinuousAverage;
    timing.SamplingWindowLen = ReadDoubleElement(block, "SamplingWindowLen", 0.02);
    timing.SamplingFreq = ReadBoolElement(block, "SamplingFreq", false);
    timing.Smoothing = ReadBoolElement(block, "Smoothing", true);
    timing.AutoAverage = ReadBoolElement(block, "AutoAverage", true);
    timing.DutyCycleVal = ReadDoubleElement(block, "DutyCycleVal", 1.0);
    timing.DutyCycleEnable = ReadBoolElement(block, "DutyCycleEnable", false);
    timing.AverageCount = ReadIntElement(block, "AverageCount", 1024);
    timing.AverageCountUser = ReadIntElement(block, "AverageCountUser", 1024);
    timing.AverageRes = ReadIntElementInRange(block, "AverageRes", 3, 1, 4);
    timing.MeasType = ReadIntElementInRange(block, "MeasType", 0, 0, 2);
    return 0;
}

void CTaskChConfigPara::WriteBurstAverageConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    TiXmlElement* block = AppendBlock(channelConfig, "BurstAverageConfig");
    if (!block)
        return;
    WriteDoubleElement(block, "ExcludeFromStart", settings.BurstAverage.ExcludeFromStart);
    WriteDoubleElement(block, "ExcludeFromEnd", settings.BurstAverage.ExcludeFromEnd);
    WriteDoubleElement(block, "TriggerDropout", settings.BurstAverage.TriggerDropout);
}

int CTaskChConfigPara::ReadBurstAverageConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    const TiXmlElement* block = FindBlock(channelConfig, "BurstAverageConfig");
    if (!block)
        return 0;
    settings.BurstAverage.ExcludeFromStart = ReadDoubleElement(block, "ExcludeFromStart", 0.0);
    settings.BurstAverage.ExcludeFromEnd = ReadDoubleElement(block, "ExcludeFromEnd", 0.0);
    settings.BurstAverage.TriggerDropout = ReadDoubleElement(block, "TriggerDropout", 1e-6);
    return 0;
}

void CTaskChConfigPara::WriteAveragingFilterConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    TiXmlElement* block = AppendBlock(channelConfig, "AveragingFilterConfig");
    if (!block)
        return;
    WriteBoolElement(block, "NormalOrFixed", settings.AveragingFilter.NormalOrFixed);
    WriteDoubleElement(block, "FixedNoiseContent", settings.AveragingFilter.FixedNoiseContent);
    WriteDoubleElement(block, "MaxTime", settings.AveragingFilter.MaxTime);
}

int CTaskChConfigPara::ReadAveragingFilterConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    const TiXmlElement* block = FindBlock(channelConfig, "AveragingFilterConfig");
    if (!block)
        return 0;
    settings.AveragingFilter.NormalOrFixed = ReadBoolElement(block, "NormalOrFixed", false);
    settings.AveragingFilter.FixedNoiseContent = ReadDoubleElement(block, "FixedNoiseContent", 0.01);
    settings.AveragingFilter.MaxTime = ReadDoubleElement(block, "MaxTime", 4.0);
    return 0;
}

void CTaskChConfigPara::WriteStatisticsConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    TiXmlElement* block = AppendBlock(channelConfig, "StatisticsConfig");
    if (block)
        WriteDoubleElement(block, "SampWinLen", settings.Statistics.SampWinLen);
}

int CTaskChConfigPara::ReadStatisticsConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    if (const TiXmlElement* block = FindBlock(channelConfig, "StatisticsConfig"))
        settings.Statistics.SampWinLen = ReadDoubleElement(block, "SampWinLen", 0.0);
    return 0;
}

void CTaskChConfigPara::WriteTraceConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    TiXmlElement* block = AppendBlock(channelConfig, "TraceConfig");
    if (block)
        WriteBoolElement(block, "EquivalentSamplingMode", settings.EquivalentSamplingMode);
}

int CTaskChConfigPara::ReadTraceConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    if (const TiXmlElement* block = FindBlock(channelConfig, "TraceConfig"))
        settings.EquivalentSamplingMode = ReadBoolElement(block, "EquivalentSamplingMode", true);
    return 0;
}
