// The seven setting blocks of a channel's "ChannelConfig" element in a task
// file, written from and read into the channel's settings: "RFPathConfig",
// "TriggerConfig", "ContinuousAverageConfig", "BurstAverageConfig",
// "AveragingFilterConfig", "StatisticsConfig", "TraceConfig", in that order.
//
// A writer appends its block to "ChannelConfig". A reader takes the first
// child of that name: without one the settings stay as they are; otherwise
// every field is set, from its element or from the block's read default
// (which may differ from the field's initial value). A value outside the
// set a field admits also takes the read default. Reading only stores
// values (and lets the correction records load their files); nothing is sent
// to a sensor.
//
// GUI thread only.
#pragma once

class CChannelSettings;
class TiXmlElement;

class CTaskChConfigPara
{
public:
    virtual ~CTaskChConfigPara() = default;

    // All seven blocks, in order.
    void WriteAll(TiXmlElement* channelConfig, const CChannelSettings& settings);
    // With the trigger level the task sets in place of the settings' own
    // (which may hold a level the sensor found).
    void WriteAll(TiXmlElement* channelConfig, const CChannelSettings& settings, double triggerLevel);
    void ReadAll(const TiXmlElement* channelConfig, CChannelSettings& settings);

    void WriteRFPathConfig(TiXmlElement* channelConfig, const CChannelSettings& settings);
    void WriteTriggerConfig(TiXmlElement* channelConfig, const CChannelSettings& settings);
    void WriteTriggerConfig(TiXmlElement* channelConfig, const CChannelSettings& settings,
                            double triggerLevel);
    void WriteContinuousAverageConfig(TiXmlElement* channelConfig, const CChannelSettings& settings);
    void WriteBurstAverageConfig(TiXmlElement* channelConfig, const CChannelSettings& settings);
    void WriteAveragingFilterConfig(TiXmlElement* channelConfig, const CChannelSettings& settings);
    void WriteStatisticsConfig(TiXmlElement* channelConfig, const CChannelSettings& settings);
    void WriteTraceConfig(TiXmlElement* channelConfig, const CChannelSettings& settings);

    // Each returns 0. After its elements, "RFPathConfig" lets the offset
    // record load its file unless it uses the fixed value, the gamma record
    // its file unless it uses the local gamma, and computes the current gamma
    // at the channel's own frequency.
    int ReadRFPathConfig(const TiXmlElement* channelConfig, CChannelSettings& settings);
    int ReadTriggerConfig(const TiXmlElement* channelConfig, CChannelSettings& settings);
    int ReadContinuousAverageConfig(const TiXmlElement* channelConfig, CChannelSettings& settings);
    int ReadBurstAverageConfig(const TiXmlElement* channelConfig, CChannelSettings& settings);
    int ReadAveragingFilterConfig(const TiXmlElement* channelConfig, CChannelSettings& settings);
    int ReadStatisticsConfig(const TiXmlElement* channelConfig, CChannelSettings& settings);
    int ReadTraceConfig(const TiXmlElement* channelConfig, CChannelSettings& settings);
};
