/*
 * Checks which sensor family a type name selects and what the defaults of that family put into a
 * parameter table. LoadFamily fills a fresh table, and the tests compare its entries with
 * valueRows, count them and read the group masks. Rows and masks act separately: a row gives an
 * entry its kind, default and limits, while the mask of the group decides whether the entry counts
 * as supported. An entry can therefore be filled and still be unsupported.
 */
#include "SensorFamilyDefaults.h"
#include "SensorParamTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The family returned by the loader is dropped here. A type that matches no family gives an empty
// table, which shows up only in the checks of the caller.
std::unique_ptr<CSensorParamTable> LoadFamily(const char* sensorType)
{
    auto table = std::make_unique<CSensorParamTable>();
    LoadFamilyDefaultParamRanges(*table, sensorType);
    return table;
}

// Counts by kind and not by the supported flag, so rows in a group without a mask are included.
int CountFilledEntries(const CSensorParamTable& table)
{
    int filled = 0;
    for (int group = 0; group < SENSOR_PARAM_GROUP_COUNT; ++group)
    {
        for (int param = 0; param < SENSOR_PARAM_PARAM_COUNT; ++param)
            filled += table.GetEntry(group, param).m_kind != SENSOR_PARAM_UNSET ? 1 : 0;
    }
    return filled;
}

// The order must match the columns of SValueRow::family, because LoadedValuesMatchTheFamilyTables
// uses one index for both.
const char* const familyTypes[] = {"KYL-18P", "KYL-6C", "KYL-18H", "KYL-90HD"};

// The expected entry after loading: kind, default, maximum, minimum, mask.
struct SExpected
{
    int kind; // 0: the family has no row for the entry
    double defaultValue;
    double maximum;
    double minimum;
    uint32_t choiceMask;
};

// The limits are placeholders: for this kind the comparison stops after the default and the mask.
SExpected En(int defaultBit, uint32_t mask)
{
    return {SENSOR_PARAM_ENUM, double(defaultBit), 0.0, 0.0, mask};
}

// "L" rows and the integer ranges of "F" rows with zero reals.
SExpected In(double defaultValue, double maximum, double minimum)
{
    return {SENSOR_PARAM_INT_RANGE, defaultValue, maximum, minimum, 0};
}

// Reals are kept in single precision.
SExpected Re(float defaultValue, float maximum, float minimum)
{
    // The float parameters round each literal to single precision before it is widened to double.
    // With double parameters, 0.001 would keep more digits than the table holds and the exact
    // comparisons would fail.
    return {SENSOR_PARAM_REAL_RANGE, defaultValue, maximum, minimum, 0};
}

// Kind 0 demands that the entry is unset; the other fields are then not compared.
const SExpected none = {0, 0.0, 0.0, 0.0, 0};

struct SValueRow
{
    int group;
    int param;
    SExpected family[4]; // P, C, H, HD
};

// The values that the rest of the program relies on.
const SValueRow valueRows[] = {
    {3, 1, {In(4, 65536, 1), In(4, 65536, 1), In(4, 65536, 1), In(4, 65536, 1)}},
    {3, 2, {En(2, 0x7), En(2, 0x7), En(2, 0x7), En(2, 0x7)}},
    {3, 3, {Re(1, 100, 0.001f), Re(1, 100, 0.001f), Re(1, 100, 0.001f), Re(1, 100, 0.001f)}},
    {3,
     6,
     {Re(0, 99.999f, -99.999f), Re(0, 99.999f, -99.999f), Re(0, 99.999f, -99.999f),
      Re(0, 99.999f, -99.999f)}},
    {3, 8, {En(1, 0x3), En(1, 0x3), En(1, 0x3), En(1, 0x3)}},
    {3,
     9,
     {Re(5e7f, 1.8e10f, 9999999), Re(5e7f, 6.000001e9f, 8999.999f), Re(5e7f, 1.8e10f, 0),
      Re(6e10f, 9.000001e10f, 6e10f)}},
    {3, 10, {En(1, 0xF), En(1, 0x1), En(1, 0x1), En(1, 0x1)}},
    {3, 12, {In(2, 2, 0), In(2, 2, 0), none, none}},
    {3, 13, {En(2, 0x3), En(2, 0x3), none, none}},
    {3, 14, {Re(0, 0, -20), Re(0, 0, -20), none, none}},
    {3, 15, {Re(0, 1, 0), Re(0, 1, 0), Re(0, 1, 0), Re(0, 1, 0)}},
    {3, 16, {Re(0, 1, 0), Re(0, 1, 0), Re(0, 1, 0), Re(0, 1, 0)}},
    {3, 17, {En(1, 0x1), En(1, 0x1), none, none}},
    {3, 18, {Re(4, 999.99f, 0.01f), Re(4, 999.99f, 0.01f), Re(4, 999.99f, 0.01f), Re(4, 999.99f, 0.01f)}},
    {3, 19, {In(3, 4, 1), In(3, 4, 1), In(3, 4, 1), In(3, 4, 1)}},
    {3, 20, {In(1, 128, 1), In(1, 32, 1), In(1, 32, 1), In(1, 32, 1)}},
    {3, 21, {Re(0.01f, 1, 0.0001f), Re(0.01f, 1, 0.0001f), Re(0.01f, 1, 0.0001f), Re(0.01f, 1, 0.0001f)}},
    {3, 22, {En(1, 0x3), En(1, 0x3), En(1, 0x3), En(1, 0x3)}},
    {3, 23, {En(1, 0x3), En(1, 0x1), En(1, 0x3), En(1, 0x1)}},
    {3, 24, {Re(0, 1, 0), Re(0, 1, 0), Re(0, 1, 0), Re(0, 1, 0)}},
    {3, 25, {Re(0, 360, -360), Re(0, 360, -360), Re(0, 360, -360), Re(0, 360, -360)}},
    {3, 26, {En(1, 0x3), En(1, 0x3), En(1, 0x3), En(1, 0x3)}},
    {3, 30, {En(1, 0x7), En(1, 0x7), En(1, 0x7), En(1, 0x7)}},
    {3, 31, {In(1001, 1001, 1), In(1, 1, 1), In(1001, 1001, 1), In(1, 1, 1)}},
    {4, 1, {Re(0.02f, 2, 1e-5f), Re(0.02f, 2, 1e-5f), Re(0.005f, 0.3f, 0.0005f), Re(0.005f, 0.3f, 0.0005f)}},
    {4, 4, {En(1, 0x3), En(1, 0x3), En(1, 0x3), En(1, 0x3)}},
    {5, 2, {Re(0.001f, 0.1f, 1e-5f), Re(0.001f, 0.1f, 1e-5f), none, none}},
    {5, 4, {Re(0, 0.1f, 0), Re(0, 0.1f, 0), none, none}},
    {5, 5, {Re(0, 0.1f, 0), Re(0, 0.1f, 0), none, none}},
    {6, 1, {Re(1e-6f, 0.3f, 0), none, none, none}},
    {7, 2, {Re(0, 3, -3), none, none, none}},
    {7, 6, {In(4, 65536, 1), none, none, none}},
    {9, 8, {Re(0, 10, -5), Re(0, 10, -5), Re(0, 10, -5), Re(0, 10, -5)}},
    {9, 10, {Re(0, 10, 0), Re(0, 10, 0), Re(0, 10, 0), Re(0, 10, 0)}},
    {9, 12, {Re(1e-6f, 0.2f, 1e-7f), Re(1e-6f, 0.2f, 1e-7f), Re(3e-5f, 0.1f, 3e-6f), Re(3e-5f, 0.1f, 3e-6f)}},
    {9, 13, {En(1, 0x3), En(1, 0x3), En(1, 0x3), En(1, 0x3)}},
    {9, 14, {En(2, 0x3F), En(2, 0x3F), En(2, 0x3F), En(2, 0x3F)}},
    {9, 15, {Re(0, 10, 0), Re(0, 10, 0), Re(0, 10, 0), Re(0, 10, 0)}},
    {9, 16, {Re(0, 10, 0), Re(0, 10, 0), Re(0, 10, 0), Re(0, 10, 0)}},
};
} // namespace

TEST(SensorFamilyDefaultsTest, FamilyIsChosenByTheEndingOfTheType)
{
    // An N after the family letters makes no difference. Case does: "KYL-18p" has no family, nor
    // has a type with another letter at its end or one ending in BD without the H. Empty and null
    // types are accepted as input and give no family.
    const struct
    {
        const char* type;
        ESensorFamily family;
    } cases[] = {
        {"KYL-18P", SENSOR_FAMILY_P},    {"KYL-18PN", SENSOR_FAMILY_P},    {"KYL-6C", SENSOR_FAMILY_C},
        {"KYL-6CN", SENSOR_FAMILY_C},    {"KYL-18H", SENSOR_FAMILY_H},     {"KYL-18HN", SENSOR_FAMILY_H},
        {"KYL-90HBD", SENSOR_FAMILY_HD}, {"KYL-90HBDN", SENSOR_FAMILY_HD}, {"KYL-90HD", SENSOR_FAMILY_HD},
        {"KYL-90HDN", SENSOR_FAMILY_HD}, {"KYL-18p", SENSOR_FAMILY_NONE},  {"KYL-18PX", SENSOR_FAMILY_NONE},
        {"KYL-BD", SENSOR_FAMILY_NONE},  {"", SENSOR_FAMILY_NONE},         {nullptr, SENSOR_FAMILY_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSensorFamily(c.type), c.family) << (c.type ? c.type : "(null)");
}

TEST(SensorFamilyDefaultsTest, EachFamilyLoadsItsMasksAndAllItsRows)
{
    const struct
    {
        const char* type;
        int rows;
        // Bit n - 1 of a mask stands for parameter n. In 0x73FEC3FF bits 10 to 13 are clear, so
        // parameters 11 to 14 of group 3 are unsupported; 0x140 has bits 6 and 8 set, which are
        // parameters 7 and 9 of group 15.
        uint32_t group1Mask, group3Mask, group6Mask, group15Mask, group20Mask;
    } cases[] = {
        {"KYL-18P", 102, 0x7, 0x73FFFBFF, 0x1, 0x40, 0},
        {"KYL-6CN", 93, 0x7, 0x73FFFBFF, 0, 0x40, 0x7FFFFFFF},
        {"KYL-18HN", 85, 0x7, 0x73FFFBFF, 0x1, 0x40, 0},
        {"KYL-90HBDN", 85, 0x77, 0x73FEC3FF, 0, 0x140, 0x7FFFFFFF},
    };
    for (const auto& c : cases)
    {
        // Each case gets a new table, so no row or mask of the previous family can be counted
        // again.
        auto table = LoadFamily(c.type);
        EXPECT_EQ(CountFilledEntries(*table), c.rows) << c.type;
        EXPECT_EQ(table->GetGroupMask(1), c.group1Mask) << c.type;
        EXPECT_EQ(table->GetGroupMask(3), c.group3Mask) << c.type;
        EXPECT_EQ(table->GetGroupMask(6), c.group6Mask) << c.type;
        EXPECT_EQ(table->GetGroupMask(15), c.group15Mask) << c.type;
        EXPECT_EQ(table->GetGroupMask(20), c.group20Mask) << c.type;
    }
}

TEST(SensorFamilyDefaultsTest, LoadedValuesMatchTheFamilyTables)
{
    // The bound is the number of entries in familyTypes and of columns in valueRows; a further
    // family needs all three changed.
    for (int family = 0; family < 4; ++family)
    {
        auto table = LoadFamily(familyTypes[family]);
        for (const SValueRow& row : valueRows)
        {
            const SExpected& expected = row.family[family];
            const CSensorParamEntry entry = table->GetEntry(row.group, row.param);
            const std::string where = std::string(familyTypes[family]) + " (" + std::to_string(row.group) +
                                      "," + std::to_string(row.param) + ")";
            EXPECT_EQ(entry.m_kind, expected.kind) << where;
            if (expected.kind == 0)
                continue;
            EXPECT_EQ(entry.m_default, expected.defaultValue) << where;
            // Loading also sets the current value, so an entry reads as its default until
            // something else is stored.
            EXPECT_EQ(entry.m_currentValue, expected.defaultValue) << where;
            if (expected.kind == SENSOR_PARAM_ENUM)
            {
                EXPECT_EQ(entry.m_choiceMask, expected.choiceMask) << where;
                continue;
            }
            // This entry holds its limits in double precision. The widened 99.999f is about
            // 99.99900055, too far from 99.999 even for EXPECT_DOUBLE_EQ, so the float columns
            // can't serve here.
            if (row.group == 3 && row.param == 6)
            {
                EXPECT_DOUBLE_EQ(entry.m_maximum, 99.999) << where;
                EXPECT_DOUBLE_EQ(entry.m_minimum, -99.999) << where;
                continue;
            }
            EXPECT_EQ(entry.m_maximum, expected.maximum) << where;
            EXPECT_EQ(entry.m_minimum, expected.minimum) << where;
        }
    }
}

TEST(SensorFamilyDefaultsTest, SinglePrecisionValuesAreWidenedAsStored)
{
    auto p = LoadFamily("KYL-18P");
    // Floats near 1.8e10 are 2048 apart, and 1.8e10 lies halfway between two of them; the tie goes
    // to the even one, 17999998976. A frequency of exactly 1.8e10 held as a double is thus above
    // this maximum.
    EXPECT_EQ(p->GetEntry(3, 9).m_maximum, 17999998976.0);
    auto c = LoadFamily("KYL-6C");
    EXPECT_EQ(c->GetEntry(3, 9).m_maximum, 6000001024.0);
    EXPECT_EQ(c->GetEntry(3, 9).m_minimum, 8999.9990234375);
    auto hd = LoadFamily("KYL-90HD");
    EXPECT_EQ(hd->GetEntry(3, 9).m_maximum, 90000007168.0);
    // Here the rounding goes up, by 2048, so a double of exactly 6e10 lies below the minimum.
    EXPECT_EQ(hd->GetEntry(3, 9).m_minimum, 60000002048.0);
}

TEST(SensorFamilyDefaultsTest, IntegerRangesOfRealRowsGiveUsableLimits)
{
    // The averaging resolution and the time-slot limit read these entries.
    auto table = LoadFamily("KYL-18H");
    double minimum = 0.0;
    double maximum = 0.0;
    // The limits are those of row (3,20) for this family, 1 and 32. They were preset to 0, so a
    // call that failed to write them would be noticed.
    EXPECT_TRUE(table->GetRangeG3P20(minimum, maximum, 8));
    EXPECT_EQ(minimum, 1.0);
    EXPECT_EQ(maximum, 32.0);
    const CSensorParamEntry resolution = table->GetEntry(3, 19);
    EXPECT_EQ(resolution.m_kind, SENSOR_PARAM_INT_RANGE);
    EXPECT_EQ(resolution.m_currentValue, 3.0);
    // Parameter 19 is bit 18 of the group 3 mask 0x73FFFBFF, which is set.
    EXPECT_TRUE(resolution.m_supported);
}

TEST(SensorFamilyDefaultsTest, SupportedFlagsComeOnlyFromTheMasks)
{
    auto p = LoadFamily("KYL-18P");
    EXPECT_TRUE(p->IsSupported(3, 10));
    const CSensorParamEntry slotEntry = p->GetEntry(20, 3);
    EXPECT_EQ(slotEntry.m_kind, SENSOR_PARAM_ENUM) << "the row fills the entry";
    EXPECT_EQ(slotEntry.m_choiceMask, 0x3u);
    EXPECT_FALSE(slotEntry.m_supported) << "group 20 has no mask in family P";

    auto h = LoadFamily("KYL-18H");
    // The row is loaded for family H too, but its group 15 mask 0x40 covers only parameter 7.
    // Family HD has 0x140, whose bit 8 adds parameter 9.
    EXPECT_EQ(h->GetEntry(15, 9).m_kind, SENSOR_PARAM_REAL_RANGE);
    EXPECT_FALSE(h->IsSupported(15, 9));
    auto hd = LoadFamily("KYL-90HD");
    EXPECT_TRUE(hd->IsSupported(15, 9));

    // Family HD has neither mask bits nor rows for these four, so both the flag and the kind must
    // be empty.
    for (int param = 11; param <= 14; ++param)
    {
        EXPECT_FALSE(hd->IsSupported(3, param)) << param;
        EXPECT_EQ(hd->GetEntry(3, param).m_kind, 0) << param;
    }
}

TEST(SensorFamilyDefaultsTest, UnknownTypeLeavesTheTableUntouched)
{
    auto table = std::make_unique<CSensorParamTable>();
    // Four masks reach from group 0 to group 3. The value 0x5 has bits 0 and 2 set, which makes
    // parameters 1 and 3 of group 3 supported.
    uint32_t masks[4] = {0, 0, 0, 0x5};
    table->SetGroupMasks(masks, 4);
    table->SetNumericRange(3, 9, SENSOR_PARAM_REAL_RANGE, 1e9f, 2e9f, 1e6f);

    // The family has to be settled before anything is cleared: the mask, the supported flag and
    // the range set above must all survive, and no new entry may appear. The maximum can be
    // compared exactly because 2e9 has an exact float value.
    EXPECT_EQ(LoadFamilyDefaultParamRanges(*table, "KYL-18X"), SENSOR_FAMILY_NONE);
    EXPECT_EQ(table->GetGroupMask(3), 0x5u);
    EXPECT_TRUE(table->IsSupported(3, 1));
    EXPECT_EQ(table->GetEntry(3, 9).m_maximum, 2e9);
    EXPECT_EQ(table->GetEntry(3, 10).m_kind, 0);
}
