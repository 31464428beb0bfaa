#include "SensorModel/SignalModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace HvSim
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
}

double CRandomStream::Uniform()
{
    return (static_cast<double>(NextBits() >> 11) + 0.5) * (1.0 / 9007199254740992.0);
}

double CRandomStream::Gaussian()
{
    if (m_hasSpare)
    {
        m_hasSpare = false;
        return m_spare;
    }
    const double radius = std::sqrt(-2.0 * std::log(Uniform()));
    const double angle = kTwoPi * Uniform();
    m_spare = radius * std::sin(angle);
    m_hasSpare = true;
    return radius * std::cos(angle);
}

double CRandomStream::Gumbel()
{
    return -std::log(-std::log(Uniform()));
}

bool ApplySignalKey(const std::string& key, const std::string& value, SignalSettings& signal)
{
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    const bool isNumber = !value.empty() && end != value.c_str() && *end == '\0' && std::isfinite(number);
    if (key == "pulse" || key == "off" || key == "noise")
    {
        if (value != "none" && !isNumber)
            return false;
        const double watt = value == "none" ? 0.0 : std::pow(10.0, (number - 30.0) / 10.0);
        (key == "pulse" ? signal.pulsePowerW : key == "off" ? signal.offPowerW : signal.noisePowerW) = watt;
        return true;
    }
    if (key == "period" && isNumber && number >= 0.0)
        signal.periodS = number;
    else if (key == "duty" && isNumber && number >= 0.0 && number <= 1.0)
        signal.dutyCycle = number;
    else
        return false;
    return true;
}

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b)
{
    CRandomStream stream(a ^ (b * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull));
    return stream.NextBits();
}

bool CSignalModel::IsPulsed() const
{
    return m_settings.periodS > 0.0 && m_settings.dutyCycle > 0.0 && m_settings.dutyCycle < 1.0;
}

bool CSignalModel::IsOn(double t) const
{
    if (!IsPulsed())
        return m_settings.dutyCycle > 0.0;
    const double phase = t - std::floor(t / m_settings.periodS) * m_settings.periodS;
    return phase < m_settings.dutyCycle * m_settings.periodS;
}

double CSignalModel::OnTime(double t0, double t1) const
{
    if (t1 <= t0)
        return 0.0;
    if (!IsPulsed())
        return m_settings.dutyCycle > 0.0 ? t1 - t0 : 0.0;
    const double period = m_settings.periodS;
    const double width = m_settings.dutyCycle * period;
    auto onUntil = [&](double t)
    {
        const double cycles = std::floor(t / period);
        return cycles * width + std::min(t - cycles * period, width);
    };
    return onUntil(t1) - onUntil(t0);
}

double CSignalModel::MeanPower(double t0, double t1) const
{
    if (t1 <= t0)
        return (IsOn(t0) ? m_settings.pulsePowerW : m_settings.offPowerW) + m_settings.noisePowerW;
    const double onFraction = OnTime(t0, t1) / (t1 - t0);
    return m_settings.offPowerW + (m_settings.pulsePowerW - m_settings.offPowerW) * onFraction +
           m_settings.noisePowerW;
}

double CSignalModel::SampleOf(bool on, CRandomStream& random) const
{
    const double carrier = std::sqrt(on ? m_settings.pulsePowerW : m_settings.offPowerW);
    const double sigma = std::sqrt(m_settings.noisePowerW / 2.0);
    const double inPhase = carrier + sigma * random.Gaussian();
    const double quadrature = sigma * random.Gaussian();
    return inPhase * inPhase + quadrature * quadrature;
}

double CSignalModel::EstimateMean(double onShare, double span, double samplePeriod, double averages,
                                  CRandomStream& random) const
{
    const double samples = std::max(1.0, std::max(span, 0.0) / samplePeriod);
    const double noise = m_settings.noisePowerW;
    const double carrierMean =
        m_settings.offPowerW + (m_settings.pulsePowerW - m_settings.offPowerW) * onShare;
    // Power of a carrier s plus noise N scatters with variance N^2 + 2 s N.
    const double variance = noise * noise + 2.0 * carrierMean * noise;
    const double mean =
        carrierMean + noise + std::sqrt(variance / (samples * std::max(averages, 1.0))) * random.Gaussian();
    return std::max(mean, 0.0);
}

void CSignalModel::Estimate(double meanOnShare, double newestOnShare, double span, double samplePeriod,
                            double averages, CRandomStream& random, double& average, double& randomSample,
                            double& peak) const
{
    const double samples = std::max(1.0, std::max(span, 0.0) / samplePeriod);
    const double noise = m_settings.noisePowerW;
    const double swing = m_settings.pulsePowerW - m_settings.offPowerW;
    average = EstimateMean(meanOnShare, span, samplePeriod, averages, random);

    // One sample at a random moment of the newest window.
    randomSample = SampleOf(random.Uniform() < newestOnShare, random);

    // The largest of n samples: the strongest carrier in the window plus the
    // largest of n noise excursions (Gumbel-distributed around ln n).
    const bool anyOn = newestOnShare > 0.0;
    const double strongest =
        anyOn ? std::max(m_settings.pulsePowerW, m_settings.offPowerW) : m_settings.offPowerW;
    const double strongSamples =
        samples * (anyOn && swing >= 0.0 ? std::max(newestOnShare, 1.0 / samples) : 1.0);
    if (strongSamples <= 1.0)
    {
        peak = randomSample;
    }
    else
    {
        const double excursion = std::max(0.0, std::log(strongSamples) + random.Gumbel());
        const double amplitude = std::sqrt(strongest) + std::sqrt(noise * excursion);
        peak = amplitude * amplitude;
    }
    peak = std::max({peak, average, randomSample});
}

double CSignalModel::NextEdge(double t, bool rising) const
{
    if (!IsPulsed())
        return -1.0;
    const double period = m_settings.periodS;
    const double shift = rising ? 0.0 : m_settings.dutyCycle * period;
    double edge = std::ceil((t - shift) / period) * period + shift;
    if (edge < t)
        edge += period;
    return edge;
}
} // namespace HvSim
