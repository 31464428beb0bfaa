// The tick texts of the plot panel: neighbouring ticks never read the same,
// however narrow the range and however far from zero it lies; the value axis
// stands at multiples of a round step and reads at that step's resolution.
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

TEST(PlotTickTextsTest, ValueAxisTicksAtRoundStepsReadAtTheStepsResolution)
{
    struct SCase
    {
        const char* name;
        double min;
        double max;
        double step;
        std::vector<wxString> expected;
    };
    const SCase cases[] = {
        {"dBm readings over tens of dB", -23.4, 1.2, 5.0, {"-25", "-20", "-15", "-10", "-5", "0", "5"}},
        {"a few dB", -11.7, -9.3, 0.5, {"-12.0", "-11.5", "-11.0", "-10.5", "-10.0", "-9.5", "-9.0"}},
        // A flat reading around -10 dBm (its last digits only move): the
        // axis spans a thousandth of the value, not the digits' noise.
        {"a flat reading", -10.0000151, -9.9999849, 0.005, {"-10.010", "-10.005", "-10.000", "-9.995", "-9.990"}},
        // Too many decimals for the fixed form: as many significant digits
        // as the step needs.
        {"watts", 1.02e-5, 1.11e-5, 2e-7, {"1.02e-05", "1.04e-05", "1.06e-05", "1.08e-05", "1.1e-05", "1.12e-05"}},
        {"an equal pair", 4.0, 4.0, 0.2, {"3.6", "3.8", "4.0", "4.2", "4.4"}},
        {"around zero", -0.3, 0.3, 0.2, {"-0.4", "-0.2", "0.0", "0.2", "0.4"}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        const wxPlotScale scale = wxPlotNiceScale(test.min, test.max, 5);
        EXPECT_NEAR(scale.step, test.step, test.step * 1e-9);
        EXPECT_LE(scale.low, test.min);
        EXPECT_GE(scale.high, test.max);
        const std::vector<wxString> texts = wxPlotScaleTexts(scale);
        EXPECT_EQ(texts, test.expected);
        // Every text reads its tick to the step, no more digits than that.
        for (size_t i = 0; i < texts.size(); ++i)
        {
            double value = 0.0;
            ASSERT_TRUE(texts[i].ToCDouble(&value)) << texts[i];
            EXPECT_NEAR(value, scale.GetTick(static_cast<int>(i)), scale.step * 1e-6) << texts[i];
            EXPECT_LE(texts[i].length(), 10u) << texts[i];
        }
    }
}
} // namespace
