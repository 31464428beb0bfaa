// The entry rules both configuration dialogs share and the math dialog's
// feed rules, without a dialog.
#include "NumericalConfigRules.h"
#include "UIContinuousNumericalMathDlg.h"
#include "UIValueFormatter.h"
#include "UnitTexts.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace NumericalConfigRules;

// A count goes to the nearest power of two, and a tie goes up: 5 becomes 4, while 3 and 6 lie
// halfway and become 4 and 8. The range has the last word, so the result need not be a power of
// two. 49999 is nearer to 65536 than to 32768 and ends at the maximum of 50000, whereas 40000 is
// nearer to 32768 and stays there.
TEST(NumericalConfigRulesTest, TypedCountsAreClampedAndRoundedToAPowerOfTwo)
{
    const struct
    {
        long typed;
        int minimum, maximum;
        int expected;
    } cases[] = {
        {6, 1, 65536, 8},
        {5, 1, 65536, 4},
        {3, 1, 65536, 4},
        {0, 1, 65536, 1},
        {-7, 1, 65536, 1},
        {70000, 1, 65536, 65536},
        // Unknown range (unbound or not connected): 1..65536, still rounded.
        {6, 0, 0, 8},
        {0, 0, 0, 1},
        {1000000, 0, 0, 65536},
        // Rounding up never passes the channel's maximum.
        {49999, 1, 50000, 50000},
        {40000, 1, 50000, 32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnteredAveragingCount(c.typed, c.minimum, c.maximum), c.expected)
            << c.typed << " in " << c.minimum << ".." << c.maximum;
}

// The rule gets the count before the arrow press and the count after it, one apart, and turns that
// step into a factor of two: 4 to 5 gives 8, and 8 to 7 gives 4. Equal numbers leave the count
// alone. Doubling 32768 under a maximum of 50000 gives 50000, and halving stops at 1. A range of
// 0..0 again behaves as 1..65536.
TEST(NumericalConfigRulesTest, ArrowsDoubleAndHalveTheCountWithinTheRange)
{
    const struct
    {
        int previous, stepped, minimum, maximum, expected;
    } cases[] = {
        {4, 5, 1, 65536, 8},
        {1, 2, 1, 65536, 2},
        {8, 7, 1, 65536, 4},
        {2, 1, 1, 65536, 1},
        {32768, 32769, 1, 50000, 50000},
        {65536, 65537, 1, 65536, 65536},
        {1, 0, 1, 65536, 1},
        {16, 16, 1, 65536, 16},
        {4, 5, 0, 0, 8},
        {2, 1, 0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SteppedAveragingCount(c.previous, c.stepped, c.minimum, c.maximum), c.expected)
            << c.previous << " -> " << c.stepped;
}

// One value per row goes through both clamps, because the two ranges differ for the same unit: 150
// dBm is cut to 140 as a reference but to 90 as a math limit. Zero watts is a valid reference,
// while a math limit is raised to 1e-15.
TEST(NumericalConfigRulesTest, ReferenceAndLimitRangesClampPerUnit)
{
    const struct
    {
        const wxChar* unit;
        double value;
        double reference;
        double mathLimit;
    } cases[] = {
        {UNIT_DBM, 150.0, 140.0, 90.0},     {UNIT_DBM, -150.0, -150.0, -120.0},
        {UNIT_DBUV, 300.0, 247.0, 196.99},  {UNIT_WATT, 0.0, 0.0, 1e-15},
        {UNIT_WATT, 2e12, 1e9, 9.99999e11}, {UNIT_DELTA_PERCENT, -150.0, -100.0, -100.0},
        {UNIT_DB, 250.0, 200.0, 200.0},     {UNIT_LINEAR, 1e30, 1e20, 1e20},
    };
    for (const auto& c : cases)
    {
        // Each clamp changes its argument in place, so each gets its own copy of the typed value.
        double reference = c.value;
        double limit = c.value;
        EXPECT_TRUE(ClampToReferenceRange(c.unit, reference));
        EXPECT_TRUE(ClampToMathLimitRange(c.unit, limit));
        EXPECT_DOUBLE_EQ(reference, c.reference) << c.unit;
        EXPECT_DOUBLE_EQ(limit, c.mathLimit) << c.unit;
    }
    // A unit without a range of its own is reported by false and the value is left as it was. This
    // differs from a known unit, where the result is true even if the clamp had to change the
    // number.
    double untouched = 5.0;
    EXPECT_FALSE(ClampToReferenceRange(wxS("SWR"), untouched));
    EXPECT_FALSE(ClampToMathLimitRange(wxS("%"), untouched));
    EXPECT_EQ(untouched, 5.0);
}

// Reading an entry and limiting it are separate steps. The read functions only convert text to a
// number, and the clamps tested above apply the range afterwards.
TEST(NumericalConfigRulesTest, EntriesConvertTypedUnitsAndRefuseNonFiniteNumbers)
{
    CUIValueFormatter formatter;
    double value = 7.0;
    EXPECT_TRUE(ReadUnitEntry(formatter, UNIT_DBM, wxS("1 mW"), value));
    // 1 mW is 0 dBm. The conversion goes through a logarithm, hence the tolerance instead of an
    // exact comparison.
    EXPECT_NEAR(value, 0.0, 1e-9);
    // 300 lies above the 247 allowed for a reference in this unit, yet it is read unchanged
    // because reading does not clamp.
    EXPECT_TRUE(ReadUnitEntry(formatter, UNIT_DBUV, wxS("300"), value));
    EXPECT_DOUBLE_EQ(value, 300.0);
    EXPECT_TRUE(ReadPlainEntry(formatter, wxS("-150"), value));
    EXPECT_DOUBLE_EQ(value, -150.0);
    for (const wxChar* text : {wxS("nan"), wxS("inf"), wxS("--5"), wxS("abc"), wxS("")})
    {
        // The 7.0 is a marker: a refused text must leave the caller's old value in place, for both
        // read functions.
        value = 7.0;
        EXPECT_FALSE(ReadUnitEntry(formatter, UNIT_DBM, text, value)) << text;
        EXPECT_FALSE(ReadPlainEntry(formatter, text, value)) << text;
        EXPECT_EQ(value, 7.0) << text;
    }
    // Beyond the double's range: the lowest or highest double, which the
    // entry's range then limits.
    for (const auto& [text, expected] :
         {std::make_pair(wxS("1e999"), DBL_MAX), std::make_pair(wxS("-1e999"), -DBL_MAX),
          std::make_pair(wxS("1e-999"), -DBL_MAX)})
    {
        // 1e-999 is too small for a double rather than too large, and it also reads as the lowest
        // double. A later clamp then puts it at the bottom of the range, for example -150 for a
        // dBm reference.
        value = 7.0;
        EXPECT_TRUE(ReadUnitEntry(formatter, UNIT_DBM, text, value)) << text;
        EXPECT_EQ(value, expected) << text;
        EXPECT_TRUE(ReadPlainEntry(formatter, text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

// The second argument is the index of the entry just chosen, which is compared with the other
// entries. With {0, 0, 5} entry 1 repeats entry 0 and conflicts; with {7, 7, 5} the repeated value
// is the one for none, which may occur any number of times.
TEST(NumericalConfigRulesTest, AnAuxValueIsChosenOnceAndNoneAnyNumberOfTimes)
{
    const int none = 7;
    const int minTwice[3] = {0, 0, 5};
    EXPECT_TRUE(AuxChoiceConflicts(minTwice, 1, none));
    const int noneTwice[3] = {7, 7, 5};
    EXPECT_FALSE(AuxChoiceConflicts(noneTwice, 1, none));
    const int distinct[3] = {2, 3, 5};
    EXPECT_FALSE(AuxChoiceConflicts(distinct, 2, none));
    // The limit itself is still allowed: two viewed of at most two is fine, three is not.
    EXPECT_TRUE(TooManyViewed(3, 2));
    EXPECT_FALSE(TooManyViewed(2, 2));
}

// A feed text is first looked up among the known names and otherwise read as a constant. Only Meas
// 1 and Meas 3 are registered here, so Meas 2 falls through to the constant reader and fails
// there.
TEST(MathFeedRulesTest, FeedPairsAndConstantsGiveTheirCodes)
{
    CUIValueFormatter formatter;
    CMathFeedRules rules;
    wxArrayString names;
    names.Add(wxS("Meas 1"));
    names.Add(wxS("Meas 3"));
    rules.SetFeedNames(names);
    const struct
    {
        const wxChar* x;
        const wxChar* y;
        int code;
    } cases[] = {
        {wxS("Meas 1"), wxS("Meas 1"), FEED_PAIR_SAME},
        {wxS("1"), wxS("2"), FEED_PAIR_TWO_CONSTANTS},
        {wxS("Meas 1"), wxS("None"), FEED_PAIR_SECOND_NONE},
        {wxS("Meas 1"), wxS("abc"), FEED_PAIR_UNREADABLE},
        {wxS("Meas 1"), wxS("2000"), FEED_PAIR_CONSTANT_RANGE},
        {wxS("Meas 1"), wxS("0"), FEED_PAIR_CONSTANT_RANGE},
        {wxS("Meas 1"), wxS("Meas 3"), FEED_PAIR_USABLE},
        {wxS("Meas 1"), wxS("0.5"), FEED_PAIR_USABLE},
        {wxS("None"), wxS("Meas 1"), FEED_PAIR_USABLE},
        {wxS("None"), wxS("None"), FEED_PAIR_BOTH_NONE},
        // Constants that are no finite number are refused.
        {wxS("Meas 1"), wxS("1e999"), FEED_PAIR_UNREADABLE},
        {wxS("Meas 1"), wxS("nan"), FEED_PAIR_UNREADABLE},
        // A measurement that lost its channel counts as an unreadable constant.
        {wxS("Meas 1"), wxS("Meas 2"), FEED_PAIR_UNREADABLE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules.CheckFeedPair(c.x, c.y), c.code) << c.x << " / " << c.y;

    // The flag says whether the second feed is used as a divisor. Only then does a zero matter,
    // and None counts as zero as well. A measurement name passes, since its value is not known at
    // entry time.
    EXPECT_EQ(rules.CheckConstantDivisor(wxS("0"), true), FEED_PAIR_ZERO_DIVISOR);
    EXPECT_EQ(rules.CheckConstantDivisor(wxS("None"), true), FEED_PAIR_ZERO_DIVISOR);
    EXPECT_EQ(rules.CheckConstantDivisor(wxS("0"), false), FEED_PAIR_USABLE);
    EXPECT_EQ(rules.CheckConstantDivisor(wxS("0.5"), true), FEED_PAIR_USABLE);
    EXPECT_EQ(rules.CheckConstantDivisor(wxS("Meas 3"), true), FEED_PAIR_USABLE);

    // Names and readable constants are stored as typed; a text that is neither, or a number that
    // is not finite, is stored as 0.
    EXPECT_EQ(rules.StoredFeedText(wxS("0.5")), wxS("0.5"));
    EXPECT_EQ(rules.StoredFeedText(wxS("Meas 3")), wxS("Meas 3"));
    EXPECT_EQ(rules.StoredFeedText(wxS("abc")), wxS("0"));
    EXPECT_EQ(rules.StoredFeedText(wxS("1e999")), wxS("0"));
    // The shown form of a constant reads back as the same stored text, and a
    // ratio may divide by it.
    const wxString shown = rules.DisplayedFeedText(wxS("0.5"));
    EXPECT_EQ(rules.StoredFeedText(shown), wxS("0.5")) << shown;
    EXPECT_EQ(rules.CheckConstantDivisor(shown, true), FEED_PAIR_USABLE) << shown;
}
