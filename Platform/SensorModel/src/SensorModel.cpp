// Command handling of the simulated sensor: set commands, queries, the
// parameter set-up ("SYST:INIT"), zeroing and the error queue.
#include "SensorModel/SensorModel.h"
#include "SensorModel/CommandText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace HvSim
{
namespace
{
// Counts the overflow entry too: PushError stores at most 29 ordinary errors and keeps the last
// place for the -350 entry.
constexpr std::size_t kErrorQueueLimit = 30;

using HvSim::Trim;
using HvSim::Upper;

// Leaves value untouched on failure, so callers can rely on what it held before.
bool ParseReal(const std::string& text, double& value)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(trimmed.c_str(), &end);
    // The number has to use up the whole text, so "5 MHz" fails. The finite check turns away "inf"
    // and "nan", which strtod accepts, and overflowing input such as "1e999".
    if (end == trimmed.c_str() || *end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Goes through a double, so "1e3" and "4.0" count as the integers 1000 and 4 while "2.5" fails.
// The magnitude limit keeps the cast to int within range.
bool ParseInteger(const std::string& text, int& value)
{
    double real = 0.0;
    if (!ParseReal(text, real) || real != std::floor(real) || std::fabs(real) > 2147483647.0)
        return false;
    value = static_cast<int>(real);
    return true;
}

// Writes value only for a word it knows. SetSwitch depends on this when it passes the stored
// setting straight in, since a bad word then leaves the setting as it was.
bool ParseSwitch(const std::string& text, bool& value)
{
    const std::string word = Upper(Trim(text));
    if (word == "ON" || word == "1")
        value = true;
    else if (word == "OFF" || word == "0")
        value = false;
    else
        return false;
    return true;
}

std::string Unquote(const std::string& text)
{
    std::string trimmed = Trim(text);
    // Strips one pair of quotes, and only if both ends carry the same kind. The size test keeps a
    // lone quote character from being taken as its own partner.
    if (trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') &&
        trimmed.back() == trimmed.front())
        trimmed = trimmed.substr(1, trimmed.size() - 2);
    return trimmed;
}

// Seven significant digits keep limits such as 6.000001e9 distinct from the round number: the text
// is "6.000001e+09".
std::string FormatReal(double value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

// Outcome of a setter helper. ExecuteSetting turns Illegal into error -224 and OutOfRange into
// -222, and only Ok can restart the measurement.
enum class Check
{
    Ok,
    Illegal,
    OutOfRange
};

// Setter helpers: parse, check the range, store.
Check SetReal(const std::string& argument, double& target, double minimum, double maximum)
{
    double value = 0.0;
    if (!ParseReal(argument, value))
        return Check::Illegal;
    // Both limits are allowed values. A NaN would slip through these comparisons, but ParseReal
    // has already refused it. The target is written only after both checks, so a refused command
    // keeps the old setting.
    if (value < minimum || value > maximum)
        return Check::OutOfRange;
    target = value;
    return Check::Ok;
}

Check SetInteger(const std::string& argument, int& target, int minimum, int maximum)
{
    int value = 0;
    if (!ParseInteger(argument, value))
        return Check::Illegal;
    if (value < minimum || value > maximum)
        return Check::OutOfRange;
    target = value;
    return Check::Ok;
}

Check SetSwitch(const std::string& argument, bool& target)
{
    return ParseSwitch(argument, target) ? Check::Ok : Check::Illegal;
}

// The argument is turned to upper case before the comparison, so whenTrue and whenFalse have to be
// given in upper case or they never match.
Check SetWord(const std::string& argument, bool& target, const char* whenTrue, const char* whenFalse)
{
    const std::string word = Upper(Unquote(argument));
    if (word == whenTrue)
        target = true;
    else if (word == whenFalse)
        target = false;
    else
        return Check::Illegal;
    return Check::Ok;
}

} // namespace

// The family comes from the type text alone. The table pointer needs no ownership because it
// points at a static object inside TableOfFamily.
CSensorModel::CSensorModel(const SensorIdentity& identity, const SignalSettings& signal, std::uint64_t seed)
    : m_identity(identity), m_family(&TableOfFamily(FamilyOfType(identity.type))), m_signal(signal),
      m_seed(seed)
{
}

// Reports an error twice: in the outcome of the command that caused it, and in the queue that
// SYST:ERR? reads. When the queue is full, the outcome still carries the real error while the
// queue shows only the overflow.
void CSensorModel::AddError(CommandOutcome& outcome, int number, std::uint32_t code, const std::string& text)
{
    SensorError error;
    error.number = number;
    error.driverCode = code;
    error.text = text;
    outcome.errors.push_back(error);
    PushError(error);
}

void CSensorModel::PushError(const SensorError& error)
{
    // With 29 entries stored, the next error is replaced by -350 as entry 30, and later ones are
    // dropped while -350 is last. Reading one entry leaves 29, so errors are still dropped; after
    // a second read there is room again.
    if (m_errorQueue.size() + 1 >= kErrorQueueLimit)
    {
        if (m_errorQueue.empty() || m_errorQueue.back().number != -350)
            m_errorQueue.push_back(SensorError{-350, kQueueOverflowCode, "Queue overflow"});
        return;
    }
    m_errorQueue.push_back(error);
}

// Splits the command at the first blank into an upper-case header and an argument that keeps its
// case, then passes it to zeroing, a query or a setting. "sens:freq 1e9" becomes "SENS:FREQ" and
// "1e9". Headers are compared as whole strings, so other spellings of a header are undefined. The
// outcome gathers answers, errors and the time at which the command is accepted, normally now.
CommandOutcome CSensorModel::Execute(const std::string& command, double now)
{
    CommandOutcome outcome;
    outcome.acceptAt = now;

    std::string text = Trim(command);
    while (!text.empty() && text.front() == ':')
        text.erase(text.begin());
    const std::size_t blank = text.find_first_of(" \t");
    const std::string header = Upper(blank == std::string::npos ? text : text.substr(0, blank));
    const std::string argument = blank == std::string::npos ? std::string() : Trim(text.substr(blank + 1));

    // An empty command is accepted without an error. The return is also needed because
    // header.back() below must not be called on an empty string.
    if (header.empty())
        return outcome;
    if (header == "CAL:ZERO:AUTO")
    {
        const std::string word = Upper(argument);
        bool on = false;
        // ONCE, ON and 1 start zeroing. OFF and 0 parse as a switch but are refused like an
        // unknown word, because on stays false.
        if (word != "ONCE" && !(ParseSwitch(word, on) && on))
        {
            AddError(outcome, -224, kIllegalParameterCode, "Illegal parameter value");
            return outcome;
        }
        // Zeroing interrupts a measurement; the sensor takes the command
        // only once zeroing has ended.
        const bool wasRunning = m_running;
        m_zeroingUntil = now + m_zeroingDuration;
        outcome.acceptAt = m_zeroingUntil;
        m_state = SensorState::Zeroing;
        // The flag makes one zeroing fail and then clears itself. A failed zeroing still takes the
        // full duration, as acceptAt is already set.
        if (m_failNextZeroing)
        {
            m_failNextZeroing = false;
            AddError(outcome, -240, kZeroingFailedCode, "Zeroing failed: signal at sensor input");
        }
        // The interrupted run begins again at the end of zeroing, not at now, and does so after a
        // failed zeroing too. A stopped sensor stays stopped.
        if (wasRunning)
            StartRun(m_zeroingUntil);
        return outcome;
    }
    // SYST:INIT has no question mark but produces answers, so it has to be sent to the queries by
    // name.
    if (header.back() == '?' || header == "SYST:INIT")
    {
        if (!ExecuteQuery(header, argument, outcome))
            AddError(outcome, -113, kUndefinedHeaderCode, "Undefined header;" + text);
        return outcome;
    }
    if (!ExecuteSetting(header, argument, outcome, now))
        AddError(outcome, -113, kUndefinedHeaderCode, "Undefined header;" + text);
    return outcome;
}

// Fills one answer in the matching branch and appends it at the end. A false result means that the
// header is unknown and nothing was appended; Execute then reports -113.
bool CSensorModel::ExecuteQuery(const std::string& header, const std::string& argument,
                                CommandOutcome& outcome)
{
    SensorAnswer answer;
    // Returns early because AnswerInit appends its own series of answers, and the shared code at
    // the end would add an empty one.
    if (header == "SYST:INIT")
    {
        AnswerInit(outcome);
        return true;
    }
    if (header == "SYST:INFO?")
    {
        answer.kind = AnswerKind::Text;
        answer.text = SystemInfoText();
    }
    else if (header == "*IDN?")
    {
        answer.kind = AnswerKind::Text;
        answer.text = "KYL," + m_identity.type + "," + m_identity.serial + "," + m_identity.firmware;
    }
    else if (header == "SYST:MINP?")
    {
        answer.kind = AnswerKind::RealValue;
        answer.group = 8;
        answer.param = 5;
        answer.reals[0] = m_family->minPowerW;
    }
    else if (header == "SENS:CORR:SPD:LIST?")
    {
        answer.kind = AnswerKind::Text;
        if (m_family->family == SensorFamily::P)
            answer.text = "1001:Adapter 3.5 mm to N\n1002:Attenuator 20 dB\n";
    }
    else if (header == "TRIG:LEV?")
    {
        answer.kind = AnswerKind::RealValue;
        answer.group = 9;
        answer.param = 12;
        // In the corrected power, as the level is set.
        answer.reals[0] =
            m_settings.triggerAutoLevel ? AutoTriggerLevel() * CorrectionFactor() : m_settings.triggerLevel;
    }
    else if (header == "SENS:AVER:COUN?")
    {
        answer.kind = AnswerKind::IntegerValue;
        answer.group = 3;
        answer.param = 1;
        const std::string which = Upper(argument);
        const ParameterRow* row = FindRow(*m_family, 3, 1);
        // The row holds default, maximum, minimum, so MIN reads index 2 and DEF index 0; with the
        // common values they give 1 and 4. Any other argument, or a table without the row, gives
        // the count in effect, which may be the automatic one.
        if (which == "MIN" && row)
            answer.integers[0] = static_cast<std::int64_t>(row->values[2]);
        else if (which == "MAX" && row)
            answer.integers[0] = static_cast<std::int64_t>(row->values[1]);
        else if (which == "DEF" && row)
            answer.integers[0] = static_cast<std::int64_t>(row->values[0]);
        else
            answer.integers[0] = EffectiveAverageCount();
    }
    else if (header == "SENS:FREQ?")
    {
        answer.kind = AnswerKind::RealValue;
        answer.group = 3;
        answer.param = 9;
        const std::string which = Upper(argument);
        const ParameterRow* row = FindRow(*m_family, 3, 9);
        // The current frequency is set first, so it remains the answer for an unknown argument or
        // a family without row 3/9.
        answer.reals[0] = m_settings.frequency;
        if (which == "MIN" && row)
            answer.reals[0] = row->values[2];
        else if (which == "MAX" && row)
            answer.reals[0] = row->values[1];
        else if (which == "DEF" && row)
            answer.reals[0] = row->values[0];
    }
    else if (header == "SYST:ERR?")
    {
        answer.kind = AnswerKind::Text;
        // This mode leaves the queue alone and never answers "No error", so a client that reads
        // until the queue is empty does not come to an end.
        if (m_endlessErrors)
        {
            answer.text = "-200,\"Execution error\"";
        }
        else if (m_errorQueue.empty())
        {
            answer.text = "0,\"No error\"";
        }
        else
        {
            // A copy, not a reference, since pop_front destroys the entry before its text is used.
            // Each query therefore removes the oldest error.
            const SensorError error = m_errorQueue.front();
            m_errorQueue.pop_front();
            answer.text = std::to_string(error.number) + ",\"" + error.text + "\"";
        }
    }
    else if (header == "CAL:ZERO:AUTO?")
    {
        answer.kind = AnswerKind::IntegerValue;
        answer.integers[0] = m_state == SensorState::Zeroing ? 1 : 0;
    }
    else
    {
        return false;
    }
    outcome.answers.push_back(answer);
    return true;
}

// Sends the whole family table: first the masks, then one answer per row in listing order. The
// kind letter decides whether the numbers go into the integer or the real fields.
void CSensorModel::AnswerInit(CommandOutcome& outcome) const
{
    // Starts at 1 because index 0 belongs to no group. Groups with a zero mask are sent as well,
    // so for the four known families the client gets 20 masks.
    for (std::size_t group = 1; group < m_family->groupMasks.size(); ++group)
    {
        SensorAnswer mask;
        mask.kind = AnswerKind::GroupMask;
        mask.group = static_cast<int>(group);
        mask.integers[0] = m_family->groupMasks[group];
        outcome.answers.push_back(mask);
    }
    for (const ParameterRow& row : m_family->rows)
    {
        SensorAnswer answer;
        answer.group = row.group;
        answer.param = row.param;
        if (row.kind == 'E')
        {
            // A choice has just two numbers, so the third value is not passed on.
            answer.kind = AnswerKind::Choice;
            answer.integers[0] = static_cast<std::int64_t>(row.values[0]);
            answer.integers[1] = static_cast<std::int64_t>(row.values[1]);
        }
        else if (row.kind == 'L')
        {
            answer.kind = AnswerKind::IntegerRange;
            for (int i = 0; i < 3; ++i)
                answer.integers[i] = static_cast<std::int64_t>(row.values[i]);
        }
        else
        {
            answer.kind = AnswerKind::RealRange;
            for (int i = 0; i < 3; ++i)
                answer.reals[i] = row.values[i];
        }
        outcome.answers.push_back(answer);
    }
}

std::string CSensorModel::SystemInfoText() const
{
    // The frequency limits come from row 3/9, maximum at index 1 and minimum at index 2. A family
    // without that row reports 0 for both.
    const ParameterRow* frequency = FindRow(*m_family, 3, 9);
    std::string text;
    text += "Type:" + m_identity.type + "\n";
    text += "Serial:" + m_identity.serial + "\n";
    text += "SW Build:" + m_identity.firmware + "\n";
    text += "MaxPower:" + FormatReal(m_family->maxPowerW) + "\n";
    text += "MinFreq:" + FormatReal(frequency ? frequency->values[2] : 0.0) + "\n";
    text += "MaxFreq:" + FormatReal(frequency ? frequency->values[1] : 0.0) + "\n";
    text += "MinPower:" + FormatReal(m_family->minPowerW) + "\n";
    return text;
}

void CSensorModel::AddTraceRangeUpdates(CommandOutcome& outcome) const
{
    // The offset and delay a trace can use depend on its length.
    SensorAnswer offset;
    offset.kind = AnswerKind::RealRange;
    offset.group = 7;
    offset.param = 2;
    // Same order as in the family table, but the current setting takes the place of the default.
    // Only the announced range changes; the stored offset is left alone.
    offset.reals[0] = m_settings.traceOffset;
    offset.reals[1] = 3.0;
    offset.reals[2] = -m_settings.traceTime;
    outcome.answers.push_back(offset);

    SensorAnswer delay;
    delay.kind = AnswerKind::RealRange;
    delay.group = 9;
    delay.param = 8;
    delay.reals[0] = m_settings.triggerDelay;
    delay.reals[1] = 10.0;
    // A trace time of 0.5 gives a smallest delay of -0.5. The cap of 5 matches the lower limit of
    // TRIG:DEL and would matter only if SENS:TRAC:TIME allowed more than its present 1.0.
    delay.reals[2] = -std::min(5.0, m_settings.traceTime);
    outcome.answers.push_back(delay);
}

// Returns false only for an unknown header. A bad argument is a known command: it returns true and
// its error is added at the end. Commands that start or stop the run themselves return early, past
// the shared restart there.
bool CSensorModel::ExecuteSetting(const std::string& header, const std::string& argument,
                                  CommandOutcome& outcome, double now)
{
    SensorSettings& s = m_settings;
    Check check = Check::Ok;
    // Cleared by settings that must not disturb a running measurement or discard its results.
    bool restarts = true;

    if (header == "*RST")
    {
        // Assigns through the reference, so all of m_settings goes back to its defaults. The error
        // queue is kept; *CLS is the command that empties it.
        s = SensorSettings();
        StopRun();
        ForgetNewest();
        return true;
    }
    if (header == "*CLS")
    {
        m_errorQueue.clear();
        return true;
    }
    if (header == "INIT:CONT")
    {
        check = SetSwitch(argument, s.continuous);
        if (check == Check::Ok)
        {
            // Switching on during a run lets that run go on instead of restarting it. Switching
            // off stops a continuous run but lets a single one finish. A bad argument skips this
            // block and reaches the error handling at the end.
            if (s.continuous && !m_running)
                StartRun(now);
            else if (!s.continuous && !m_single)
                StopRun();
            return true;
        }
    }
    else if (header == "INIT:IMM" || header == "INIT")
    {
        // During a run the command is accepted without effect. Otherwise the run counts as single
        // unless continuous mode is on, which is what INIT:CONT OFF checks later.
        if (!m_running)
        {
            StartRun(now);
            m_single = !s.continuous;
        }
        return true;
    }
    else if (header == "ABOR")
    {
        StopRun();
        // In continuous mode an abort means a fresh start at now, not a standstill.
        if (s.continuous)
            StartRun(now);
        return true;
    }
    else if (header == "TRIG:IMM")
    {
        // Ignored without an error when nothing is running. The later of m_waitFrom and now is
        // used, so the wait neither begins in the past nor ahead of the time already planned.
        if (m_running)
        {
            m_forceTrigger = true;
            BeginTriggerWait(std::max(m_waitFrom, now));
            PlanNextCapture();
        }
        return true;
    }
    else if (header == "SENS:FUNC")
    {
        const std::string name = Upper(Unquote(argument));
        static const std::map<std::string, MeasurementFunction> functions = {
            {"POW:AVG", MeasurementFunction::ContinuousAverage},
            {"POW:BURS:AVG", MeasurementFunction::BurstAverage},
            {"POW:TSL:AVG", MeasurementFunction::TimeslotAverage},
            {"XTIM:POW", MeasurementFunction::Trace},
            {"XPOW:CCDF", MeasurementFunction::Ccdf},
            {"XPOW:PDF", MeasurementFunction::Pdf}};
        const auto found = functions.find(name);
        // Everything except the continuous average counts as a trace function, including burst,
        // time slot and statistics. A family that lacks them gives the same -224 as a misspelt
        // name, and the old function stays selected.
        const bool traceFunction =
            found != functions.end() && found->second != MeasurementFunction::ContinuousAverage;
        if (found == functions.end() || (traceFunction && !m_family->measuresTraces))
            check = Check::Illegal;
        else
            s.function = found->second;
    }
    else if (header == "SENS:AUX")
    {
        const std::string word = Upper(argument);
        if (word == "NONE")
            s.aux = AuxMode::None;
        else if (word == "MINMAX")
            s.aux = AuxMode::MinMax;
        else if (word == "RNDMAX")
            s.aux = AuxMode::RandomMax;
        else
            check = Check::Illegal;
    }
    else if (header == "SENS:BWID:VID")
    {
        const std::string word = Upper(Unquote(argument));
        // The text has to match exactly after upper-casing, including the single blank in "5 MHZ".
        // That blank survives because Execute splits only at the first one. The setting stores the
        // number 1 to 4, not the bandwidth.
        static const std::map<std::string, int> bandwidths = {
            {"FULL", 1}, {"5 MHZ", 2}, {"1.5 MHZ", 3}, {"300 KHZ", 4}};
        const auto found = bandwidths.find(word);
        if (found == bandwidths.end())
            check = Check::Illegal;
        else
            s.videoBandwidth = found->second;
    }
    else if (header == "TRIG:SOUR")
    {
        // EXT and EXT1 are two names for the same source. Unlike SENS:FUNC, the word is not
        // unquoted here, so a quoted name is refused.
        static const std::map<std::string, TriggerSource> sources = {
            {"INT", TriggerSource::Internal},  {"EXT", TriggerSource::External},
            {"EXT1", TriggerSource::External}, {"EXT2", TriggerSource::External2},
            {"IMM", TriggerSource::Immediate}, {"HOLD", TriggerSource::Hold},
            {"BUS", TriggerSource::Bus}};
        const auto found = sources.find(Upper(argument));
        if (found == sources.end())
            check = Check::Illegal;
        else
            s.triggerSource = found->second;
    }
    else if (header == "SYST:SUT")
    {
        check = SetReal(argument, s.statusUpdateTime, 0.0, 10.0);
        restarts = false;
    }
    else if (header == "SYST:RUT")
    {
        check = SetReal(argument, s.resultUpdateTime, 0.0, 10.0);
        restarts = false;
    }
    else if (header == "SENS:TRAC:TIME")
    {
        check = SetReal(argument, s.traceTime, 1e-5, 1.0);
        // The new ranges travel in the outcome of this same command, and only once the new time
        // has been stored, because they are computed from it.
        if (check == Check::Ok)
            AddTraceRangeUpdates(outcome);
    }
    else if (header == "SENS:AVER:RES")
    {
        // A fresh averaging filter: the measurement starts anew.
    }
    else
    {
        using Setter = std::function<Check(const std::string&)>;
        // Built anew on each call because the lambdas capture s by reference. A static map would
        // stay tied to the settings of the first sensor that used it. The limits are fixed
        // numbers, separate from the ranges in the family table: SENS:POW:TSL:AVG:COUN takes up to
        // 128 for every family.
        const std::map<std::string, Setter> setters = {
            {"SENS:FREQ", [&](const std::string& a) { return SetReal(a, s.frequency, 0.0, 2e11); }},
            {"SENS:POW:AVG:APER", [&](const std::string& a) { return SetReal(a, s.aperture, 1e-6, 2.0); }},
            {"SENS:POW:AVG:SMO:STAT", [&](const std::string& a) { return SetSwitch(a, s.smoothing); }},
            {"SENS:SAMP",
             [&](const std::string& a) { return SetWord(a, s.secondSamplingFrequency, "FREQ2", "FREQ1"); }},
            {"SENS:POW:AVG:BUFF:STAT", [&](const std::string& a) { return SetSwitch(a, s.averageBuffer); }},
            {"SENS:POW:AVG:CHOP:STAT", [&](const std::string& a) { return SetSwitch(a, s.averageChopper); }},
            {"SENS:POW:BURS:CHOP:STAT", [&](const std::string& a) { return SetSwitch(a, s.burstChopper); }},
            {"SENS:POW:TSL:AVG:CHOP:STAT",
             [&](const std::string& a) { return SetSwitch(a, s.timeslotChopper); }},
            {"SENS:POW:BURS:DTOL",
             [&](const std::string& a) { return SetReal(a, s.burstDropoutTolerance, 0.0, 0.3); }},
            {"SENS:TIM:EXCL:STAR",
             [&](const std::string& a) { return SetReal(a, s.excludeStart, 0.0, 10.0); }},
            {"SENS:TIM:EXCL:STOP",
             [&](const std::string& a) { return SetReal(a, s.excludeStop, 0.0, 10.0); }},
            {"SENS:POW:TSL:AVG:COUN",
             [&](const std::string& a) { return SetInteger(a, s.timeslotCount, 1, 128); }},
            {"SENS:POW:TSL:AVG:WIDT",
             [&](const std::string& a) { return SetReal(a, s.timeslotWidth, 1e-7, 0.1); }},
            {"SENS:POW:TSL:EXCL:MID:OFFS:TIME",
             [&](const std::string& a) { return SetReal(a, s.timeslotMidOffset, 0.0, 0.1); }},
            {"SENS:POW:TSL:EXCL:MID:TIME",
             [&](const std::string& a) { return SetReal(a, s.timeslotMidLength, 0.0, 0.1); }},
            {"SENS:AVER:STAT", [&](const std::string& a) { return SetSwitch(a, s.averaging); }},
            {"SENS:AVER:COUN", [&](const std::string& a) { return SetInteger(a, s.averageCount, 1, 65536); }},
            {"SENS:AVER:COUN:AUTO", [&](const std::string& a) { return SetSwitch(a, s.averageCountAuto); }},
            {"SENS:AVER:COUN:AUTO:TYPE",
             [&](const std::string& a) { return SetWord(a, s.autoTypeNsr, "NSR", "RES"); }},
            {"SENS:AVER:COUN:AUTO:RES",
             [&](const std::string& a) { return SetInteger(a, s.autoResolution, 1, 4); }},
            {"SENS:AVER:COUN:AUTO:NSR",
             [&](const std::string& a) { return SetReal(a, s.autoNsr, 0.0001, 1.0); }},
            {"SENS:AVER:COUN:AUTO:MTIM",
             [&](const std::string& a) { return SetReal(a, s.autoMaxTime, 0.01, 999.99); }},
            {"SENS:AVER:COUN:AUTO:SLOT",
             [&](const std::string& a) { return SetInteger(a, s.autoSlot, 1, 128); }},
            {"SENS:AVER:TCON",
             [&](const std::string& a) { return SetWord(a, s.movingAverage, "MOV", "REP"); }},
            {"SENS:RANG", [&](const std::string& a) { return SetInteger(a, s.range, 0, 2); }},
            {"SENS:RANG:AUTO", [&](const std::string& a) { return SetSwitch(a, s.rangeAuto); }},
            {"SENS:RANG:CLEV",
             [&](const std::string& a) { return SetReal(a, s.rangeCrossover, -20.0, 0.0); }},
            {"SENS:CORR:OFFS:STAT", [&](const std::string& a) { return SetSwitch(a, s.offsetOn); }},
            {"SENS:CORR:OFFS", [&](const std::string& a) { return SetReal(a, s.offsetDb, -200.0, 200.0); }},
            {"SENS:CORR:DCYC:STAT", [&](const std::string& a) { return SetSwitch(a, s.dutyCycleOn); }},
            {"SENS:CORR:DCYC",
             [&](const std::string& a) { return SetReal(a, s.dutyCyclePercent, 0.001, 100.0); }},
            {"SENS:CORR:SPD:STAT", [&](const std::string& a) { return SetSwitch(a, s.sParameterOn); }},
            {"SENS:CORR:SPD:SEL",
             [&](const std::string& a) { return SetInteger(a, s.sParameterSet, 0, 1000000); }},
            {"SENS:SGAM:CORR:STAT", [&](const std::string& a) { return SetSwitch(a, s.gammaOn); }},
            {"SENS:SGAM:MAGN", [&](const std::string& a) { return SetReal(a, s.gammaMagnitude, 0.0, 1.0); }},
            {"SENS:SGAM:PHAS", [&](const std::string& a) { return SetReal(a, s.gammaPhase, -360.0, 360.0); }},
            {"SENS:TRAC:POIN", [&](const std::string& a) { return SetInteger(a, s.tracePoints, 1, 8192); }},
            {"SENS:TRAC:OFFS:TIME",
             [&](const std::string& a) { return SetReal(a, s.traceOffset, -10.0, 10.0); }},
            {"SENS:TRAC:REAL", [&](const std::string& a) { return SetSwitch(a, s.traceRealTime); }},
            {"SENS:TRAC:AVER:STAT", [&](const std::string& a) { return SetSwitch(a, s.traceAveraging); }},
            {"SENS:TRAC:AVER:COUN",
             [&](const std::string& a) { return SetInteger(a, s.traceAverageCount, 1, 65536); }},
            {"SENS:TRAC:AVER:TCON",
             [&](const std::string& a) { return SetWord(a, s.traceMovingAverage, "MOV", "REP"); }},
            {"SENS:TRAC:ESAM:AUTO",
             [&](const std::string& a) { return SetSwitch(a, s.traceEquivalentSampling); }},
            {"SENS:TRAC:MEAS:STAT", [&](const std::string& a) { return SetSwitch(a, s.pulseMeasurement); }},
            {"SENS:TRAC:MEAS:AUTO", [&](const std::string& a) { return SetSwitch(a, s.pulseAuto); }},
            {"SENS:TRAC:MEAS:TRAN:ESAM:AUTO",
             [&](const std::string& a) { return SetSwitch(a, s.pulseEquivalentSampling); }},
            {"SENS:TRAC:MEAS:ALG",
             [&](const std::string& a)
             {
                 // The word is parsed into a local flag because the setting is a number: INT
                 // stores 2 and HIST stores 1. An unknown word leaves the stored number unchanged.
                 bool integration = false;
                 const Check result = SetWord(a, integration, "INT", "HIST");
                 if (result == Check::Ok)
                     s.pulseAlgorithm = integration ? 2 : 1;
                 return result;
             }},
            {"SENS:TRAC:MEAS:DEF:DUR:REF",
             [&](const std::string& a) { return SetReal(a, s.pulseDurationReference, 0.0, 100.0); }},
            {"SENS:TRAC:MEAS:DEF:TRAN:LREF",
             [&](const std::string& a) { return SetReal(a, s.pulseLowReference, 0.0, 100.0); }},
            {"SENS:TRAC:MEAS:DEF:TRAN:HREF",
             [&](const std::string& a) { return SetReal(a, s.pulseHighReference, 0.0, 100.0); }},
            {"SENS:STAT:TIME",
             [&](const std::string& a) { return SetReal(a, s.statisticsTime, 1e-6, 10.0); }},
            {"SENS:STAT:OFFS:TIME",
             [&](const std::string& a) { return SetReal(a, s.statisticsOffset, 0.0, 10.0); }},
            {"SENS:STAT:EXCL:MID:TIME",
             [&](const std::string& a) { return SetReal(a, s.statisticsMidExclusionTime, 0.0, 10.0); }},
            {"SENS:STAT:EXCL:MID:OFFS:TIME",
             [&](const std::string& a) { return SetReal(a, s.statisticsMidExclusionOffset, 0.0, 10.0); }},
            {"SENS:STAT:SCAL:X:RLEV",
             [&](const std::string& a) { return SetReal(a, s.statisticsReferenceLevel, -80.0, 20.0); }},
            {"SENS:STAT:SCAL:X:RANG",
             [&](const std::string& a) { return SetReal(a, s.statisticsRange, 0.01, 100.0); }},
            {"SENS:STAT:SCAL:X:POIN",
             [&](const std::string& a) { return SetInteger(a, s.statisticsPoints, 2, 8192); }},
            {"TRIG:SLOP",
             [&](const std::string& a) { return SetWord(a, s.triggerPositiveSlope, "POS", "NEG"); }},
            {"TRIG:LEV", [&](const std::string& a) { return SetReal(a, s.triggerLevel, 1e-12, 10.0); }},
            {"TRIG:ALEV:STAT", [&](const std::string& a) { return SetSwitch(a, s.triggerAutoLevel); }},
            {"TRIG:DEL", [&](const std::string& a) { return SetReal(a, s.triggerDelay, -5.0, 10.0); }},
            {"TRIG:HOLD", [&](const std::string& a) { return SetReal(a, s.triggerHoldoff, 0.0, 10.0); }},
            {"TRIG:DTIM", [&](const std::string& a) { return SetReal(a, s.triggerDropout, 0.0, 10.0); }},
            {"TRIG:HYST", [&](const std::string& a) { return SetReal(a, s.triggerHysteresis, 0.0, 10.0); }},
            {"TRIG:ATR:STAT", [&](const std::string& a) { return SetSwitch(a, s.triggerAuto); }},
            {"TRIG:MAST:STAT", [&](const std::string& a) { return SetSwitch(a, s.triggerMaster); }},
            {"TRIG:MAST:PORT",
             [&](const std::string& a) { return SetWord(a, s.triggerMasterSecondPort, "EXT2", "EXT"); }},
            {"TRIG:SYNC:STAT", [&](const std::string& a) { return SetSwitch(a, s.triggerSync); }},
            {"TRIG:SYNC:PORT",
             [&](const std::string& a) { return SetWord(a, s.triggerSyncSecondPort, "EXT2", "EXT"); }},
        };
        // Nothing has been changed yet when the header is not found, so returning false leaves the
        // sensor as it was.
        const auto found = setters.find(header);
        if (found == setters.end())
            return false;
        check = found->second(argument);
    }

    // A refused argument changes nothing and lets the measurement run on. An accepted one restarts
    // it even if the new value equals the old, as the two are not compared.
    if (check == Check::Illegal)
        AddError(outcome, -224, kIllegalParameterCode, "Illegal parameter value");
    else if (check == Check::OutOfRange)
        AddError(outcome, -222, kDataOutOfRangeCode, "Data out of range");
    else if (restarts)
    {
        // A changed setting makes older results stale and starts the
        // running measurement anew.
        ForgetNewest();
        // A setting restarts only what is already running; a stopped sensor waits for INIT or
        // INIT:CONT.
        if (m_running)
            StartRun(now);
    }
    return true;
}

// Gives the count that SENS:AVER:COUN? reports. The fixed count is returned as it is; the time
// limit below applies to the automatic count only.
int CSensorModel::EffectiveAverageCount() const
{
    if (!m_settings.averageCountAuto)
        return m_settings.averageCount;
    static const int byResolution[] = {1, 4, 32, 256};
    // Resolution 1 to 4 selects 1, 4, 32 or 256. The clamp keeps the index inside the array
    // whatever the setting holds.
    int count = byResolution[std::clamp(m_settings.autoResolution, 1, 4) - 1];
    // The filter never takes longer than the maximum settling time.
    const double oneMeasurement = m_settings.aperture * (m_settings.averageChopper ? 2.0 : 1.0);
    // With an aperture of 0.25 and the chopper on, one measurement takes 0.5; a maximum time of 8
    // then allows 16, so resolution 3 gives 16 instead of 32. If not even one measurement fits,
    // the division gives 0 and the lower bound makes it 1. The setter limits, 999.99 over 1e-6,
    // keep the quotient within int.
    const int limit = std::max(1, static_cast<int>(m_settings.autoMaxTime / oneMeasurement));
    return std::min(count, limit);
}
} // namespace HvSim
