/*
 * Builds a channel list from minimum and maximum pairs, clamps one frequency against it from the
 * first connected node on, and checks both the frequency, changed in place, and the returned flag.
 */
#include "ChannelFrequencyClamp.h"

#include "ChannelList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A list of connected channels with the given frequency ranges.
void AddChannels(CChannelList& list, const std::vector<std::pair<double, double>>& ranges)
{
    // Bit 9 - 1 of word 3 matches the 3 and 9 given to SetNumericRange below, so the two must
    // change together.
    uint32_t masks[4] = {0, 0, 0, 1u << (9 - 1)};
    // The type is the same for each channel, so the serial number alone tells them apart.
    int serial = 1;
    for (const auto& [minimum, maximum] : ranges)
    {
        CSensorIdentification identification;
        CSensorIdentification::CopyText(identification.SensorType, "KYL-18P");
        CSensorIdentification::CopyText(identification.SerialNumber, std::to_string(serial++).c_str());
        CChannelNode* node = list.AddOrMarkPresent(identification);
        node->SetConnected(true);
        node->ParamTable.SetGroupMasks(masks, 4);
        // The maximum goes in before the minimum, the reverse of the pair's order.
        node->ParamTable.SetNumericRange(3, 9, SENSOR_PARAM_REAL_RANGE, 1e9f, static_cast<float>(maximum),
                                         static_cast<float>(minimum));
    }
}
} // namespace

TEST(ChannelFrequencyClampTest, CommonFrequencyStaysInsideEveryChannelsRange)
{
    // Swapping the two separate ranges turns the result for 1.5e9 from 2e9 into 1e9, so list order
    // matters; an empty list must change nothing.
    const struct
    {
        std::vector<std::pair<double, double>> ranges;
        double frequency;
        double expected;
    } cases[] = {
        {{{10e6, 8e9}, {50e6, 18e9}}, 1e9, 1e9},   // inside both: unchanged
        {{{10e6, 8e9}, {50e6, 18e9}}, 20e6, 50e6}, // below the second's minimum
        {{{10e6, 8e9}, {50e6, 18e9}}, 10e9, 8e9},  // above the first's maximum
        {{{10e6, 1e9}, {2e9, 18e9}}, 1.5e9, 2e9},  // ranges apart: the last decides
        {{{2e9, 18e9}, {10e6, 1e9}}, 1.5e9, 1e9},  {{}, 1e9, 1e9},
    };
    for (const auto& row : cases)
    {
        CChannelList list;
        AddChannels(list, row.ranges);
        double frequency = row.frequency;
        const bool changed = ClampFrequencyToChannels(list.GetFirstConnectedNode(), frequency);
        // The limits pass through float, whose steps near 8e9 are 512 wide, hence the tolerance.
        EXPECT_NEAR(frequency, row.expected, 1e3) << row.frequency;
        EXPECT_EQ(changed, row.frequency != row.expected) << row.frequency;
    }
}
