/*
 * Checks the power and time unit tables, the texts scaled by them, and the ranges looked up by
 * unit name. ExpectTable reads a table through the count and index access of CUnitFormat, so one
 * helper serves both formats. FormatScaled picks a unit from the size of a value, while the
 * DivideBy functions start from a given unit name. The range lookups are free functions that
 * report a hit by their return value and write the range into two references.
 */
#include "UnitFormat.h"
#include "UnitRange.h"
#include "UnitTexts.h"

#include <gtest/gtest.h>

namespace
{
// The name comes first here, while UnitTableEntry is initialized with the factor first.
struct ExpectedUnit
{
    const char* name;
    double factor;
};

void ExpectTable(const CUnitFormat& format, const std::vector<ExpectedUnit>& expected)
{
    // A wrong count ends this helper before the loop, so no index beyond either table is compared.
    // The calling test still goes on after it.
    ASSERT_EQ(format.GetUnitCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const UnitTableEntry& entry = format.GetUnit(static_cast<int>(i));
        EXPECT_EQ(entry.m_name, expected[i].name) << i;
        EXPECT_DOUBLE_EQ(entry.m_factor, expected[i].factor) << i;
    }
}

// A table of one entry that relies on the base class for count and default.
class COneUnitFormat : public CUnitFormat
{
public:
    // The index is ignored. The reference points into this object, so it must not outlive the
    // format.
    const UnitTableEntry& GetUnit(int) const override { return m_entry; }

private:
    UnitTableEntry m_entry{2.0, wxT("x")};
};
} // namespace

TEST(UnitFormatTest, PowerTableRunsFromGigawattToFemtowatt)
{
    const CPowerUnitFormat format;
    ExpectTable(format, {{"GW", 1e9},
                         {"MW", 1e6},
                         {"KW", 1e3},
                         {"W", 1.0},
                         {"mW", 1e-3},
                         {"uW", 1e-6},
                         {"nW", 1e-9},
                         {"pW", 1e-12},
                         {"fW", 1e-15}});
    EXPECT_EQ(format.GetDefaultIndex(), 3);
    // Nine entries make 9 the first index past the end. Such an index gets the default unit
    // instead of failing.
    for (int outside : {9, -1, 1000})
        EXPECT_EQ(format.GetUnit(outside).m_name, "W") << outside;
}

TEST(UnitFormatTest, TimeTableRunsFromSecondsToNanoseconds)
{
    const CTimeUnitFormat format;
    ExpectTable(format, {{"s", 1.0}, {"ms", 1e-3}, {"us", 1e-6}, {"ns", 1e-9}});
    EXPECT_EQ(format.GetDefaultIndex(), 0);
    // Here the fallback is the first entry, as the default index is 0.
    for (int outside : {4, 7, -1})
        EXPECT_EQ(format.GetUnit(outside).m_name, "s") << outside;
}

TEST(UnitFormatTest, FormatScaledPicksTheUnitByTheValuesDecade)
{
    const CPowerUnitFormat power;
    const CTimeUnitFormat time;
    struct Case
    {
        const CUnitFormat* format;
        double value;
        const char* text;
        const char* unit;
    };
    // A unit is used from a tenth of it up to less than ten of it: 0.0025 W is 2.5 mW and stays in
    // mW, while 20 W already reads 0.020 KW. In the same way 0.02 s is 20 ms and moves up to 0.020
    // s.
    const Case cases[] = {
        {&power, 0.0025, "2.500 mW", "mW"},
        {&power, 0.0, "0.000 W", "W"},     // no decade: the default unit
        {&power, -0.5, "-0.500 W", "W"},   // a negative value matches no pair
        {&power, 20.0, "0.020 KW", "KW"},  // 10 or more of the smaller unit
        {&power, 5e-16, "0.500 fW", "fW"},
        {&power, 5e-17, "0.000 W", "W"}, // below the table: no pair
        {&time, 0.001, "1.000 ms", "ms"},
        {&time, 0.002, "2.000 ms", "ms"},
        {&time, 5e-7, "0.500 us", "us"},
        {&time, 0.02, "0.020 s", "s"},
    };
    for (const Case& c : cases)
    {
        // The old content proves that FormatScaled sets the unit each time, also when it falls
        // back to the default.
        wxString unit = "stale";
        EXPECT_EQ(c.format->FormatScaled(c.value, unit), c.text) << c.value;
        EXPECT_EQ(unit, c.unit) << c.value;
    }
}

TEST(UnitFormatTest, BaseInterfaceHasNoEntriesAndDefaultIndexZero)
{
    const COneUnitFormat format;
    // COneUnitFormat overrides only GetUnit, so both answers come from CUnitFormat itself. The
    // count is 0 even though GetUnit returns an entry.
    const CUnitFormat& base = format;
    EXPECT_EQ(base.GetUnitCount(), 0);
    EXPECT_EQ(base.GetDefaultIndex(), 0);
}

TEST(UnitFormatTest, DivideByUnitFactorMatchesNamesExactly)
{
    // A name missing from the table divides by 1. That is why "KW" turns 5000 into 5 but "kW"
    // leaves 5000, and "ps" leaves a time as it is.
    const struct
    {
        bool power;
        double value;
        const char* unit;
        double expected;
    } cases[] = {
        {true, 5000.0, "KW", 5.0}, {true, 5000.0, "kW", 5000.0}, {true, 3e-9, "nW", 3.0},
        {true, 2e-15, "fW", 2.0},  {true, 4.0, "W", 4.0},        {true, 1e9, "GW", 1.0},
        {true, 7.0, "", 7.0},      {false, 0.002, "ms", 2.0},    {false, 5e-9, "ns", 5.0},
        {false, 1.0, "ps", 1.0},   {false, 1.0, "MS", 1.0},      {false, 3.0, "s", 3.0},
    };
    for (const auto& c : cases)
    {
        const double result =
            c.power ? DivideByPowerUnitFactor(c.value, c.unit) : DivideByTimeUnitFactor(c.value, c.unit);
        // The tolerance scales with the expected value, which therefore has to be positive in each
        // row.
        EXPECT_NEAR(result, c.expected, 1e-12 * c.expected) << c.unit;
    }
}

TEST(UnitRangeTest, LooksUpUnitsIgnoringLetterCase)
{
    // The default dBuV range is the dBm range shifted by 106.99: -70 becomes 36.99 and 30 becomes
    // 136.99. The limit ranges do not follow that shift.
    const struct
    {
        bool limits;
        const wchar_t* unit;
        double minimum;
        double maximum;
    } cases[] = {
        {false, L"W", 1e-10, 1.0},      {false, L"dBm", -70.0, 30.0},
        {false, L"DBM", -70.0, 30.0},   {false, L"dbuv", 36.99, 136.99},
        {false, L"dB", -120.0, 60.0},   {false, L"1", -2.0, 12.0},
        {false, L"%", -100.0, 999.999}, {false, L"\u0394%", -100.0, 999.999},
        {false, L"swr", 1.0, 5.0},      {true, L"W", -1e12, 1e12},
        {true, L"dBm", -290.0, 250.0},  {true, L"dBuV", -287.0, 427.0},
        {true, L"DB", -200.0, 200.0},   {true, L"1", -1e20, 1e20},
        {true, L"%", -1000.0, 1000.0},  {true, L"\u0394%", -1000.0, 1000.0},
        {true, L"SWR", 0.0, 100.0},
    };
    for (const auto& c : cases)
    {
        double minimum = 0.0;
        double maximum = 0.0;
        const bool found = c.limits ? GetLimitRangeOfUnit(c.unit, minimum, maximum)
                                    : GetDefaultRangeOfUnit(c.unit, minimum, maximum);
        EXPECT_TRUE(found) << wxString(c.unit);
        EXPECT_DOUBLE_EQ(minimum, c.minimum) << wxString(c.unit);
        EXPECT_DOUBLE_EQ(maximum, c.maximum) << wxString(c.unit);
    }
}

TEST(UnitRangeTest, UnknownUnitLeavesOutputsUnchanged)
{
    // Only letter case is forgiven. A trailing space or a prefixed unit such as mW is not found.
    for (const wchar_t* unit : {L"V", L"", L"dBm ", L"mW"})
    {
        // 7 and 8 belong to no range, so a write during a failed lookup would show.
        double minimum = 7.0;
        double maximum = 8.0;
        EXPECT_FALSE(GetDefaultRangeOfUnit(unit, minimum, maximum)) << wxString(unit);
        EXPECT_FALSE(GetLimitRangeOfUnit(unit, minimum, maximum)) << wxString(unit);
        EXPECT_EQ(minimum, 7.0);
        EXPECT_EQ(maximum, 8.0);
    }
}

TEST(UnitTextsTest, DeltaPercentIsTheGreekCapitalDelta)
{
    // One character for the delta and one for the percent sign. A literal read in the wrong
    // encoding would split the delta into more characters.
    EXPECT_EQ(wxString(UNIT_DELTA_PERCENT).length(), 2u);
    EXPECT_EQ(wxString(UNIT_DELTA_PERCENT)[0], wxUniChar(0x0394));
}
