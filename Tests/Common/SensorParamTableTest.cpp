/*
 * Checks one parameter table from a single thread: what its writers store, what they refuse, and
 * what its readers answer. Range writers fill an entry while group masks decide whether it counts
 * as supported, so most reader checks need both steps. Values go further: depending on the address
 * they are stored, passed to the channel named in the call, or announced to a sink, and the
 * fixture supplies fakes that record this. Pulse results of group 16 are held back until their set
 * is complete, which makes the order of calls matter there.
 */
#include "SensorParamTable.h"
#include "SensorParamTestDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
using Reader = std::function<bool(const CSensorParamTable&, double&, double&)>;

// One range reader with the address it reads and the range it must give while that address is
// unsupported.
struct SRangeReaderCase
{
    const char* name;
    int group;
    int param;
    // Holds a member function pointer or a lambda; std::function calls both with the table as
    // first argument.
    Reader reader;
    double fallbackMinimum;
    double fallbackMaximum;
};

// Both the fallback test and the supported-range test walk this list, so a new reader added here
// is covered by both.
std::vector<SRangeReaderCase> RangeReaderCases()
{
    using T = CSensorParamTable;
    // The reader of (3,20) takes a further argument, so a lambda passes 8, which comes back as the
    // fallback maximum. The reader of (9,12) answers in dBm, so its fallbacks are in dBm as well.
    return {
        {"G3P6", 3, 6, &T::GetRangeG3P6, -99.999, 99.999},
        {"G3P9", 3, 9, &T::GetRangeG3P9, 0.0, 1e11},
        {"G3P14", 3, 14, &T::GetRangeG3P14, -20.0, 0.0},
        {"G3P15", 3, 15, &T::GetRangeG3P15, 0.0, 10.0},
        {"G3P16", 3, 16, &T::GetRangeG3P16, 0.0, 0.0000512},
        {"G3P18", 3, 18, &T::GetRangeG3P18, 0.01, 999.99},
        {"G3P20", 3, 20, [](const T& t, double& lo, double& hi) { return t.GetRangeG3P20(lo, hi, 8); }, 1.0,
         8.0},
        {"G3P21", 3, 21, &T::GetRangeG3P21, 0.0001, 1.0},
        {"G3P24", 3, 24, &T::GetRangeG3P24, 0.0, 1.0},
        {"G3P25", 3, 25, &T::GetRangeG3P25, -360.0, 360.0},
        {"G4P1", 4, 1, &T::GetRangeG4P1, 0.00001, 0.3},
        {"G6P1", 6, 1, &T::GetRangeG6P1, 0.0, 0.3},
        {"G9P8", 9, 8, &T::GetRangeG9P8, 0.005, 100.0},
        {"G9P10", 9, 10, &T::GetRangeG9P10, 0.0, 10.0},
        {"G9P15", 9, 15, &T::GetRangeG9P15, 0.0, 10.0},
        {"G9P16", 9, 16, &T::GetRangeG9P16, 0.0, 10.0},
        {"G14P2", 14, 2, &T::GetRangeG14P2, 0.00001, 0.3},
        {"G9P12 (dBm)", 9, 12, &T::GetLevelRangeG9P12, -30.0, 10.0},
    };
}

// Masks that mark exactly the given (group, parameter 1..32) supported.
void MarkSupported(CSensorParamTable& table, std::initializer_list<std::pair<int, int>> addresses)
{
    // Covers the whole table, so a call also withdraws the support that an earlier call gave.
    // Parameter p uses bit p - 1, for example (9,12) sets bit 11 of masks[9]. Parameters outside 1
    // to 32 would shift by an invalid amount, and the group is used as an index without a check.
    uint32_t masks[SENSOR_PARAM_GROUP_COUNT] = {};
    for (const auto& [group, param] : addresses)
        masks[group] |= 1u << (param - 1);
    table.SetGroupMasks(masks, SENSOR_PARAM_GROUP_COUNT);
}

// Gives each test a fresh table wired to a recording sink and an empty channel lookup. A test that
// needs a channel found must add it to the lookup by name first.
class SensorParamTableTest : public ::testing::Test
{
protected:
    // The channel is built from *m_table, which works because m_table is declared, and so
    // constructed, before it.
    SensorParamTableTest() : m_channel(*m_table) { m_table->SetServices(&m_sink, &m_lookup); }

    // Keep this above m_channel: members are destroyed in reverse order, so the table outlives the
    // channel that points to it.
    std::unique_ptr<CSensorParamTable> m_table = std::make_unique<CSensorParamTable>();
    CRecordingNotificationSink m_sink;
    CFakeChannelLookup m_lookup;
    CFakeChannel m_channel; // the channel that m_table belongs to
};
} // namespace

TEST_F(SensorParamTableTest, FreshTableIsUnsupportedAndReadersGiveTheirFallbacks)
{
    for (const SRangeReaderCase& c : RangeReaderCases())
    {
        // Values that no fallback uses, so the checks show that a reader fills both outputs even
        // when it returns false.
        double minimum = 123.0;
        double maximum = 456.0;
        EXPECT_FALSE(c.reader(*m_table, minimum, maximum)) << c.name;
        EXPECT_DOUBLE_EQ(minimum, c.fallbackMinimum) << c.name;
        EXPECT_DOUBLE_EQ(maximum, c.fallbackMaximum) << c.name;
    }
    const CSensorParamEntry entry = m_table->GetEntry(3, 1);
    EXPECT_EQ(entry.m_kind, 0);
    EXPECT_EQ(entry.m_default, 0.0);
    EXPECT_EQ(entry.m_choiceMask, 0u);
    EXPECT_FALSE(entry.m_supported);
    EXPECT_FALSE(m_table->IsSupportedG2P1());
    EXPECT_FALSE(m_table->IsTriggerSourceExt2Supported());
}

TEST_F(SensorParamTableTest, SupportedRangeReadersReturnTheEntryRange)
{
    for (const SRangeReaderCase& c : RangeReaderCases())
    {
        // Replaces the masks of the previous pass, so exactly one address is supported while its
        // reader is checked.
        MarkSupported(*m_table, {{c.group, c.param}});
        // The order is default 0.5, maximum 0.75, minimum 0.25. These fractions are exact in
        // binary, so they survive the step from float to double and can be compared as doubles.
        m_table->SetNumericRange(c.group, c.param, SENSOR_PARAM_REAL_RANGE, 0.5f, 0.75f, 0.25f);
        double minimum = 0.0;
        double maximum = 0.0;
        EXPECT_TRUE(c.reader(*m_table, minimum, maximum)) << c.name;
        // (3,6) keeps its fixed limits whatever range is reported, so the written 0.25 to 0.75
        // does not appear.
        if (c.group == 3 && c.param == 6)
        {
            EXPECT_DOUBLE_EQ(minimum, -99.999);
            EXPECT_DOUBLE_EQ(maximum, 99.999);
        }
        else if (c.group == 9 && c.param == 12)
        {
            // Reported in W, read in dBm.
            EXPECT_NEAR(minimum, 10.0 * std::log10(0.25) + 30.0, 1e-9);
            // With 0.25 W and 0.75 W the expected limits are about 23.98 dBm and 28.75 dBm.
            EXPECT_NEAR(maximum, 10.0 * std::log10(0.75) + 30.0, 1e-9);
        }
        else
        {
            EXPECT_DOUBLE_EQ(minimum, 0.25) << c.name;
            EXPECT_DOUBLE_EQ(maximum, 0.75) << c.name;
        }
    }
}

// The logarithm of 0 is minus infinity, so zero watt needs a finite floor. The expected -290 dBm
// is what the conversion gives for 1e-32 W, and 1 W gives 30 dBm.
TEST_F(SensorParamTableTest, TriggerLevelRangeOfZeroWattIsTheFloor)
{
    MarkSupported(*m_table, {{9, 12}});
    m_table->SetNumericRange(9, 12, SENSOR_PARAM_REAL_RANGE, 0.0f, 1.0f, 0.0f);
    double minimum = 0.0;
    double maximum = 0.0;
    ASSERT_TRUE(m_table->GetLevelRangeG9P12(minimum, maximum));
    EXPECT_DOUBLE_EQ(minimum, -290.0);
    EXPECT_DOUBLE_EQ(maximum, 30.0);
}

TEST_F(SensorParamTableTest, OffsetRangeIsAlwaysLimitedToPlusMinus99999)
{
    // The written range of -200 to 200 is replaced on writing: GetEntry already shows the fixed
    // limits, not just the range reader.
    m_table->SetNumericRange(3, 6, SENSOR_PARAM_REAL_RANGE, 0.0f, 200.0f, -200.0f);
    CSensorParamEntry entry = m_table->GetEntry(3, 6);
    EXPECT_EQ(entry.m_kind, SENSOR_PARAM_REAL_RANGE);
    EXPECT_DOUBLE_EQ(entry.m_minimum, -99.999);
    EXPECT_DOUBLE_EQ(entry.m_maximum, 99.999);

    // A kind the writer does not take changes nothing but the range.
    auto other = std::make_unique<CSensorParamTable>();
    // Kind 7 is refused, so the default of 5 is not stored, yet the fixed limits still appear in
    // the entry.
    other->SetNumericRange(3, 6, 7, 5.0f, 10.0f, 1.0f);
    entry = other->GetEntry(3, 6);
    EXPECT_EQ(entry.m_kind, 0);
    EXPECT_EQ(entry.m_default, 0.0);
    EXPECT_DOUBLE_EQ(entry.m_minimum, -99.999);
    EXPECT_DOUBLE_EQ(entry.m_maximum, 99.999);

    double minimum = 0.0;
    double maximum = 0.0;
    // The limits are there, but no mask marked (3,6) supported, so the reader still returns false.
    EXPECT_FALSE(other->GetRangeG3P6(minimum, maximum));
}

// The plain writers set the default and copy it to the current value. The Raw writers replace kind
// and limits, or kind and choice mask, and leave default and current value as they were.
TEST_F(SensorParamTableTest, WritersStoreTheirFieldsOnly)
{
    m_table->SetNumericRange(4, 1, SENSOR_PARAM_REAL_RANGE, 0.02f, 2.0f, 0.5f);
    // The 99 is ignored: the entry keeps the 0.02 of the call before, while kind, maximum and
    // minimum change.
    m_table->SetNumericRangeRaw(4, 1, SENSOR_PARAM_INT_RANGE, 99.0f, 30.0f, 3.0f);
    CSensorParamEntry entry = m_table->GetEntry(4, 1);
    EXPECT_EQ(entry.m_kind, SENSOR_PARAM_INT_RANGE);
    // Compared with the float literal, because 0.02f widened to double differs from the double
    // 0.02.
    EXPECT_DOUBLE_EQ(entry.m_default, 0.02f);
    EXPECT_DOUBLE_EQ(entry.m_currentValue, 0.02f);
    EXPECT_DOUBLE_EQ(entry.m_maximum, 30.0);
    EXPECT_DOUBLE_EQ(entry.m_minimum, 3.0);

    m_table->SetEnum(9, 14, SENSOR_PARAM_ENUM, 2.0f, 0x3F);
    // The 7 is ignored in the same way, and the choice mask goes from 0x3F to 0x21.
    m_table->SetEnumRaw(9, 14, SENSOR_PARAM_ENUM, 7.0f, 0x21);
    entry = m_table->GetEntry(9, 14);
    EXPECT_EQ(entry.m_kind, SENSOR_PARAM_ENUM);
    EXPECT_DOUBLE_EQ(entry.m_default, 2.0);
    EXPECT_DOUBLE_EQ(entry.m_currentValue, 2.0);
    EXPECT_EQ(entry.m_choiceMask, 0x21u);
    EXPECT_FALSE(entry.m_supported) << "only the masks set supported flags";
    // This answer follows the choice mask, not the supported flag, which is still false here.
    EXPECT_TRUE(m_table->IsTriggerSourceExt2Supported());

    // The entry is new, so ignoring the first number shows as a default that remains 0.
    m_table->SetRealRangeRaw(9, 10, SENSOR_PARAM_REAL_RANGE, 1.0f, 10.0f, 0.5f, "Ch1");
    entry = m_table->GetEntry(9, 10);
    EXPECT_EQ(entry.m_kind, SENSOR_PARAM_REAL_RANGE);
    EXPECT_DOUBLE_EQ(entry.m_maximum, 10.0);
    EXPECT_DOUBLE_EQ(entry.m_minimum, 0.5);
    EXPECT_EQ(entry.m_default, 0.0);
}

TEST_F(SensorParamTableTest, WritersIgnoreBadAddressesKindsAndNonFiniteNumbers)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A named write that must leave the table as it was; the name identifies the row when a check
    // fails.
    struct SCase
    {
        const char* name;
        std::function<void(CSensorParamTable&)> write;
    };
    // Each row breaks one rule: a kind this writer does not take, a NaN or infinite number, or an
    // address outside the table. Accepted kinds differ by writer: SetNumericRange refuses 6 and
    // SetRealRangeRaw refuses 8.
    const SCase cases[] = {
        {"SetEnum kind 5", [](CSensorParamTable& t) { t.SetEnum(5, 5, 5, 1.0f, 3); }},
        {"SetEnum NaN", [=](CSensorParamTable& t) { t.SetEnum(5, 5, 1, nan, 3); }},
        {"SetNumericRange kind 6",
         [](CSensorParamTable& t) { t.SetNumericRange(5, 5, 6, 1.0f, 2.0f, 0.0f); }},
        {"SetNumericRange inf", [=](CSensorParamTable& t) { t.SetNumericRange(5, 5, 5, 1.0f, inf, 0.0f); }},
        {"SetNumericRange group 200", [](CSensorParamTable& t) { t.SetNumericRange(200, 5, 5, 1, 2, 0); }},
        {"SetNumericRange param -1", [](CSensorParamTable& t) { t.SetNumericRange(5, -1, 5, 1, 2, 0); }},
        {"SetEnumRaw kind 8", [](CSensorParamTable& t) { t.SetEnumRaw(5, 5, 8, 0.0f, 3); }},
        {"SetNumericRangeRaw kind 5", [](CSensorParamTable& t) { t.SetNumericRangeRaw(5, 5, 5, 0, 2, 1); }},
        {"SetNumericRangeRaw NaN", [=](CSensorParamTable& t) { t.SetNumericRangeRaw(5, 5, 8, 0, 2, nan); }},
        {"SetRealRangeRaw kind 8", [](CSensorParamTable& t) { t.SetRealRangeRaw(5, 5, 8, 0, 2, 1, "Ch1"); }},
        {"SetRealRangeRaw -inf",
         [=](CSensorParamTable& t) { t.SetRealRangeRaw(5, 5, 5, 0, 2, -inf, "Ch1"); }},
        {"SetValue kind 5", [](CSensorParamTable& t) { t.SetValue(5, 5, 5, 1.0f, "Ch1"); }},
        {"SetValue inf", [=](CSensorParamTable& t) { t.SetValue(5, 5, 6, inf, "Ch1"); }},
        {"SetValue param 50", [](CSensorParamTable& t) { t.SetValue(5, 50, 6, 1.0f, "Ch1"); }},
    };
    for (const SCase& c : cases)
    {
        // A new table for each row, so a write that slips through cannot be blamed on a later row.
        auto table = std::make_unique<CSensorParamTable>();
        c.write(*table);
        // (5,5) is the address most rows aim at. The others are where a bad address would land if
        // it were moved to the nearest valid one: group 200 to (199,5), parameter -1 to (5,0) and
        // parameter 50 to (5,49).
        for (int group : {5, 199})
        {
            for (int param : {0, 5, 49})
            {
                const CSensorParamEntry entry = table->GetEntry(group, param);
                EXPECT_EQ(entry.m_kind, 0) << c.name;
                EXPECT_EQ(entry.m_default, 0.0) << c.name;
                EXPECT_EQ(entry.m_currentValue, 0.0) << c.name;
                EXPECT_EQ(entry.m_minimum, 0.0) << c.name;
                EXPECT_EQ(entry.m_maximum, 0.0) << c.name;
                EXPECT_EQ(entry.m_choiceMask, 0u) << c.name;
            }
        }
    }
}

// Parameters go up to 49 but a mask has 32 bits, so parameter p reads bit (p - 1) modulo 32.
// Parameter 49 therefore shares bit 16 with parameter 17.
TEST_F(SensorParamTableTest, GroupMasksSetSupportedFlagsWithTheBitIndexWrappingAt32)
{
    uint32_t masks[21] = {};
    // Every bit but the highest is set, so parameter 32 is the one from 1 to 49 that comes out
    // unsupported.
    masks[20] = 0x7FFFFFFF;
    masks[3] = 0x1;
    m_table->SetGroupMasks(masks, 21);
    for (int param = 1; param <= 31; ++param)
        EXPECT_TRUE(m_table->IsSupported(20, param)) << param;
    EXPECT_FALSE(m_table->IsSupported(20, 32));
    for (int param = 33; param <= 49; ++param)
        EXPECT_TRUE(m_table->IsSupported(20, param)) << param;
    EXPECT_TRUE(m_table->IsSupported(3, 1));
    EXPECT_TRUE(m_table->IsSupported(3, 33)) << "parameter 33 shares the bit of parameter 1";
    EXPECT_FALSE(m_table->IsSupported(3, 2));
    // Parameter 0 has no bit of its own and stays unsupported even with a nearly full mask.
    EXPECT_FALSE(m_table->IsSupported(20, 0));
    EXPECT_EQ(m_table->GetGroupMask(20), 0x7FFFFFFFu);

    // With count 20 the same array leaves group 20 out: all unsupported.
    m_table->SetGroupMasks(masks, 20);
    // Count 20 covers groups 0 to 19. A group beyond the count is cleared, not left at its earlier
    // mask, while group 3 keeps its flag.
    for (int param = 0; param < SENSOR_PARAM_PARAM_COUNT; ++param)
        EXPECT_FALSE(m_table->IsSupported(20, param)) << param;
    EXPECT_EQ(m_table->GetGroupMask(20), 0u);
    EXPECT_TRUE(m_table->IsSupported(3, 1));

    // Addresses outside the table are answered with false, so callers can ask without checking the
    // range first.
    EXPECT_FALSE(m_table->IsSupported(-1, 5));
    EXPECT_FALSE(m_table->IsSupported(3, 50));
    EXPECT_FALSE(m_table->IsSupported(200, 1));
}

TEST_F(SensorParamTableTest, ValuesNotifyTheWindowsByAddress)
{
    struct SCase
    {
        int group;
        int param;
        int kind;
        const char* expectedCall; // null: no notification
    };
    // The expected text is the notification's number and the channel name, joined by a colon.
    // (4,1) stands for addresses that are stored without telling anyone.
    const SCase cases[] = {
        {16, 25, SENSOR_PARAM_REAL_VALUE, "6579:Ch1"},
        {9, 8, SENSOR_PARAM_REAL_VALUE, "6799:Ch1"},
        {8, 5, SENSOR_PARAM_INT_VALUE, "6140:Ch1"},
        {4, 1, SENSOR_PARAM_REAL_VALUE, nullptr},
    };
    for (const SCase& c : cases)
    {
        // Each pass has its own sink, so its calls come from one write. The table is handed the
        // sink's address, so nothing may be written to it after a pass ends until SetServices
        // names the next sink.
        CRecordingNotificationSink sink;
        m_table->SetServices(&sink, &m_lookup);
        m_table->SetValue(c.group, c.param, c.kind, 2.5f, "Ch1");
        const CSensorParamEntry entry = m_table->GetEntry(c.group, c.param);
        EXPECT_EQ(entry.m_kind, c.kind);
        EXPECT_DOUBLE_EQ(entry.m_currentValue, 2.5);
        if (c.expectedCall != nullptr)
            EXPECT_EQ(sink.Calls(), std::vector<std::string>{c.expectedCall}) << c.group << "," << c.param;
        else
            EXPECT_TRUE(sink.Calls().empty());
    }

    CRecordingNotificationSink sink;
    m_table->SetServices(&sink, &m_lookup);
    // (7,2) notifies without a channel name although the call passes Ch1, (9,8) passes its name
    // on, and (9,10) is silent. The comparison also fixes the order of the two calls.
    m_table->SetRealRangeRaw(7, 2, SENSOR_PARAM_REAL_RANGE, 0.0f, 3.0f, -3.0f, "Ch1");
    m_table->SetRealRangeRaw(9, 8, SENSOR_PARAM_REAL_RANGE, 0.0f, 10.0f, -5.0f, "Ch2");
    m_table->SetRealRangeRaw(9, 10, SENSOR_PARAM_REAL_RANGE, 0.0f, 10.0f, 0.0f, "Ch3");
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"6789:", "6799:Ch2"}));
}

// Results of group 16 are collected first and published as one set with one notification, so a
// reader does not see values of two traces side by side. Parameter 25 ends a set; a result the set
// lacks becomes NaN.
TEST_F(SensorParamTableTest, PulseResultsOfATraceBecomeCurrentTogether)
{
    CRecordingNotificationSink sink;
    m_table->SetServices(&sink, &m_lookup);
    // Reads what is published, which can lag behind what SetValue has already received.
    const auto current = [this](int param) { return m_table->GetEntry(16, param).m_currentValue; };

    // A whole set: nothing changes until the distal power completes it.
    m_table->SetValue(16, 9, SENSOR_PARAM_REAL_VALUE, 1e-4f, "Ch1");
    m_table->SetValue(16, 10, SENSOR_PARAM_REAL_VALUE, 1e-3f, "Ch1");
    EXPECT_DOUBLE_EQ(current(9), 0.0);
    EXPECT_TRUE(sink.Calls().empty());
    // Publishes the three values at once, and a single notification stands for the whole set.
    m_table->SetValue(16, 25, SENSOR_PARAM_REAL_VALUE, 8e-4f, "Ch1");
    EXPECT_DOUBLE_EQ(current(9), 1e-4f);
    EXPECT_DOUBLE_EQ(current(10), 1e-3f);
    EXPECT_DOUBLE_EQ(current(25), 8e-4f);
    EXPECT_EQ(sink.Calls(), std::vector<std::string>{"6579:Ch1"});

    // The next trace holds no second pulse: its set leaves the period out,
    // which then has no value instead of the older trace's.
    m_table->SetValue(16, 9, SENSOR_PARAM_REAL_VALUE, 2e-4f, "Ch1");
    m_table->SetValue(16, 25, SENSOR_PARAM_REAL_VALUE, 8e-4f, "Ch1");
    EXPECT_DOUBLE_EQ(current(9), 2e-4f);
    EXPECT_TRUE(std::isnan(current(10)));
    // The missing period loses its value but keeps its kind, so test for NaN rather than for kind
    // 0 to see that it is absent.
    EXPECT_EQ(m_table->GetEntry(16, 10).m_kind, SENSOR_PARAM_REAL_VALUE);
    EXPECT_EQ(sink.Calls().size(), 2u);

    // A trace without a pulse sends no distal power: its set becomes current
    // when the next trace's set begins, with the pulse's results gone.
    m_table->SetValue(16, 18, SENSOR_PARAM_REAL_VALUE, 1e-9f, "Ch1");
    m_table->SetValue(16, 19, SENSOR_PARAM_REAL_VALUE, 2e-9f, "Ch1");
    m_table->SetValue(16, 26, SENSOR_PARAM_REAL_VALUE, 4e-8f, "Ch1");
    EXPECT_EQ(sink.Calls().size(), 2u);
    // The second 18 closes the open set: 1e-9 and 2e-9 become current, while the new 3e-9 waits in
    // the set just begun. Parameters 9 and 25 were not in the closed set and turn to NaN.
    m_table->SetValue(16, 18, SENSOR_PARAM_REAL_VALUE, 3e-9f, "Ch1");
    EXPECT_DOUBLE_EQ(current(18), 1e-9f);
    EXPECT_DOUBLE_EQ(current(19), 2e-9f);
    EXPECT_TRUE(std::isnan(current(9)));
    EXPECT_TRUE(std::isnan(current(25)));
    EXPECT_EQ(sink.Calls().size(), 3u);
    // ... and the one begun goes on to its own end.
    m_table->SetValue(16, 25, SENSOR_PARAM_REAL_VALUE, 8e-4f, "Ch1");
    EXPECT_DOUBLE_EQ(current(18), 3e-9f);
    // The set ended by 25 held 18 and 25 but no 19, so the 2e-9 published before is gone.
    EXPECT_TRUE(std::isnan(current(19)));
    EXPECT_EQ(sink.Calls().size(), 4u);

    // Other entries of the group are values of their own.
    m_table->SetValue(16, 2, SENSOR_PARAM_INT_VALUE, 2.0f, "Ch1");
    EXPECT_DOUBLE_EQ(current(2), 2.0);
}

TEST_F(SensorParamTableTest, TriggerLevelGoesToTheNamedChannelThenNotifies)
{
    CFakeChannel other;
    m_lookup.Add("Ch1", m_channel);
    m_lookup.Add("Ch2", other);

    // The name in the call decides, not the table's owner: m_table belongs to Ch1, but Ch2 gets
    // the level and Ch1 keeps its initial -1.
    m_table->SetValue(9, 12, SENSOR_PARAM_REAL_VALUE, 0.004f, "Ch2");
    EXPECT_DOUBLE_EQ(other.m_triggerLevel.load(), 0.004f);
    EXPECT_DOUBLE_EQ(m_channel.m_triggerLevel.load(), -1.0);
    EXPECT_EQ(m_sink.Calls(), std::vector<std::string>{"6759:Ch2"});

    // No channel of that name: the entry is written, nothing else happens.
    m_table->SetValue(9, 12, SENSOR_PARAM_REAL_VALUE, 0.5f, "Gone");
    EXPECT_DOUBLE_EQ(m_table->GetEntry(9, 12).m_currentValue, 0.5);
    EXPECT_EQ(m_sink.Calls().size(), 1u);
}

TEST_F(SensorParamTableTest, AverageCountIsLimitedToTheChannelsOwnRange)
{
    // The channel named is the one that owns the reporting table.
    m_lookup.Add("Ch1", m_channel);
    // Gives the range 1 to 65536, which the count is held to before it reaches the channel.
    m_table->SetNumericRange(3, 1, SENSOR_PARAM_INT_RANGE, 4.0f, 65536.0f, 1.0f);
    // Fractions are cut off, so 16.9 becomes 16. 3e38 does not fit an int, so limiting has to come
    // before the conversion, which would otherwise be undefined.
    const struct
    {
        float reported;
        int stored;
    } cases[] = {{100000.0f, 65536}, {0.0f, 1}, {-5.0f, 1}, {16.9f, 16}, {3e38f, 65536}};
    for (const auto& c : cases)
    {
        m_table->SetValue(3, 1, SENSOR_PARAM_INT_VALUE, c.reported, "Ch1");
        EXPECT_EQ(m_channel.m_averageCount.load(), c.stored) << c.reported;
    }
    // Each report notifies, even where the stored count stays the same, as with 0 and then -5,
    // both stored as 1.
    EXPECT_EQ(m_sink.Calls().size(), std::size(cases));
    EXPECT_EQ(m_sink.Calls().front(), "6139:Ch1");

    // Unknown channel: no count, no notification.
    m_table->SetValue(3, 1, SENSOR_PARAM_INT_VALUE, 8.0f, "Gone");
    EXPECT_EQ(m_sink.Calls().size(), std::size(cases));
}

TEST_F(SensorParamTableTest, NegativeAddressChangesNothing)
{
    m_lookup.Add("Ch1", m_channel);
    m_table->SetNumericRange(3, 1, SENSOR_PARAM_INT_RANGE, 4.0f, 65536.0f, 1.0f);
    m_table->SetValue(-1, 1, SENSOR_PARAM_INT_VALUE, 8.0f, "Ch1"); // logged as an information entry
    m_table->SetValue(3, -1, SENSOR_PARAM_INT_VALUE, 8.0f, "Ch1");
    // Both parts of this address are bad; with the group above the table, the negative parameter
    // is not logged.
    m_table->SetValue(250, -2, SENSOR_PARAM_REAL_VALUE, 1.0f, "Ch1"); // too large first: silent
    EXPECT_TRUE(m_sink.Calls().empty());
    EXPECT_EQ(m_channel.m_averageCount.load(), -1);
    // Still the 4 that SetNumericRange stored as default and current value, so neither 8 got
    // through.
    EXPECT_EQ(m_table->GetEntry(3, 1).m_currentValue, 4.0);
}

TEST(SensorParamTableWithoutServicesTest, ValuesAreStoredWithoutSinkOrLookup)
{
    // SetServices is not called here. The writes pick the paths that would use a service: a
    // channel lookup for (3,1) and (9,12), the log for the negative group and the sink for (7,2).
    auto table = std::make_unique<CSensorParamTable>();
    table->SetValue(3, 1, SENSOR_PARAM_INT_VALUE, 8.0f, "Ch1");
    table->SetValue(9, 12, SENSOR_PARAM_REAL_VALUE, 0.1f, "Ch1");
    table->SetValue(-1, 1, SENSOR_PARAM_REAL_VALUE, 0.1f, "Ch1");
    table->SetRealRangeRaw(7, 2, SENSOR_PARAM_REAL_RANGE, 0.0f, 1.0f, 0.0f, "Ch1");
    EXPECT_DOUBLE_EQ(table->GetEntry(3, 1).m_currentValue, 8.0);
    EXPECT_DOUBLE_EQ(table->GetEntry(7, 2).m_maximum, 1.0);
}
