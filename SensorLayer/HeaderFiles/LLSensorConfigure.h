// The one entry point for sensor settings. Every operation takes the channel
// node of the sensor and routes by its connection type: 1 to the driver
// builder, 2 and 4 (VISA) to the VISA builder, any other type sends nothing.
// A null node sends nothing either. Besides the one-command operations it
// holds the start sequence of each measurement kind, the command groups it
// is made of, the two read-back queries and, for VISA sensors, the wait for
// a measurement and the result fetchers.
//
// The channel manager owns one. It keeps no state between calls; the
// builders keep none either, so the GUI thread (settings, starts) and the
// acquisition threads of VISA channels (wait and fetch) may use it at once.
#pragma once

#include "LLUsbSensorConfigure.h"
#include "LLVisaSensorConfigure.h"

#include <atomic>
#include <vector>

#include <wx/string.h>

class CChannelNode;
class CMeasurementStartConfig;
class CTimeslotParams;
class CUIStatisticMeasEntityContainer;
class ISensorConfigureHost;
class ISensorDriverPort;
class wxCommandEvent;
class wxEvent;

class CLLSensorConfigure
{
public:
    // driver: the driver wrapper of the main window; host: what the main
    // window tells (see ISensorConfigureHost). Either may be null; then the
    // parts that need it do nothing.
    explicit CLLSensorConfigure(ISensorDriverPort* driver = nullptr, ISensorConfigureHost* host = nullptr);
    virtual ~CLLSensorConfigure();

    CLLSensorConfigure(const CLLSensorConfigure&) = delete;
    CLLSensorConfigure& operator=(const CLLSensorConfigure&) = delete;

    // Set before the first sensor is configured.
    void SetDriver(ISensorDriverPort* driver);
    void SetHost(ISensorConfigureHost* host);

    // One-command operations.
    void SetTraceTime(CChannelNode* node, double value);
    void SetAverageCountAuto(CChannelNode* node, bool on);
    void SetAuxMode(CChannelNode* node, int mode);
    void SetAverageCount(CChannelNode* node, int value);
    void SetAverageState(CChannelNode* node, bool on);
    void SetAverageCountAutoType(CChannelNode* node, bool noiseRatio);
    void SetAverageCountAutoResolution(CChannelNode* node, int value);
    void ResetAveraging(CChannelNode* node);
    void EnableBurstChopper(CChannelNode* node);
    void SelectBurstAverage(CChannelNode* node);
    void SetBurstDropoutTolerance(CChannelNode* node, double value);
    void DisableAverageBuffer(CChannelNode* node);
    void EnableAverageChopper(CChannelNode* node);
    void SelectContinuousAverage(CChannelNode* node);
    void SetAverageCountAutoNsr(CChannelNode* node, double value);
    void TriggerImmediate(CChannelNode* node);
    void SetFrequency(CChannelNode* node, double value);
    void SetGammaCorrectionState(CChannelNode* node, bool on);
    void SetAverageCountAutoMaxTime(CChannelNode* node, double value);
    void StartContinuous(CChannelNode* node);
    void SetTimeslotCount(CChannelNode* node, int value);
    void SetPulseMeasurementAuto(CChannelNode* node, bool on);
    void SetPulseMeasurementState(CChannelNode* node, bool on);
    void SetRangeAuto(CChannelNode* node, bool on);
    void SetRangeCrossoverLevel(CChannelNode* node, double value);
    void SetTraceRealTime(CChannelNode* node, bool on);
    void SetAverageCountAutoSlot(CChannelNode* node, int value);
    void Reset(CChannelNode* node);
    void SetOffsetState(CChannelNode* node, bool on);
    void SetOffset(CChannelNode* node, double value);
    void SetDutyCycle(CChannelNode* node, double value);
    void SetDutyCycleState(CChannelNode* node, bool on);
    void SetGammaMagnitude(CChannelNode* node, double value);
    void SetGammaPhase(CChannelNode* node, double value);
    void SetRange(CChannelNode* node, int range);
    void SetSParameterCorrectionState(CChannelNode* node, bool on);
    void SetSParameterSelection(CChannelNode* node, int value);
    void SetSamplingFrequency(CChannelNode* node, bool secondFrequency);
    void SetTracePoints(CChannelNode* node, int value);
    void SetAperture(CChannelNode* node, double value);
    void SetSmoothingState(CChannelNode* node, bool on);
    void InitiateImmediate(CChannelNode* node);
    void SetStatisticsFunction(CChannelNode* node, const wxString& functionName);
    void SetTimeslotWidth(CChannelNode* node, double value);
    void EnableTimeslotChopper(CChannelNode* node);
    void SetExcludeStart(CChannelNode* node, double value);
    void SetExcludeStop(CChannelNode* node, double value);
    void SetTimeslotMidOffset(CChannelNode* node, double value);
    // Driver sensors: the event comes back once the sensor took the command.
    void SetTimeslotMidLength(CChannelNode* node, double value, const wxEvent* completionEvent = nullptr);
    void SelectTimeslotAverage(CChannelNode* node);
    void SetTraceAverageState(CChannelNode* node, bool on);
    void SetTraceAverageCount(CChannelNode* node, int value);
    void SetTraceEquivalentSampling(CChannelNode* node, bool on);
    void SelectTrace(CChannelNode* node);
    // The event travels with the command (driver sensors only).
    void SetTraceOffsetTime(CChannelNode* node, double value, const wxEvent* completionEvent);
    void SetTraceAverageTerminalControl(CChannelNode* node, bool moving);
    void SetAverageTerminalControl(CChannelNode* node, bool moving);
    void SetTriggerAutoState(CChannelNode* node, bool on);
    void SetTriggerDelay(CChannelNode* node, double value);
    void SetTriggerDropoutTime(CChannelNode* node, double value);
    void SetTriggerHoldoff(CChannelNode* node, double value);
    void SetTriggerHysteresis(CChannelNode* node, double value);
    void SetTriggerLevel(CChannelNode* node, double value);
    void SetTriggerAutoLevelState(CChannelNode* node, bool on);
    void ArmTrigger(CChannelNode* node, int mode);
    void SetTriggerSlope(CChannelNode* node, bool positive);
    void SetTriggerSource(CChannelNode* node, int source);
    void SetTriggerSyncPort(CChannelNode* node, int port);
    void SetTriggerSyncState(CChannelNode* node, bool on);
    void SetVideoBandwidth(CChannelNode* node, int setting);
    // Driver sensors: the event comes back once the sensor took the command.
    // VISA sensors: an event of type EVT_SENSOR_ZEROING comes back when the
    // zeroing has ended.
    void ZeroSensor(CChannelNode* node, const wxEvent* completionEvent);
    void SetStatisticsScaleReferenceLevel(CChannelNode* node, double value);
    void SetStatisticsScalePoints(CChannelNode* node, int value);
    // Driver sensors: the event comes back once the sensor took the command.
    void SetStatisticsScaleRange(CChannelNode* node, double value, const wxEvent* completionEvent = nullptr);
    // "INIT:CONT OFF", then "ABOR" with the event (driver sensors only).
    void StopMeasurement(CChannelNode* node, const wxEvent* completionEvent);
    void SetTriggerMasterState(CChannelNode* node, bool on);
    void SetTriggerMasterPort(CChannelNode* node, int port);
    // Driver sensors only.
    void SetSystemSut(CChannelNode* node, double value);
    void SetSystemRut(CChannelNode* node, double value);

    // The start sequence of the node's measurement mode (RunState); nothing
    // is sent when any argument is missing.
    void ConfigureForMeasurement(const CTimeslotParams* timeslots, CChannelNode* node,
                                 CMeasurementStartConfig* start);

    // Command groups.
    void ApplyCorrections(CChannelNode* node, bool withRange);
    void ApplyAveraging(CChannelNode* node, const CMeasurementStartConfig* start);
    // 0 auto, 1 normal, 2 single.
    void ApplyTriggerMode(CChannelNode* node, int triggerMode);
    void ApplyTriggerSettings(CChannelNode* node);
    void ApplyBurstTrigger(CChannelNode* node);
    void ApplyBurstExclusion(CChannelNode* node);
    void ApplyTimeslotSettings(const CTimeslotParams& timeslots, CChannelNode* node);
    void ApplyPulseParameters(CChannelNode* node);
    void ApplyStatisticsTiming(CChannelNode* node, const CUIStatisticMeasEntityContainer& statistics);

    // Read-back queries. VISA sensors answer at once and the value goes into
    // the parameter table ((3,1) and (9,12)); driver sensors answer through
    // the driver's data path.
    void QueryAverageCount(CChannelNode* node);
    void QueryTriggerLevel(CChannelNode* node);

    // VISA measurement wait and results; they run on the channel's
    // acquisition thread and give up once stopFlag is set.
    // True when a measurement has completed (driver sensors: at once).
    bool WaitForVisaMeasurement(CChannelNode* node, const std::atomic<bool>& stopFlag);
    // The trace of the "TRAC:DATA?" block; empty on any fault.
    void FetchTrace(CChannelNode* node, const std::atomic<bool>& stopFlag, std::vector<float>& values);
    // One "FETCH?" value; driver sensors give 0; untouched on a fault.
    void FetchScalar(CChannelNode* node, const std::atomic<bool>& stopFlag, float* value);
    // The "FETCH?" list; a piece that is no number gives 1e-15.
    void FetchStatistics(CChannelNode* node, const std::atomic<bool>& stopFlag, std::vector<float>& values);

private:
    // The builder of the node's connection type and the handle it takes, or
    // null (nothing to send).
    CLLUsbSensorConfigure* BuilderFor(const CChannelNode* node, uint32_t& handle);
    void ApplyMasterAndSync(CChannelNode* node);

    CLLUsbSensorConfigure m_usbConfigure;
    CLLVisaSensorConfigure m_visaConfigure;
    ISensorConfigureHost* m_host;
};
