// The simulated bench: which sensors exist, whether they are plugged in or
// held by another program, and each sensor's model and command log.
#pragma once

#include "SensorModel/SensorModel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KylSim
{
struct DeviceConfiguration
{
    std::string type;
    std::string serial;
    std::string firmware = "15.12.0";
    HvSim::SignalSettings signal;
    std::uint64_t seed = 0;
    bool hasSeed = false;
    bool inUse = false;
    bool plugged = true;
    // Opening the sensor waits until a test lets it go (KylSimHoldOpen).
    bool holdOpen = false;
};

struct BenchConfiguration
{
    std::vector<DeviceConfiguration> devices;
    std::uint64_t seed = 1;
    double speedUp = 1.0;
};

// Reads the HVKYL_SIM syntax: a list of "type:serial", "@file", or the
// file form itself (several lines). False when the text cannot be read;
// error (when given) then says where and why ("line 2: ...").
bool ParseBenchConfiguration(const std::string& text, BenchConfiguration& configuration,
                             std::string* error = nullptr);
// What the simulator tells on standard error about a text of the source
// ("HVKYL_SIM") it cannot read: the reason, that it has no sensors then,
// and the forms it reads.
std::string UnreadableBenchText(const std::string& source, const std::string& reason);
BenchConfiguration DefaultBenchConfiguration();

// One simulated sensor. The model is guarded by modelMutex; the flags by the
// driver's lock.
struct CSimDevice
{
    DeviceConfiguration configuration;
    std::string resourceName;
    std::uint64_t seed = 0;
    bool plugged = true;
    bool inUse = false;
    bool holdOpen = false;
    std::int32_t openHandle = 0;

    std::mutex modelMutex;
    std::unique_ptr<HvSim::CSensorModel> model;

    // The newest KYL_SIM_COMMAND_LOG_LINES commands, oldest first: a
    // sensor that measures for hours keeps no more of them.
    std::mutex logMutex;
    std::deque<std::string> commandLog;

    // Power-on state: a fresh model with the configured signal.
    void PowerOn();
};

std::uint64_t SeedOfSerial(std::uint64_t benchSeed, const std::string& serial);
} // namespace KylSim
