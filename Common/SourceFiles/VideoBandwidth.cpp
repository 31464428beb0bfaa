#include "VideoBandwidth.h"

#include <cstring>

namespace
{
struct CVideoBandwidthEntry
{
    unsigned choiceBit;
    const char* sensorText;
};

// Indexed by setting - 1.
const CVideoBandwidthEntry g_entries[VideoBandwidthCount] = {
    {1, "FULL"},
    {2, "5 MHz"},
    {4, "1.5 MHz"},
    {8, "300 kHz"},
};

const CVideoBandwidthScale* ScaleRecords()
{
    // Built once, on first use, in index order.
    static const CVideoBandwidthScale records[VideoBandwidthCount] = {
        {"FULL", 1.25e-8},
        {"5 MHz", 2.5e-8},
        {"1.5 MHz", 1e-7},
        {"300 KHz", 4e-7},
    };
    return records;
}

bool IsSetting(int setting)
{
    return setting >= 1 && setting <= VideoBandwidthCount;
}
} // namespace

const CVideoBandwidthScale& VideoBandwidthScaleRecord(int index)
{
    if (index < 0 || index >= VideoBandwidthCount)
        index = 0;
    return ScaleRecords()[index];
}

const CVideoBandwidthScale& VideoBandwidthScaleRecordForSetting(int setting)
{
    return VideoBandwidthScaleRecord(IsSetting(setting) ? setting - 1 : 0);
}

int VideoBandwidthSettingFromChoiceBit(unsigned choiceBit)
{
    for (int setting = 2; setting <= VideoBandwidthCount; ++setting)
        if (g_entries[setting - 1].choiceBit == choiceBit)
            return setting;
    return VideoBandwidthSettingFull;
}

unsigned VideoBandwidthChoiceBitFromSetting(int setting)
{
    return IsSetting(setting) ? g_entries[setting - 1].choiceBit : 0;
}

const char* VideoBandwidthSensorText(int setting)
{
    return IsSetting(setting) ? g_entries[setting - 1].sensorText : nullptr;
}

unsigned VideoBandwidthChoiceBitFromSensorText(const char* text)
{
    if (!text)
        return 0;
    for (const CVideoBandwidthEntry& entry : g_entries)
        if (std::strcmp(entry.sensorText, text) == 0)
            return entry.choiceBit;
    if (std::strcmp(text, "OFF") == 0)
        return VideoBandwidthChoiceBitOff;
    return 0;
}
