// A driver double for the channel list's set-up: answers queued by the test
// are handed out one by one like the driver's result queue.
#pragma once

#include "SensorDriverPort.h"

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace HvTest
{
// One queued result together with what the getters will report about it. Values are doubles for
// every numeric getter and are cast on reading, so after truncation each must fit the type the
// getter returns.
struct SFakeAnswer
{
    int32_t kind = 0;
    int32_t group = 0;
    int32_t param = 0;
    double values[3] = {0, 0, 0};
    std::string text;
    // The length the driver claims for a text answer; unset: the text's length.
    static constexpr int32_t TextLength = INT32_MIN;
    // INT32_MIN is the marker, so 0 and -1 stay usable as claimed lengths.
    int32_t reportedLength = TextLength;
    // Status of the typed getter.
    uint32_t getterStatus = 0;
};

// GetData has to come before the typed getters: it moves the front answer into m_current, and the
// getters read only from there. Before the first GetData they deliver zeros, an empty text and
// status 0.
class CFakeSensorDriverPort : public ISensorDriverPort
{
public:
    void Queue(const SFakeAnswer& answer) { m_queue.push_back(answer); }

    uint32_t SendCommand(int32_t, const char* command, wxEvent*) override
    {
        // The event is not signalled; a test has to trigger the reading itself.
        m_sent.push_back(command);
        return 0;
    }
    uint32_t GetData(int32_t, int32_t* kind, int32_t* group, int32_t* param) override
    {
        // With an empty queue the outputs stay unwritten and m_current keeps the previous answer.
        if (m_queue.empty())
            return SENSOR_STATUS_NO_RESULT;
        m_current = m_queue.front();
        m_queue.pop_front();
        *kind = m_current.kind;
        *group = m_current.group;
        *param = m_current.param;
        return 0;
    }
    uint32_t GetFloatResult(int32_t, float* a, float* b, float* c) override
    {
        *a = static_cast<float>(m_current.values[0]);
        *b = static_cast<float>(m_current.values[1]);
        *c = static_cast<float>(m_current.values[2]);
        return Read();
    }
    uint32_t GetLongResult(int32_t, int32_t* a, int32_t* b, int32_t* c) override
    {
        *a = static_cast<int32_t>(m_current.values[0]);
        *b = static_cast<int32_t>(m_current.values[1]);
        *c = static_cast<int32_t>(m_current.values[2]);
        return Read();
    }
    uint32_t GetBitfieldResult(int32_t, uint32_t* a, uint32_t* b, uint32_t* c) override
    {
        *a = static_cast<uint32_t>(m_current.values[0]);
        *b = static_cast<uint32_t>(m_current.values[1]);
        *c = static_cast<uint32_t>(m_current.values[2]);
        return Read();
    }
    int32_t GetStringResultLength(int32_t) override
    {
        // The claimed length affects only this method; GetStringResult copies by the real text.
        return m_current.reportedLength != SFakeAnswer::TextLength ? m_current.reportedLength
                                             : static_cast<int32_t>(m_current.text.size());
    }
    uint32_t GetStringResult(int32_t, char* buffer, int32_t size) override
    {
        // Recorded ahead of the size check, so a size of 0 or less shows up here although it does
        // not count as a read.
        m_stringSizes.push_back(size);
        if (size <= 0)
            return 0;
        // Like the driver: at most size - 1 characters and a terminator.
        const size_t copied = std::min(m_current.text.size(), static_cast<size_t>(size - 1));
        // With text "ABCDE" and size 4, three characters are copied and the terminator goes to
        // buffer[3].
        std::memcpy(buffer, m_current.text.data(), copied);
        buffer[copied] = '\0';
        return Read();
    }
    uint32_t DiscardResult(int32_t) override
    {
        ++m_discarded;
        return 0;
    }
    uint32_t EmptyAllBuffers(int32_t) override
    {
        // Queued answers survive, so a test may queue them before the code under test empties the
        // buffers.
        ++m_emptied;
        return 0;
    }

    const std::vector<std::string>& Sent() const { return m_sent; }
    int ReadCount() const { return m_reads; }
    int DiscardCount() const { return m_discarded; }
    int EmptyCount() const { return m_emptied; }
    const std::vector<int32_t>& StringSizes() const { return m_stringSizes; }

private:
    // Shared end of the typed getters; a read counts even when getterStatus reports an error.
    uint32_t Read()
    {
        ++m_reads;
        return m_current.getterStatus;
    }

    std::deque<SFakeAnswer> m_queue;
    SFakeAnswer m_current;
    std::vector<std::string> m_sent;
    std::vector<int32_t> m_stringSizes;
    int m_reads = 0;
    int m_discarded = 0;
    int m_emptied = 0;
};
} // namespace HvTest
