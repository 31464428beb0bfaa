#include "SensorParamTable.h"

#include "HVLog.h"
#include "SensorParamServices.h"
#include "UnitConversion.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
bool AllFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Truncates toward zero like a C cast, but saturates instead of overflowing.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

CSensorParamTable::CSensorParamTable()
{
    std::fill(std::begin(m_groupMasks), std::end(m_groupMasks), 0u);
}

void CSensorParamTable::SetServices(ISensorParamNotificationSink* sink, ISensorParamChannelLookup* channels)
{
    m_sink.store(sink);
    m_channels.store(channels);
}

void CSensorParamTable::SetEnum(int group, int param, int kind, float defaultValue, uint32_t choiceMask)
{
    if (!IsSensorParamAddress(group, param) || kind != SENSOR_PARAM_ENUM || !std::isfinite(defaultValue))
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    CSensorParamEntry& entry = m_entries[group][param];
    entry.m_kind = kind;
    entry.m_default = defaultValue;
    entry.m_currentValue = defaultValue;
    entry.m_choiceMask = choiceMask;
}

void CSensorParamTable::SetNumericRange(int group, int param, int kind, float defaultValue, float maximum,
                                        float minimum)
{
    if (!IsSensorParamAddress(group, param))
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    CSensorParamEntry& entry = m_entries[group][param];
    if ((kind == SENSOR_PARAM_REAL_RANGE || kind == SENSOR_PARAM_INT_RANGE) &&
        AllFinite({defaultValue, maximum, minimum}))
    {
        entry.m_kind = kind;
        entry.m_default = defaultValue;
        entry.m_currentValue = defaultValue;
        entry.m_maximum = maximum;
        entry.m_minimum = minimum;
    }
    // The offset is limited to +-99.999 dB whatever the source says.
    if (group == 3 && param == 6)
    {
        entry.m_minimum = -OffsetRangeLimit;
        entry.m_maximum = OffsetRangeLimit;
    }
}

void CSensorParamTable::SetGroupMasks(const uint32_t* masks, int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int group = 1; group < SENSOR_PARAM_GROUP_COUNT; ++group)
        m_groupMasks[group] = (masks != nullptr && group < count) ? masks[group] : 0u;

    for (int group = 1; group < SENSOR_PARAM_GROUP_COUNT; ++group)
    {
        for (int param = 1; param < SENSOR_PARAM_PARAM_COUNT; ++param)
        {
            // A mask carries 32 parameters; parameters 33 to 49 take the bits
            // of parameters 1 to 17 again.
            const int bit = (param - 1) % SENSOR_PARAM_MASK_BITS;
            m_entries[group][param].m_supported = ((m_groupMasks[group] >> bit) & 1u) != 0;
        }
    }
}

void CSensorParamTable::SetEnumRaw(int group, int param, int kind, float /*ignored*/, uint32_t choiceMask)
{
    if (!IsSensorParamAddress(group, param) || kind != SENSOR_PARAM_ENUM)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    CSensorParamEntry& entry = m_entries[group][param];
    entry.m_kind = kind;
    entry.m_choiceMask = choiceMask;
}

void CSensorParamTable::SetNumericRangeRaw(int group, int param, int kind, float /*ignored*/, float maximum,
                                           float minimum)
{
    if (!IsSensorParamAddress(group, param) || kind != SENSOR_PARAM_INT_RANGE ||
        !AllFinite({maximum, minimum}))
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    CSensorParamEntry& entry = m_entries[group][param];
    entry.m_kind = kind;
    entry.m_maximum = maximum;
    entry.m_minimum = minimum;
}

void CSensorParamTable::SetRealRangeRaw(int group, int param, int kind, float /*ignored*/, float maximum,
                                        float minimum, const wxString& channelName)
{
    if (!IsSensorParamAddress(group, param) || kind != SENSOR_PARAM_REAL_RANGE ||
        !AllFinite({maximum, minimum}))
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        CSensorParamEntry& entry = m_entries[group][param];
        entry.m_kind = kind;
        entry.m_maximum = maximum;
        entry.m_minimum = minimum;
    }
    ISensorParamNotificationSink* sink = m_sink.load();
    if (sink == nullptr)
        return;
    if (group == 7 && param == 2)
        sink->PostTraceWindowUpdate();
    else if (group == 9 && param == 8)
        sink->NotifyOnTraceSensorUpdate(channelName);
}

void CSensorParamTable::SetValue(int group, int param, int kind, float value, const wxString& channelName)
{
    if (group >= SENSOR_PARAM_GROUP_COUNT || param >= SENSOR_PARAM_PARAM_COUNT)
        return;
    if (group < 0 || param < 0)
    {
        HVLog::Info("ERROR: Unsupported group Id %d or Param Id %d.", group, param);
        return;
    }
    if ((kind != SENSOR_PARAM_REAL_VALUE && kind != SENSOR_PARAM_INT_VALUE) || !std::isfinite(value))
        return;
    const bool pulseResult = group == 16 && param >= FirstPulseResult && param <= LastPulseResult;
    bool pulseSetComplete = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (pulseResult)
        {
            pulseSetComplete = GatherPulseResult(param, kind, value);
        }
        else
        {
            CSensorParamEntry& entry = m_entries[group][param];
            entry.m_kind = kind;
            entry.m_currentValue = value;
        }
    }

    ISensorParamNotificationSink* sink = m_sink.load();
    if (pulseResult)
    {
        if (pulseSetComplete && sink != nullptr)
            sink->PostTextToActiveWindow(channelName);
    }
    else if (group == 9 && param == 8)
    {
        if (sink != nullptr)
            sink->NotifyOnTraceSensorUpdate(channelName);
    }
    else if (group == 9 && param == 12)
    {
        OnTriggerLevel(value, channelName);
    }
    else if (group == 3 && param == 1)
    {
        OnAverageCount(value, channelName);
    }
    else if (group == 8 && param == 5)
    {
        if (sink != nullptr)
            sink->NotifyOnNumericalSensorUpdate(channelName);
    }
}

bool CSensorParamTable::GatherPulseResult(int param, int kind, float value)
{
    if (param == PulseSetEnd)
    {
        m_pulseSet[param] = SPulseResult{true, kind, value};
        TakePulseSet();
        return true;
    }
    // A set comes in ascending numbers, its distal power last. A trace
    // without a pulse ends its set without the distal power: a number below
    // the last one received begins the next trace's set, so the one gathered
    // so far becomes current as it is. (A number that comes again at once
    // only renews its value.)
    const bool nextSetBegins = param < m_lastPulseResult;
    if (nextSetBegins)
        TakePulseSet();
    m_pulseSet[param] = SPulseResult{true, kind, value};
    m_lastPulseResult = param;
    return nextSetBegins;
}

void CSensorParamTable::EndPulseSet(const wxString& channelName)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_lastPulseResult == 0)
            return;
        TakePulseSet();
    }
    if (ISensorParamNotificationSink* sink = m_sink.load())
        sink->PostTextToActiveWindow(channelName);
}

void CSensorParamTable::TakePulseSet()
{
    for (int number = FirstPulseResult; number <= LastPulseResult; ++number)
    {
        SPulseResult& result = m_pulseSet[number];
        CSensorParamEntry& entry = m_entries[16][number];
        entry.m_kind = result.received ? result.kind : SENSOR_PARAM_REAL_VALUE;
        entry.m_currentValue = result.received ? result.value : std::nan("");
        result = SPulseResult();
    }
    m_lastPulseResult = 0;
}

void CSensorParamTable::CopyFrom(const CSensorParamTable& other)
{
    if (&other == this)
        return;
    std::scoped_lock guard(m_lock, other.m_lock);
    std::copy(&other.m_entries[0][0],
              &other.m_entries[0][0] + SENSOR_PARAM_GROUP_COUNT * SENSOR_PARAM_PARAM_COUNT, &m_entries[0][0]);
    std::copy(std::begin(other.m_groupMasks), std::end(other.m_groupMasks), std::begin(m_groupMasks));
}

void CSensorParamTable::OnTriggerLevel(float value, const wxString& channelName)
{
    ISensorParamChannelLookup* channels = m_channels.load();
    ISensorParamChannel* channel =
        channels != nullptr ? channels->FindConnectedChannel(channelName) : nullptr;
    if (channel == nullptr)
        return;
    channel->StoreTriggerLevel(value);
    if (ISensorParamNotificationSink* sink = m_sink.load())
        sink->NotifyOnTriggerLevelChange(channelName);
}

void CSensorParamTable::OnAverageCount(float value, const wxString& channelName)
{
    ISensorParamChannelLookup* channels = m_channels.load();
    ISensorParamChannel* channel =
        channels != nullptr ? channels->FindConnectedChannel(channelName) : nullptr;
    if (channel == nullptr)
        return;
    // Limited to the channel's own averaging range: lowered to its maximum,
    // then raised to its minimum.
    const CSensorParamEntry range = channel->GetParamTable().GetEntry(3, 1);
    int count = TruncateToInt(value);
    count = std::min(count, TruncateToInt(range.m_maximum));
    count = std::max(count, TruncateToInt(range.m_minimum));
    channel->StoreAverageCount(count);
    if (ISensorParamNotificationSink* sink = m_sink.load())
        sink->ForwardSensorParamToActiveWindow(channelName);
}

bool CSensorParamTable::IsSupported(int group, int param) const
{
    if (!IsSensorParamAddress(group, param))
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries[group][param].m_supported;
}

CSensorParamEntry CSensorParamTable::GetEntry(int group, int param) const
{
    if (!IsSensorParamAddress(group, param))
        return CSensorParamEntry();
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries[group][param];
}

uint32_t CSensorParamTable::GetGroupMask(int group) const
{
    if (group < 0 || group >= SENSOR_PARAM_GROUP_COUNT)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_groupMasks[group];
}

bool CSensorParamTable::IsTriggerSourceExt2Supported() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return (m_entries[9][14].m_choiceMask & 32u) != 0;
}

bool CSensorParamTable::GetRange(int group, int param, double fallbackMinimum, double fallbackMaximum,
                                 double& minimum, double& maximum) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const CSensorParamEntry& entry = m_entries[group][param];
    if (!entry.m_supported)
    {
        minimum = fallbackMinimum;
        maximum = fallbackMaximum;
        return false;
    }
    minimum = entry.m_minimum;
    maximum = entry.m_maximum;
    return true;
}

bool CSensorParamTable::GetRangeG3P6(double& minimum, double& maximum) const
{
    return GetRange(3, 6, -OffsetRangeLimit, OffsetRangeLimit, minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P9(double& minimum, double& maximum) const
{
    return GetRange(3, 9, 0.0, 1e11, minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P14(double& minimum, double& maximum) const
{
    return GetRange(3, 14, -20.0, 0.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P15(double& minimum, double& maximum) const
{
    return GetRange(3, 15, 0.0, 10.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P16(double& minimum, double& maximum) const
{
    return GetRange(3, 16, 0.0, 0.0000512, minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P18(double& minimum, double& maximum) const
{
    return GetRange(3, 18, 0.01, 999.99, minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P20(double& minimum, double& maximum, int numOfTimeslots) const
{
    return GetRange(3, 20, 1.0, static_cast<double>(numOfTimeslots), minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P21(double& minimum, double& maximum) const
{
    return GetRange(3, 21, 0.0001, 1.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P24(double& minimum, double& maximum) const
{
    return GetRange(3, 24, 0.0, 1.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG3P25(double& minimum, double& maximum) const
{
    return GetRange(3, 25, -360.0, 360.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG4P1(double& minimum, double& maximum) const
{
    return GetRange(4, 1, 0.00001, 0.3, minimum, maximum);
}

bool CSensorParamTable::GetRangeG6P1(double& minimum, double& maximum) const
{
    return GetRange(6, 1, 0.0, 0.3, minimum, maximum);
}

bool CSensorParamTable::GetRangeG9P8(double& minimum, double& maximum) const
{
    return GetRange(9, 8, 0.005, 100.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG9P10(double& minimum, double& maximum) const
{
    return GetRange(9, 10, 0.0, 10.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG9P15(double& minimum, double& maximum) const
{
    return GetRange(9, 15, 0.0, 10.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG9P16(double& minimum, double& maximum) const
{
    return GetRange(9, 16, 0.0, 10.0, minimum, maximum);
}

bool CSensorParamTable::GetRangeG14P2(double& minimum, double& maximum) const
{
    return GetRange(14, 2, 0.00001, 0.3, minimum, maximum);
}

bool CSensorParamTable::GetLevelRangeG9P12(double& minimum, double& maximum) const
{
    if (!GetRange(9, 12, -30.0, 10.0, minimum, maximum))
        return false;
    minimum = ConvertWattToDbm(minimum);
    maximum = ConvertWattToDbm(maximum);
    return true;
}
