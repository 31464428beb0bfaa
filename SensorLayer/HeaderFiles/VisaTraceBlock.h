// The answer to "TRAC:DATA?": a definite-length block ("#", one digit n,
// n digits of byte count B, B bytes) whose data is a sequence of records:
// 4 bytes not interpreted, one digit k, k digits of value count m, then m
// little-endian IEEE single-precision values.
//
// Sizes come from the sensor and are not trusted: a block larger than three
// records of the longest trace is refused before anything is read, and a
// record that does not fit inside the block ends the parse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Longest trace a sensor sends in one record.
constexpr std::size_t VISA_TRACE_MAX_RECORD_VALUES = 8192;
constexpr std::size_t VISA_TRACE_MAX_RECORDS = 3;
// Bytes of one record header at most: 4 skipped, 1 digit, 9 digits.
constexpr std::size_t VISA_TRACE_MAX_RECORD_HEADER = 14;
// The largest block accepted.
constexpr std::size_t VISA_TRACE_MAX_BLOCK_BYTES =
    VISA_TRACE_MAX_RECORDS * (VISA_TRACE_MAX_RECORD_HEADER + 4 * VISA_TRACE_MAX_RECORD_VALUES);
// Values one fetch may deliver: what the processing takes at most.
constexpr std::size_t VISA_TRACE_MAX_VALUES = 24576;

// The lead of a block: "#" and the number n (a digit 1 to 9) of byte-count
// digits that follow; false otherwise. Reads two bytes.
bool ParseVisaBlockLead(const unsigned char* lead, std::size_t& digitCount);

// Reads the byte-count digits of a block header (n of them, all decimal
// digits); false when one is not a digit, the count is 0, or it exceeds
// maxBytes.
bool ParseVisaBlockByteCount(const unsigned char* digits, std::size_t count, std::size_t maxBytes,
                             std::size_t& byteCount);

// Parses the records of a block's data. True when the records fill the data
// exactly and hold at most VISA_TRACE_MAX_VALUES values; then values holds
// them in order. On any fault values is emptied and false returned.
bool ParseVisaTraceRecords(const unsigned char* data, std::size_t size, std::vector<float>& values);

// A whole reply held in memory, read as the fetch reads it from the session:
// lead, byte count, data. Whatever follows the block (its line end) is not
// looked at. True when it is a block whose records parse (see above); on any
// fault values is emptied and false returned.
bool ParseVisaTraceBlock(const unsigned char* reply, std::size_t size, std::vector<float>& values);
