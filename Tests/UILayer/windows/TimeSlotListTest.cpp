// Time-slot list texts: the grammar check, reading and the normal form.
#include "TimeSlotList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<int> Parse(const wxString& text)
{
    wxArrayInt slots;
    ParseSlotList(text, slots);
    return std::vector<int>(slots.begin(), slots.end());
}
} // namespace

TEST(TimeSlotListTest, ValidationAcceptsAndRejects)
{
    const struct
    {
        const char* text;
        int slots;
        bool rejected;
    } cases[] = {
        {"", 8, true},
        {"1;3;5", 8, false},
        {"1;3;5", 4, true}, // slot 5 beyond the count
        {"2-2", 8, true},   // the end must be greater than the start
        {"5-3", 8, true},
        {"1-129", 200, true}, // range ends stay within 1..128
        {"1-128", 200, false},
        {"0", 8, true},
        {"1;0", 8, true},
        {"1;;2", 8, false}, // empty elements are skipped
        {"1;2;", 8, false},
        {"1, 2", 8, true}, // blanks and commas
        {"1 ", 8, true},
        {"007", 8, false}, // leading zeros
        {"3-7", 8, false},
        {"3-9", 8, true}, // every number of a range is checked
        // Left open by the grammar, rejected here:
        {"-5", 8, true},
        {"5-", 8, true},
        {"1-", 8, true},
        {"2;-5", 8, true},
        {"1-2-3", 8, true},
        {"0000005", 8, false}, // three digits after the leading zeros at most...
        {"0001000", 2000, true},
        {"99999999999999999999", 8, true}, // ...so no number overflows
        // At most 256 numbers: elements plus every number of the ranges.
        {"1-128;1-128", 128, false},
        {"1-128;1-128;1", 128, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rejected, ValidateTimeSlotList(wxString(c.text), c.slots))
            << '"' << c.text << "\" with " << c.slots;
}

TEST(TimeSlotListTest, ParseSlotListReadsPartsRangesAndIgnoresWhatItCannotRead)
{
    EXPECT_EQ(Parse("5;1-3;2"), (std::vector<int>{1, 2, 2, 3, 5})); // repetitions stay
    EXPECT_EQ(Parse("4-1"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Parse(" 7"), (std::vector<int>{7}));       // leading blanks are allowed
    EXPECT_EQ(Parse("7 ;x;3-;-2"), std::vector<int>{});  // trailing rest, no number, missing end, negative
    EXPECT_EQ(Parse("1-2-9"), (std::vector<int>{1, 2})); // pieces after the second are ignored
    EXPECT_EQ(Parse(""), std::vector<int>{});
    // Numbers outside 0..255 are left out, and a huge range is never expanded.
    EXPECT_EQ(Parse("300;254-2000000000"), (std::vector<int>{254, 255}));
    EXPECT_EQ(Parse("1-99999999999999999999"), std::vector<int>{});
}

TEST(TimeSlotListTest, FormatSlotListWritesTheNormalForm)
{
    const struct
    {
        const char* text;
        unsigned long maxSlot;
        const char* result;
        int count;
    } cases[] = {
        {"1-8;10;12;16", 16, "1-8;10;12;16", 11},
        {"3;1-2", 8, "1-3", 3},
        {"1;2", 8, "1-2", 2},
        {"4-1", 8, "1-4", 4},
        {"7-10", 8, "7-8", 2}, // beyond the highest slot: dropped
        {"5;1-3;2", 8, "1-3;5", 4},
        {"", 8, "", 0},
        {"abc", 8, "", 0},
        {"250-255", 1000, "250-255", 6}, // the table ends at 255
    };
    for (const auto& c : cases)
    {
        int count = -1;
        EXPECT_EQ(wxString(c.result), FormatSlotList(c.text, c.maxSlot, &count)) << c.text;
        EXPECT_EQ(c.count, count) << c.text;
    }
    EXPECT_EQ(wxString("1-3"), FormatSlotList("3;1;2", 8, nullptr));
}

TEST(TimeSlotListTest, TheGlobalFormsUseTheDefaultCountWithoutAMainWindow)
{
    // A new set-up has 8 time slots.
    EXPECT_EQ(8, GetGlobalTimeSlotCount());
    EXPECT_FALSE(ValidateTimeSlotList("1-8"));
    EXPECT_TRUE(ValidateTimeSlotList("9"));

    wxString result;
    int count = 0;
    EXPECT_FALSE(FormatTimeSlotList("5;1-3;2", &count, result));
    EXPECT_EQ("1-3;5", result);
    EXPECT_EQ(4, count);
}

// Lists from the dialog, task files and other windows all go through one
// check: each accepted slot once, within 1..count; a list the dialog would
// refuse gives nothing, and the caller keeps its list.
TEST(TimeSlotListTest, NormalizeKeepsWhatTheDialogKeepsAndRefusesTheRest)
{
    struct SCase
    {
        std::string text;
        int slotCount;
        bool accepted;
        const char* normal;
        int count;
    };
    // 255 characters are the most a list may have.
    std::string longest = "1-8";
    while (longest.size() < 255)
        longest += ";2";
    const std::string tooLong = longest + "2";
    // 256 numbers are the most a list may name (32 times 1-8), 264 are too many.
    std::string numbers256 = "1-8";
    for (int k = 1; k < 32; ++k)
        numbers256 += ";1-8";
    const std::string numbers264 = numbers256 + ";1-8";
    const SCase cases[] = {
        {"5;1-3;2", 8, true, "1-3;5", 4},
        {"1-8;3-5", 8, true, "1-8", 8},
        {"1;2;3", 8, true, "1-3", 3},
        {"7-8;1", 16, true, "1;7-8", 3},
        // Slot 0, a reversed range, a range beyond the slots, slot 300: no list.
        {"0;5-3;1-2000000000;300", 8, false, "", 0},
        {"0", 8, false, "", 0},
        {"5-3", 8, false, "", 0},
        {"1-9", 8, false, "", 0},
        {"300", 8, false, "", 0},
        {"1,2", 8, false, "", 0},
        {"", 8, false, "", 0},
        {"1-3", 0, false, "", 0},
        {longest, 8, true, "1-8", 8},
        {tooLong, 32, false, "", 0},
        {numbers256, 8, true, "1-8", 8},
        {numbers264, 8, false, "", 0},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.text.substr(0, 40));
        wxString normal = wxS("stale");
        int count = -1;
        EXPECT_EQ(NormalizeTimeSlotList(testCase.text, testCase.slotCount, normal, &count), testCase.accepted);
        EXPECT_EQ(normal, wxString(testCase.normal));
        EXPECT_EQ(count, testCase.count);
    }
}
