// Pulse analysis on the samples of one trace: the levels from a histogram
// (and, for the integration algorithm, the top from the pulse's energy), the
// edges found with a hysteresis between a quarter and three quarters of the
// amplitude, and the crossings of the reference levels interpolated between
// neighbouring samples - the trace's own, or, with equivalent-time
// sampling, finer samples taken around each edge.
#include "SensorModel/PulseAnalysis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace HvSim
{
namespace
{
// The histogram spans the samples' power in dB from the weakest (no lower
// than this far below the strongest) to the strongest, in bins this wide;
// each half of it gives one level.
constexpr double kHistogramFloor = 1e-12;
constexpr double kHistogramBinDb = 0.05;
// A trace whose top is not at least this many times its base holds no pulse.
constexpr double kMinimumContrast = 2.0;
// An edge leads from at or below the first share of the amplitude to at or
// above the second (or back); noise within them is no edge.
constexpr double kEdgeLowShare = 0.25;
constexpr double kEdgeHighShare = 0.75;
// The energy-based top and the duration it divides by depend on each other.
constexpr int kIntegrationPasses = 4;
// Equivalent-time sampling resolves a trace interval into at most this many
// samples, and never finer than the detector's real-time sample period.
constexpr double kEdgeSamplesPerTraceSample = 256.0;

struct Levels
{
    double top = 0.0;
    double base = 0.0;
    double Amplitude() const { return top - base; }
    double At(double percent) const { return base + percent / 100.0 * Amplitude(); }
};

// One change of state: the last sample of the old state and the first of the new.
struct Edge
{
    bool rising = false;
    int last = 0;
    int first = 0;
};

// Samples and where they lie: sample i stands for the interval from
// start + i * spacing, at its centre.
struct Samples
{
    const std::vector<float>* values = nullptr;
    double start = 0.0;
    double spacing = 0.0;
    double TimeOf(double position) const { return start + (position + 0.5) * spacing; }
};

struct EdgeTimes
{
    bool proximalFound = false;
    bool mesialFound = false;
    bool distalFound = false;
    double proximal = 0.0;
    double mesial = 0.0;
    double distal = 0.0;
};

// What the edges of a trace tell: the first rising edge, the falling edge of
// the same pulse (or the first falling edge when no rising edge comes before
// it) and the rising edge of the next pulse.
struct EdgeAnalysis
{
    std::vector<Edge> edges;
    int rise = -1;
    int fall = -1;
    int nextRise = -1;
    EdgeTimes riseTimes;
    EdgeTimes fallTimes;
    EdgeTimes nextRiseTimes;
    bool WholePulse() const
    {
        return rise >= 0 && fall > rise && riseTimes.mesialFound && fallTimes.mesialFound;
    }
};

// A state level is the mode of the samples' distribution within its half
// of the observed range: the three neighbouring bins that hold the most
// samples, and the median power of those samples, which a ramp through the
// bins cannot pull away from the level the signal dwells at.
double ModeOfHalf(const std::vector<float>& v, const std::vector<int>& bins, int from, int to)
{
    std::vector<int> counts(static_cast<std::size_t>(to - from), 0);
    for (int bin : bins)
        if (bin >= from && bin < to)
            ++counts[static_cast<std::size_t>(bin - from)];
    const auto countNear = [&](int i)
    {
        int sum = 0;
        for (int j = std::max(i - 1, 0); j <= std::min(i + 1, to - from - 1); ++j)
            sum += counts[static_cast<std::size_t>(j)];
        return sum;
    };
    int mode = 0;
    int most = -1;
    for (int i = 0; i < to - from; ++i)
    {
        const int count = countNear(i);
        if (count > most)
        {
            most = count;
            mode = from + i;
        }
    }
    std::vector<float> near;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (std::abs(bins[i] - mode) <= 1 && bins[i] >= from && bins[i] < to)
            near.push_back(v[i]);
    if (near.empty())
        return 0.0;
    const auto middle = near.begin() + static_cast<std::ptrdiff_t>(near.size() / 2);
    std::nth_element(near.begin(), middle, near.end());
    if (near.size() % 2 == 1)
        return *middle;
    return 0.5 * (static_cast<double>(*middle) + *std::max_element(near.begin(), middle));
}

bool HistogramLevels(const std::vector<float>& v, Levels& levels)
{
    double strongest = 0.0;
    for (float sample : v)
        strongest = std::max(strongest, static_cast<double>(sample));
    if (!(strongest > 0.0) || !std::isfinite(strongest))
        return false;
    const double floor = strongest * kHistogramFloor;
    std::vector<double> db(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        db[i] = 10.0 * std::log10(std::max(static_cast<double>(v[i]), floor));
    const auto [lowest, highest] = std::minmax_element(db.begin(), db.end());
    const double span = *highest - *lowest;
    if (!(span > 0.0))
        return false;
    // An even number of bins, so that each half has its own.
    const int count = 2 * std::max(1, static_cast<int>(std::ceil(span / kHistogramBinDb / 2.0)));
    const double width = span / count;
    std::vector<int> bins(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        bins[i] = std::min(static_cast<int>((db[i] - *lowest) / width), count - 1);
    levels.base = ModeOfHalf(v, bins, 0, count / 2);
    levels.top = ModeOfHalf(v, bins, count / 2, count);
    return levels.top > 0.0 && levels.top >= kMinimumContrast * levels.base;
}

std::vector<Edge> FindEdges(const std::vector<float>& v, const Levels& levels)
{
    const double low = levels.base + kEdgeLowShare * levels.Amplitude();
    const double high = levels.base + kEdgeHighShare * levels.Amplitude();
    std::vector<Edge> edges;
    int state = 0; // -1 low, 1 high, 0 not known yet
    int lastLow = 0;
    int lastHigh = 0;
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
    {
        if (v[i] <= low)
        {
            if (state == 1)
                edges.push_back(Edge{false, lastHigh, i});
            state = -1;
            lastLow = i;
        }
        else if (v[i] >= high)
        {
            if (state == -1)
                edges.push_back(Edge{true, lastLow, i});
            state = 1;
            lastHigh = i;
        }
    }
    return edges;
}

// Fractional sample position at which edge e passes the level: from the
// first sample beyond the level after the edge began, back to the sample
// before it. False when that lies outside [lower, upper].
bool Crossing(const std::vector<float>& v, const Edge& e, double level, int lower, int upper,
              double& position)
{
    const auto beyond = [&](int i) { return e.rising ? v[i] >= level : v[i] <= level; };
    int end = e.first;
    while (end <= upper && !beyond(end))
        ++end;
    if (end > upper)
        return false;
    int k = end;
    while (k - 1 >= lower && beyond(k - 1))
        --k;
    if (k - 1 < lower)
        return false;
    position = (k - 1) + (level - v[k - 1]) / (static_cast<double>(v[k]) - v[k - 1]);
    return std::isfinite(position);
}

// The crossings of the three reference levels by edge index of edges, each
// searched between the neighbouring edges.
EdgeTimes CrossingTimes(const Samples& samples, const std::vector<Edge>& edges, int index,
                        const Levels& levels, const PulseSettings& settings)
{
    EdgeTimes times;
    const std::vector<float>& v = *samples.values;
    const Edge& e = edges[index];
    const int lower = index > 0 ? edges[index - 1].first : 0;
    const int upper =
        index + 1 < static_cast<int>(edges.size()) ? edges[index + 1].last : static_cast<int>(v.size()) - 1;
    const auto timeAt = [&](double percent, bool& found)
    {
        double position = 0.0;
        found = Crossing(v, e, levels.At(percent), lower, upper, position);
        return samples.TimeOf(position);
    };
    times.proximal = timeAt(std::min(settings.lowPercent, settings.highPercent), times.proximalFound);
    times.mesial = timeAt(settings.midPercent, times.mesialFound);
    times.distal = timeAt(std::max(settings.lowPercent, settings.highPercent), times.distalFound);
    return times;
}

class CPulseMeasurement
{
public:
    CPulseMeasurement(const PulseTrace& trace, const PulseSettings& settings)
        : m_trace(trace), m_settings(settings), m_samples{trace.average, trace.start, trace.sampleSpacing}
    {
    }

    std::vector<PulseValue> Measure();

private:
    bool SamplesEdges() const
    {
        return m_trace.edgeSampler && m_trace.edgeSpacing > 0.0 &&
               m_trace.edgeSpacing < m_trace.sampleSpacing;
    }
    EdgeAnalysis Analyse(const Levels& levels);
    EdgeTimes TimesOfEdge(const std::vector<Edge>& edges, int index, const Levels& levels);
    // The edge's times on samples taken around it; the trace's times stay
    // for the levels these do not find.
    void RefineTimes(const Edge& e, const Levels& levels, EdgeTimes& times);
    const std::vector<float>& EdgeSamples(const Edge& e, double& start, double& spacing);
    double IntegratedTop(const EdgeAnalysis& a, const Levels& levels) const;
    double Overshoot(const EdgeAnalysis& a, int index, const Levels& levels) const;
    void AddSignalPowers(std::map<int, double>& results) const;
    void AddEdgeResults(const EdgeAnalysis& a, const Levels& levels, std::map<int, double>& results) const;

    const PulseTrace& m_trace;
    const PulseSettings& m_settings;
    const Samples m_samples;
    // Samples around an edge, by the edge's last and first trace sample:
    // the integration passes look at the same edges again, while a moved
    // level may move either end of an edge.
    std::map<std::pair<int, int>, std::vector<float>> m_edgeSamples;
};

EdgeAnalysis CPulseMeasurement::Analyse(const Levels& levels)
{
    EdgeAnalysis a;
    a.edges = FindEdges(*m_trace.average, levels);
    const int count = static_cast<int>(a.edges.size());
    for (int i = 0; i < count && a.rise < 0; ++i)
        if (a.edges[i].rising)
            a.rise = i;
    for (int i = std::max(a.rise, 0); i < count && a.fall < 0; ++i)
        if (!a.edges[i].rising)
            a.fall = i;
    if (a.rise >= 0 && a.fall > a.rise && a.fall + 1 < count)
        a.nextRise = a.fall + 1;
    a.riseTimes = TimesOfEdge(a.edges, a.rise, levels);
    a.fallTimes = TimesOfEdge(a.edges, a.fall, levels);
    a.nextRiseTimes = TimesOfEdge(a.edges, a.nextRise, levels);
    return a;
}

EdgeTimes CPulseMeasurement::TimesOfEdge(const std::vector<Edge>& edges, int index, const Levels& levels)
{
    if (index < 0)
        return EdgeTimes();
    EdgeTimes times = CrossingTimes(m_samples, edges, index, levels, m_settings);
    if (SamplesEdges())
        RefineTimes(edges[index], levels, times);
    return times;
}

void CPulseMeasurement::RefineTimes(const Edge& e, const Levels& levels, EdgeTimes& times)
{
    Samples fine;
    fine.values = &EdgeSamples(e, fine.start, fine.spacing);
    const std::vector<Edge> edges = FindEdges(*fine.values, levels);
    const auto same =
        std::find_if(edges.begin(), edges.end(), [&](const Edge& f) { return f.rising == e.rising; });
    if (same == edges.end())
        return;
    const EdgeTimes refined =
        CrossingTimes(fine, edges, static_cast<int>(same - edges.begin()), levels, m_settings);
    const auto take = [](bool found, double time, bool& known, double& target)
    {
        if (!found)
            return;
        target = time;
        known = true;
    };
    take(refined.proximalFound, refined.proximal, times.proximalFound, times.proximal);
    take(refined.mesialFound, refined.mesial, times.mesialFound, times.mesial);
    take(refined.distalFound, refined.distal, times.distalFound, times.distal);
}

const std::vector<float>& CPulseMeasurement::EdgeSamples(const Edge& e, double& start, double& spacing)
{
    // The edge lies within the intervals of its last sample of the old level
    // up to its first of the new one.
    const int from = e.last;
    const int to = e.first;
    const double width = (to - from + 1) * m_trace.sampleSpacing;
    const int count = std::max(1, static_cast<int>(std::ceil(width / m_trace.edgeSpacing - 1e-9)));
    start = m_trace.start + from * m_trace.sampleSpacing;
    spacing = width / count;
    const std::pair<int, int> key(from, to);
    auto found = m_edgeSamples.find(key);
    if (found == m_edgeSamples.end())
        found = m_edgeSamples.emplace(key, m_trace.edgeSampler(start, spacing, count)).first;
    return found->second;
}

// The top of the rectangle that holds the pulse's energy above the base over
// the pulse's duration: the samples from the last one before the rise to the
// first one after the fall, which take the edges whole.
double CPulseMeasurement::IntegratedTop(const EdgeAnalysis& a, const Levels& levels) const
{
    const std::vector<float>& v = *m_trace.average;
    double energy = 0.0;
    for (int i = a.edges[a.rise].last; i <= a.edges[a.fall].first; ++i)
        energy += (v[i] - levels.base) * m_trace.sampleSpacing;
    const double duration = a.fallTimes.mesial - a.riseTimes.mesial;
    return duration > 0.0 ? levels.base + energy / duration : levels.top;
}

// The farthest the trace goes beyond the level it settles at after edge
// index, until the next edge begins, in per cent of the amplitude.
double CPulseMeasurement::Overshoot(const EdgeAnalysis& a, int index, const Levels& levels) const
{
    const std::vector<float>& v = *m_trace.average;
    const Edge& e = a.edges[index];
    const int end = index + 1 < static_cast<int>(a.edges.size()) ? a.edges[index + 1].last
                                                                 : static_cast<int>(v.size()) - 1;
    double beyond = 0.0;
    for (int i = e.first; i <= end; ++i)
        beyond = std::max(beyond, e.rising ? v[i] - levels.top : levels.base - v[i]);
    return 100.0 * beyond / levels.Amplitude();
}

void CPulseMeasurement::AddSignalPowers(std::map<int, double>& results) const
{
    const std::vector<float>& v = *m_trace.average;
    const std::vector<float>& low = m_trace.minimum && !m_trace.minimum->empty() ? *m_trace.minimum : v;
    const std::vector<float>& high = m_trace.peak && !m_trace.peak->empty() ? *m_trace.peak : v;
    double sum = 0.0;
    for (float sample : v)
        sum += sample;
    results[kPulseMinimumPower] = *std::min_element(low.begin(), low.end());
    results[kPulsePeakPower] = *std::max_element(high.begin(), high.end());
    results[kPulseAveragePower] = sum / static_cast<double>(v.size());
    results[kPulseSamplingPeriod] = SamplesEdges() ? m_trace.edgeSpacing : m_trace.sampleSpacing;
}

void CPulseMeasurement::AddEdgeResults(const EdgeAnalysis& a, const Levels& levels,
                                       std::map<int, double>& results) const
{
    const EdgeTimes& rise = a.riseTimes;
    const EdgeTimes& fall = a.fallTimes;
    // Each edge: its mesial time, how long it takes between the proximal and
    // the distal level, and its overshoot.
    const auto addEdge = [&](int index, const EdgeTimes& times, int time, int length, int overshoot)
    {
        if (index < 0)
            return;
        if (times.mesialFound)
            results[time] = times.mesial;
        if (times.proximalFound && times.distalFound)
            results[length] = std::fabs(times.distal - times.proximal);
        results[overshoot] = Overshoot(a, index, levels);
    };
    addEdge(a.rise, rise, kPulseStartTime, kPulseRiseTime, kPulseRiseOvershoot);
    addEdge(a.fall, fall, kPulseStopTime, kPulseFallTime, kPulseFallOvershoot);
    if (!a.WholePulse())
        return;
    const double duration = fall.mesial - rise.mesial;
    results[kPulseDuration] = duration;
    if (a.nextRise < 0 || !a.nextRiseTimes.mesialFound)
        return;
    const double period = a.nextRiseTimes.mesial - rise.mesial;
    results[kPulsePeriod] = period;
    if (period > 0.0)
        results[kPulseDutyCycle] = 100.0 * duration / period;
}

std::vector<PulseValue> CPulseMeasurement::Measure()
{
    std::vector<PulseValue> values;
    if (!m_trace.average || m_trace.average->empty())
        return values;
    std::map<int, double> results;
    AddSignalPowers(results);

    Levels levels;
    if (HistogramLevels(*m_trace.average, levels))
    {
        EdgeAnalysis a = Analyse(levels);
        if (m_settings.algorithm == PulseAlgorithm::Integration)
        {
            for (int pass = 0; pass < kIntegrationPasses && a.WholePulse(); ++pass)
            {
                levels.top = IntegratedTop(a, levels);
                a = Analyse(levels);
            }
        }
        // Levels without a single edge would be those of noise.
        if (!a.edges.empty() && levels.top >= kMinimumContrast * levels.base)
        {
            results[kPulseTopPower] = levels.top;
            results[kPulseBasePower] = levels.base;
            results[kPulseMesialPower] = levels.At(m_settings.midPercent);
            results[kPulseProximalPower] = levels.At(std::min(m_settings.lowPercent, m_settings.highPercent));
            results[kPulseDistalPower] = levels.At(std::max(m_settings.lowPercent, m_settings.highPercent));
            AddEdgeResults(a, levels, results);
        }
    }

    // The distal power comes last: it tells that the set is complete.
    for (const auto& [number, value] : results)
        if (number != kPulseDistalPower && std::isfinite(value))
            values.push_back(PulseValue{number, value});
    const auto distal = results.find(kPulseDistalPower);
    if (distal != results.end() && std::isfinite(distal->second))
        values.push_back(PulseValue{kPulseDistalPower, distal->second});
    return values;
}
} // namespace

std::vector<PulseValue> MeasurePulse(const PulseTrace& trace, const PulseSettings& settings)
{
    return CPulseMeasurement(trace, settings).Measure();
}

std::vector<SensorAnswer> PulseResultAnswers(const SensorSettings& settings, const SensorAnswer& trace,
                                             const PulseCapture& capture)
{
    std::vector<SensorAnswer> answers;
    if (trace.first.empty() || !capture.signal)
        return answers;
    PulseSettings pulse;
    pulse.algorithm = settings.pulseAlgorithm == 2 ? PulseAlgorithm::Integration : PulseAlgorithm::Histogram;
    pulse.lowPercent = settings.pulseLowReference;
    pulse.midPercent = settings.pulseDurationReference;
    pulse.highPercent = settings.pulseHighReference;

    PulseTrace samples;
    samples.average = &trace.first;
    if (trace.kind == AnswerKind::AuxArrays)
    {
        // The second array holds minima only in the min/max mode; the third
        // always holds the peaks.
        if (settings.aux == AuxMode::MinMax)
            samples.minimum = &trace.second;
        samples.peak = &trace.third;
    }
    samples.start = capture.traceStart - capture.trigger;
    samples.sampleSpacing = settings.traceTime / static_cast<double>(trace.first.size());
    if (settings.pulseEquivalentSampling)
    {
        // The simulated signal repeats exactly, so the samples taken at
        // many repetitions are those of one edge taken finely.
        samples.edgeSpacing =
            std::max(capture.samplePeriod, samples.sampleSpacing / kEdgeSamplesPerTraceSample);
        samples.edgeSampler = [&capture](double from, double spacing, int count)
        {
            std::vector<float> fine(static_cast<std::size_t>(count));
            CRandomStream random(
                MixSeed(capture.seed, static_cast<std::uint64_t>(std::llround(from / spacing))));
            for (int i = 0; i < count; ++i)
            {
                const double t0 = capture.trigger + from + i * spacing;
                const double share = capture.signal->OnTime(t0, t0 + spacing) / spacing;
                const double mean = capture.signal->EstimateMean(share, spacing, capture.samplePeriod,
                                                                 capture.averages, random);
                fine[i] = static_cast<float>(mean * capture.factor);
            }
            return fine;
        };
    }
    for (const PulseValue& value : MeasurePulse(samples, pulse))
    {
        SensorAnswer answer;
        answer.kind = AnswerKind::RealValue;
        answer.group = kPulseResultGroup;
        answer.param = value.number;
        answer.reals[0] = value.value;
        answers.push_back(answer);
    }
    return answers;
}
} // namespace HvSim
