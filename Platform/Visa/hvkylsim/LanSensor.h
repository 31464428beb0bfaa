// The LAN face of the simulated sensor: text answers of the shared sensor
// model, plus what only a VISA sensor is asked (command list, XML parameter
// description, operation status register, "FETCH?" and "TRAC:DATA?" blocks).
#pragma once

#include "SensorAnswerer.h"
#include "SensorModel/SensorModel.h"

#include <chrono>
#include <string>
#include <vector>

namespace HvKylSim
{
struct SensorFaults
{
    bool legacyMode = false;     // no parameter description; the error queue reports legacy mode
    bool endlessErrors = false;  // "SYST:ERR?" never reports "no error"
    bool malformedBlock = false; // trace blocks whose records overrun the announced length
    bool failZeroing = false;    // every zeroing fails
};

class CLanSensor : public ISensorAnswerer
{
public:
    CLanSensor(const HvSim::SensorIdentity& identity, const HvSim::SignalSettings& signal, std::uint64_t seed,
               const SensorFaults& faults, double zeroingSeconds);

    // Not thread-safe: the server hands over one command at a time.
    bool Answer(const std::string& command, std::string& reply) override;
    void Clear() override;

private:
    double Now() const;
    // Brings the measurement up to now; only the newest result is kept, and
    // its values are made when somebody reads them.
    void Collect(double now);
    // The newest result of the current settings, or null (error -230).
    const std::vector<HvSim::SensorAnswer>* NewestResult();
    bool AnswerLocally(const std::string& header, const std::string& argument, std::string& reply);
    std::string CommandList() const;
    std::string FetchReply();
    std::string TraceBlock();
    void PushStaleDataError();
    void PushLegacyNotice();

    HvSim::CSensorModel m_model;
    SensorFaults m_faults;
    std::chrono::steady_clock::time_point m_start;

    // Operation status, measuring register: bit 1 = measuring.
    int m_measuringEvents = 0;
    int m_negativeTransitions = 0;
    int m_positiveTransitions = 0x7FFF;

    std::uint64_t m_madeNumber = 0; // the newest result whose values are made
    std::vector<HvSim::SensorAnswer> m_made;
};
} // namespace HvKylSim
