// A channel set up with known settings, and the command lists its sensor
// must receive for each start mode. The same lists serve the driver sensor
// and the VISA sensor: a VISA sensor gets no "SYST:SUT"/"SYST:RUT" and a
// device clear before "*RST".
#pragma once

#include "ChannelNode.h"
#include "GlobalConfig.h"
#include "MeasurementStartConfig.h"
#include "SensorConfigureHost.h"
#include "StatisticEntities.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace HvTest
{
using CommandList = std::vector<std::string>;

struct SStartCase
{
    const char* name;
    int mode;
    int traceTriggerMode;
    bool averaging; // trace averaging, or automatic averaging for modes 2-5
};

inline const std::vector<SStartCase>& StartCases()
{
    static const std::vector<SStartCase> cases = {
        {"TraceAuto", 1, 0, false},      {"TraceAutoAveraged", 1, 0, true},
        {"TraceNormal", 1, 1, false},    {"TraceNormalAveraged", 1, 1, true},
        {"TraceSingle", 1, 2, false},    {"TraceSingleAveraged", 1, 2, true},
        {"Continuous", 2, 0, false},     {"Burst", 3, 0, true},
        {"Gated", 4, 0, false},          {"Timeslot", 5, 0, false},
        {"Statistics", 6, 0, false},
    };
    return cases;
}

// The main window as the configuration sees it: no gated window is active.
class CTestSensorConfigureHost : public ISensorConfigureHost
{
public:
    const CGlobalConfig* GetGlobalConfig() override { return &Config; }
    int GetActiveGatedWindowGate() override { return 0; }
    bool IsMeasuring() override { return Measuring; }
    bool IsLeftMouseButtonDown() override { return MouseDown; }
    bool IsTriggerDialogOpen() override { return false; }
    HvZOR::CMessageStorage* GetSensorErrorStore() override { return Store; }

    CGlobalConfig Config;
    std::atomic<bool> Measuring{true};
    std::atomic<bool> MouseDown{false};
    HvZOR::CMessageStorage* Store = nullptr;
};

inline void SetUpGoldenNode(CChannelNode& node, int connectionType, uint32_t handle, int mode)
{
    node.ConnectionType = connectionType;
    node.SensorHandle = handle;
    node.RunState.MeasurementMode = mode;
    CChannelSettings& settings = node.Settings;
    CFrequencySettings::FrequencyIsGlobal = false;
    settings.RfPath.FrequencyLocal = 1.5e9;
    settings.RfPath.GammaCorrection.GammaCorrectionEnabled = false;
    settings.RfPath.SParameter.ApplySparam = false;
    settings.RfPath.Attenuation.AttenuationAllFreqs = true;
    settings.RfPath.Attenuation.GlobalAtt = 0.5;
    settings.RfPath.Range.RangingAutoManual = true;
    settings.RfPath.Range.RangeAutocross = -10.0;
    settings.Trigger.TriggerSource = 0;
    settings.Trigger.TriggerSlope = true;
    settings.Trigger.TriggerHoldoff = 1e-6;
    settings.Trigger.TriggerDropout = 2.5e-8;
    settings.Trigger.TriggerHysteresis = 0.5;
    settings.Trigger.TriggerLevel = 1e-4;
    settings.Trigger.TriggerDelay = 0.0;
    settings.Trigger.TriggerMode = false;
    settings.Trigger.TriggerMaster = false;
    settings.Trigger.TriggerSync = 0;
    settings.ContinuousAverage.SamplingWindowLen = 0.02;
    settings.AveragingFilter.NormalOrFixed = false;
    settings.AveragingFilter.MaxTime = 4.0;
    settings.BurstAverage.TriggerDropout = 1e-6;
    settings.BurstAverage.ExcludeFromStart = 2e-6;
    settings.BurstAverage.ExcludeFromEnd = 3e-6;
    settings.Statistics.SampWinLen = 0.0;
}

inline void SetUpGoldenStart(CMeasurementStartConfig& start, CUIStatisticMeasEntityContainer& statistics,
                             const SStartCase& startCase)
{
    start.TraceTime = 0.002;
    start.TraceOffsetTime = 1e-4;
    start.TracePoints = 500;
    start.TraceAveraging = startCase.averaging;
    start.TraceAverageCount = 16;
    start.TriggerLevel = 2e-4;
    start.TriggerDelay = 5e-6;
    start.PulseAnalysis = false;
    start.TriggerMode = startCase.traceTriggerMode;
    start.AutoAverage = startCase.averaging;
    start.AverageCount = 8;
    statistics.SensorParams.DistFunc = 0;
    start.Statistics = &statistics;
    start.StatisticsReferenceLevel = -20.0;
    start.StatisticsRange = 40.0;
    start.StatisticsPoints = 1000;
}

inline CGlobalConfig GoldenTimeslots()
{
    CGlobalConfig config;
    config.m_timeslotParams.NumOfTimeslots = 8;
    config.m_timeslotParams.NominalWidth = 1e-5;
    config.m_timeslotParams.ExcludeFromStart = 0.0;
    config.m_timeslotParams.ExcludeFromEnd = 0.0;
    config.m_timeslotParams.FenceActive = true;
    config.m_timeslotParams.FenceStart = 1e-6;
    config.m_timeslotParams.FenceLength = 2e-6;
    return config;
}

inline void Append(CommandList& list, const CommandList& more)
{
    list.insert(list.end(), more.begin(), more.end());
}

inline CommandList GoldenCorrections(bool withRange)
{
    CommandList list = {"SENS:FREQ 1.5e+09", "SENS:SGAM:CORR:STAT OFF", "SENS:CORR:SPD:STAT OFF",
                        "SENS:CORR:OFFS:STAT ON", "SENS:CORR:OFFS 0.5"};
    if (withRange)
        Append(list, {"SENS:RANG:AUTO ON", "SENS:RANG:CLEV -10"});
    return list;
}

inline CommandList GoldenAveraging(bool autoAverage)
{
    if (autoAverage)
        return {"SENS:AVER:COUN:AUTO ON", "SENS:AVER:TCON MOV", "SENS:AVER:COUN:AUTO:TYPE RES",
                "SENS:AVER:COUN:AUTO:MTIM 4", "SENS:AVER:COUN:AUTO:RES 3"};
    return {"SENS:AVER:COUN:AUTO OFF", "SENS:AVER:TCON MOV", "SENS:AVER:COUN 8"};
}

// The driver sensor's list.
inline CommandList GoldenStartCommands(const SStartCase& c)
{
    CommandList list = {"*RST"};
    const CommandList updateTimes = {"SYST:SUT 0.3", "SYST:RUT 0.3"};
    switch (c.mode)
    {
    case 1:
        Append(list, updateTimes);
        if (c.traceTriggerMode == 0)
            Append(list, {"TRIG:SOUR INT", "TRIG:SLOP POS", "TRIG:HOLD 1e-06", "TRIG:MAST:STAT OFF",
                          "TRIG:SYNC:STAT OFF", "TRIG:ATR:STAT ON"});
        else
            Append(list, {"TRIG:SOUR INT", "TRIG:SLOP POS", "TRIG:DTIM 2.5e-08", "TRIG:HOLD 1e-06",
                          "TRIG:HYST 0.5", "TRIG:MAST:STAT OFF", "TRIG:SYNC:STAT OFF", "TRIG:ATR:STAT OFF"});
        if (c.traceTriggerMode == 2)
            Append(list, {"INIT:CONT OFF", "ABOR"});
        Append(list, GoldenCorrections(true));
        Append(list, {c.averaging ? "SENS:TRAC:AVER:STAT ON" : "SENS:TRAC:AVER:STAT OFF", "SENS:TRAC:AVER:TCON MOV"});
        if (c.averaging)
            list.push_back("SENS:TRAC:AVER:COUN 16");
        Append(list, {"SENS:FUNC \"XTIM:POW\"", "SENS:TRAC:POIN 500", "SENS:TRAC:TIME 0.002",
                      "SENS:TRAC:OFFS:TIME 0.0001", "SENS:AUX RNDMAX", "TRIG:DEL 5e-06", "TRIG:ALEV:STAT ON",
                      "TRIG:LEV 0.0002", "TRIG:LEV?", c.traceTriggerMode == 2 ? "INIT:IMM" : "INIT:CONT ON"});
        return list;
    case 2:
        list.push_back("SENS:FUNC \"POW:AVG\"");
        Append(list, updateTimes);
        Append(list, GoldenCorrections(true));
        Append(list, {"TRIG:SOUR IMM", "SENS:AUX RNDMAX", "SENS:POW:AVG:APER 0.02", "SENS:CORR:DCYC:STAT OFF",
                      "SENS:POW:AVG:BUFF:STAT OFF", "SENS:AVER:STAT ON"});
        break;
    case 3:
        list.push_back("SENS:FUNC \"POW:BURS:AVG\"");
        Append(list, updateTimes);
        Append(list, GoldenCorrections(true));
        Append(list, {"TRIG:SOUR INT", "TRIG:ATR:STAT OFF", "TRIG:SLOP POS", "TRIG:LEV 0.0001",
                      "TRIG:DTIM 2.5e-08", "TRIG:HOLD 1e-06", "TRIG:HYST 0.5", "SENS:TIM:EXCL:STAR 2e-06",
                      "SENS:TIM:EXCL:STOP 3e-06", "SENS:POW:BURS:DTOL 1e-06", "SENS:AUX RNDMAX",
                      "SENS:AVER:STAT ON"});
        break;
    case 4:
    case 5:
        list.push_back("SENS:FUNC \"POW:TSL:AVG\"");
        Append(list, updateTimes);
        Append(list, GoldenCorrections(true));
        Append(list, {"TRIG:SOUR INT", "TRIG:ATR:STAT OFF", "TRIG:SLOP POS", "TRIG:LEV 0.0001", "TRIG:DEL 0",
                      "TRIG:DTIM 2.5e-08", "TRIG:HOLD 1e-06", "TRIG:HYST 0.5", "TRIG:MAST:STAT OFF"});
        // A gated start measures one slot; the fence of the frame applies.
        Append(list, {c.mode == 4 ? "SENS:POW:TSL:AVG:COUN 1" : "SENS:POW:TSL:AVG:COUN 8",
                      "SENS:POW:TSL:AVG:WIDT 1e-05", "SENS:TIM:EXCL:STAR 0", "SENS:TIM:EXCL:STOP 0",
                      "SENS:POW:TSL:EXCL:MID:OFFS:TIME 1e-06", "SENS:POW:TSL:EXCL:MID:TIME 2e-06",
                      "SENS:AUX RNDMAX", "SENS:AVER:STAT ON"});
        break;
    case 6:
        list.push_back("SENS:FUNC \"XPOW:CCDF\"");
        Append(list, updateTimes);
        Append(list, GoldenCorrections(false));
        Append(list, {"SENS:STAT:TIME 0", "SENS:STAT:OFFS:TIME 0", "SENS:STAT:EXCL:MID:TIME 0",
                      "SENS:STAT:EXCL:MID:OFFS:TIME 0", "SENS:TRAC:AVER:STAT ON", "SENS:TRAC:AVER:TCON MOV",
                      "SENS:TRAC:AVER:COUN 1", "TRIG:SOUR IMM", "SENS:STAT:SCAL:X:RLEV -20",
                      "SENS:STAT:SCAL:X:RANG 40", "SENS:STAT:SCAL:X:POIN 1000", "TRIG:LEV?", "INIT:CONT ON"});
        return list;
    default:
        return list;
    }
    Append(list, GoldenAveraging(c.averaging));
    if (c.mode == 5)
        list.push_back("SENS:AVER:COUN:AUTO:SLOT 1");
    Append(list, {"TRIG:LEV?", "INIT:CONT ON"});
    return list;
}

// The VISA sensor's list: the device clear the simulator logs before "*RST",
// and no update times.
inline CommandList VisaGolden(const CommandList& driverList)
{
    CommandList list;
    for (const std::string& command : driverList)
    {
        if (command.rfind("SYST:SUT ", 0) == 0 || command.rfind("SYST:RUT ", 0) == 0)
            continue;
        if (command == "*RST")
            list.push_back("<device clear>");
        list.push_back(command);
    }
    return list;
}

inline CommandList SplitLines(const std::string& text)
{
    CommandList lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
} // namespace HvTest
