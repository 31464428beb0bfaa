// One simulated power sensor: it takes text commands, keeps the settings they
// give, answers queries and, once a measurement is initiated, produces results
// of the selected function at the pace a real sensor keeps. It knows no
// transport and no wall clock: every call carries the sensor's own time in
// seconds, so the same commands at the same times give the same results.
#pragma once

#include "SensorModel/SensorAnswer.h"
#include "SensorModel/SensorFamily.h"
#include "SensorModel/SensorSettings.h"
#include "SensorModel/SignalModel.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace HvSim
{
struct SensorIdentity
{
    std::string type;
    std::string serial;
    std::string firmware = "15.12.0";
};

enum class SensorState
{
    Idle = 0,
    Measuring = 1,
    WaitingForTrigger = 2,
    Zeroing = 3
};

struct CommandOutcome
{
    std::vector<SensorAnswer> answers; // to be queued before the command is accepted
    std::vector<SensorError> errors;   // to be reported before the acceptance
    double acceptAt = 0.0;             // sensor time of the acceptance
};

// Error numbers and the driver codes the USB driver reports for them.
constexpr std::uint32_t kUndefinedHeaderCode = 0xD0000001;
constexpr std::uint32_t kDataOutOfRangeCode = 0xD0000002;
constexpr std::uint32_t kIllegalParameterCode = 0xD0000003;
constexpr std::uint32_t kZeroingFailedCode = 0xD0000004;
constexpr std::uint32_t kQueueOverflowCode = 0xD0000006;

class CSensorModel
{
public:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    CSensorModel(const SensorIdentity& identity, const SignalSettings& signal, std::uint64_t seed);

    CommandOutcome Execute(const std::string& command, double now);

    // Appends the results that are due at or before now, at most maxResults of
    // them (a distribution and its average power count as one).
    void Advance(double now, std::vector<SensorAnswer>& results, std::size_t maxResults);
    // Sensor time at which Advance has something to do next; kNever when idle.
    double NextEventTime() const;
    SensorState State() const { return m_state; }

    const SensorIdentity& Identity() const { return m_identity; }
    const FamilyTable& Family() const { return *m_family; }
    const SensorSettings& Settings() const { return m_settings; }
    const CSignalModel& Signal() const { return m_signal; }

    // Steering for tests and for the simulator's configuration.
    void SetSignal(const SignalSettings& signal, double now);
    void SetFailNextZeroing(bool fail) { m_failNextZeroing = fail; }
    void SetEndlessErrors(bool endless) { m_endlessErrors = endless; }
    void SetZeroingDuration(double seconds) { m_zeroingDuration = seconds; }
    void PushError(const SensorError& error);
    void ClearErrorQueue() { m_errorQueue.clear(); }
    std::size_t ErrorQueueLength() const { return m_errorQueue.size(); }
    int EffectiveAverageCount() const;

private:
    struct Capture
    {
        double trigger = 0.0;
        double start = 0.0; // the measured interval
        double end = 0.0;
        double finish = 0.0;     // when the capture is complete
        double fenceStart = 0.0; // an interval left out of the measured one
        double fenceEnd = 0.0;
        bool valid = false;
    };

    bool ExecuteSetting(const std::string& header, const std::string& argument, CommandOutcome& outcome,
                        double now);
    bool ExecuteQuery(const std::string& header, const std::string& argument, CommandOutcome& outcome);
    void AnswerInit(CommandOutcome& outcome) const;
    std::string SystemInfoText() const;
    void AddError(CommandOutcome& outcome, int number, std::uint32_t code, const std::string& text);
    void AddTraceRangeUpdates(CommandOutcome& outcome) const;

    void StartRun(double now);
    void StopRun();
    void PlanNextCapture();
    double FindTrigger(double from) const;
    int CapturesPerResult() const;
    bool MovingAverage() const;
    void ProduceResult(const Capture& capture, std::vector<SensorAnswer>& results);
    void ProduceScalar(const Capture& capture, double averages, std::vector<SensorAnswer>& results);
    void ProduceTimeslots(const Capture& capture, double averages, std::vector<SensorAnswer>& results);
    void ProduceTrace(const Capture& capture, double averages, std::vector<SensorAnswer>& results);
    void ProduceStatistics(std::vector<SensorAnswer>& results);
    // Average, one random sample and peak over [t0, t1] without the fence.
    void MeasureWindow(double t0, double t1, double fenceStart, double fenceEnd, double averages,
                       CRandomStream& random, double& average, double& sample, double& peak) const;
    double SamplePeriod() const;
    double CorrectionFactor() const;
    SensorAnswer MakeTriple(double a, double b, double c) const;

    SensorIdentity m_identity;
    const FamilyTable* m_family;
    CSignalModel m_signal;
    std::uint64_t m_seed;
    SensorSettings m_settings;
    std::deque<SensorError> m_errorQueue;

    SensorState m_state = SensorState::Idle;
    bool m_running = false;
    bool m_single = false;
    bool m_forceTrigger = false;
    std::uint64_t m_runNumber = 0;
    std::uint64_t m_captureNumber = 0; // captures of this run
    double m_searchFrom = 0.0;
    double m_lastDelivery = -kNever;
    Capture m_next;
    std::vector<Capture> m_statisticsCaptures;

    double m_zeroingUntil = -1.0;
    double m_zeroingDuration = 4.0;
    bool m_failNextZeroing = false;
    bool m_endlessErrors = false;
};
} // namespace HvSim
