// One input of the VISA reply fuzzer: the replies of a sensor on the network,
// separated by zero bytes (a reply never holds one: the VISA layer reads text
// up to the first). Each reply goes through every reader of sensor answers
// (integers, fetched values and value lists, the error queue), the channel
// node's queries of the device merge answer with the replies in turn, and
// the whole input is read as a "TRAC:DATA?" block. Everything must end
// without a fault and keep within its bounds. Shared by the libFuzzer target
// and the corpus replay test.
#pragma once

#include "ChannelNode.h"
#include "VisaLibrary.h"
#include "VisaQueryAccess.h"
#include "VisaReplyReader.h"
#include "VisaTraceBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace VisaReplyFuzz
{
inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Answers every query with the next reply, from the first again after the
// last; counts the queries.
class CScriptedReplies : public IVisaQueryAccess
{
public:
    explicit CScriptedReplies(const std::vector<wxString>& replies) : m_replies(replies) {}

    bool IsInitialized() override { return true; }
    int32_t Query(uint32_t, wxString& text) override
    {
        text = m_replies[m_queries++ % m_replies.size()];
        return 0;
    }
    size_t GetQueries() const { return m_queries; }

private:
    const std::vector<wxString>& m_replies;
    size_t m_queries = 0;
};

inline void ReadReply(const wxString& reply)
{
    ReadVisaIntegerReply(reply, -7);
    ReadVisaScalarReply(reply);

    std::vector<float> values;
    ReadVisaValueListReply(reply, values);
    Require(values.size() <= VISA_TRACE_MAX_VALUES);

    // The zeroing reads its error queue so.
    wxString upper = reply;
    upper.Trim(true).Trim(false);
    upper.MakeUpper();
    IsVisaCalibrationFailure(upper);
    long code = 0;
    ReadVisaErrorCode(upper, code);
}

inline void QueryNode(const std::vector<wxString>& replies)
{
    CScriptedReplies access(replies);
    IVisaQueryAccess* const previous = GetVisaQueryAccess();
    SetVisaQueryAccess(&access);
    {
        CChannelNode node;
        node.ConnectionType = SENSOR_CONNECTION_VISA_LAN;
        CSensorIdentification::CopyText(node.ResourceName, "TCPIP0::192.168.0.7::hislip0::INSTR");
        node.QueryAveragingLimits();
        node.QueryFrequencyLimits();
        node.QuerySParameterList();
        Require(node.SParameterSetCount >= 0 && node.SParameterSetCount <= CChannelNode::MaxSParameterSets);
        const size_t before = access.GetQueries();
        node.QueryErrorAndMode();
        // A sensor whose error queue never empties does not hold the merge.
        Require(access.GetQueries() - before <= 32);
        node.QueryParameterDescription();
    }
    SetVisaQueryAccess(previous);
}

inline void RunVisaReplyInput(const uint8_t* data, size_t size)
{
    const char* const text = reinterpret_cast<const char*>(data);
    std::vector<wxString> replies;
    for (size_t start = 0; start <= size;)
    {
        const void* zero = std::memchr(text + start, 0, size - start);
        const size_t end = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : size;
        replies.push_back(FromVisaText(text + start, end - start));
        start = end + 1;
    }
    for (const wxString& reply : replies)
        ReadReply(reply);
    QueryNode(replies);

    std::vector<float> values;
    const bool block = ParseVisaTraceBlock(data, size, values);
    Require(block ? values.size() <= VISA_TRACE_MAX_VALUES : values.empty());
}
} // namespace VisaReplyFuzz
