// One simulated power sensor: it takes text commands, keeps the settings they
// give, answers queries and, once a measurement is initiated, produces results
// of the selected function at the pace a real sensor keeps. It knows no
// transport and no wall clock: every call carries the sensor's own time in
// seconds, so the same commands at the same times give the same results.
#pragma once

#include "SensorModel/LevelTrigger.h"
#include "SensorModel/PowerHistogram.h"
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
    // Advances to now like Advance but computes no values: it only keeps the
    // newest result, skips captures that no later result needs and so never
    // does more than a bounded amount of work. Returns how many results were
    // completed.
    std::size_t AdvanceToNewest(double now);
    // The number of the newest result AdvanceToNewest kept; 0 when there is
    // none since the last restart, reset or change of settings.
    std::uint64_t NewestResultNumber() const { return m_hasNewest ? m_newestNumber : 0; }
    // The values of that newest result (nothing when there is none).
    void ProduceNewest(std::vector<SensorAnswer>& results) const;
    // Sensor time at which Advance next has something to show (a result, a
    // change of state, the end of a zeroing); kNever when idle.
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
        double onTime = 0.0;   // scalar functions: carrier-on time within the measured interval
        double measured = 0.0; // and the interval's length without the fence
        bool valid = false;
    };
    // What one result is made of, so that its values can be produced when
    // they are wanted.
    struct ResultRecipe
    {
        Capture newest;
        std::uint64_t run = 0;
        std::uint64_t capture = 0;
        double averages = 1.0;    // captures averaged
        double meanOnShare = 0.0; // scalar functions: the carrier's share over all of them
        // Trace and time slots: captures at distinct phases of the signal
        // with their weights; statistics: every capture of the result.
        std::vector<Capture> windows;
        std::vector<double> weights;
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
    void ForgetNewest() { m_hasNewest = false; }
    // Completes the captures due by now; results go to results, or with null
    // only the newest is kept.
    std::size_t Proceed(double now, std::vector<SensorAnswer>* results, std::size_t maxResults);
    // Drops the captures between the search position and shortly before now.
    void SkipAhead(double now, double countedFrom, std::size_t planned);
    void PlanNextCapture();
    // The next trigger from the search position; false while there is none
    // yet (m_searchPending tells whether the search goes on later).
    bool FindTrigger(double& trigger);
    const CLevelTrigger& LevelTrigger();
    // The automatic trigger level, in the power at the sensor's input.
    double AutoTriggerLevel() const;
    void BeginTriggerWait(double from);
    int CapturesPerResult() const;
    bool MovingAverage() const;
    bool IsScalarFunction() const;
    // Files a completed capture with those being averaged; true, with the
    // recipe, when it completes a result that is delivered.
    bool CompleteCapture(Capture capture, ResultRecipe& recipe);
    void AddAveraged(const Capture& capture);
    void DropOldestAveraged();
    void ClearAveraged();
    void PickDistinctPhases(ResultRecipe& recipe) const;
    // Carrier-on time and length of [t0, t1] without the fence.
    void ShareWithoutFence(double t0, double t1, double fenceStart, double fenceEnd, double& onTime,
                           double& length) const;
    void ProduceResult(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const;
    void ProduceScalar(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const;
    void ProduceTimeslots(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const;
    void ProduceTrace(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const;
    void ProduceStatistics(const ResultRecipe& recipe, std::vector<SensorAnswer>& results) const;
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
    double m_lastDelivery = -kNever;
    Capture m_next;

    // The trigger search: where the wait for the next trigger began, how far
    // the search got and the state it left there.
    double m_waitFrom = 0.0;
    double m_searchFrom = 0.0;
    CLevelTrigger::Armed m_searchArmed = CLevelTrigger::Armed::Unknown;
    std::uint64_t m_searchPart = 0;
    bool m_searchPending = false;
    CLevelTrigger m_levelTrigger;
    bool m_levelTriggerBuilt = false;

    // The captures the next result averages, and for scalar functions the
    // sums of their carrier-on times and lengths.
    std::deque<Capture> m_averaged;
    double m_onTimeSum = 0.0;
    double m_measuredSum = 0.0;
    std::size_t m_dropsSinceSum = 0;

    bool m_hasNewest = false;
    std::uint64_t m_newestNumber = 0;
    ResultRecipe m_newest;

    // The samples of the statistics result being made, kept with its level
    // tables for the next one.
    mutable CPowerHistogram m_statisticsHistogram;

    double m_zeroingUntil = -1.0;
    double m_zeroingDuration = 4.0;
    bool m_failNextZeroing = false;
    bool m_endlessErrors = false;
};
} // namespace HvSim
