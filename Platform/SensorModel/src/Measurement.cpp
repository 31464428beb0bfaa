// The measurement engine of the simulated sensor: triggering, the pace of
// captures and results, and the values of each measurement function.
#include "SensorModel/SensorModel.h"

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
// Statistics never simulate more samples than this per result.
constexpr double kMaxStatisticsSamples = 262144.0;

double WattToDbm(double watt) { return 10.0 * std::log10(watt) + 30.0; }
} // namespace

void CSensorModel::SetSignal(const SignalSettings& signal, double now)
{
    m_signal.SetSettings(signal);
    if (m_running)
    {
        m_searchFrom = std::max(m_searchFrom, now);
        PlanNextCapture();
    }
}

void CSensorModel::StartRun(double now)
{
    // Runs start on the period grid of the signal, so that a run's results
    // do not depend on when (within a period) its command arrived.
    const double period = m_signal.Settings().periodS;
    double start = std::max(now, m_zeroingUntil);
    if (period > 0.0)
        start = std::ceil(start / period - 1e-9) * period;
    m_running = true;
    m_single = false;
    m_forceTrigger = false;
    ++m_runNumber;
    m_captureNumber = 0;
    m_lastDelivery = -kNever;
    m_statisticsCaptures.clear();
    m_searchFrom = start;
    PlanNextCapture();
    if (m_state != SensorState::Zeroing)
        m_state = m_next.valid ? SensorState::Measuring : SensorState::WaitingForTrigger;
}

void CSensorModel::StopRun()
{
    m_running = false;
    m_single = false;
    m_forceTrigger = false;
    m_next.valid = false;
    m_statisticsCaptures.clear();
    if (m_state != SensorState::Zeroing)
        m_state = SensorState::Idle;
}

double CSensorModel::FindTrigger(double from) const
{
    if (m_forceTrigger)
        return from;
    const SensorSettings& s = m_settings;
    double trigger = kNever;
    switch (s.triggerSource)
    {
    case TriggerSource::Immediate:
        return from;
    case TriggerSource::Hold:
    case TriggerSource::Bus:
        break;
    case TriggerSource::Internal:
    case TriggerSource::External:
    case TriggerSource::External2:
    {
        // External trigger inputs are taken to be wired to the generator's
        // pulse marker, so they fire on the same edges as the level trigger.
        const SignalSettings& signal = m_signal.Settings();
        const double onPower = signal.pulsePowerW + signal.noisePowerW;
        const double offPower = signal.offPowerW + signal.noisePowerW;
        double level = s.triggerLevel;
        if (s.triggerAutoLevel)
            level = 0.5 * (onPower + offPower);
        const bool external = s.triggerSource != TriggerSource::Internal;
        const bool pulseUp = signal.pulsePowerW >= signal.offPowerW;
        if (m_signal.IsPulsed() && (external || (level > std::min(onPower, offPower) && level < std::max(onPower, offPower))))
            trigger = m_signal.NextEdge(from, s.triggerPositiveSlope == pulseUp);
        else if (!external && !m_signal.IsPulsed() && level < 3.0 * m_signal.MeanPower(from, from))
            trigger = from; // the noise crosses a level that low at once
        break;
    }
    }
    if (s.triggerAuto && (trigger == kNever || trigger - from > kAutoTriggerTime))
        trigger = from + kAutoTriggerTime;
    return trigger;
}

void CSensorModel::PlanNextCapture()
{
    const SensorSettings& s = m_settings;
    m_next = Capture();
    const double trigger = FindTrigger(m_searchFrom);
    if (trigger == kNever)
        return;
    m_next.valid = true;
    m_next.trigger = trigger;
    switch (s.function)
    {
    case MeasurementFunction::ContinuousAverage:
        m_next.start = trigger;
        m_next.end = trigger + s.aperture;
        m_next.finish = trigger + s.aperture * (s.averageChopper ? 2.0 : 1.0);
        break;
    case MeasurementFunction::BurstAverage:
    {
        const bool pulseUp = m_signal.Settings().pulsePowerW >= m_signal.Settings().offPowerW;
        double burstEnd = m_signal.IsPulsed() ? m_signal.NextEdge(trigger + 1e-12, !pulseUp) : trigger + s.aperture;
        m_next.start = trigger + s.excludeStart;
        m_next.end = std::max(m_next.start, burstEnd - s.excludeStop);
        m_next.finish = std::max(burstEnd, m_next.end);
        break;
    }
    case MeasurementFunction::TimeslotAverage:
        m_next.start = trigger + s.triggerDelay;
        m_next.end = m_next.start + s.timeslotCount * s.timeslotWidth;
        m_next.finish = m_next.end;
        break;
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
        return m_next.finish;
    return kNever;
}

void CSensorModel::Advance(double now, std::vector<SensorAnswer>& results, std::size_t maxResults)
{
    if (m_state == SensorState::Zeroing)
    {
        if (now < m_zeroingUntil)
            return;
        m_state = m_running ? SensorState::Measuring : SensorState::Idle;
    }
    std::size_t produced = 0;
    while (m_running && produced < maxResults)
    {
        if (!m_next.valid)
        {
            m_state = SensorState::WaitingForTrigger;
            return;
        }
        if (m_next.finish > now)
        {
            const bool longWait = m_next.trigger - m_searchFrom > kTriggerWaitReport && now < m_next.trigger;
            m_state = longWait ? SensorState::WaitingForTrigger : SensorState::Measuring;
            return;
        }
        const Capture capture = m_next;
        ++m_captureNumber;
        m_forceTrigger = false;
        const std::size_t before = results.size();
        ProduceResult(capture, results);
        produced += results.size() > before ? 1 : 0;

        const bool immediate = m_settings.triggerSource == TriggerSource::Immediate;
        m_searchFrom = capture.finish + std::max(m_settings.triggerHoldoff, immediate ? 0.0 : 1e-9);
        if (m_single && results.size() > before)
        {
            StopRun();
            return;
        }
        PlanNextCapture();
        m_state = SensorState::Measuring;
    }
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

void CSensorModel::ProduceResult(const Capture& capture, std::vector<SensorAnswer>& results)
{
    const int perResult = CapturesPerResult();
    const bool statistics = m_settings.function == MeasurementFunction::Ccdf ||
                            m_settings.function == MeasurementFunction::Pdf;
    if (statistics)
    {
        m_statisticsCaptures.push_back(capture);
        if (static_cast<int>(m_statisticsCaptures.size()) < perResult)
            return;
    }
    else if (!MovingAverage() && m_captureNumber % static_cast<std::uint64_t>(perResult) != 0)
    {
        return;
    }
    if (capture.finish - m_lastDelivery < m_settings.resultUpdateTime)
    {
        m_statisticsCaptures.clear();
        return;
    }
    m_lastDelivery = capture.finish;

    const double averages =
        MovingAverage() ? std::min<double>(static_cast<double>(m_captureNumber), perResult) : perResult;
    switch (m_settings.function)
    {
    case MeasurementFunction::ContinuousAverage:
    case MeasurementFunction::BurstAverage:
        ProduceScalar(capture, averages, results);
        break;
    case MeasurementFunction::TimeslotAverage:
        ProduceTimeslots(capture, averages, results);
        break;
    case MeasurementFunction::Trace:
        ProduceTrace(capture, averages, results);
        break;
    case MeasurementFunction::Ccdf:
    case MeasurementFunction::Pdf:
        ProduceStatistics(results);
        m_statisticsCaptures.clear();
        break;
    }
}

void CSensorModel::ProduceScalar(const Capture& capture, double averages, std::vector<SensorAnswer>& results)
{
    CRandomStream random(MixSeed(MixSeed(m_seed, m_runNumber), m_captureNumber));
    double average = 0.0;
    double sample = 0.0;
    double peak = 0.0;
    m_signal.Window(capture.start, capture.end, SamplePeriod(), averages, random, average, sample, peak);

    // The detector's own noise, reduced by the averaging.
    const double span = std::max(capture.end - capture.start, 1e-6);
    average += 0.3 * m_family->minPowerW * random.Gaussian() / std::sqrt(averages * span / 0.02);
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

void CSensorModel::ProduceTimeslots(const Capture& capture, double averages, std::vector<SensorAnswer>& results)
{
    const SensorSettings& s = m_settings;
    if (s.timeslotCount <= 1)
    {
        Capture slot = capture;
        slot.start = capture.start + s.excludeStart;
        slot.end = std::max(slot.start, capture.end - s.excludeStop);
        ProduceScalar(slot, averages, results);
        return;
    }
    CRandomStream random(MixSeed(MixSeed(m_seed, m_runNumber), m_captureNumber));
    const double factor = CorrectionFactor();
    SensorAnswer answer;
    answer.kind = s.aux == AuxMode::None ? AnswerKind::FloatArray : AnswerKind::AuxArrays;
    for (int i = 0; i < s.timeslotCount; ++i)
    {
        const double slotStart = capture.start + i * s.timeslotWidth + s.excludeStart;
        const double slotEnd = std::max(slotStart, capture.start + (i + 1) * s.timeslotWidth - s.excludeStop);
        double average = 0.0;
        double sample = 0.0;
        double peak = 0.0;
        m_signal.Window(slotStart, slotEnd, SamplePeriod(), averages, random, average, sample, peak);
        answer.first.push_back(static_cast<float>(average * factor));
        if (answer.kind == AnswerKind::AuxArrays)
        {
            answer.second.push_back(static_cast<float>((s.aux == AuxMode::MinMax ? std::min(sample, average) : sample) * factor));
            answer.third.push_back(static_cast<float>(peak * factor));
        }
    }
    results.push_back(std::move(answer));
}

void CSensorModel::ProduceTrace(const Capture& capture, double averages, std::vector<SensorAnswer>& results)
{
    const SensorSettings& s = m_settings;
    CRandomStream random(MixSeed(MixSeed(m_seed, m_runNumber), m_captureNumber));
    const double factor = CorrectionFactor();
    const int points = s.tracePoints;
    const double step = s.traceTime / points;
    const double samplePeriod = SamplePeriod();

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
        const double t0 = capture.start + i * step;
        double average = 0.0;
        double sample = 0.0;
        double peak = 0.0;
        m_signal.Window(t0, t0 + step, samplePeriod, averages, random, average, sample, peak);
        answer.first[i] = static_cast<float>(average * factor);
        if (answer.kind == AnswerKind::AuxArrays)
        {
            answer.second[i] = static_cast<float>((s.aux == AuxMode::MinMax ? std::min(sample, average) : sample) * factor);
            answer.third[i] = static_cast<float>(peak * factor);
        }
    }
    results.push_back(std::move(answer));
}

void CSensorModel::ProduceStatistics(std::vector<SensorAnswer>& results)
{
    const SensorSettings& s = m_settings;
    CRandomStream random(MixSeed(MixSeed(m_seed, m_runNumber), m_captureNumber));
    const double factor = CorrectionFactor();
    const int points = s.statisticsPoints;
    const double step = s.statisticsRange / (points - 1);
    const std::size_t captures = m_statisticsCaptures.size();
    const double wanted = s.statisticsTime / SamplePeriod() * static_cast<double>(captures);
    const std::size_t perCapture = static_cast<std::size_t>(
        std::max(1.0, std::floor(std::min(wanted, kMaxStatisticsSamples) / static_cast<double>(captures))));

    std::vector<double> exceeding(points + 1, 0.0); // samples above exactly k thresholds
    std::vector<double> inBin(points, 0.0);
    double sum = 0.0;
    double peak = 0.0;
    double lastSample = 0.0;
    for (const Capture& capture : m_statisticsCaptures)
    {
        const double spacing = (capture.end - capture.start) / static_cast<double>(perCapture);
        for (std::size_t i = 0; i < perCapture; ++i)
        {
            const double t = capture.start + (static_cast<double>(i) + random.Uniform()) * spacing;
            const double power = m_signal.Sample(t, random) * factor;
            sum += power;
            peak = std::max(peak, power);
            lastSample = power;
            if (power <= 0.0)
            {
                exceeding[0] += 1.0;
                continue;
            }
            const double position = (WattToDbm(power) - s.statisticsReferenceLevel) / step;
            const double above = std::clamp(std::ceil(position), 0.0, static_cast<double>(points));
            exceeding[static_cast<std::size_t>(above)] += 1.0;
            const double bin = std::floor(position + 0.5);
            if (bin >= 0.0 && bin < points)
                inBin[static_cast<std::size_t>(bin)] += 1.0;
        }
    }
    const double total = static_cast<double>(perCapture * captures);
    const double average = sum / total;
    results.push_back(MakeTriple(average, lastSample, peak));

    SensorAnswer curve;
    curve.kind = AnswerKind::FloatArray;
    curve.first.resize(points);
    if (s.function == MeasurementFunction::Ccdf)
    {
        // Share of the samples above threshold j: those above more than j thresholds.
        double above = 0.0;
        for (int j = points - 1; j >= 0; --j)
        {
            above += exceeding[j + 1];
            curve.first[j] = static_cast<float>(above / total);
        }
    }
    else
    {
        // Density over the power relative to the average power, as the AWGN
        // reference exp(-u) is written.
        const double averageDbm = WattToDbm(average);
        for (int j = 0; j < points; ++j)
        {
            const double centre = s.statisticsReferenceLevel + j * step;
            const double low = std::pow(10.0, (centre - 0.5 * step - averageDbm) / 10.0);
            const double high = std::pow(10.0, (centre + 0.5 * step - averageDbm) / 10.0);
            curve.first[j] = static_cast<float>(inBin[j] / total / (high - low));
        }
    }
    results.push_back(std::move(curve));
}
} // namespace HvSim
