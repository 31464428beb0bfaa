/*
 * Decodes a binary trace reply: '#', a digit k, k decimal digits giving a byte count, then that
 * many bytes. ParseVisaTraceBlock checks this outer header and passes the payload to
 * ParseVisaTraceRecords, which walks it record by record and collects the floats. A malformed
 * header or record gives false and an empty vector, so a partial trace never reaches the caller.
 */
#include "VisaTraceBlock.h"

#include <cstring>

namespace
{
bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// n decimal digits (n >= 1) as a count; false on a non-digit or when the
// count exceeds limit.
bool ReadCount(const unsigned char* digits, std::size_t n, std::size_t limit, std::size_t& count)
{
    if (n == 0)
        return false;
    std::size_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (!IsDigit(digits[i]))
            return false;
        value = value * 10 + (digits[i] - '0');
        // Checked after each digit, so a long number stops early: with limit 50, "512" fails at
        // 51.
        if (value > limit)
            return false;
    }
    count = value;
    return true;
}

float LittleEndianFloat(const unsigned char* bytes)
{
    // Built by shifts, so the host's byte order does not matter: 00 00 80 3F gives 0x3F800000,
    // which is 1.0f.
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                          (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

bool ParseVisaBlockLead(const unsigned char* lead, std::size_t& digitCount)
{
    if (lead == nullptr || lead[0] != '#' || lead[1] < '1' || lead[1] > '9')
        return false;
    digitCount = lead[1] - '0';
    return true;
}

bool ParseVisaBlockByteCount(const unsigned char* digits, std::size_t count, std::size_t maxBytes,
                             std::size_t& byteCount)
{
    std::size_t value = 0;
    if (digits == nullptr || !ReadCount(digits, count, maxBytes, value) || value == 0)
        return false;
    byteCount = value;
    return true;
}

bool ParseVisaTraceRecords(const unsigned char* data, std::size_t size, std::vector<float>& values)
{
    values.clear();
    std::size_t position = 0;
    bool faulty = false;
    while (position < size && !faulty)
    {
        // Counts as faulty until its last value is read, so each break below reports failure.
        faulty = true;
        // 4 bytes not interpreted, then the digit k.
        if (size - position < 5)
            break;
        position += 4;
        const unsigned char k = data[position++];
        if (k < '1' || k > '9')
            break;
        const std::size_t digitCount = k - '0';
        if (size - position < digitCount)
            break;
        std::size_t valueCount = 0;
        if (!ReadCount(data + position, digitCount, VISA_TRACE_MAX_VALUES, valueCount))
            break;
        position += digitCount;
        // Dividing the bytes left avoids overflow in valueCount * 4; with 11 bytes left, a count
        // of 3 is refused.
        if (valueCount > VISA_TRACE_MAX_VALUES - values.size() || (size - position) / 4 < valueCount)
            break;
        for (std::size_t i = 0; i < valueCount; ++i, position += 4)
            values.push_back(LittleEndianFloat(data + position));
        faulty = false;
    }
    if (faulty || position != size)
    {
        values.clear();
        return false;
    }
    return true;
}

bool ParseVisaTraceBlock(const unsigned char* reply, std::size_t size, std::vector<float>& values)
{
    values.clear();
    std::size_t digitCount = 0;
    std::size_t byteCount = 0;
    // The order matters: each subtraction relies on the check before it. "#210" gives 2 digits and
    // 10 bytes, with the payload at offset 4; bytes after the block are ignored.
    if (reply == nullptr || size < 2 || !ParseVisaBlockLead(reply, digitCount) || size - 2 < digitCount ||
        !ParseVisaBlockByteCount(reply + 2, digitCount, VISA_TRACE_MAX_BLOCK_BYTES, byteCount) ||
        size - 2 - digitCount < byteCount)
        return false;
    return ParseVisaTraceRecords(reply + 2 + digitCount, byteCount, values);
}
