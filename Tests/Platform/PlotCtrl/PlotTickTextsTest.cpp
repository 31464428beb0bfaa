// The tick texts of the plot panel: neighbouring ticks never read the same,
// however narrow the range and however far from zero it lies.
#include "PlotCtrl/PlotCtrl.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlotTickTextsTest, NeighbouringTicksDifferAndUseNoMoreDigitsThanNeeded)
{
    struct SCase
    {
        double low;
        double high;
        std::vector<wxString> expected;
    };
    const SCase cases[] = {
        // An ordinary range keeps the short form.
        {0.0, 10.0, {"0", "2.5", "5", "7.5", "10"}},
        {-60.0, 20.0, {"-60", "-40", "-20", "0", "20"}},
        // Values around 5.05e-05 that the short form shows alike.
        {5.049e-05, 5.051e-05, {"5.049e-05", "5.0495e-05", "5.05e-05", "5.0505e-05", "5.051e-05"}},
        // A tick at zero within rounding reads as zero.
        {-0.3, 0.3, {"-0.3", "-0.15", "0", "0.15", "0.3"}},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(wxPlotTickTexts(test.low, test.high, 5), test.expected) << test.low << " .. " << test.high;
}

TEST(PlotTickTextsTest, AFlatRangeAndNoTicksGiveWhatCanBeShown)
{
    // Equal ends cannot differ: the texts are given all the same, not looped on.
    EXPECT_EQ(wxPlotTickTexts(1.0, 1.0, 3), (std::vector<wxString>{"1", "1", "1"}));
    EXPECT_TRUE(wxPlotTickTexts(0.0, 1.0, 0).empty());
    EXPECT_EQ(wxPlotTickTexts(2.0, 4.0, 1), (std::vector<wxString>{"2"}));
}
} // namespace
