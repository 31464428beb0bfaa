// The start sequence of each measurement kind and the command groups it is
// made of.
#include "LLSensorConfigure.h"

#include "ChannelNode.h"
#include "GlobalConfig.h"
#include "GlobalGateTimes.h"
#include "MeasurementStartConfig.h"
#include "SensorConfigureHost.h"
#include "StatisticEntities.h"
#include "StatisticsSettings.h"

#include <wx/event.h>

namespace
{
// The values are compared with RunState.MeasurementMode, so they must stay equal to the numbers
// stored there. Their order matters too: ApplyAveraging treats the range from MODE_CONTINUOUS to
// MODE_TIMESLOT as the kinds that use the averaging values of the start configuration.
enum EStartMode
{
    MODE_TRACE = 1,
    MODE_CONTINUOUS = 2,
    MODE_BURST = 3,
    MODE_GATED = 4,
    MODE_TIMESLOT = 5,
    MODE_STATISTICS = 6
};

// Sent by every start except the statistics one.
constexpr int AUX_RNDMAX = 2;
// These share their numbering with the TriggerSource setting, which ApplyTriggerMode compares with
// them and ApplyTriggerSettings passes on unchanged. The numbers are not contiguous, so a range
// test would not do.
constexpr int TRIGGER_SOURCE_INT = 0;
constexpr int TRIGGER_SOURCE_EXT = 1;
constexpr int TRIGGER_SOURCE_IMM = 2;
constexpr int TRIGGER_SOURCE_EXT2 = 5;
} // namespace

// Resets the sensor, sends the command groups of the node's measurement mode and starts the
// measurement last, when the settings have been issued. Trace and statistics start the sensor
// inside their own case and return; the averaging kinds leave the switch by break and share the
// tail below it.
void CLLSensorConfigure::ConfigureForMeasurement(const CTimeslotParams* timeslots, CChannelNode* node,
                                                 CMeasurementStartConfig* start)
{
    // All three are required whatever the mode, although only the gated and timeslot kinds read
    // the timeslots. With one missing, not even the reset is sent.
    if (timeslots == nullptr || node == nullptr || start == nullptr)
        return;
    const CSensorParamTable& params = node->ParamTable;
    const CChannelSettings& settings = node->Settings;
    const int mode = node->RunState.MeasurementMode;

    // Has to come first, as a reset after the settings would undo them. It also runs before the
    // mode is looked at, so a channel with an unknown mode is reset but not started.
    Reset(node);
    switch (mode)
    {
    case MODE_TRACE:
        SetSystemSut(node, node->RunState.StatusUpdateTime);
        SetSystemRut(node, node->RunState.ResultUpdateTime);
        ApplyTriggerMode(node, start->TriggerMode);
        ApplyCorrections(node, true);
        SetTraceAverageState(node, start->TraceAveraging);
        SetTraceAverageTerminalControl(node, true);
        // Averaging and real-time trace exclude each other here: real time is switched off when
        // traces are averaged and on when they are not. Sensors without parameter 7/4 never get
        // the real-time command.
        if (start->TraceAveraging)
        {
            if (params.IsSupported(7, 4))
                SetTraceRealTime(node, false);
            SetTraceAverageCount(node, start->TraceAverageCount);
        }
        else if (params.IsSupported(7, 4))
        {
            SetTraceRealTime(node, true);
        }
        SelectTrace(node);
        if (params.IsSupportedG7P18())
            SetTraceEquivalentSampling(node, settings.EquivalentSamplingMode);
        SetTracePoints(node, start->TracePoints);
        SetTraceTime(node, start->TraceTime);
        // The mark must be set before the event is handed over, because SetTraceOffsetTime takes
        // it as const.
        if (start->TraceCompletionEvent != nullptr)
            start->TraceCompletionEvent->SetInt(1);
        SetTraceOffsetTime(node, start->TraceOffsetTime, start->TraceCompletionEvent);
        SetAuxMode(node, AUX_RNDMAX);
        SetTriggerDelay(node, start->TriggerDelay);
        // The flag is inverted: a set TriggerMode switches the automatic level off. The level
        // itself is sent in both cases.
        SetTriggerAutoLevelState(node, !settings.Trigger.TriggerMode);
        SetTriggerLevel(node, start->TriggerLevel);
        if (params.IsSupportedG16P1())
        {
            // Sent for off as well as on, while the parameters follow only when the analysis is
            // wanted.
            SetPulseMeasurementState(node, start->PulseAnalysis);
            if (start->PulseAnalysis)
            {
                SetPulseMeasurementAuto(node, true);
                ApplyPulseParameters(node);
            }
        }
        QueryTriggerLevel(node);
        // A single trace is initiated once; ApplyTriggerMode has already stopped the sensor for
        // it. The automatic and normal modes run continuously.
        if (start->TriggerMode == CMeasurementStartConfig::TRACE_TRIGGER_SINGLE)
            InitiateImmediate(node);
        else
            StartContinuous(node);
        // Returns instead of breaking, since the trace has set its own average count and must not
        // get the one from ApplyAveraging.
        return;

    case MODE_CONTINUOUS:
        SelectContinuousAverage(node);
        SetSystemSut(node, node->RunState.StatusUpdateTime);
        SetSystemRut(node, node->RunState.ResultUpdateTime);
        ApplyCorrections(node, true);
        // This kind does not wait for a signal, so the trigger settings of the node are not
        // applied.
        SetTriggerSource(node, TRIGGER_SOURCE_IMM);
        SetAuxMode(node, AUX_RNDMAX);
        SetAperture(node, settings.ContinuousAverage.SamplingWindowLen);
        if (params.IsSupportedG3P17())
            SetSamplingFrequency(node, settings.ContinuousAverage.SamplingFreq);
        if (params.IsSupportedG4P4())
            SetSmoothingState(node, settings.ContinuousAverage.Smoothing);
        SetDutyCycleState(node, start->DutyCycleEnabled);
        // The value is sent only with the correction on; the state before it is sent either way,
        // so an off is explicit.
        if (start->DutyCycleEnabled)
            SetDutyCycle(node, start->DutyCycle);
        DisableAverageBuffer(node);
        if (params.IsSupportedG4P5())
            EnableAverageChopper(node);
        SetAverageState(node, true);
        break;

    case MODE_BURST:
        SelectBurstAverage(node);
        SetSystemSut(node, node->RunState.StatusUpdateTime);
        SetSystemRut(node, node->RunState.ResultUpdateTime);
        ApplyCorrections(node, true);
        ApplyBurstTrigger(node);
        ApplyBurstExclusion(node);
        if (params.IsSupportedG6P2())
            EnableBurstChopper(node);
        SetAuxMode(node, AUX_RNDMAX);
        SetAverageState(node, true);
        break;

    // One sequence serves both kinds. They part inside ApplyTimeslotSettings, which reduces the
    // gated kind to one slot, and in ApplyAveraging, which sends the slot number for timeslots
    // only.
    case MODE_GATED:
    case MODE_TIMESLOT:
        SelectTimeslotAverage(node);
        SetSystemSut(node, node->RunState.StatusUpdateTime);
        SetSystemRut(node, node->RunState.ResultUpdateTime);
        ApplyCorrections(node, true);
        ApplyTriggerSettings(node);
        ApplyTimeslotSettings(*timeslots, node);
        if (params.IsSupportedG5P3())
            EnableTimeslotChopper(node);
        SetAuxMode(node, AUX_RNDMAX);
        SetAverageState(node, true);
        break;

    case MODE_STATISTICS:
        // Without statistics settings the sensor stays reset and is not started.
        if (start->Statistics == nullptr)
            return;
        SetStatisticsFunction(node, DistributionFunctionName(start->Statistics->SensorParams.DistFunc));
        SetSystemSut(node, node->RunState.StatusUpdateTime);
        SetSystemRut(node, node->RunState.ResultUpdateTime);
        // False leaves out the range commands, the only start that does so.
        ApplyCorrections(node, false);
        ApplyStatisticsTiming(node, *start->Statistics);
        SetStatisticsScaleReferenceLevel(node, start->StatisticsReferenceLevel);
        SetStatisticsScaleRange(node, start->StatisticsRange);
        SetStatisticsScalePoints(node, start->StatisticsPoints);
        QueryTriggerLevel(node);
        StartContinuous(node);
        return;

    default:
        return;
    }
    // Common end of the continuous, burst, gated and timeslot kinds. The start stays last, behind
    // the averaging settings.
    ApplyAveraging(node, start);
    QueryTriggerLevel(node);
    StartContinuous(node);
}

// The gamma and attenuation values depend on frequency, so both are looked up at the one frequency
// that is sent to the sensor first. The on/off states are sent in either case; withRange false
// leaves out the range commands.
void CLLSensorConfigure::ApplyCorrections(CChannelNode* node, bool withRange)
{
    if (node == nullptr)
        return;
    CRfPathSettings& rf = node->Settings.RfPath;
    const double frequency = node->Settings.GetFrequency();
    SetFrequency(node, frequency);
    const bool gamma = rf.GammaCorrection.GammaCorrectionEnabled;
    SetGammaCorrectionState(node, gamma);
    if (gamma)
    {
        double magnitude = 0.0;
        double phase = 0.0;
        rf.GammaCorrection.GetValueAt(frequency, &magnitude, &phase);
        SetGammaMagnitude(node, magnitude);
        SetGammaPhase(node, phase);
    }
    const bool applySparam = rf.SParameter.ApplySparam;
    // A selection of 0 or less is not sent, but the correction state still follows the flag. The
    // selection goes out before the correction is switched on.
    if (applySparam && rf.SParameter.SParamCorr > 0)
        SetSParameterSelection(node, rf.SParameter.SParamCorr);
    SetSParameterCorrectionState(node, applySparam);
    const double offset = rf.Attenuation.GetValueAt(frequency);
    // The offset value is sent even when the state is off.
    SetOffsetState(node, rf.Attenuation.SensorAttNonZero);
    SetOffset(node, offset);
    if (withRange)
    {
        const bool autoRange = rf.Range.RangingAutoManual;
        // The crossover level belongs to automatic ranging and the fixed range to manual ranging,
        // so only the one that applies is sent.
        SetRangeAuto(node, autoRange);
        if (autoRange)
            SetRangeCrossoverLevel(node, rf.Range.RangeAutocross);
        else
            SetRange(node, rf.Range.RangeManual);
    }
    if (node->ParamTable.IsSupportedG2P1())
        SetVideoBandwidth(node, rf.VideoBandwidth);
}

// Sends either the automatic criterion or a fixed count, never both. The initial values, a fixed
// count of 4 among them, hold when there is no start configuration or the mode is not an averaging
// kind.
void CLLSensorConfigure::ApplyAveraging(CChannelNode* node, const CMeasurementStartConfig* start)
{
    if (node == nullptr)
        return;
    bool autoAverage = false;
    int count = 4;
    int resolution = 3;
    int slot = 1;
    const int mode = node->RunState.MeasurementMode;
    // Relies on the order of EStartMode: 2 to 5 pass, while trace (1) and statistics (6) keep the
    // defaults.
    if (start != nullptr && mode >= MODE_CONTINUOUS && mode <= MODE_TIMESLOT)
    {
        resolution = start->AverageResolution;
        autoAverage = start->AutoAverage;
        count = start->AverageCount;
        slot = start->AutoAverageSlot;
    }
    const CAveragingFilterSettings& filter = node->Settings.AveragingFilter;
    SetAverageCountAuto(node, autoAverage);
    SetAverageTerminalControl(node, true);
    if (autoAverage)
    {
        const bool noiseRatio = filter.NormalOrFixed;
        SetAverageCountAutoType(node, noiseRatio);
        SetAverageCountAutoMaxTime(node, filter.MaxTime);
        // The noise ratio limit comes from the node's filter settings, the resolution from the
        // start configuration.
        if (noiseRatio)
            SetAverageCountAutoNsr(node, filter.FixedNoiseContent);
        else
            SetAverageCountAutoResolution(node, resolution);
    }
    else
    {
        SetAverageCount(node, count);
    }
    // Sent for timeslots whether or not the count is automatic; the gated kind has a single slot
    // and needs no choice.
    if (mode == MODE_TIMESLOT)
        SetAverageCountAutoSlot(node, slot);
}

// The node must not be null; ApplyTriggerMode has checked it. TriggerSync holds switch and port in
// one number: 0 is off, and 2 sends port 2 and then on. Sensors without the second external source
// get no port commands, so for them 2 means just on.
void CLLSensorConfigure::ApplyMasterAndSync(CChannelNode* node)
{
    const CTriggerParams& trigger = node->Settings.Trigger;
    const bool ext2 = node->ParamTable.IsTriggerSourceExt2Supported();
    if (ext2)
        SetTriggerMasterPort(node, trigger.TriggerMasterPort);
    SetTriggerMasterState(node, trigger.TriggerMaster);
    const int sync = trigger.TriggerSync;
    if (sync != 0)
    {
        if (ext2)
            SetTriggerSyncPort(node, sync);
        SetTriggerSyncState(node, true);
    }
    else
    {
        SetTriggerSyncState(node, false);
    }
}

// Sets the trigger up for a trace. With a source other than internal or the two external ones,
// such as immediate (2), the source and its slope, holdoff, master and sync settings are skipped
// and only the automatic state is sent.
void CLLSensorConfigure::ApplyTriggerMode(CChannelNode* node, int triggerMode)
{
    if (node == nullptr)
        return;
    const CTriggerParams& trigger = node->Settings.Trigger;
    const int source = trigger.TriggerSource;
    const bool knownSource =
        source == TRIGGER_SOURCE_INT || source == TRIGGER_SOURCE_EXT || source == TRIGGER_SOURCE_EXT2;
    switch (triggerMode)
    {
    case CMeasurementStartConfig::TRACE_TRIGGER_AUTO:
        if (knownSource)
        {
            SetTriggerSource(node, source);
            SetTriggerSlope(node, trigger.TriggerSlope);
            SetTriggerHoldoff(node, trigger.TriggerHoldoff);
            ApplyMasterAndSync(node);
        }
        SetTriggerAutoState(node, true);
        break;
    case CMeasurementStartConfig::TRACE_TRIGGER_NORMAL:
    case CMeasurementStartConfig::TRACE_TRIGGER_SINGLE:
        if (knownSource)
        {
            SetTriggerSource(node, source);
            SetTriggerSlope(node, trigger.TriggerSlope);
            SetTriggerDropoutTime(node, trigger.TriggerDropout);
            SetTriggerHoldoff(node, trigger.TriggerHoldoff);
            // Hysteresis is sent for the internal source only.
            if (source == TRIGGER_SOURCE_INT)
                SetTriggerHysteresis(node, trigger.TriggerHysteresis);
            ApplyMasterAndSync(node);
        }
        SetTriggerAutoState(node, false);
        // Stops the sensor so that the InitiateImmediate at the end of the trace start begins the
        // one measurement wanted.
        if (triggerMode == CMeasurementStartConfig::TRACE_TRIGGER_SINGLE)
            StopMeasurement(node, nullptr);
        break;
    default:
        break;
    }
}

// Used by the gated and timeslot kinds. Unlike ApplyTriggerMode it sends the source unfiltered and
// leaves the sync state alone.
void CLLSensorConfigure::ApplyTriggerSettings(CChannelNode* node)
{
    if (node == nullptr)
        return;
    const CTriggerParams& trigger = node->Settings.Trigger;
    SetTriggerSource(node, trigger.TriggerSource);
    SetTriggerAutoState(node, false);
    SetTriggerSlope(node, trigger.TriggerSlope);
    SetTriggerLevel(node, trigger.TriggerLevel);
    SetTriggerDelay(node, trigger.TriggerDelay);
    SetTriggerDropoutTime(node, trigger.TriggerDropout);
    SetTriggerHoldoff(node, trigger.TriggerHoldoff);
    SetTriggerHysteresis(node, trigger.TriggerHysteresis);
    if (node->ParamTable.IsTriggerSourceExt2Supported())
        SetTriggerMasterPort(node, trigger.TriggerMasterPort);
    SetTriggerMasterState(node, trigger.TriggerMaster);
}

// The source is always internal here, whatever the node's settings say, and neither delay nor
// master and sync settings are sent.
void CLLSensorConfigure::ApplyBurstTrigger(CChannelNode* node)
{
    if (node == nullptr)
        return;
    const CTriggerParams& trigger = node->Settings.Trigger;
    SetTriggerSource(node, TRIGGER_SOURCE_INT);
    SetTriggerAutoState(node, false);
    SetTriggerSlope(node, trigger.TriggerSlope);
    SetTriggerLevel(node, trigger.TriggerLevel);
    SetTriggerDropoutTime(node, trigger.TriggerDropout);
    SetTriggerHoldoff(node, trigger.TriggerHoldoff);
    SetTriggerHysteresis(node, trigger.TriggerHysteresis);
}

void CLLSensorConfigure::ApplyBurstExclusion(CChannelNode* node)
{
    if (node == nullptr)
        return;
    const CBurstAverageSettings& burst = node->Settings.BurstAverage;
    SetExcludeStart(node, burst.ExcludeFromStart);
    SetExcludeStop(node, burst.ExcludeFromEnd);
    // This dropout comes from the burst settings and is a different command from the trigger
    // dropout time sent by ApplyBurstTrigger.
    SetBurstDropoutTolerance(node, burst.TriggerDropout);
}

// Starts from the timeslot parameters and, for the gated kind, replaces them by the times of the
// active gate. Everything is worked out in local copies, so the caller's parameters stay
// unchanged.
void CLLSensorConfigure::ApplyTimeslotSettings(const CTimeslotParams& timeslots, CChannelNode* node)
{
    if (node == nullptr)
        return;
    int count = timeslots.NumOfTimeslots;
    double width = timeslots.NominalWidth;
    double excludeStart = timeslots.ExcludeFromStart;
    double excludeStop = timeslots.ExcludeFromEnd;
    double fenceStart = timeslots.FenceStart;
    double fenceLength = timeslots.FenceLength;
    if (node->RunState.MeasurementMode == MODE_GATED)
    {
        // The host counts gates from 1 and 0 means none, while GetGlobalGateTimes takes an index
        // from 0: gate 3 is looked up as 2.
        const int gate = m_host != nullptr ? m_host->GetActiveGatedWindowGate() : 0;
        if (gate > 0)
        {
            // The lookup writes into these copies. If it returns false they are dropped, and the
            // nominal width and exclusions stay in force.
            double end = width;
            double gateStart = excludeStart;
            double gateFenceStart = fenceStart;
            double gateFenceLength = fenceLength;
            if (GetGlobalGateTimes(gate - 1, end, gateStart, gateFenceStart, gateFenceLength))
            {
                // The slot reaches to the end of the gate, and the part before the gate is
                // excluded. A gate from 100 to 300 gives width 300 with 100 excluded at the start,
                // which leaves the 200 in between.
                width = end;
                excludeStart = gateStart;
                fenceStart = gateFenceStart;
                fenceLength = gateFenceLength;
            }
        }
        // Applies to the gated kind even when no gate was found. The end exclusion is cleared
        // because the width already stops at the gate's end.
        count = 1;
        excludeStop = 0.0;
    }
    SetTimeslotCount(node, count);
    SetTimeslotWidth(node, width);
    SetExcludeStart(node, excludeStart);
    SetExcludeStop(node, excludeStop);
    if (timeslots.FenceActive)
    {
        SetTimeslotMidOffset(node, fenceStart);
        SetTimeslotMidLength(node, fenceLength);
    }
    else
    {
        // An inactive fence is cleared explicitly with zeros. The length goes first here, so the
        // fence is empty before its offset moves.
        SetTimeslotMidLength(node, 0.0);
        SetTimeslotMidOffset(node, 0.0);
    }
}

// Sends nothing when there is no host or no global configuration; the automatic pulse measurement
// switched on before the call is not affected. The builder is called directly, so one lookup of
// the handle serves all the pulse commands.
void CLLSensorConfigure::ApplyPulseParameters(CChannelNode* node)
{
    const CGlobalConfig* config = m_host != nullptr ? m_host->GetGlobalConfig() : nullptr;
    if (node == nullptr || config == nullptr)
        return;
    const CPulseMeasParams& pulse = config->m_pulseMeasParams;
    uint32_t handle = 0;
    if (CLLUsbSensorConfigure* builder = BuilderFor(node, handle))
    {
        // Only this command depends on the sensor's abilities; the algorithm and the three
        // reference levels are sent to any connected sensor.
        if (node->ParamTable.IsSupported(17, 1))
            builder->SetPulseEquivalentSampling(handle, pulse.EquivalentSamplingMode);
        builder->SetPulseAlgorithm(handle, pulse.Algorithm);
        builder->SetPulseDurationReference(handle, pulse.Mesial);
        builder->SetPulseLowReference(handle, pulse.Proximal);
        builder->SetPulseHighReference(handle, pulse.Distal);
    }
}
