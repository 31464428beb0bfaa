// Parameter ids by which dialogs address the fields of a channel's settings
// (ChannelSettings.h) through the channel manager. Ids of the range without
// a field (8096, 8097, 8100, 8107, 8112, 8116, 8117) are not listed.
#pragma once

enum EChannelSettingId
{
    CSID_FrequencyGlobal = 8074,           // CFrequencySettings::FrequencyGlobal (process-wide)
    CSID_GlobalAtt = 8075,                 // RfPath.Attenuation.GlobalAtt
    CSID_SensorAtt = 8076,                 // RfPath.Attenuation.SensorAtt (sends the offset in force)
    CSID_ApplySparam = 8077,               // RfPath.SParameter.ApplySparam
    CSID_GammaCorrectionEnabled = 8078,    // RfPath.GammaCorrection.GammaCorrectionEnabled
    CSID_GammaCorrectionDisplayRI = 8079,  // RfPath.GammaCorrection.GammaCorrectionDisplayRI
    CSID_RangeManual = 8080,               // RfPath.Range.RangeManual
    CSID_GammaCorrMagnitudeLocal = 8081,   // RfPath.GammaCorrection.GammaCorrMagnitudeLocal
    CSID_GammaCorrPhaseLocal = 8082,       // RfPath.GammaCorrection.GammaCorrPhaseLocal
    CSID_GammaCorrMagnitudeCurrent = 8083, // RfPath.GammaCorrection.GammaCorrMagnitudeCurrent
    CSID_GammaCorrPhaseCurrent = 8084,     // RfPath.GammaCorrection.GammaCorrPhaseCurrent
    CSID_RangingAutoManual = 8085,         // RfPath.Range.RangingAutoManual
    CSID_RangeAutocross = 8086,            // RfPath.Range.RangeAutocross
    CSID_GammaCorrAllFreqs = 8087,         // RfPath.GammaCorrection.GammaCorrAllFreqs
    CSID_GammaCorrFilePath = 8088,         // RfPath.GammaCorrection.GammaCorrFilePath (text)
    CSID_AttenuationAllFreqs = 8089,       // RfPath.Attenuation.AttenuationAllFreqs
    CSID_LocalAttFilePath = 8090,          // RfPath.Attenuation.LocalAttFilePath (text)
    CSID_SParamCorr = 8091,                // RfPath.SParameter.SParamCorr
    CSID_VideoBandwidth = 8092,            // RfPath.VideoBandwidth (setting 1..4)
    CSID_FrequencyIsGlobal = 8093,         // CFrequencySettings::FrequencyIsGlobal (process-wide)
    CSID_FrequencyLocal = 8094,            // RfPath.FrequencyLocal
    CSID_EquivalentSamplingMode = 8095,    // EquivalentSamplingMode
    CSID_TriggerSource = 8098,             // Trigger.TriggerSource
    CSID_TriggerSlope = 8099,              // Trigger.TriggerSlope
    CSID_TriggerDelay = 8101,              // Trigger.TriggerDelay
    CSID_TriggerMode = 8102,               // Trigger.TriggerMode
    CSID_TriggerLevel = 8103,              // Trigger.TriggerLevel
    CSID_TriggerHoldoff = 8104,            // Trigger.TriggerHoldoff
    CSID_TriggerDropout = 8105,            // Trigger.TriggerDropout
    CSID_TriggerHysteresis = 8106,         // Trigger.TriggerHysteresis
    CSID_TriggerLock = 8108,               // Trigger.TriggerLock
    CSID_SamplingWindowLen = 8109,         // ContinuousAverage.SamplingWindowLen
    CSID_SamplingFreq = 8110,              // ContinuousAverage.SamplingFreq
    CSID_Smoothing = 8111,                 // ContinuousAverage.Smoothing
    CSID_NormalOrFixed = 8113,             // AveragingFilter.NormalOrFixed
    CSID_MaxTime = 8114,                   // AveragingFilter.MaxTime
    CSID_FixedNoiseContent = 8115,         // AveragingFilter.FixedNoiseContent
    CSID_SampWinLen = 8118,                // Statistics.SampWinLen
    CSID_ExcludeFromStart = 8119,          // BurstAverage.ExcludeFromStart
    CSID_ExcludeFromEnd = 8120,            // BurstAverage.ExcludeFromEnd
    CSID_BurstTriggerDropout = 8121,       // BurstAverage.TriggerDropout
};
