// A channel's table of sensor parameters: for every (group, parameter) pair
// whether the sensor supports it, its kind, default, current value, range and
// enumeration choices. Filled from the family defaults, the sensor's answers
// and its XML description; read by dialogs, the channel manager and the
// command builders.
//
// Acquisition threads write single entries while the GUI thread reads them,
// so every access takes the table's own lock; a reader always sees an entry
// as one writer left it. Notifications and channel updates caused by a value
// run after the lock is released (the channel updated may own this table).
#pragma once

#include "SensorParamEntry.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include <wx/string.h>

class ISensorParamNotificationSink;
class ISensorParamChannelLookup;

class CSensorParamTable
{
public:
    CSensorParamTable();

    CSensorParamTable(const CSensorParamTable&) = delete;
    CSensorParamTable& operator=(const CSensorParamTable&) = delete;

    // Where value answers are reported to; either may be null (nothing is
    // then notified or looked up). Set before sensors report.
    void SetServices(ISensorParamNotificationSink* sink, ISensorParamChannelLookup* channels);

    // Writers. Each ignores addresses outside the table, kinds other than the
    // ones it names, and non-finite numbers (sensor answers are outside input).

    // Kind 1: default and current value = defaultValue, choice mask stored.
    // The supported flag is not changed.
    void SetEnum(int group, int param, int kind, float defaultValue, uint32_t choiceMask);
    // Kind 5 or 8: default and current value, maximum, minimum (in that
    // argument order). The offset range (3,6) always ends as -99.999..99.999.
    void SetNumericRange(int group, int param, int kind, float defaultValue, float maximum, float minimum);
    // Masks of groups 1..199 become masks[g] for g < count, else 0; then every
    // supported flag of groups 1..199, parameters 1..49 is rebuilt from them.
    void SetGroupMasks(const uint32_t* masks, int count);
    // Answers during a measurement: kind and choice mask (kind 1), or kind
    // and range (8 and 5); default and current value stay.
    void SetEnumRaw(int group, int param, int kind, float ignored, uint32_t choiceMask);
    void SetNumericRangeRaw(int group, int param, int kind, float ignored, float maximum, float minimum);
    // Also tells the trace windows about (7,2) and (9,8).
    void SetRealRangeRaw(int group, int param, int kind, float ignored, float maximum, float minimum,
                         const wxString& channelName);
    // Kind 6 or 9: kind and current value; then the follow-up of the address
    // (notifications, trigger level, averaging count of the named channel).
    // The pulse results of a trace (group 16, numbers 8 to 26) come as one
    // set that the distal power (16,25) completes: they become current
    // together, and a result the sensor left out of the set reads as not a
    // number rather than as what an older trace gave.
    void SetValue(int group, int param, int kind, float value, const wxString& channelName);
    // The end of a trace's results: a pulse set begun and not completed
    // (a trace without a pulse sends no distal power) becomes current as it
    // is, and the window is told, without waiting for another trace.
    void EndPulseSet(const wxString& channelName);
    // Takes every entry and group mask of the other table (a table a sensor
    // was read into apart from its channel); the services stay.
    void CopyFrom(const CSensorParamTable& other);

    // Readers.
    bool IsSupported(int group, int param) const;
    // An out-of-range address gives an all-zero, unsupported entry.
    CSensorParamEntry GetEntry(int group, int param) const;
    uint32_t GetGroupMask(int group) const;

    // The second external trigger input: choice bit 32 ("EXT2") of (9,14).
    bool IsTriggerSourceExt2Supported() const;

    bool IsSupportedG2P1() const { return IsSupported(2, 1); }
    bool IsSupportedG3P17() const { return IsSupported(3, 17); }
    bool IsSupportedG4P4() const { return IsSupported(4, 4); }
    bool IsSupportedG4P5() const { return IsSupported(4, 5); }
    bool IsSupportedG5P3() const { return IsSupported(5, 3); }
    bool IsSupportedG6P2() const { return IsSupported(6, 2); }
    bool IsSupportedG7P18() const { return IsSupported(7, 18); }
    bool IsSupportedG9P18() const { return IsSupported(9, 18); }
    bool IsSupportedG16P1() const { return IsSupported(16, 1); }

    // Range readers: the supported flag is returned; an unsupported entry
    // yields a fixed fallback range so that an entry field always has limits.
    bool GetRangeG3P6(double& minimum, double& maximum) const;
    bool GetRangeG3P9(double& minimum, double& maximum) const;
    bool GetRangeG3P14(double& minimum, double& maximum) const;
    bool GetRangeG3P15(double& minimum, double& maximum) const;
    bool GetRangeG3P16(double& minimum, double& maximum) const;
    bool GetRangeG3P18(double& minimum, double& maximum) const;
    // The fallback maximum is the set-up's number of time slots (the global
    // configuration's "NumOfTimeslots"), which the caller passes.
    bool GetRangeG3P20(double& minimum, double& maximum, int numOfTimeslots) const;
    bool GetRangeG3P21(double& minimum, double& maximum) const;
    bool GetRangeG3P24(double& minimum, double& maximum) const;
    bool GetRangeG3P25(double& minimum, double& maximum) const;
    bool GetRangeG4P1(double& minimum, double& maximum) const;
    bool GetRangeG6P1(double& minimum, double& maximum) const;
    bool GetRangeG9P8(double& minimum, double& maximum) const;
    bool GetRangeG9P10(double& minimum, double& maximum) const;
    bool GetRangeG9P15(double& minimum, double& maximum) const;
    bool GetRangeG9P16(double& minimum, double& maximum) const;
    bool GetRangeG14P2(double& minimum, double& maximum) const;
    // Trigger level range in dBm; the sensor reports it in W.
    bool GetLevelRangeG9P12(double& minimum, double& maximum) const;

    // The offset range every (3,6) range is limited to, in dB.
    static constexpr double OffsetRangeLimit = 99.999;

private:
    bool GetRange(int group, int param, double fallbackMinimum, double fallbackMaximum, double& minimum,
                  double& maximum) const;
    void OnTriggerLevel(float value, const wxString& channelName);
    void OnAverageCount(float value, const wxString& channelName);
    // With m_lock held: files one pulse result; true when a set became current.
    bool GatherPulseResult(int param, int kind, float value);
    // With m_lock held: makes the gathered set current; what it left out
    // reads as not a number.
    void TakePulseSet();

    // The pulse results of the set being received.
    struct SPulseResult
    {
        bool received = false;
        int kind = SENSOR_PARAM_UNSET;
        float value = 0.0f;
    };
    static constexpr int FirstPulseResult = 8;
    static constexpr int LastPulseResult = 26;
    static constexpr int PulseSetEnd = 25; // the distal power comes last

    mutable std::mutex m_lock;
    CSensorParamEntry m_entries[SENSOR_PARAM_GROUP_COUNT][SENSOR_PARAM_PARAM_COUNT];
    uint32_t m_groupMasks[SENSOR_PARAM_GROUP_COUNT];
    SPulseResult m_pulseSet[LastPulseResult + 1];
    // The number of the set's last result so far (0: none yet).
    int m_lastPulseResult = 0;
    std::atomic<ISensorParamNotificationSink*> m_sink{nullptr};
    std::atomic<ISensorParamChannelLookup*> m_channels{nullptr};
};
