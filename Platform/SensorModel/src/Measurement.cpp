// The measurement engine of the simulated sensor: triggering, the pace of
// captures and results, the averaging over successive captures and the
// values of each measurement function.
#include "SensorModel/SensorModel.h"
#include "SensorModel/PulseAnalysis.h"

#include <algorithm>
#include <cmath>

namespace HvSim
{
namespace
{
// A sensor that finds no trigger within this time reports that it waits.
constexpr double kTriggerWaitReport = 0.1;
// Without a trigger the auto-trigger starts a capture after this time.
constexpr double kAutoTriggerTime = 0.1;
// Stretches of constant carrier one trigger search looks at before it lets
// the sensor's time catch up.
constexpr std::size_t kStretchesPerSearch = 4096;
// Captures that AdvanceToNewest plans before it skips ahead to those the
// newest result needs, and trigger searches it continues before it starts
// afresh.
constexpr std::size_t kCaptureBudget = 4096;
constexpr std::size_t kSearchBudget = 16;
// Trace and time-slot values look at this many of the newest averaged
// captures and at most this many distinct phases among them.
constexpr std::size_t kPhaseScan = 64;
constexpr std::size_t kMaxPhases = 8;
// Streams of random numbers besides those of the results.
constexpr std::uint64_t kRunPhaseStream = 0x52554E50484153ull;
constexpr std::uint64_t kTriggerStream = 0x545249474745ull;
constexpr std::uint64_t kSignalChangeStream = 0x5349474E414Cull;
constexpr std::uint64_t kPulseStream = 0x50554C5345ull;
} // namespace

void CSensorModel::SetSignal(const SignalSettings& signal, double now)
{
    if (!m_running)
    {
        m_signal.SetSettings(signal);
        return;
    }
    // The trigger keeps the state the old signal left it in, so that a
    // signal that drops and comes back is a crossing.
    const double from = std::max(m_searchFrom, now);
    CLevelTrigger::Armed armed = CLevelTrigger::Armed::Unknown;
    if (m_settings.triggerSource == TriggerSource::Internal)
    {
        CRandomStream random(MixSeed(MixSeed(m_seed ^ kSignalChangeStream, m_runNumber), m_captureNumber));
        armed = LevelTrigger().StateAt(from, random);
    }
    m_signal.SetSettings(signal);
    BeginTriggerWait(from);
    m_searchArmed = armed;
    PlanNextCapture();
}

void CSensorModel::StartRun(double now)
{
    ++m_runNumber;
    // A run starts whenever its command comes, so at any phase of the
    // signal. The phase is drawn from the run's own stream: the same
    // commands give the same results, while successive runs see the signal
    // at different phases.
    double start = std::max(now, m_zeroingUntil);
    const double period = m_signal.Settings().periodS;
    if (period > 0.0)
    {
        CRandomStream phase(MixSeed(m_seed ^ kRunPhaseStream, m_runNumber));
        const double cycle = std::floor(start / period) * period;
        const double phased = cycle + phase.Uniform() * period;
        start = phased >= start ? phased : phased + period;
    }
    m_running = true;
    m_single = false;
    m_forceTrigger = false;
    m_captureNumber = 0;
    m_lastDelivery = -kNever;
    ClearAveraged();
    ForgetNewest();
    BeginTriggerWait(start);
    PlanNextCapture();
    if (m_state != SensorState::Zeroing)
    {
        const bool soon = m_next.valid && m_next.trigger - m_waitFrom <= kTriggerWaitReport;
        m_state = soon ? SensorState::Measuring : SensorState::WaitingForTrigger;
    }
}

void CSensorModel::StopRun()
{
    m_running = false;
    m_single = false;
    m_forceTrigger = false;
    m_next.valid = false;
    m_searchPending = false;
    ClearAveraged();
    if (m_state != SensorState::Zeroing)
        m_state = SensorState::Idle;
}

void CSensorModel::BeginTriggerWait(double from)
{
    m_waitFrom = from;
    m_searchFrom = from;
    m_searchArmed = CLevelTrigger::Armed::Unknown;
    m_searchPart = 0;
    m_searchPending = false;
}

const CLevelTrigger& CSensorModel::LevelTrigger()
{
    const SensorSettings& s = m_settings;
    const SignalSettings& signal = m_signal.Settings();
    TriggerSettings trigger;
    // The level is set in the corrected power the results are given in; the
    // trigger compares it with the power at the sensor's input.
    trigger.levelW = s.triggerLevel / CorrectionFactor();
    if (s.triggerAutoLevel)
        trigger.levelW = AutoTriggerLevel();
    trigger.hysteresisDb = s.triggerHysteresis;
    trigger.positiveSlope = s.triggerPositiveSlope;
    trigger.samplePeriod = SamplePeriod();
    // The crossing odds take a numerical integration: built again only when
    // the signal or the trigger settings change.
    if (!m_levelTriggerBuilt || !m_levelTrigger.IsFor(signal, trigger))
    {
        m_levelTrigger = CLevelTrigger(signal, trigger);
        m_levelTriggerBuilt = true;
    }
    return m_levelTrigger;
}

double CSensorModel::AutoTriggerLevel() const
{
    const SignalSettings& signal = m_signal.Settings();
    return 0.5 * (signal.pulsePowerW + signal.offPowerW) + signal.noisePowerW;
}

bool CSensorModel::FindTrigger(double& trigger)
{
    const SensorSettings& s = m_settings;
    const double from = m_searchFrom;
    m_searchPending = false;
    if (m_forceTrigger || s.triggerSource == TriggerSource::Immediate)
    {
        trigger = from;
        return true;
    }
    const double autoAt = s.triggerAuto ? m_waitFrom + kAutoTriggerTime : kNever;
    double found = kNever;
    switch (s.triggerSource)
    {
    case TriggerSource::Immediate:
    case TriggerSource::Hold:
    case TriggerSource::Bus:
        break;
    case TriggerSource::External:
    case TriggerSource::External2:
    {
        // External trigger inputs are taken to be wired to the generator's
        // pulse marker: they fire on its edges in the set slope.
        const SignalSettings& signal = m_signal.Settings();
        const bool pulseUp = signal.pulsePowerW >= signal.offPowerW;
        if (m_signal.IsPulsed())
            found = m_signal.NextEdge(from, s.triggerPositiveSlope == pulseUp);
        break;
    }
    case TriggerSource::Internal:
    {
        CRandomStream random(
            MixSeed(MixSeed(MixSeed(m_seed ^ kTriggerStream, m_runNumber), m_captureNumber), m_searchPart++));
        const CLevelTrigger::Outcome outcome =
            LevelTrigger().Search(from, autoAt, m_searchArmed, kStretchesPerSearch, random);
        if (outcome.fired)
        {
            found = outcome.time;
        }
        else if (outcome.time < autoAt && outcome.time != kNever)
        {
            // Searched as far as one search goes: it goes on from there once
            // the sensor's time has got there.
            m_searchFrom = outcome.time;
            m_searchArmed = outcome.armed;
            m_searchPending = true;
            return false;
        }
        break;
    }
    }
    found = std::min(found, autoAt);
    if (found == kNever)
        return false;
    trigger = found;
    return true;
}

bool CSensorModel::IsScalarFunction() const
{
    switch (m_settings.function)
    {
    case MeasurementFunction::ContinuousAverage:
    case MeasurementFunction::BurstAverage:
        return true;
    case MeasurementFunction::TimeslotAverage:
        return m_settings.timeslotCount <= 1;
    default:
        return false;
    }
}

void CSensorModel::PlanNextCapture()
{
    const SensorSettings& s = m_settings;
    m_next = Capture();
    double trigger = 0.0;
    if (!FindTrigger(trigger))
        return;
    m_next.valid = true;
    m_next.trigger = trigger;
    switch (s.function)
    {
    case MeasurementFunction::ContinuousAverage:
        // With the chopper the sensor measures two apertures, one in each
        // polarity, and averages both.
        m_next.start = trigger;
        m_next.end = trigger + s.aperture * (s.averageChopper ? 2.0 : 1.0);
        m_next.finish = m_next.end;
        break;
    case MeasurementFunction::BurstAverage:
    {
        const bool pulseUp = m_signal.Settings().pulsePowerW >= m_signal.Settings().offPowerW;
        double burstEnd =
            m_signal.IsPulsed() ? m_signal.NextEdge(trigger + 1e-12, !pulseUp) : trigger + s.aperture;
        m_next.start = trigger + s.excludeStart;
        m_next.end = std::max(m_next.start, burstEnd - s.excludeStop);
        m_next.finish = std::max(burstEnd, m_next.end);
        break;
    }
    case MeasurementFunction::TimeslotAverage:
    {
        const double frame = trigger + s.triggerDelay;
        m_next.finish = frame + s.timeslotCount * s.timeslotWidth;
        if (s.timeslotCount <= 1)
        {
            // One slot (the gated average): its exclusions and fence.
            m_next.start = frame + s.excludeStart;
            m_next.end = std::max(m_next.start, frame + s.timeslotWidth - s.excludeStop);
            m_next.fenceStart = frame + s.timeslotMidOffset;
            m_next.fenceEnd = m_next.fenceStart + s.timeslotMidLength;
        }
        else
        {
            m_next.start = frame;
            m_next.end = m_next.finish;
        }
        break;
    }
    case MeasurementFunction::Trace:
        m_next.start = trigger + s.triggerDelay + s.traceOffset;
        m_next.end = m_next.start + s.traceTime;
        m_next.finish = m_next.end;
        break;
    case MeasurementFunction::Ccdf:
    case MeasurementFunction::Pdf:
        m_next.start = trigger + s.statisticsOffset;
        m_next.end = m_next.start + s.statisticsTime;
        m_next.finish = m_next.end;
        break;
    }
    m_next.finish = std::max(m_next.finish, trigger + 1e-7);
}

int CSensorModel::CapturesPerResult() const
{
    const SensorSettings& s = m_settings;
    switch (s.function)
    {
    case MeasurementFunction::Trace:
    case MeasurementFunction::Ccdf:
    case MeasurementFunction::Pdf:
        return s.traceAveraging ? std::max(1, s.traceAverageCount) : 1;
    default:
        return s.averaging ? std::max(1, EffectiveAverageCount()) : 1;
    }
}

bool CSensorModel::MovingAverage() const
{
    if (m_single)
        return false;
    switch (m_settings.function)
    {
    case MeasurementFunction::Trace:
        return m_settings.traceMovingAverage;
    case MeasurementFunction::Ccdf:
    case MeasurementFunction::Pdf:
        return false; // a distribution is always taken over all captures of a result
    default:
        return m_settings.movingAverage;
    }
}

double CSensorModel::NextEventTime() const
{
    if (m_state == SensorState::Zeroing)
        return m_zeroingUntil;
    if (m_running && m_next.valid)
    {
        // While the sensor measures, the captures before the result update
        // time has passed go into the average and show nothing: Advance is
        // needed then, or a little after the next capture to tell soon
        // enough that the triggers stopped. A sensor waiting for a trigger
        // changes its state when that capture ends.
        if (m_state != SensorState::Measuring)
            return m_next.finish;
        double due = m_lastDelivery + m_settings.resultUpdateTime;
        if (!MovingAverage())
        {
            // A repeating average shows a result only with the capture that
            // completes it, after the captures it still lacks besides the
            // next one. Each of them begins after the one before it has
            // ended and is as long as the next one (a burst's is not).
            const double lacking =
                std::max(0.0, CapturesPerResult() - 1.0 - static_cast<double>(m_averaged.size()));
            const double length = m_settings.function == MeasurementFunction::BurstAverage
                                      ? 0.0
                                      : m_next.finish - m_next.trigger;
            due = std::max(due, m_next.finish + lacking * length);
        }
        return std::max(m_next.finish, std::min(due, m_next.finish + kTriggerWaitReport));
    }
    if (m_running && m_searchPending)
        return m_searchFrom;
    return kNever;
}

void CSensorModel::Advance(double now, std::vector<SensorAnswer>& results, std::size_t maxResults)
{
    Proceed(now, &results, maxResults);
}

std::size_t CSensorModel::AdvanceToNewest(double now)
{
    return Proceed(now, nullptr, static_cast<std::size_t>(-1));
}

void CSensorModel::ProduceNewest(std::vector<SensorAnswer>& results) const
{
    if (m_hasNewest)
        ProduceResult(m_newest, results);
}

std::size_t CSensorModel::Proceed(double now, std::vector<SensorAnswer>* results, std::size_t maxResults)
{
    if (m_state == SensorState::Zeroing)
    {
        if (now < m_zeroingUntil)
            return 0;
        m_state = m_running ? SensorState::Measuring : SensorState::Idle;
    }
    std::size_t produced = 0;
    std::size_t planned = 0;
    std::size_t searches = 0;
    std::size_t budget = kCaptureBudget;
    int skips = 0;
    double countedFrom = m_next.valid ? m_next.finish : m_searchFrom;
    while (m_running && produced < maxResults)
    {
        if (!m_next.valid)
        {
            if (!m_searchPending || m_searchFrom > now)
            {
                m_state = SensorState::WaitingForTrigger;
                return produced;
            }
            if (!results && ++searches > kSearchBudget)
            {
                // A long wait for a rare trigger that nobody watched: the
                // search starts again from now.
                ClearAveraged();
                BeginTriggerWait(now);
                searches = 0;
            }
            PlanNextCapture();
            continue;
        }
        if (m_next.finish > now)
        {
            const bool longWait = m_next.trigger - m_waitFrom > kTriggerWaitReport && now < m_next.trigger;
            m_state = longWait ? SensorState::WaitingForTrigger : SensorState::Measuring;
            return produced;
        }
        if (!results && ++planned > budget)
        {
            // Nobody reads the results in between: only the captures the
            // newest result needs are made.
            budget = static_cast<std::size_t>(CapturesPerResult()) + kCaptureBudget;
            if (skips < 2)
                SkipAhead(now, countedFrom, planned);
            else
            {
                ClearAveraged();
                BeginTriggerWait(now);
                PlanNextCapture();
            }
            countedFrom = m_next.valid ? m_next.finish : m_searchFrom;
            planned = 0;
            ++skips;
            continue;
        }
        const Capture capture = m_next;
        ResultRecipe recipe;
        const bool delivered = CompleteCapture(capture, recipe);
        if (delivered)
        {
            ++produced;
            if (results)
            {
                ProduceResult(recipe, *results);
            }
            else
            {
                m_newest = std::move(recipe);
                m_hasNewest = true;
                ++m_newestNumber;
            }
        }
        if (m_single && delivered)
        {
            StopRun();
            return produced;
        }
        // The hold-off counts from the trigger; no trigger is taken while
        // the capture lasts.
        BeginTriggerWait(std::max(capture.finish, capture.trigger + m_settings.triggerHoldoff));
        PlanNextCapture();
        m_state = SensorState::Measuring;
    }
    return produced;
}

void CSensorModel::SkipAhead(double now, double countedFrom, std::size_t planned)
{
    // The captures planned so far tell how far apart they come; enough of
    // them for one result (and one more) are kept before now.
    const double position = m_next.valid ? m_next.trigger : m_searchFrom;
    const double spacing =
        planned > 0 ? std::max(position - countedFrom, 0.0) / static_cast<double>(planned) : 0.0;
    const double keep = (CapturesPerResult() + 1.0) * spacing;
    const double target = now - keep;
    if (target > position && spacing > 0.0)
        m_captureNumber += static_cast<std::uint64_t>((target - position) / spacing);
    ClearAveraged();
    BeginTriggerWait(std::max(position, target));
    PlanNextCapture();
}

void CSensorModel::ShareWithoutFence(double t0, double t1, double fenceStart, double fenceEnd, double& onTime,
                                     double& length) const
{
    const double cutStart = std::clamp(fenceStart, t0, t1);
    const double cutEnd = std::clamp(fenceEnd, cutStart, t1);
    if (cutEnd <= cutStart || (cutStart <= t0 && cutEnd >= t1))
    {
        // No fence, or one over the whole interval, which then counts whole.
        onTime = m_signal.OnTime(t0, t1);
        length = std::max(t1 - t0, 0.0);
        return;
    }
    onTime = m_signal.OnTime(t0, cutStart) + m_signal.OnTime(cutEnd, t1);
    length = (cutStart - t0) + (t1 - cutEnd);
}

void CSensorModel::AddAveraged(const Capture& capture)
{
    m_averaged.push_back(capture);
    m_onTimeSum += capture.onTime;
    m_measuredSum += capture.measured;
}

void CSensorModel::DropOldestAveraged()
{
    m_onTimeSum -= m_averaged.front().onTime;
    m_measuredSum -= m_averaged.front().measured;
    m_averaged.pop_front();
    // Running sums drift: they are summed afresh every so often.
    if (++m_dropsSinceSum < 4096)
        return;
    m_dropsSinceSum = 0;
    m_onTimeSum = 0.0;
    m_measuredSum = 0.0;
    for (const Capture& kept : m_averaged)
    {
        m_onTimeSum += kept.onTime;
        m_measuredSum += kept.measured;
    }
}

void CSensorModel::ClearAveraged()
{
    m_averaged.clear();
    m_onTimeSum = 0.0;
    m_measuredSum = 0.0;
    m_dropsSinceSum = 0;
}

bool CSensorModel::CompleteCapture(Capture capture, ResultRecipe& recipe)
{
    ++m_captureNumber;
    m_forceTrigger = false;
    if (IsScalarFunction())
        ShareWithoutFence(capture.start, capture.end, capture.fenceStart, capture.fenceEnd, capture.onTime,
                          capture.measured);
    const std::size_t perResult = static_cast<std::size_t>(CapturesPerResult());
    const bool moving = MovingAverage();
    AddAveraged(capture);
    while (m_averaged.size() > perResult)
        DropOldestAveraged();
    if (!moving && m_averaged.size() < perResult)
        return false;

    const bool delivered = capture.finish - m_lastDelivery >= m_settings.resultUpdateTime;
    if (delivered)
    {
        m_lastDelivery = capture.finish;
        recipe.newest = capture;
        recipe.run = m_runNumber;
        recipe.capture = m_captureNumber;
        recipe.averages = static_cast<double>(m_averaged.size());
        if (IsScalarFunction())
        {
            recipe.meanOnShare = m_measuredSum > 0.0 ? std::clamp(m_onTimeSum / m_measuredSum, 0.0, 1.0)
                                 : m_signal.IsOn(capture.start) ? 1.0
                                                                : 0.0;
        }
        else if (m_settings.function == MeasurementFunction::Ccdf ||
                 m_settings.function == MeasurementFunction::Pdf)
        {
            recipe.windows.assign(m_averaged.begin(), m_averaged.end());
        }
        else
        {
            PickDistinctPhases(recipe);
        }
    }
    if (!moving)
        ClearAveraged(); // a repeating average starts afresh after each result
    return delivered;
}

void CSensorModel::PickDistinctPhases(ResultRecipe& recipe) const
{
    // Captures that start at one phase of the signal see the same carrier,
    // so the averaged captures are represented by the distinct phases among
    // the newest of them, each weighted by how often it occurs.
    const double period = m_signal.IsPulsed() ? m_signal.Settings().periodS : 0.0;
    std::vector<double> phases;
    std::size_t scanned = 0;
    for (auto it = m_averaged.rbegin(); it != m_averaged.rend() && scanned < kPhaseScan; ++it, ++scanned)
    {
        const double phase = period > 0.0 ? it->start - std::floor(it->start / period) * period : 0.0;
        std::size_t match = 0;
        while (match < phases.size())
        {
            const double distance = std::fabs(phases[match] - phase);
            if (std::min(distance, period - distance) <= 1e-9)
                break;
            ++match;
        }
        if (match < phases.size())
        {
            recipe.weights[match] += 1.0;
        }
        else if (phases.size() < kMaxPhases)
        {
            phases.push_back(phase);
            recipe.windows.push_back(*it);
            recipe.weights.push_back(1.0);
        }
    }
    double total = 0.0;
    for (double weight : recipe.weights)
        total += weight;
    for (double& weight : recipe.weights)
        weight /= total;
}

double CSensorModel::SamplePeriod() const
{
    switch (m_settings.videoBandwidth)
    {
    case 2:
        return 2.5e-8;
    case 3:
        return 1e-7;
    case 4:
        return 4e-7;
    default:
        return 1.25e-8;
    }
}

double CSensorModel::CorrectionFactor() const
{
    return m_settings.offsetOn ? std::pow(10.0, m_settings.offsetDb / 10.0) : 1.0;
}

SensorAnswer CSensorModel::MakeTriple(double a, double b, double c) const
{
    SensorAnswer answer;
    answer.kind = AnswerKind::FloatTriple;
    answer.reals[0] = a;
    answer.reals[1] = b;
    answer.reals[2] = c;
    return answer;
}

void CSensorModel::ProduceResult(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const
{
    switch (m_settings.function)
    {
    case MeasurementFunction::ContinuousAverage:
    case MeasurementFunction::BurstAverage:
        ProduceScalar(recipe, results);
        break;
    case MeasurementFunction::TimeslotAverage:
        if (m_settings.timeslotCount <= 1)
            ProduceScalar(recipe, results);
        else
            ProduceTimeslots(recipe, results);
        break;
    case MeasurementFunction::Trace:
        ProduceTrace(recipe, results);
        break;
    case MeasurementFunction::Ccdf:
    case MeasurementFunction::Pdf:
        ProduceStatistics(recipe, results);
        break;
    }
}

void CSensorModel::ProduceScalar(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const
{
    CRandomStream random(MixSeed(MixSeed(m_seed, recipe.run), recipe.capture));
    const Capture& capture = recipe.newest;
    const double newestShare = capture.measured > 0.0         ? capture.onTime / capture.measured
                               : m_signal.IsOn(capture.start) ? 1.0
                                                              : 0.0;
    double average = 0.0;
    double sample = 0.0;
    double peak = 0.0;
    m_signal.Estimate(recipe.meanOnShare, newestShare, capture.measured, SamplePeriod(), recipe.averages,
                      random, average, sample, peak);

    // The detector's own noise, reduced by the averaging.
    const double span = std::max(capture.measured, 1e-6);
    average += 0.3 * m_family->minPowerW * random.Gaussian() / std::sqrt(recipe.averages * span / 0.02);
    average = std::fabs(average);

    double factor = CorrectionFactor();
    if (m_settings.function == MeasurementFunction::ContinuousAverage && m_settings.dutyCycleOn)
        factor *= 100.0 / m_settings.dutyCyclePercent;
    switch (m_settings.aux)
    {
    case AuxMode::None:
        results.push_back(MakeTriple(average * factor, 0.0, 0.0));
        break;
    case AuxMode::MinMax:
        results.push_back(MakeTriple(average * factor, std::min(sample, average) * factor, peak * factor));
        break;
    case AuxMode::RandomMax:
        results.push_back(MakeTriple(average * factor, sample * factor, peak * factor));
        break;
    }
}

void CSensorModel::ProduceTimeslots(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const
{
    const SensorSettings& s = m_settings;
    CRandomStream random(MixSeed(MixSeed(m_seed, recipe.run), recipe.capture));
    const double factor = CorrectionFactor();
    // Carrier-on share of slot i of a capture, without its exclusions and fence.
    auto slotShare = [&](const Capture& capture, int i, double& length)
    {
        const double slotStart = capture.start + i * s.timeslotWidth + s.excludeStart;
        const double slotEnd = std::max(slotStart, capture.start + (i + 1) * s.timeslotWidth - s.excludeStop);
        const double fenceStart = capture.start + i * s.timeslotWidth + s.timeslotMidOffset;
        double onTime = 0.0;
        ShareWithoutFence(slotStart, slotEnd, fenceStart, fenceStart + s.timeslotMidLength, onTime, length);
        return length > 0.0 ? onTime / length : (m_signal.IsOn(slotStart) ? 1.0 : 0.0);
    };
    SensorAnswer answer;
    answer.kind = s.aux == AuxMode::None ? AnswerKind::FloatArray : AnswerKind::AuxArrays;
    for (int i = 0; i < s.timeslotCount; ++i)
    {
        double length = 0.0;
        const double newestShare = slotShare(recipe.newest, i, length);
        double meanShare = 0.0;
        for (std::size_t w = 0; w < recipe.windows.size(); ++w)
        {
            double ignored = 0.0;
            meanShare += recipe.weights[w] * slotShare(recipe.windows[w], i, ignored);
        }
        if (recipe.windows.empty())
            meanShare = newestShare;
        double average = 0.0;
        double sample = 0.0;
        double peak = 0.0;
        m_signal.Estimate(meanShare, newestShare, length, SamplePeriod(), recipe.averages, random, average,
                          sample, peak);
        answer.first.push_back(static_cast<float>(average * factor));
        if (answer.kind == AnswerKind::AuxArrays)
        {
            answer.second.push_back(
                static_cast<float>((s.aux == AuxMode::MinMax ? std::min(sample, average) : sample) * factor));
            answer.third.push_back(static_cast<float>(peak * factor));
        }
    }
    results.push_back(std::move(answer));
}

void CSensorModel::ProduceTrace(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const
{
    const SensorSettings& s = m_settings;
    CRandomStream random(MixSeed(MixSeed(m_seed, recipe.run), recipe.capture));
    const double factor = CorrectionFactor();
    const int points = s.tracePoints;
    const double step = s.traceTime / points;
    const double samplePeriod = SamplePeriod();
    auto share = [&](const Capture& capture, int i)
    {
        const double t0 = capture.start + i * step;
        return step > 0.0 ? m_signal.OnTime(t0, t0 + step) / step : (m_signal.IsOn(t0) ? 1.0 : 0.0);
    };

    SensorAnswer answer;
    answer.kind = s.aux == AuxMode::None ? AnswerKind::FloatArray : AnswerKind::AuxArrays;
    answer.first.resize(points);
    if (answer.kind == AnswerKind::AuxArrays)
    {
        answer.second.resize(points);
        answer.third.resize(points);
    }
    for (int i = 0; i < points; ++i)
    {
        const double newestShare = share(recipe.newest, i);
        double meanShare = recipe.windows.empty() ? newestShare : 0.0;
        for (std::size_t w = 0; w < recipe.windows.size(); ++w)
            meanShare += recipe.weights[w] * share(recipe.windows[w], i);
        double average = 0.0;
        double sample = 0.0;
        double peak = 0.0;
        m_signal.Estimate(meanShare, newestShare, step, samplePeriod, recipe.averages, random, average,
                          sample, peak);
        answer.first[i] = static_cast<float>(average * factor);
        if (answer.kind == AnswerKind::AuxArrays)
        {
            answer.second[i] =
                static_cast<float>((s.aux == AuxMode::MinMax ? std::min(sample, average) : sample) * factor);
            answer.third[i] = static_cast<float>(peak * factor);
        }
    }
    std::vector<SensorAnswer> pulse;
    if (s.pulseMeasurement)
    {
        const PulseCapture capture{&m_signal,       recipe.newest.trigger, recipe.newest.start, samplePeriod,
                                   recipe.averages, factor,
                                   MixSeed(MixSeed(m_seed ^ kPulseStream, recipe.run), recipe.capture)};
        pulse = PulseResultAnswers(s, answer, capture);
    }
    results.push_back(std::move(answer));
    results.insert(results.end(), pulse.begin(), pulse.end());
}
} // namespace HvSim
