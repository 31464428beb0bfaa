/*
 * Routes each sensor setting of a channel to one of two command builders, one for sensors behind
 * the driver and one for sensors with a VISA session. A forwarder takes the channel node, lets
 * BuilderFor pick the builder and read the handle, then calls the operation of the same name on
 * it. A null node, or one with neither connection, turns the call into a silent no-op, so callers
 * need not test the connection first. No channel state is kept between calls. The system SUT and
 * RUT settings bypass this routing and reach driver channels only.
 */
#include "LLSensorConfigure.h"

#include "ChannelNode.h"

// The driver is needed by the USB builder alone. The host goes to the VISA builder and is also
// kept here, because the start sequence asks it for the active gate and the global configuration.
// A null host is accepted at this level: those two places test m_host before they use it.
CLLSensorConfigure::CLLSensorConfigure(ISensorDriverPort* driver, ISensorConfigureHost* host)
    : m_usbConfigure(driver), m_visaConfigure(host), m_host(host)
{
}

CLLSensorConfigure::~CLLSensorConfigure() = default;

// Affects driver channels only; VISA channels keep working through the host they already have.
void CLLSensorConfigure::SetDriver(ISensorDriverPort* driver)
{
    m_usbConfigure.SetDriver(driver);
}

// The host is held twice, here and in the VISA builder. Both copies must change together, or gate
// lookups and VISA commands would go to different hosts.
void CLLSensorConfigure::SetHost(ISensorConfigureHost* host)
{
    m_host = host;
    m_visaConfigure.SetHost(host);
}

// Returns the builder through the USB class for both kinds, so the VISA builder has to derive from
// it. An operation that differs for VISA sensors must therefore be virtual in
// CLLUsbSensorConfigure, or the USB version would run. When null is returned, handle is left as
// the caller set it.
CLLUsbSensorConfigure* CLLSensorConfigure::BuilderFor(const CChannelNode* node, uint32_t& handle)
{
    if (node == nullptr)
        return nullptr;
    // The driver connection is tested first, so it wins if a node should report both kinds.
    if (node->IsDriverConnection())
    {
        handle = static_cast<uint32_t>(node->GetDriverHandle());
        return &m_usbConfigure;
    }
    if (node->IsVisaConnection())
    {
        // Read from the node on every call and not cached, because a reconnect closes the lost
        // session and stores a new one in the node.
        handle = node->GetVisaSession();
        return &m_visaConfigure;
    }
    // Neither kind of connection: the caller gets no builder and must send nothing.
    return nullptr;
}

// Each one-command operation calls the builder's operation of the same name.
#define ROUTE(operation, ...)                                                                                 \
    do                                                                                                        \
    {                                                                                                         \
        uint32_t handle = 0;                                                                                  \
        if (CLLUsbSensorConfigure* builder = BuilderFor(node, handle))                                        \
            builder->operation(handle, ##__VA_ARGS__);                                                        \
    } while (false)

// ROUTE picks up the parameter called node by its name, so every forwarder that uses it has to
// keep that name. Here it becomes BuilderFor(node, handle) followed by
// builder->SetTraceTime(handle, value).
void CLLSensorConfigure::SetTraceTime(CChannelNode* node, double value) { ROUTE(SetTraceTime, value); }
void CLLSensorConfigure::SetAverageCountAuto(CChannelNode* node, bool on) { ROUTE(SetAverageCountAuto, on); }
void CLLSensorConfigure::SetAuxMode(CChannelNode* node, int mode) { ROUTE(SetAuxMode, mode); }
void CLLSensorConfigure::SetAverageCount(CChannelNode* node, int value) { ROUTE(SetAverageCount, value); }
void CLLSensorConfigure::SetAverageState(CChannelNode* node, bool on) { ROUTE(SetAverageState, on); }
// True selects the noise ratio as the criterion, false the resolution. ApplyAveraging sends the
// matching limit afterwards, through SetAverageCountAutoNsr or SetAverageCountAutoResolution.
void CLLSensorConfigure::SetAverageCountAutoType(CChannelNode* node, bool nsr) { ROUTE(SetAverageCountAutoType, nsr); }
void CLLSensorConfigure::SetAverageCountAutoResolution(CChannelNode* node, int value) { ROUTE(SetAverageCountAutoResolution, value); }
// With no further argument, the ## in ROUTE removes the comma after handle, so the builder is
// called with the handle alone.
void CLLSensorConfigure::ResetAveraging(CChannelNode* node) { ROUTE(ResetAveraging); }
// No capability test is made in the forwarders. The caller has to ask the node's ParamTable first,
// as the burst start does before this command.
void CLLSensorConfigure::EnableBurstChopper(CChannelNode* node) { ROUTE(EnableBurstChopper); }
void CLLSensorConfigure::SelectBurstAverage(CChannelNode* node) { ROUTE(SelectBurstAverage); }
void CLLSensorConfigure::SetBurstDropoutTolerance(CChannelNode* node, double value) { ROUTE(SetBurstDropoutTolerance, value); }
void CLLSensorConfigure::DisableAverageBuffer(CChannelNode* node) { ROUTE(DisableAverageBuffer); }
void CLLSensorConfigure::EnableAverageChopper(CChannelNode* node) { ROUTE(EnableAverageChopper); }
void CLLSensorConfigure::SelectContinuousAverage(CChannelNode* node) { ROUTE(SelectContinuousAverage); }
void CLLSensorConfigure::SetAverageCountAutoNsr(CChannelNode* node, double value) { ROUTE(SetAverageCountAutoNsr, value); }
void CLLSensorConfigure::TriggerImmediate(CChannelNode* node) { ROUTE(TriggerImmediate); }
void CLLSensorConfigure::SetFrequency(CChannelNode* node, double value) { ROUTE(SetFrequency, value); }
void CLLSensorConfigure::SetGammaCorrectionState(CChannelNode* node, bool on) { ROUTE(SetGammaCorrectionState, on); }
void CLLSensorConfigure::SetAverageCountAutoMaxTime(CChannelNode* node, double value) { ROUTE(SetAverageCountAutoMaxTime, value); }
void CLLSensorConfigure::StartContinuous(CChannelNode* node) { ROUTE(StartContinuous); }
void CLLSensorConfigure::SetTimeslotCount(CChannelNode* node, int value) { ROUTE(SetTimeslotCount, value); }
void CLLSensorConfigure::SetPulseMeasurementAuto(CChannelNode* node, bool on) { ROUTE(SetPulseMeasurementAuto, on); }
void CLLSensorConfigure::SetPulseMeasurementState(CChannelNode* node, bool on) { ROUTE(SetPulseMeasurementState, on); }
void CLLSensorConfigure::SetRangeAuto(CChannelNode* node, bool on) { ROUTE(SetRangeAuto, on); }
void CLLSensorConfigure::SetRangeCrossoverLevel(CChannelNode* node, double value) { ROUTE(SetRangeCrossoverLevel, value); }
void CLLSensorConfigure::SetTraceRealTime(CChannelNode* node, bool on) { ROUTE(SetTraceRealTime, on); }
void CLLSensorConfigure::SetAverageCountAutoSlot(CChannelNode* node, int value) { ROUTE(SetAverageCountAutoSlot, value); }
void CLLSensorConfigure::Reset(CChannelNode* node) { ROUTE(Reset); }
// State and value are separate commands. Switching the offset on does not send a value; SetOffset
// has to do that.
void CLLSensorConfigure::SetOffsetState(CChannelNode* node, bool on) { ROUTE(SetOffsetState, on); }
void CLLSensorConfigure::SetOffset(CChannelNode* node, double value) { ROUTE(SetOffset, value); }
void CLLSensorConfigure::SetDutyCycle(CChannelNode* node, double value) { ROUTE(SetDutyCycle, value); }
void CLLSensorConfigure::SetDutyCycleState(CChannelNode* node, bool on) { ROUTE(SetDutyCycleState, on); }
void CLLSensorConfigure::SetGammaMagnitude(CChannelNode* node, double value) { ROUTE(SetGammaMagnitude, value); }
void CLLSensorConfigure::SetGammaPhase(CChannelNode* node, double value) { ROUTE(SetGammaPhase, value); }
void CLLSensorConfigure::SetRange(CChannelNode* node, int range) { ROUTE(SetRange, range); }
void CLLSensorConfigure::SetSParameterCorrectionState(CChannelNode* node, bool on) { ROUTE(SetSParameterCorrectionState, on); }
void CLLSensorConfigure::SetSParameterSelection(CChannelNode* node, int value) { ROUTE(SetSParameterSelection, value); }
// The argument is a flag that chooses between two settings, not a rate in hertz.
void CLLSensorConfigure::SetSamplingFrequency(CChannelNode* node, bool second) { ROUTE(SetSamplingFrequency, second); }
void CLLSensorConfigure::SetTracePoints(CChannelNode* node, int value) { ROUTE(SetTracePoints, value); }
void CLLSensorConfigure::SetAperture(CChannelNode* node, double value) { ROUTE(SetAperture, value); }
void CLLSensorConfigure::SetSmoothingState(CChannelNode* node, bool on) { ROUTE(SetSmoothingState, on); }
void CLLSensorConfigure::InitiateImmediate(CChannelNode* node) { ROUTE(InitiateImmediate); }
void CLLSensorConfigure::SetStatisticsFunction(CChannelNode* node, const wxString& name) { ROUTE(SetStatisticsFunction, name); }
void CLLSensorConfigure::SetTimeslotWidth(CChannelNode* node, double value) { ROUTE(SetTimeslotWidth, value); }
void CLLSensorConfigure::EnableTimeslotChopper(CChannelNode* node) { ROUTE(EnableTimeslotChopper); }
void CLLSensorConfigure::SetExcludeStart(CChannelNode* node, double value) { ROUTE(SetExcludeStart, value); }
void CLLSensorConfigure::SetExcludeStop(CChannelNode* node, double value) { ROUTE(SetExcludeStop, value); }
void CLLSensorConfigure::SetTimeslotMidOffset(CChannelNode* node, double value) { ROUTE(SetTimeslotMidOffset, value); }
// The event is optional and is handed to the builder as it is. If the node has no builder, the
// event goes nowhere, so a caller must not count on a completion notice for such a channel.
void CLLSensorConfigure::SetTimeslotMidLength(CChannelNode* node, double value, const wxEvent* completionEvent)
{
    ROUTE(SetTimeslotMidLength, value, completionEvent);
}
void CLLSensorConfigure::SelectTimeslotAverage(CChannelNode* node) { ROUTE(SelectTimeslotAverage); }
void CLLSensorConfigure::SetTraceAverageState(CChannelNode* node, bool on) { ROUTE(SetTraceAverageState, on); }
void CLLSensorConfigure::SetTraceAverageCount(CChannelNode* node, int value) { ROUTE(SetTraceAverageCount, value); }
void CLLSensorConfigure::SetTraceEquivalentSampling(CChannelNode* node, bool on) { ROUTE(SetTraceEquivalentSampling, on); }
void CLLSensorConfigure::SelectTrace(CChannelNode* node) { ROUTE(SelectTrace); }

// The trace start marks its event before it comes here, since from this call on the event is only
// passed as const.
void CLLSensorConfigure::SetTraceOffsetTime(CChannelNode* node, double value, const wxEvent* completionEvent)
{
    ROUTE(SetTraceOffsetTime, value, completionEvent);
}

void CLLSensorConfigure::SetTraceAverageTerminalControl(CChannelNode* node, bool moving) { ROUTE(SetTraceAverageTerminalControl, moving); }
void CLLSensorConfigure::SetAverageTerminalControl(CChannelNode* node, bool moving) { ROUTE(SetAverageTerminalControl, moving); }
void CLLSensorConfigure::SetTriggerAutoState(CChannelNode* node, bool on) { ROUTE(SetTriggerAutoState, on); }
void CLLSensorConfigure::SetTriggerDelay(CChannelNode* node, double value) { ROUTE(SetTriggerDelay, value); }
void CLLSensorConfigure::SetTriggerDropoutTime(CChannelNode* node, double value) { ROUTE(SetTriggerDropoutTime, value); }
void CLLSensorConfigure::SetTriggerHoldoff(CChannelNode* node, double value) { ROUTE(SetTriggerHoldoff, value); }
void CLLSensorConfigure::SetTriggerHysteresis(CChannelNode* node, double value) { ROUTE(SetTriggerHysteresis, value); }
void CLLSensorConfigure::SetTriggerLevel(CChannelNode* node, double value) { ROUTE(SetTriggerLevel, value); }
void CLLSensorConfigure::SetTriggerAutoLevelState(CChannelNode* node, bool on) { ROUTE(SetTriggerAutoLevelState, on); }
void CLLSensorConfigure::ArmTrigger(CChannelNode* node, int mode) { ROUTE(ArmTrigger, mode); }
void CLLSensorConfigure::SetTriggerSlope(CChannelNode* node, bool positive) { ROUTE(SetTriggerSlope, positive); }
// The numbers are those of the trigger source constants in the start sequence: 0 internal, 1
// external, 2 immediate, 5 second external.
void CLLSensorConfigure::SetTriggerSource(CChannelNode* node, int source) { ROUTE(SetTriggerSource, source); }
// Expects a real port. The setting value 0 means that synchronisation is off, and
// ApplyMasterAndSync keeps it from getting here.
void CLLSensorConfigure::SetTriggerSyncPort(CChannelNode* node, int port) { ROUTE(SetTriggerSyncPort, port); }
void CLLSensorConfigure::SetTriggerSyncState(CChannelNode* node, bool on) { ROUTE(SetTriggerSyncState, on); }
void CLLSensorConfigure::SetVideoBandwidth(CChannelNode* node, int setting) { ROUTE(SetVideoBandwidth, setting); }
void CLLSensorConfigure::ZeroSensor(CChannelNode* node, const wxEvent* completionEvent) { ROUTE(ZeroSensor, completionEvent); }
void CLLSensorConfigure::SetStatisticsScaleReferenceLevel(CChannelNode* node, double value) { ROUTE(SetStatisticsScaleReferenceLevel, value); }
void CLLSensorConfigure::SetStatisticsScalePoints(CChannelNode* node, int value) { ROUTE(SetStatisticsScalePoints, value); }
void CLLSensorConfigure::SetStatisticsScaleRange(CChannelNode* node, double value, const wxEvent* completionEvent)
{
    ROUTE(SetStatisticsScaleRange, value, completionEvent);
}
// The event may be null; the single trace trigger stops the sensor that way because nobody waits
// for the result.
void CLLSensorConfigure::StopMeasurement(CChannelNode* node, const wxEvent* completionEvent) { ROUTE(StopMeasurement, completionEvent); }
void CLLSensorConfigure::SetTriggerMasterState(CChannelNode* node, bool on) { ROUTE(SetTriggerMasterState, on); }
void CLLSensorConfigure::SetTriggerMasterPort(CChannelNode* node, int port) { ROUTE(SetTriggerMasterPort, port); }

// Does not use ROUTE, because that would also send the setting to VISA channels. For those the
// call does nothing, which lets the start sequence issue it for any channel.
void CLLSensorConfigure::SetSystemSut(CChannelNode* node, double value)
{
    if (node != nullptr && node->IsDriverConnection())
        m_usbConfigure.SetSystemSut(static_cast<uint32_t>(node->GetDriverHandle()), value);
}

// Limited to driver channels in the same way as SetSystemSut.
void CLLSensorConfigure::SetSystemRut(CChannelNode* node, double value)
{
    if (node != nullptr && node->IsDriverConnection())
        m_usbConfigure.SetSystemRut(static_cast<uint32_t>(node->GetDriverHandle()), value);
}

#undef ROUTE
