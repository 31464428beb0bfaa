// Filling a channel's settings from what its sensor reports in its parameter
// table, and the maps from the sensor's choice bits to the settings' codes.
#include "LLChannelManager.h"

#include "ChannelList.h"

#include <cstring>

namespace
{
int IntegerValue(const CSensorParamTable& table, int group, int param)
{
    return static_cast<int>(table.GetEntry(group, param).m_currentValue);
}
double RealValue(const CSensorParamTable& table, int group, int param)
{
    return table.GetEntry(group, param).m_currentValue;
}
// The sensors report switches as choice bits: "OFF" 1 (odd), "ON" 2 (even).
bool IsEven(const CSensorParamTable& table, int group, int param)
{
    return (IntegerValue(table, group, param) & 1) == 0;
}

// Choice bits of the trigger source (9,14) and the channel's code of EXT2.
constexpr int TRIGGER_CHOICE_INTERNAL = 4;
constexpr int TRIGGER_CHOICE_EXTERNAL = 16;
constexpr int TRIGGER_CHOICE_EXTERNAL2 = 32;
constexpr int TRIGGER_SOURCE_EXTERNAL2 = 5;
} // namespace

int CLLChannelManager::MapBitCodeA(int code)
{
    switch (code)
    {
    case 2:
        return 2;
    case 4:
        return 3;
    case 8:
        return 4;
    default:
        return 1;
    }
}

int CLLChannelManager::MapBitCodeB(int code)
{
    switch (code)
    {
    case 1:
        return 3;
    case 2:
        return 2;
    case 8:
        return 4;
    case 16:
        return 1;
    default:
        return 0;
    }
}

int CLLChannelManager::MapBitCodeC(int code)
{
    switch (code)
    {
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

void CLLChannelManager::CopyCapabilitiesToSettings(const char* sensorType, const char* serialNumber,
                                                   const char*)
{
    if (!m_channelList || !sensorType || !serialNumber)
        return;
    CChannelNode* node = m_channelList->GetFirstConnectedNode();
    while (node && (std::strcmp(node->SensorType, sensorType) != 0 ||
                    std::strcmp(node->SerialNumber, serialNumber) != 0))
        node = node->GetNextConnectedNode();
    if (!node)
        return;

    node->SetHasSettings(true);
    const CSensorParamTable& table = node->ParamTable;
    CChannelSettings& settings = node->Settings;

    CMeasTimingSettings& average = settings.ContinuousAverage;
    average.Smoothing = table.IsSupported(4, 4) && (IntegerValue(table, 4, 4) & 2) != 0;
    average.SamplingWindowLen = RealValue(table, 4, 1);
    average.SamplingFreq = IsEven(table, 3, 17);
    average.DutyCycleVal = RealValue(table, 3, 3);
    average.DutyCycleEnable = IsEven(table, 3, 8);
    average.AverageRes = IntegerValue(table, 3, 19);
    average.AverageCount = IntegerValue(table, 3, 1);
    average.AutoAverage = IsEven(table, 3, 2);
    average.MeasTypeChoice = MapBitCodeC(IntegerValue(table, 3, 30));
    if (average.MeasTypeChoice == 0)
        average.MeasType = 0;

    settings.BurstAverage.ExcludeFromStart = RealValue(table, 3, 15);
    settings.BurstAverage.ExcludeFromEnd = RealValue(table, 3, 16);
    settings.BurstAverage.TriggerDropout = RealValue(table, 6, 1);

    CRfPathSettings& rfPath = settings.RfPath;
    rfPath.FrequencyLocal = RealValue(table, 3, 9);
    rfPath.Attenuation.SetValue(RealValue(table, 3, 6));
    rfPath.Attenuation.GlobalAtt = RealValue(table, 3, 6);
    rfPath.Attenuation.AttenuationAllFreqs = true;
    rfPath.GammaCorrection.GammaCorrAllFreqs = true;
    rfPath.GammaCorrection.GammaCorrectionEnabled = IsEven(table, 3, 26);
    rfPath.GammaCorrection.GammaCorrMagnitudeLocal = RealValue(table, 3, 24);
    rfPath.GammaCorrection.GammaCorrPhaseLocal = RealValue(table, 3, 25);
    rfPath.SParameter.ApplySparam = IsEven(table, 3, 23);
    rfPath.SParameter.SParamCorr = IntegerValue(table, 3, 31);
    rfPath.Range.RangeAutocross = RealValue(table, 3, 14);
    rfPath.Range.RangingAutoManual = IsEven(table, 3, 13);
    rfPath.Range.RangeManual = IntegerValue(table, 3, 12);
    rfPath.VideoBandwidth = MapBitCodeA(IntegerValue(table, 2, 1));

    settings.Statistics.SampWinLen = RealValue(table, 14, 2);
    settings.EquivalentSamplingMode = IntegerValue(table, 7, 18) == 2;

    CTriggerParams& trigger = settings.Trigger;
    trigger.TriggerDropout = RealValue(table, 9, 16);
    trigger.TriggerHoldoff = RealValue(table, 9, 10);
    trigger.TriggerHysteresis = RealValue(table, 9, 15);
    trigger.TriggerDelay = RealValue(table, 9, 8);
    trigger.TriggerLevel = RealValue(table, 9, 12);
    trigger.TriggerSlope = (IntegerValue(table, 9, 13) & 1) != 0;
    // The source in force is held as its choice bit. Only a source a channel
    // triggers from is taken over: a sensor on its immediate trigger (or on
    // hold or the bus) is in the state its last measurement kind or its reset
    // left it in, which says nothing of the channel's trigger.
    switch (IntegerValue(table, 9, 14))
    {
    case TRIGGER_CHOICE_INTERNAL:
    case TRIGGER_CHOICE_EXTERNAL:
        trigger.TriggerSource = MapBitCodeB(IntegerValue(table, 9, 14));
        break;
    case TRIGGER_CHOICE_EXTERNAL2:
        trigger.TriggerSource = TRIGGER_SOURCE_EXTERNAL2;
        break;
    default:
        break;
    }

    settings.AveragingFilter.MaxTime = RealValue(table, 3, 18);
    settings.AveragingFilter.FixedNoiseContent = RealValue(table, 3, 21);
    settings.AveragingFilter.NormalOrFixed = IsEven(table, 3, 22);
}
