// The internal level trigger of a simulated sensor. The detector compares
// each sample of the instantaneous power with the level; a trigger is a
// crossing of the level in the set slope. For a positive slope a sample at
// or above the level fires once the trigger is armed, and a sample below the
// level (lowered by the hysteresis) arms it; a negative slope mirrors this.
// So a steady carrier above the level never fires, while noise that
// reaches a high level now and then fires as often as its distribution says.
//
// Samples are independent draws of carrier plus noise, so within a stretch
// of constant carrier the wait for the next arming or firing sample is
// geometric: a search costs one draw per stretch, never one per sample.
#pragma once

#include "SensorModel/SignalModel.h"

#include <cstddef>

namespace HvSim
{
// Shares of the power samples of a carrier plus complex white Gaussian noise
// that lie at or above a level and below it. Each share is computed on its
// own, so that a tiny one keeps its precision.
struct LevelShares
{
    double above = 0.0;
    double below = 1.0;
};
LevelShares SharesAroundLevel(double carrierW, double noiseW, double levelW);

struct TriggerSettings
{
    double levelW = 1e-6;
    double hysteresisDb = 0.0;
    bool positiveSlope = true;
    double samplePeriod = 1.25e-8;

    bool operator==(const TriggerSettings& other) const;
};

class CLevelTrigger
{
public:
    enum class Armed
    {
        Unknown, // drawn from the signal before the search starts
        No,
        Yes
    };
    struct Outcome
    {
        bool fired = false;
        // The trigger when fired; else how far the search got (infinite
        // when the trigger can never fire).
        double time = 0.0;
        Armed armed = Armed::Unknown; // where the search stopped
    };

    CLevelTrigger() = default;
    CLevelTrigger(const SignalSettings& signal, const TriggerSettings& trigger);

    bool IsFor(const SignalSettings& signal, const TriggerSettings& trigger) const;

    // Whether the trigger is armed at t, drawn from the signal there: armed
    // in the share of time a stretch like the one before t keeps it armed.
    Armed StateAt(double t, CRandomStream& random) const;
    // Searches for the first trigger at or after from and before limit,
    // looking at no more than maxStretches stretches of constant carrier.
    Outcome Search(double from, double limit, Armed armed, std::size_t maxStretches,
                   CRandomStream& random) const;

private:
    // Chance per sample of arming and of firing while the carrier is on or off.
    struct Odds
    {
        double arm = 0.0;
        double fire = 0.0;
    };
    Odds OddsFor(const SignalSettings& signal, double carrierW) const;

    SignalSettings m_signalSettings;
    CSignalModel m_signal;
    TriggerSettings m_trigger;
    Odds m_on;
    Odds m_off;
};
} // namespace HvSim
