// The trace block parser with blocks a faulty or hostile peer could send.
#include "VisaTraceBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
std::string Record(const std::vector<float>& values, std::size_t claimed)
{
    const std::string count = std::to_string(claimed);
    std::string record = "HEAD" + std::to_string(count.size()) + count;
    for (float value : values)
    {
        char bytes[4];
        std::memcpy(bytes, &value, 4); // little-endian machine
        record.append(bytes, 4);
    }
    return record;
}

bool Parse(const std::string& data, std::vector<float>& values)
{
    return ParseVisaTraceRecords(reinterpret_cast<const unsigned char*>(data.data()), data.size(), values);
}
} // namespace

TEST(VisaTraceBlockTest, RecordsAreJoinedInOrder)
{
    std::vector<float> values;
    ASSERT_TRUE(Parse(Record({1, 2, 3}, 3) + Record({4, 5}, 2), values));
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST(VisaTraceBlockTest, FaultyRecordsGiveNoValues)
{
    const std::string cases[] = {
        Record({1, 2}, 1002),            // claims more than the block holds
        Record({1, 2}, 2) + "XY",        // bytes left that make no record
        Record({1}, 1) + "HEAD0",        // digit count 0
        Record({}, 24577),               // over the processing limit
        "HEAD3" + std::string("1x2"),    // count that is no number
    };
    for (const std::string& data : cases)
    {
        std::vector<float> values{9.0f};
        EXPECT_FALSE(Parse(data, values)) << data.size();
        EXPECT_TRUE(values.empty());
    }
}

TEST(VisaTraceBlockTest, ByteCountsBeyondTheLargestTraceAreRefused)
{
    std::size_t count = 0;
    const unsigned char fits[] = "98346";
    const unsigned char huge[] = "999999999";
    const unsigned char zero[] = "0000";
    const unsigned char text[] = "12a";
    EXPECT_TRUE(ParseVisaBlockByteCount(fits, 5, VISA_TRACE_MAX_BLOCK_BYTES, count));
    EXPECT_EQ(count, 98346u);
    EXPECT_FALSE(ParseVisaBlockByteCount(huge, 9, VISA_TRACE_MAX_BLOCK_BYTES, count));
    EXPECT_FALSE(ParseVisaBlockByteCount(zero, 4, VISA_TRACE_MAX_BLOCK_BYTES, count));
    EXPECT_FALSE(ParseVisaBlockByteCount(text, 3, VISA_TRACE_MAX_BLOCK_BYTES, count));
}
