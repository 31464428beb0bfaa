// The simulated sensor driven directly in sensor time: a fixture that makes
// one with a given signal, sends it commands and collects its results.
#pragma once

#include "SensorModel/SensorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace HvSim
{
inline SignalSettings Pulsed(double power, double period, double duty, double noise = 1e-10)
{
    SignalSettings signal;
    signal.pulsePowerW = power;
    signal.offPowerW = 0.0;
    signal.noisePowerW = noise;
    signal.periodS = period;
    signal.dutyCycle = duty;
    return signal;
}

inline double Dbm(double watt)
{
    return 10.0 * std::log10(watt) + 30.0;
}

class SensorModelTest : public ::testing::Test
{
protected:
    void Make(const SignalSettings& signal, const std::string& type = "KYL-18P", std::uint64_t seed = 7)
    {
        SensorIdentity identity;
        identity.type = type;
        identity.serial = "123456";
        model = std::make_unique<CSensorModel>(identity, signal, seed);
    }

    CommandOutcome Send(const std::string& command, double at = 0.0) { return model->Execute(command, at); }

    void SendAll(const std::vector<std::string>& commands, double at = 0.0)
    {
        for (const auto& command : commands)
        {
            const CommandOutcome outcome = Send(command, at);
            ASSERT_TRUE(outcome.errors.empty()) << command << ": " << outcome.errors.front().text;
        }
    }

    std::vector<SensorAnswer> RunUntil(double until, std::size_t limit = 100000)
    {
        std::vector<SensorAnswer> results;
        model->Advance(until, results, limit);
        return results;
    }

    std::unique_ptr<CSensorModel> model;
};
} // namespace HvSim
