#include "SensorText.h"

#include <gtest/gtest.h>

TEST(SensorText, ANameReachesTheChannelsInItsExactNarrowFormOrNotAtAll)
{
    const struct
    {
        wxString name;
        bool exact;
    } cases[] = {
        {wxS("A"), true},
        {wxS("Sensor 12,b"), true},
        {wxString(), true},
        // Outside ASCII: whatever form the channels hold it in reads back as the same name.
        {wxString::FromUTF8("K\xc3\xa4lte"), true},
        // No narrow form: "_" or "?" in its place would name another channel.
        {wxString(wxS("A")) + wxUniChar(0x4E2D), false},
        {wxString(wxS("A\0B"), 3), false},
    };
    for (const auto& c : cases)
    {
        std::string narrow = "stale";
        EXPECT_EQ(StringToSensorText(c.name, narrow), c.exact) << c.name.utf8_str().data();
        if (c.exact)
            EXPECT_EQ(SensorTextToString(narrow.c_str()), c.name);
        else
            EXPECT_TRUE(narrow.empty());
    }
}
