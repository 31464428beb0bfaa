// The values of a statistics result: the instantaneous power sampled over
// every capture of the result, at the detector's sample period (at most a
// set number of samples), each sample at a random moment of its interval.
// The samples give the CCDF or the PDF and the average, the newest and the
// peak power.
#include "SensorModel/FastGaussian.h"
#include "SensorModel/SensorModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace HvSim
{
namespace
{
// Statistics never simulate more samples than this per result.
constexpr double kMaxStatisticsSamples = 262144.0;

double PowerInDbm(double watt)
{
    return 10.0 * std::log10(watt) + 30.0;
}

// One instantaneous power sample of the carrier (on or off) plus complex
// white Gaussian noise, drawn as CSignalModel::SampleOf draws it.
class CPowerDraw
{
public:
    explicit CPowerDraw(const SignalSettings& signal)
        : m_onAmplitude(std::sqrt(signal.pulsePowerW)), m_offAmplitude(std::sqrt(signal.offPowerW)),
          m_sigma(std::sqrt(signal.noisePowerW / 2.0))
    {
    }

    double operator()(bool on, CRandomStream& random) const
    {
        const double carrier = on ? m_onAmplitude : m_offAmplitude;
        if (m_sigma == 0.0)
            return carrier * carrier;
        const double inPhase = carrier + m_sigma * m_gaussian(random);
        const double quadrature = m_sigma * m_gaussian(random);
        return inPhase * inPhase + quadrature * quadrature;
    }

private:
    double m_onAmplitude;
    double m_offAmplitude;
    double m_sigma;
    CFastGaussian m_gaussian;
};

// What a sample sees at a moment of a capture: the carrier on or off, and
// whether the mid exclusion leaves the sample out. Both hold from one edge
// of the signal or the exclusion to the next, so only a sample whose
// interval holds such an edge needs its own moment.
class CCaptureStates
{
public:
    struct State
    {
        bool on = false;
        bool excluded = false;
    };

    CCaptureStates(const CSignalModel& signal, double excludedFrom, double excludedUntil)
        : m_signal(signal), m_excludedFrom(excludedFrom), m_excludedUntil(excludedUntil)
    {
    }

    State At(double t) const { return State{m_signal.IsOn(t), Excluded(t)}; }

    // The state from t on, and until when it holds: the next edge after t
    // (infinite when none comes). The carrier is on when its next edge is
    // a falling one; told by the edges alone, so that a state never
    // outlasts its edge where the time of the edge is rounded.
    State From(double t, double& until) const
    {
        State state{m_signal.IsOn(t), Excluded(t)};
        until = std::numeric_limits<double>::infinity();
        if (m_signal.IsPulsed())
        {
            const double rising = EdgeAfter(t, true);
            const double falling = EdgeAfter(t, false);
            state.on = falling < rising;
            until = std::min(rising, falling);
        }
        if (m_excludedUntil > m_excludedFrom)
        {
            for (double edge : {m_excludedFrom, m_excludedUntil})
                if (edge > t)
                    until = std::min(until, edge);
        }
        return state;
    }

private:
    bool Excluded(double t) const { return t >= m_excludedFrom && t < m_excludedUntil; }

    double EdgeAfter(double t, bool rising) const
    {
        const double edge = m_signal.NextEdge(t, rising);
        return edge > t ? edge : edge + m_signal.Settings().periodS;
    }

    const CSignalModel& m_signal;
    double m_excludedFrom;
    double m_excludedUntil;
};
} // namespace

void CSensorModel::ProduceStatistics(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const
{
    const SensorSettings& s = m_settings;
    CRandomStream random(MixSeed(MixSeed(m_seed, recipe.run), recipe.capture));
    const double factor = CorrectionFactor();
    const int points = s.statisticsPoints;
    const double step = s.statisticsRange / (points - 1);
    const std::size_t captures = std::max<std::size_t>(recipe.windows.size(), 1);
    const double wanted = s.statisticsTime / SamplePeriod() * static_cast<double>(captures);
    const std::size_t perCapture = static_cast<std::size_t>(
        std::max(1.0, std::floor(std::min(wanted, kMaxStatisticsSamples) / static_cast<double>(captures))));

    CPowerHistogram& histogram = m_statisticsHistogram;
    histogram.SetScale(s.statisticsReferenceLevel, step, points);
    histogram.Clear();
    std::size_t samples = 0;
    double sum = 0.0;
    double peak = 0.0;
    double last = 0.0;
    const CPowerDraw draw(m_signal.Settings());
    for (const Capture& capture : recipe.windows)
    {
        // The mid exclusion counts from the trigger of each capture.
        const double excludedFrom = capture.trigger + s.statisticsMidExclusionOffset;
        const CCaptureStates states(m_signal, excludedFrom, excludedFrom + s.statisticsMidExclusionTime);
        const double spacing = (capture.end - capture.start) / static_cast<double>(perCapture);
        CCaptureStates::State state;
        double stateUntil = -std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < perCapture; ++i)
        {
            const double from = capture.start + static_cast<double>(i) * spacing;
            if (from >= stateUntil)
                state = states.From(from, stateUntil);
            CCaptureStates::State sample = state;
            if (from + spacing > stateUntil)
                sample = states.At(capture.start + (static_cast<double>(i) + random.Uniform()) * spacing);
            if (sample.excluded)
                continue;
            const double power = draw(sample.on, random) * factor;
            histogram.Count(power);
            ++samples;
            sum += power;
            peak = std::max(peak, power);
            last = power;
        }
    }
    histogram.Finish();
    const double total = std::max(static_cast<double>(samples), 1.0);
    const double average = sum / total;
    results.push_back(MakeTriple(average, last, peak));

    SensorAnswer curve;
    curve.kind = AnswerKind::FloatArray;
    curve.first.resize(points);
    if (s.function == MeasurementFunction::Ccdf)
    {
        // Share of the samples above each point.
        for (int j = 0; j < points; ++j)
            curve.first[j] = static_cast<float>(static_cast<double>(histogram.Above(j)) / total);
    }
    else
    {
        // Density over the power relative to the average power, as the AWGN
        // reference exp(-u) is written.
        const double averageDbm = PowerInDbm(average);
        for (int j = 0; j < points; ++j)
        {
            const double centre = s.statisticsReferenceLevel + j * step;
            const double low = std::pow(10.0, (centre - 0.5 * step - averageDbm) / 10.0);
            const double high = std::pow(10.0, (centre + 0.5 * step - averageDbm) / 10.0);
            curve.first[j] =
                static_cast<float>(static_cast<double>(histogram.Near(j)) / total / (high - low));
        }
    }
    results.push_back(std::move(curve));
}
} // namespace HvSim
