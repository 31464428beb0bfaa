#include "SensorModel/LevelTrigger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace HvSim
{
namespace
{
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;
// The Rice density is negligible (below e^-800) this many noise deviations
// away from the carrier.
constexpr double kDensityReach = 40.0;
constexpr double kIntegrationStep = 0.02;

// e^-x I0(x), finite for every x.
double ScaledBesselI0(double x)
{
    if (x < 500.0)
        return std::exp(-x) * std::cyl_bessel_i(0.0, x);
    const double r = 1.0 / (8.0 * x);
    return (1.0 + r * (1.0 + r * (4.5 + r * 37.5))) / std::sqrt(2.0 * kPi * x);
}

// Density of the amplitude r of a carrier of amplitude a plus noise of unit
// deviation in each quadrature (the Rice distribution).
double RiceDensity(double r, double a)
{
    const double d = r - a;
    return r * std::exp(-0.5 * d * d) * ScaledBesselI0(a * r);
}

double IntegrateRice(double from, double to, double a)
{
    if (to <= from)
        return 0.0;
    const int halves = std::max(1, static_cast<int>(std::ceil((to - from) / (2.0 * kIntegrationStep))));
    const int intervals = 2 * halves;
    const double h = (to - from) / intervals;
    double sum = RiceDensity(from, a) + RiceDensity(to, a);
    for (int i = 1; i < intervals; ++i)
        sum += (i % 2 ? 4.0 : 2.0) * RiceDensity(from + i * h, a);
    return sum * h / 3.0;
}

// Samples until the first success at a chance p per sample (0 when the
// first one succeeds); infinite when p is 0.
double GeometricWait(double p, CRandomStream& random)
{
    if (p >= 1.0)
        return 0.0;
    if (p <= 0.0)
        return kInfinity;
    return std::floor(std::log(random.Uniform()) / std::log1p(-p));
}
} // namespace

LevelShares SharesAroundLevel(double carrierW, double noiseW, double levelW)
{
    LevelShares shares;
    if (levelW <= 0.0)
    {
        shares.above = 1.0;
        shares.below = 0.0;
        return shares;
    }
    if (noiseW <= 0.0)
    {
        shares.above = carrierW >= levelW ? 1.0 : 0.0;
        shares.below = 1.0 - shares.above;
        return shares;
    }
    const double a = std::sqrt(2.0 * std::max(carrierW, 0.0) / noiseW);
    const double b = std::sqrt(2.0 * levelW / noiseW);
    if (a < 1e-6)
    {
        // Noise alone: the power is exponentially distributed.
        shares.above = std::exp(-levelW / noiseW);
        shares.below = -std::expm1(-levelW / noiseW);
        return shares;
    }
    const double low = std::max(0.0, a - kDensityReach);
    const double high = a + kDensityReach;
    if (b <= low)
    {
        shares.above = 1.0;
        shares.below = 0.0;
        return shares;
    }
    if (b >= high)
        return shares;
    const double below = IntegrateRice(low, b, a);
    const double above = IntegrateRice(b, high, a);
    shares.above = above / (above + below);
    shares.below = below / (above + below);
    return shares;
}

bool TriggerSettings::operator==(const TriggerSettings& other) const
{
    return levelW == other.levelW && hysteresisDb == other.hysteresisDb &&
           positiveSlope == other.positiveSlope && samplePeriod == other.samplePeriod;
}

CLevelTrigger::CLevelTrigger(const SignalSettings& signal, const TriggerSettings& trigger)
    : m_signalSettings(signal), m_signal(signal), m_trigger(trigger)
{
    m_on = OddsFor(signal, signal.pulsePowerW);
    m_off = OddsFor(signal, signal.offPowerW);
}

bool CLevelTrigger::IsFor(const SignalSettings& signal, const TriggerSettings& trigger) const
{
    const SignalSettings& mine = m_signalSettings;
    return mine.pulsePowerW == signal.pulsePowerW && mine.offPowerW == signal.offPowerW &&
           mine.noisePowerW == signal.noisePowerW && mine.periodS == signal.periodS &&
           mine.dutyCycle == signal.dutyCycle && m_trigger == trigger;
}

CLevelTrigger::Odds CLevelTrigger::OddsFor(const SignalSettings& signal, double carrierW) const
{
    const double hysteresis = std::pow(10.0, std::max(m_trigger.hysteresisDb, 0.0) / 10.0);
    Odds odds;
    if (m_trigger.positiveSlope)
    {
        odds.fire = SharesAroundLevel(carrierW, signal.noisePowerW, m_trigger.levelW).above;
        odds.arm = SharesAroundLevel(carrierW, signal.noisePowerW, m_trigger.levelW / hysteresis).below;
    }
    else
    {
        odds.fire = SharesAroundLevel(carrierW, signal.noisePowerW, m_trigger.levelW).below;
        odds.arm = SharesAroundLevel(carrierW, signal.noisePowerW, m_trigger.levelW * hysteresis).above;
    }
    return odds;
}

CLevelTrigger::Armed CLevelTrigger::StateAt(double t, CRandomStream& random) const
{
    const Odds& before = m_signal.IsOn(t - m_trigger.samplePeriod) ? m_on : m_off;
    const double sum = before.arm + before.fire;
    return sum > 0.0 && random.Uniform() * sum < before.arm ? Armed::Yes : Armed::No;
}

CLevelTrigger::Outcome CLevelTrigger::Search(double from, double limit, Armed armed, std::size_t maxStretches,
                                             CRandomStream& random) const
{
    Outcome outcome;
    const bool pulsed = m_signal.IsPulsed();
    const double samplePeriod = m_trigger.samplePeriod;
    if (armed == Armed::Unknown)
        armed = StateAt(from, random);
    const bool canArm = m_on.arm > 0.0 || (pulsed && m_off.arm > 0.0);
    const bool canFire = m_on.fire > 0.0 || (pulsed && m_off.fire > 0.0);
    const bool steadyOff = !pulsed && !m_signal.IsOn(from);
    if (steadyOff ? (m_off.fire <= 0.0 || (armed == Armed::No && m_off.arm <= 0.0))
                  : (!canFire || (armed == Armed::No && !canArm)))
    {
        outcome.time = kInfinity;
        outcome.armed = armed;
        return outcome;
    }

    const double period = m_signal.Settings().periodS;
    const double width = m_signal.Settings().dutyCycle * period;
    double t = from;
    for (std::size_t stretch = 0;; ++stretch)
    {
        if (t >= limit || stretch >= maxStretches)
        {
            outcome.time = std::min(t, limit);
            outcome.armed = armed;
            return outcome;
        }
        bool on = m_signal.IsOn(t);
        double end = kInfinity;
        if (pulsed)
        {
            const double cycleStart = std::floor(t / period) * period;
            end = on ? cycleStart + width : cycleStart + period;
        }
        // A stretch shorter than a sample still holds one, but one that is
        // only the rounding of t onto its edge holds none: the sample at the
        // edge belongs to the stretch after it.
        double samples = kInfinity;
        if (end != kInfinity)
            samples = end - t > 1e-9 * samplePeriod
                          ? std::max(1.0, std::ceil((end - t) / samplePeriod - 1e-9))
                          : 0.0;
        const double next = end > t ? end : t + samplePeriod;
        const Odds& odds = on ? m_on : m_off;

        double index = 0.0;
        if (armed == Armed::No)
        {
            const double wait = GeometricWait(odds.arm, random);
            if (wait >= samples)
            {
                if (end == kInfinity)
                    break;
                t = next;
                continue;
            }
            index = wait + 1.0;
            armed = Armed::Yes;
        }
        const double wait = GeometricWait(odds.fire, random);
        if (index + wait < samples)
        {
            const double time = t + (index + wait) * samplePeriod;
            if (time >= limit)
            {
                outcome.time = limit;
                outcome.armed = Armed::Yes;
                return outcome;
            }
            outcome.fired = true;
            outcome.time = time;
            outcome.armed = Armed::No;
            return outcome;
        }
        if (end == kInfinity)
            break;
        t = next;
    }
    outcome.time = kInfinity;
    outcome.armed = armed;
    return outcome;
}
} // namespace HvSim
