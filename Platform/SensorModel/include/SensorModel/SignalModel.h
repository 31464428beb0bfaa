// The RF signal a simulated sensor sees: a carrier switched on for a duty
// cycle of every period, plus complex white Gaussian noise. Pulses start at
// whole multiples of the period on the sensor's time axis.
#pragma once

#include <cstdint>
#include <string>

namespace HvSim
{
struct SignalSettings
{
    double pulsePowerW = 1e-3; // carrier power while the pulse is on
    double offPowerW = 0.0;    // carrier power between the pulses
    double noisePowerW = 1e-9; // mean power of the additive noise
    double periodS = 1e-3;     // pulse repetition period
    double dutyCycle = 0.25;   // on-time / period, 0..1
};

// Reads one "key=value" of a signal description: "pulse", "off" and "noise"
// in dBm (or "none" for no power), "period" in seconds, "duty" from 0 to 1.
// False for another key or a value out of range; the signal is then unchanged.
bool ApplySignalKey(const std::string& key, const std::string& value, SignalSettings& signal);

// Counter-based pseudo-random numbers: a stream is fixed by its seed alone,
// so every result can be recomputed from (seed, result number).
class CRandomStream
{
public:
    explicit CRandomStream(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t NextBits()
    {
        // SplitMix64
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform();  // (0, 1)
    double Gaussian(); // mean 0, variance 1
    double Gumbel();   // standard Gumbel, for maxima of many samples

private:
    std::uint64_t m_state;
    bool m_hasSpare = false;
    double m_spare = 0.0;
};

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b);

class CSignalModel
{
public:
    CSignalModel() = default;
    explicit CSignalModel(const SignalSettings& settings) : m_settings(settings) {}

    const SignalSettings& Settings() const { return m_settings; }
    void SetSettings(const SignalSettings& settings) { m_settings = settings; }

    bool IsPulsed() const;
    bool IsOn(double t) const;
    // Time the carrier spends on within [t0, t1].
    double OnTime(double t0, double t1) const;
    // Mean power (carrier plus noise) over [t0, t1].
    double MeanPower(double t0, double t1) const;
    // One instantaneous power sample with the carrier on or off.
    double SampleOf(bool on, CRandomStream& random) const;
    // The mean power a detector sampling every samplePeriod reports over span
    // with the carrier on for onShare of it; its noise falls with
    // sqrt(averages).
    double EstimateMean(double onShare, double span, double samplePeriod, double averages,
                        CRandomStream& random) const;
    // What a detector sampling every samplePeriod reports for a measurement
    // whose windows (averages of them) have the carrier on for meanOnShare of
    // their time: the average, whose noise falls with sqrt(averages), and one
    // random sample and the peak of the newest window, which is span long
    // with the carrier on for newestOnShare of it.
    void Estimate(double meanOnShare, double newestOnShare, double span, double samplePeriod, double averages,
                  CRandomStream& random, double& average, double& randomSample, double& peak) const;
    // Next rising (or falling) edge at or after t; a negative value when the
    // signal has no edges.
    double NextEdge(double t, bool rising) const;

private:
    SignalSettings m_settings;
};
} // namespace HvSim
