/*
 * Checks the conversions between the ways a video bandwidth is expressed: a setting from 1 to 4, a
 * record index one lower, a single choice bit and the text used for the sensor. One table drives
 * the conversions in both directions, and the other tests fix what values outside it give.
 */
#include "VideoBandwidth.h"

#include <gtest/gtest.h>

#include <string>

TEST(VideoBandwidthTest, TheThreeNumberingsAgree)
{
    const struct
    {
        int setting;
        unsigned choiceBit;
        // The two spellings differ for setting 4, "KHz" for display and "kHz" for the sensor, so
        // one cannot replace the other.
        const char* displayName;
        const char* sensorText;
        double period;
    } rows[] = {
        {1, 1, "FULL", "FULL", 1.25e-8},
        {2, 2, "5 MHz", "5 MHz", 2.5e-8},
        {3, 4, "1.5 MHz", "1.5 MHz", 1e-7},
        {4, 8, "300 KHz", "300 kHz", 4e-7},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.setting);
        const CVideoBandwidthScale& byIndex = VideoBandwidthScaleRecord(row.setting - 1);
        EXPECT_EQ(byIndex.name, row.displayName);
        EXPECT_EQ(byIndex.timeValue, row.period);
        // Compares addresses: both lookups have to return the same record, not an equal copy.
        // Setting 3, for example, is index 2 and bit 4.
        EXPECT_EQ(&VideoBandwidthScaleRecordForSetting(row.setting), &byIndex);
        EXPECT_EQ(VideoBandwidthChoiceBitFromSetting(row.setting), row.choiceBit);
        EXPECT_EQ(VideoBandwidthSettingFromChoiceBit(row.choiceBit), row.setting);
        EXPECT_STREQ(VideoBandwidthSensorText(row.setting), row.sensorText);
        EXPECT_EQ(VideoBandwidthChoiceBitFromSensorText(row.sensorText), row.choiceBit);
    }
}

TEST(VideoBandwidthTest, OutOfRangeValuesFallBackToFull)
{
    for (int index : {-1, 4, 7})
        EXPECT_EQ(VideoBandwidthScaleRecord(index).name, "FULL") << index;
    for (int setting : {-1, 0, 5})
    {
        EXPECT_EQ(VideoBandwidthScaleRecordForSetting(setting).name, "FULL") << setting;
        // The record lookup falls back to FULL, but bit and text report a bad setting as 0 and
        // null, so callers must check the text before using it.
        EXPECT_EQ(VideoBandwidthChoiceBitFromSetting(setting), 0u) << setting;
        EXPECT_EQ(VideoBandwidthSensorText(setting), nullptr) << setting;
    }
    // Bit 3 combines two choices and 16 lies beyond the last one. The off bit has no setting of
    // its own and also gives 1.
    for (unsigned bit : {0u, 3u, 16u, VideoBandwidthChoiceBitOff})
        EXPECT_EQ(VideoBandwidthSettingFromChoiceBit(bit), 1) << bit;
}

TEST(VideoBandwidthTest, SensorTextsCompareExactly)
{
    EXPECT_EQ(VideoBandwidthChoiceBitFromSensorText("OFF"), VideoBandwidthChoiceBitOff);
    // The list type is spelled out because it cannot be deduced from string literals mixed with
    // nullptr. Case, spacing and quotes all count, so even the display spelling "300 KHz" gives 0.
    for (const char* text :
         std::initializer_list<const char*>{"full", "300 KHz", "5MHz", "\"FULL\"", "", nullptr})
        EXPECT_EQ(VideoBandwidthChoiceBitFromSensorText(text), 0u) << (text ? text : "(null)");
}
