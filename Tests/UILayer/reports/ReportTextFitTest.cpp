// Fitting printout texts to the page: columns widened where the page has
// room and shared where it has not, and fonts shrunk until a text fits.
#include "ReportTextFit.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
TEST(ReportTextFitTest, ColumnsTakeWhatTheirTextsNeedWithinTheWidth)
{
    struct SCase
    {
        const char* name;
        std::vector<SReportColumn> columns;
        double available;
        std::vector<double> expected;
    };
    const SCase cases[] = {
        {"every text fits its column", {{25, 20}, {45, 30}, {45, 0}}, 190, {25, 45, 45}},
        {"wider texts widen their columns", {{25, 27}, {45, 52}}, 190, {27, 52}},
        // 221 mm wanted in 189: the two columns with room to spare (35 and
        // 45 mm) give up the 32 mm in proportion.
        {"columns with room to spare narrow", {{25, 27}, {45, 52}, {45, 52}, {45, 10}, {45, 0}}, 189,
         {27, 52, 52, 31, 27}},
        // 267 mm needed in 189: the label keeps its 27 mm, the four values
        // share the 162 mm left.
        {"needs beyond the width are shared", {{25, 27}, {45, 60}, {45, 70}, {45, 60}, {45, 50}}, 189,
         {27, 40.5, 40.5, 40.5, 40.5}},
        {"a small need among large ones is met", {{45, 200}, {34, 5}, {34, 200}}, 100, {47.5, 5, 47.5}},
        {"no width at all", {{25, 27}, {45, 52}}, 0, {0, 0}},
    };
    for (const SCase& test : cases)
    {
        const std::vector<double> widths = FitReportColumns(test.columns, test.available);
        ASSERT_EQ(widths.size(), test.expected.size()) << test.name;
        for (size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], test.expected[i], 1e-9) << test.name << ", column " << i;
        EXPECT_LE(std::accumulate(widths.begin(), widths.end(), 0.0), std::max(test.available, 0.0) + 1e-9)
            << test.name;
    }
    EXPECT_TRUE(FitReportColumns({}, 190).empty());
}

TEST(ReportTextFitTest, TextsTooWideForTheirColumnAreSetSmallerUntilTheyFit)
{
    ASSERT_TRUE(HvTest::HasDisplay());
    const wxFont font = wxFontInfo(8).Family(wxFONTFAMILY_SWISS);
    const wxString sensor = wxS("B = KYL4PN,555001,Network (VISA)");
    const double width = ReportTextWidth(font, sensor);
    EXPECT_GT(width, 45.0) << "wider than a value column at 8 points";
    EXPECT_GT(ReportTextWidth(font.Bold(), sensor), width);

    // A text that fits keeps its font.
    EXPECT_EQ(FitReportFont(font, {sensor, wxS("16")}, width).GetPointSize(), 8);
    // One that does not is set in the largest size at which all fit.
    const wxFont fitted = FitReportFont(font, {wxS("16"), sensor}, 45.0);
    EXPECT_LT(fitted.GetPointSize(), 8);
    EXPECT_LE(ReportTextWidth(fitted, sensor), 45.0);
    wxFont larger = fitted;
    larger.SetPointSize(fitted.GetPointSize() + 1);
    EXPECT_GT(ReportTextWidth(larger, sensor), 45.0);
    EXPECT_TRUE(fitted.GetWeight() == font.GetWeight() && fitted.GetFamily() == font.GetFamily());
    // A width nothing fits gives the smallest readable size, not none.
    EXPECT_EQ(FitReportFont(font, {sensor}, 1.0).GetPointSize(), 5);
}
} // namespace
