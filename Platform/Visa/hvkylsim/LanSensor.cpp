#include "LanSensor.h"
#include "SensorModel/CommandText.h"

#include "ParameterDescription.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace HvKylSim
{
namespace
{
constexpr int kMeasuringBit = 2;
const std::vector<HvSim::SensorAnswer> kNoResult;

using HvSim::Trim;
using HvSim::Upper;

std::string ScientificText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.7e", value);
    return text;
}

std::string WithLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text + "\n";
}

// One record of a trace block: 4 bytes, a digit k, k digits of the value
// count m, m little-endian floats.
void AppendRecord(std::string& block, const std::vector<float>& values, std::size_t claimedCount)
{
    block.append("\x01\x00\x00\x00", 4);
    const std::string count = std::to_string(claimedCount);
    block += static_cast<char>('0' + count.size());
    block += count;
    for (float value : values)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            block += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}
} // namespace

CLanSensor::CLanSensor(const HvSim::SensorIdentity& identity, const HvSim::SignalSettings& signal,
                       std::uint64_t seed, const SensorFaults& faults, double zeroingSeconds)
    : m_model(identity, signal, seed), m_faults(faults), m_start(std::chrono::steady_clock::now())
{
    m_model.SetEndlessErrors(faults.endlessErrors);
    m_model.SetZeroingDuration(zeroingSeconds);
    PushLegacyNotice();
}

double CLanSensor::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void CLanSensor::PushLegacyNotice()
{
    if (m_faults.legacyMode)
        m_model.PushError(HvSim::SensorError{-221, 0, "Settings conflict;sensor runs in legacy mode"});
}

void CLanSensor::PushStaleDataError()
{
    m_model.PushError(HvSim::SensorError{-230, 0, "Data corrupt or stale"});
}

void CLanSensor::Collect(double now)
{
    // A finished measurement is the falling edge of the measuring bit.
    if (m_model.AdvanceToNewest(now) > 0 && (m_negativeTransitions & kMeasuringBit))
        m_measuringEvents |= kMeasuringBit;
}

const std::vector<HvSim::SensorAnswer>* CLanSensor::NewestResult()
{
    const std::uint64_t newest = m_model.NewestResultNumber();
    if (newest == 0)
        return nullptr;
    if (newest != m_madeNumber)
    {
        m_made.clear();
        m_model.ProduceNewest(m_made);
        m_madeNumber = newest;
    }
    return &m_made;
}

bool CLanSensor::Answer(const std::string& command, std::string& reply)
{
    const double now = Now();
    Collect(now);

    std::string text = Trim(command);
    while (!text.empty() && text.front() == ':')
        text.erase(text.begin());
    const std::size_t blank = text.find_first_of(" \t");
    const std::string header = Upper(blank == std::string::npos ? text : text.substr(0, blank));
    const std::string argument = blank == std::string::npos ? std::string() : Trim(text.substr(blank + 1));

    if (AnswerLocally(header, argument, reply))
        return !reply.empty();

    const HvSim::CommandOutcome outcome = m_model.Execute(text, now);
    if (header == "CAL:ZERO:AUTO" && m_faults.failZeroing && outcome.errors.empty())
        m_model.PushError(HvSim::SensorError{-240, HvSim::kZeroingFailedCode, "Zero calibration failed"});
    if (header == "*RST")
    {
        m_measuringEvents = 0;
        PushLegacyNotice();
    }
    if (outcome.answers.empty() || header.empty() || header.back() != '?')
        return false;
    const HvSim::SensorAnswer& answer = outcome.answers.front();
    switch (answer.kind)
    {
    case HvSim::AnswerKind::Text:
        // A list of data sets is one quoted string of lines.
        reply = header == "SENS:CORR:SPD:LIST?" ? "\"" + Trim(answer.text) + "\"" : answer.text;
        break;
    case HvSim::AnswerKind::IntegerValue:
        reply = std::to_string(answer.integers[0]);
        break;
    case HvSim::AnswerKind::RealValue:
        reply = ScientificText(answer.reals[0]);
        break;
    default:
        return false;
    }
    reply = WithLineEnd(reply);
    return true;
}

bool CLanSensor::AnswerLocally(const std::string& header, const std::string& argument, std::string& reply)
{
    reply.clear();
    if (header == "SYST:HELP:HEAD?")
        reply = CommandList();
    else if (header == "SYST:PAR?" && !m_faults.legacyMode)
        reply = DescribeParameters(m_model.Family());
    else if (header == "STAT:OPER:MEAS:NTR")
        m_negativeTransitions = std::atoi(argument.c_str()) & 0x7FFF;
    else if (header == "STAT:OPER:MEAS:PTR")
        m_positiveTransitions = std::atoi(argument.c_str()) & 0x7FFF;
    else if (header == "STAT:OPER:MEAS:NTR?")
        reply = WithLineEnd(std::to_string(m_negativeTransitions));
    else if (header == "STAT:OPER:MEAS:PTR?")
        reply = WithLineEnd(std::to_string(m_positiveTransitions));
    else if (header == "STAT:OPER:MEAS:EVEN?" || header == "STAT:OPER:MEAS?")
    {
        reply = WithLineEnd(std::to_string(m_measuringEvents));
        m_measuringEvents = 0;
    }
    else if (header == "STAT:OPER:MEAS:COND?")
    {
        const bool measuring = m_model.State() == HvSim::SensorState::Measuring ||
                               m_model.State() == HvSim::SensorState::WaitingForTrigger;
        reply = WithLineEnd(measuring ? "2" : "0");
    }
    else if (header == "FETCH?" || header == "FETC?")
        reply = FetchReply();
    else if (header == "TRAC:DATA?")
        reply = TraceBlock();
    else
        return false;
    return true;
}

std::string CLanSensor::CommandList() const
{
    std::string list =
        "*CLS\n*IDN?\n*RST\nABORt\nCALibration:ZERO:AUTO\nFETCh?\nINITiate:CONTinuous\n"
        "INITiate:IMMediate\nSENSe:AVERage:COUNt\nSENSe:CORRection:SPDevice:LIST?\nSENSe:FREQuency\n"
        "SENSe:FUNCtion\nSTATus:OPERation:MEASuring:EVENt?\nSTATus:OPERation:MEASuring:NTRansition\n"
        "STATus:OPERation:MEASuring:PTRansition\nSYSTem:ERRor?\nSYSTem:HELP:HEADers?\nSYSTem:INFO?\n";
    if (!m_faults.legacyMode)
        list += "SYSTem:PARameters?\n";
    list += "TRACe:DATA?\nTRIGger:LEVel\nTRIGger:SOURce\n";
    return list;
}

std::string CLanSensor::FetchReply()
{
    const std::vector<HvSim::SensorAnswer>* result = NewestResult();
    const HvSim::SensorAnswer* triple = nullptr;
    const HvSim::SensorAnswer* array = nullptr;
    for (const HvSim::SensorAnswer& answer : result ? *result : kNoResult)
    {
        if (answer.kind == HvSim::AnswerKind::FloatTriple)
            triple = &answer;
        else if (answer.kind == HvSim::AnswerKind::FloatArray || answer.kind == HvSim::AnswerKind::AuxArrays)
            array = &answer;
    }
    const HvSim::MeasurementFunction function = m_model.Settings().function;
    const bool statistics =
        function == HvSim::MeasurementFunction::Ccdf || function == HvSim::MeasurementFunction::Pdf;
    std::string reply;
    if (statistics && triple)
    {
        reply = ScientificText(triple->reals[0]); // the average power of the distribution
    }
    else if (array)
    {
        for (float value : array->first)
            reply += (reply.empty() ? "" : ",") + ScientificText(value);
    }
    else if (triple)
    {
        reply = ScientificText(triple->reals[0]);
        if (m_model.Settings().aux != HvSim::AuxMode::None)
            reply += "," + ScientificText(triple->reals[1]) + "," + ScientificText(triple->reals[2]);
    }
    else
    {
        PushStaleDataError();
        reply = "9.91E37"; // "not a number" of the instrument language
    }
    return WithLineEnd(reply);
}

std::string CLanSensor::TraceBlock()
{
    const std::vector<HvSim::SensorAnswer>* result = NewestResult();
    std::string data;
    for (const HvSim::SensorAnswer& answer : result ? *result : kNoResult)
    {
        if (answer.kind != HvSim::AnswerKind::FloatArray && answer.kind != HvSim::AnswerKind::AuxArrays)
            continue;
        for (const std::vector<float>* values : {&answer.first, &answer.second, &answer.third})
        {
            if (values->empty())
                continue;
            // A broken sensor claims more values than it sends.
            AppendRecord(data, *values, m_faults.malformedBlock ? values->size() + 1000 : values->size());
        }
    }
    if (data.empty())
        PushStaleDataError();
    const std::string length = std::to_string(data.size());
    return "#" + std::to_string(length.size()) + length + data + "\n";
}

void CLanSensor::Clear()
{
    m_measuringEvents = 0;
}
} // namespace HvKylSim
