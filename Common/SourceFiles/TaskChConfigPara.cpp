/*
 * Writes a channel's settings into XML blocks below the channel's element and reads them back.
 * Most blocks go through a shared field list, which a writer or a reader object walks, so names
 * and order cannot drift apart between the two directions. The RF path block is spelled out by
 * hand instead, because reading it also loads the correction files in a set order. A block that is
 * not there leaves its settings as they were, while an element missing from a block that is there
 * falls to the read default given with it. Writing below a null element does nothing.
 */
#include "TaskChConfigPara.h"

#include "ChannelSettings.h"
#include "TaskFileValues.h"
#include "VideoBandwidth.h"

#include <tinyxml.h>

#include <limits>

namespace
{
// The new block belongs to channelConfig once linked and must not be deleted by the caller. It is
// appended even if one of that name exists, and FindBlock takes the first, so write into a channel
// element that has no such blocks yet.
TiXmlElement* AppendBlock(TiXmlElement* channelConfig, const char* name)
{
    if (!channelConfig)
        return nullptr;
    TiXmlElement* block = new TiXmlElement(name);
    channelConfig->LinkEndChild(block);
    return block;
}

// Null for a null parent as well as for a missing block, so the readers need one test for both.
const TiXmlElement* FindBlock(const TiXmlElement* channelConfig, const char* name)
{
    return channelConfig ? channelConfig->FirstChildElement(name) : nullptr;
}

// Trigger sources: internal, external, immediate, second external.
constexpr std::initializer_list<int> TriggerSources = {0, 1, 2, 5};
// Output ports of a trigger master: EXT, EXT2.
constexpr std::initializer_list<int> TriggerMasterPorts = {1, 5};

// A block's field list names each field once, with its element, its read
// default and the values it admits. The writer and the reader walk the same
// list, so a block is read in the order it is written.
class CFieldWriter
{
public:
    explicit CFieldWriter(TiXmlElement* block) : m_block(block) {}
    // Lets a function create the object in an if condition and skip the whole field list when
    // there is no block.
    explicit operator bool() const { return m_block != nullptr; }

    // The unnamed last parameter is the read default. The writer ignores it but must accept it,
    // because the field lists make the same call on the writer and the reader.
    void Bool(const char* name, bool value, bool) { WriteBoolElement(m_block, name, value); }
    void Double(const char* name, double value, double) { WriteDoubleElement(m_block, name, value); }
    void Int(const char* name, int value, int) { WriteIntElement(m_block, name, value); }
    // Limits are not applied when writing: a value outside them is written as it stands, and it is
    // the reader that passes the limits on.
    void IntInRange(const char* name, int value, int, int, int) { WriteIntElement(m_block, name, value); }
    void IntInSet(const char* name, int value, int, std::initializer_list<int>)
    {
        WriteIntElement(m_block, name, value);
    }

private:
    TiXmlElement* m_block;
};

// Has the same method names and argument order as CFieldWriter, which is what lets one field list
// serve both. The value is a reference of deduced type, so a settings field can be of a type that
// the value read can be assigned to.
class CFieldReader
{
public:
    explicit CFieldReader(const TiXmlElement* block) : m_block(block) {}
    explicit operator bool() const { return m_block != nullptr; }

    template <class T>
    void Bool(const char* name, T& value, bool readDefault)
    {
        value = ReadBoolElement(m_block, name, readDefault);
    }
    template <class T>
    void Double(const char* name, T& value, double readDefault)
    {
        value = ReadDoubleElement(m_block, name, readDefault);
    }
    template <class T>
    void Int(const char* name, T& value, int readDefault)
    {
        value = ReadIntElement(m_block, name, readDefault);
    }
    template <class T>
    void IntInRange(const char* name, T& value, int readDefault, int minimum, int maximum)
    {
        value = ReadIntElementInRange(m_block, name, readDefault, minimum, maximum);
    }
    template <class T>
    void IntInSet(const char* name, T& value, int readDefault, std::initializer_list<int> allowed)
    {
        value = ReadIntElementInSet(m_block, name, readDefault, allowed);
    }

private:
    const TiXmlElement* m_block;
};

// TTrigger is deduced, so a list takes const settings from a writer and changeable ones from a
// reader. The strings are the element names in the file: after a rename, the element in files
// already written is no longer found and its default applies.
template <class TFields, class TTrigger>
void TriggerFields(TFields& fields, TTrigger& trigger)
{
    fields.Bool("TriggerMaster", trigger.TriggerMaster, false);
    // Admits 1 and 5, with 1 as the default; a default has to be a member of its own set.
    fields.IntInSet("TriggerMasterPort", trigger.TriggerMasterPort, 1, TriggerMasterPorts);
    fields.IntInRange("TriggerSync", trigger.TriggerSync, 0, 0, 2);
    fields.IntInSet("TriggerSource", trigger.TriggerSource, 0, TriggerSources);
    fields.Bool("TriggerSlope", trigger.TriggerSlope, true);
    fields.Double("TriggerDelay", trigger.TriggerDelay, 0.0);
    fields.Double("TriggerHoldoff", trigger.TriggerHoldoff, 0.0);
    fields.Double("TriggerHysteresis", trigger.TriggerHysteresis, 0.5);
    fields.Double("TriggerDropout", trigger.TriggerDropout, 2e-7);
    // The element may hold a level other than the one in the channel's settings, since
    // WriteTriggerConfig can put another in its place.
    fields.Double("TriggerLevel", trigger.TriggerLevel, 1e-4);
    fields.Bool("TriggerMode", trigger.TriggerMode, false);
    fields.Bool("TriggerLock", trigger.TriggerLock, false);
}

// Called with const settings when writing, so a writer method that took the value by changeable
// reference would not compile here.
template <class TFields, class TTiming>
void ContinuousAverageFields(TFields& fields, TTiming& timing)
{
    fields.Double("SamplingWindowLen", timing.SamplingWindowLen, 0.02);
    fields.Bool("SamplingFreq", timing.SamplingFreq, false);
    fields.Bool("Smoothing", timing.Smoothing, true);
    fields.Bool("AutoAverage", timing.AutoAverage, true);
    fields.Double("DutyCycleVal", timing.DutyCycleVal, 1.0);
    fields.Bool("DutyCycleEnable", timing.DutyCycleEnable, false);
    fields.Int("AverageCount", timing.AverageCount, 1024);
    fields.Int("AverageCountUser", timing.AverageCountUser, 1024);
    // Four steps, 1 to 4, with 3 as default; 0 is outside the range, unlike in MeasType below,
    // where it is the default.
    fields.IntInRange("AverageRes", timing.AverageRes, 3, 1, 4);
    fields.IntInRange("MeasType", timing.MeasType, 0, 0, 2);
}

template <class TFields, class TBurst>
void BurstAverageFields(TFields& fields, TBurst& burst)
{
    fields.Double("ExcludeFromStart", burst.ExcludeFromStart, 0.0);
    fields.Double("ExcludeFromEnd", burst.ExcludeFromEnd, 0.0);
    // The trigger block has an element of the same name with the default 2e-7. They do not clash,
    // as each is looked up within its own block.
    fields.Double("TriggerDropout", burst.TriggerDropout, 1e-6);
}

template <class TFields, class TFilter>
void AveragingFilterFields(TFields& fields, TFilter& filter)
{
    fields.Bool("NormalOrFixed", filter.NormalOrFixed, false);
    fields.Double("FixedNoiseContent", filter.FixedNoiseContent, 0.01);
    fields.Double("MaxTime", filter.MaxTime, 4.0);
}
} // namespace

// Writes the level held in the settings; the overload below takes one from the caller.
void CTaskChConfigPara::WriteAll(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    WriteAll(channelConfig, settings, settings.Trigger.TriggerLevel);
}

// The blocks are appended in this order, but the readers find them by name, so their order in the
// file does not matter. The level passed in reaches the trigger block alone.
void CTaskChConfigPara::WriteAll(TiXmlElement* channelConfig, const CChannelSettings& settings,
                                 double triggerLevel)
{
    WriteRFPathConfig(channelConfig, settings);
    WriteTriggerConfig(channelConfig, settings, triggerLevel);
    WriteContinuousAverageConfig(channelConfig, settings);
    WriteBurstAverageConfig(channelConfig, settings);
    WriteAveragingFilterConfig(channelConfig, settings);
    WriteStatisticsConfig(channelConfig, settings);
    WriteTraceConfig(channelConfig, settings);
}

// Drops the results, which are 0 from each reader here. Groups whose block is missing keep their
// values, so the caller should pass settings that already hold sensible ones.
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

// Must be kept in step with ReadRFPathConfig by hand: an element added here needs its line there
// too, with a default for files that lack it.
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
    // Goes through GetValue, the counterpart of the SetValue call in the reader.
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

// Reads the plain values first and loads the correction files last, since the loads depend on
// flags read here. Returns 0 for a missing block too, so the result does not tell whether anything
// was read.
int CTaskChConfigPara::ReadRFPathConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    const TiXmlElement* block = FindBlock(channelConfig, "RFPathConfig");
    if (!block)
        return 0;
    CRfPathSettings& path = settings.RfPath;
    CAttenuationCorrection& offset = path.Attenuation;
    CGammaCorrection& gamma = path.GammaCorrection;
    // The frequency is used again at the end for the gamma lookup, so it has to be read before
    // that.
    path.FrequencyLocal = ReadDoubleElement(block, "FrequencyLocal", 1e9);
    offset.GlobalAtt = ReadDoubleElement(block, "GlobalAtt", 0.0);
    offset.SetValue(ReadDoubleElement(block, "SensorAtt", 0.0));
    offset.AttenuationAllFreqs = ReadBoolElement(block, "AttenuationAllFreqs", false);
    // Held in a local until the other values are in; the setting changes just before the load. The
    // gamma path is handled the same way.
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
    // The default 2 is also the upper limit of the range.
    path.Range.RangeManual = ReadIntElementInRange(block, "RangeManual", 2, 0, 2);
    path.Range.RangeAutocross = ReadDoubleElement(block, "RangeAutocross", 0.0);

    offset.LocalAttFilePath = offsetPath;
    // With the flag set, the path is still stored, so a later write keeps it, but the file is not
    // loaded here.
    if (!offset.AttenuationAllFreqs)
        offset.LoadFile();
    gamma.GammaCorrFilePath = gammaPath;
    if (!gamma.GammaCorrAllFreqs)
        gamma.LoadFile();
    // The returned value is not used. The call has to stay behind the load, so that it works on
    // the gamma file just loaded and the channel's new frequency.
    gamma.GetValueAt(path.FrequencyLocal);
    return 0;
}

void CTaskChConfigPara::WriteTriggerConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    WriteTriggerConfig(channelConfig, settings, settings.Trigger.TriggerLevel);
}

// Changes the level in a copy, so the channel's own settings stay as they are: with 1e-4 in the
// settings and 2e-3 passed in, the file gets 2e-3 and the settings keep 1e-4.
void CTaskChConfigPara::WriteTriggerConfig(TiXmlElement* channelConfig, const CChannelSettings& settings,
                                           double triggerLevel)
{
    CTriggerParams trigger = settings.Trigger;
    trigger.TriggerLevel = triggerLevel;
    if (CFieldWriter fields{AppendBlock(channelConfig, "TriggerConfig")})
        TriggerFields(fields, trigger);
}

// Fills settings.Trigger in place. Given a block that holds just TriggerLevel, the other fields do
// not keep their old values but get the defaults from the list.
int CTaskChConfigPara::ReadTriggerConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    if (CFieldReader fields{FindBlock(channelConfig, "TriggerConfig")})
        TriggerFields(fields, settings.Trigger);
    return 0;
}

void CTaskChConfigPara::WriteContinuousAverageConfig(TiXmlElement* channelConfig,
                                                     const CChannelSettings& settings)
{
    if (CFieldWriter fields{AppendBlock(channelConfig, "ContinuousAverageConfig")})
        ContinuousAverageFields(fields, settings.ContinuousAverage);
}

// With no block the averaging settings stay untouched; with a block that lacks AverageRes, the
// default 3 is used.
int CTaskChConfigPara::ReadContinuousAverageConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    if (CFieldReader fields{FindBlock(channelConfig, "ContinuousAverageConfig")})
        ContinuousAverageFields(fields, settings.ContinuousAverage);
    return 0;
}

void CTaskChConfigPara::WriteBurstAverageConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    if (CFieldWriter fields{AppendBlock(channelConfig, "BurstAverageConfig")})
        BurstAverageFields(fields, settings.BurstAverage);
}

// Reads into settings.BurstAverage, so its TriggerDropout does not touch the one in
// settings.Trigger.
int CTaskChConfigPara::ReadBurstAverageConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    if (CFieldReader fields{FindBlock(channelConfig, "BurstAverageConfig")})
        BurstAverageFields(fields, settings.BurstAverage);
    return 0;
}

void CTaskChConfigPara::WriteAveragingFilterConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    if (CFieldWriter fields{AppendBlock(channelConfig, "AveragingFilterConfig")})
        AveragingFilterFields(fields, settings.AveragingFilter);
}

// Relies on the same list as the writer above, so a field added there is handled in both
// directions.
int CTaskChConfigPara::ReadAveragingFilterConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    if (CFieldReader fields{FindBlock(channelConfig, "AveragingFilterConfig")})
        AveragingFilterFields(fields, settings.AveragingFilter);
    return 0;
}

// A single value needs no shared list, but its name must match the one in ReadStatisticsConfig.
void CTaskChConfigPara::WriteStatisticsConfig(TiXmlElement* channelConfig, const CChannelSettings& settings)
{
    TiXmlElement* block = AppendBlock(channelConfig, "StatisticsConfig");
    if (block)
        WriteDoubleElement(block, "SampWinLen", settings.Statistics.SampWinLen);
}

int CTaskChConfigPara::ReadStatisticsConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    // A block without the element gives 0.0, whereas no block at all leaves the old length in
    // place.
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

// The value sits directly in the channel settings, not in a group of its own. A missing element
// passes true as the default; a missing block keeps the present mode.
int CTaskChConfigPara::ReadTraceConfig(const TiXmlElement* channelConfig, CChannelSettings& settings)
{
    if (const TiXmlElement* block = FindBlock(channelConfig, "TraceConfig"))
        settings.EquivalentSamplingMode = ReadBoolElement(block, "EquivalentSamplingMode", true);
    return 0;
}
