/*
 * Defines the zeroing event type and gives the sensor configuration calls bodies that do no work.
 * No sensor is reached through them: settings are ignored, waits end at once and fetches bring no
 * values.
 */
#include "LLSensorConfigure.h"
#include "VisaSensorZeroCalExecutor.h"
#include "VisaTraceBlock.h"
#include "SensorZeroingEvent.h"

// The one definition of the event type that send paths compare against to recognise a zeroing.
wxDEFINE_EVENT(EVT_SENSOR_ZEROING, wxCommandEvent);

void CLLSensorConfigure::ConfigureForMeasurement(const CTimeslotParams*, CChannelNode*, CMeasurementStartConfig*) {}
void CLLSensorConfigure::ApplyCorrections(CChannelNode*, bool) {}
void CLLSensorConfigure::ApplyAveraging(CChannelNode*, const CMeasurementStartConfig*) {}
void CLLSensorConfigure::ApplyTriggerMode(CChannelNode*, int) {}
void CLLSensorConfigure::ApplyTriggerSettings(CChannelNode*) {}
void CLLSensorConfigure::ApplyBurstTrigger(CChannelNode*) {}
void CLLSensorConfigure::ApplyBurstExclusion(CChannelNode*) {}
void CLLSensorConfigure::ApplyTimeslotSettings(const CTimeslotParams&, CChannelNode*) {}
void CLLSensorConfigure::ApplyPulseParameters(CChannelNode*) {}
void CLLSensorConfigure::ApplyStatisticsTiming(CChannelNode*, const CUIStatisticMeasEntityContainer&) {}
void CLLSensorConfigure::QueryAverageCount(CChannelNode*) {}
void CLLSensorConfigure::QueryTriggerLevel(CChannelNode*) {}
void CLLSensorConfigure::ApplyMasterAndSync(CChannelNode*) {}
// Returns false at once, without looking at the stop flag.
bool CLLSensorConfigure::WaitForVisaMeasurement(CChannelNode*, const std::atomic<bool>&) { return false; }
// Cleared so that a vector reused between calls does not pass off an earlier trace as new.
void CLLSensorConfigure::FetchTrace(CChannelNode*, const std::atomic<bool>&, std::vector<float>& values) { values.clear(); }
// The target float keeps its value, so the caller must have set it beforehand.
void CLLSensorConfigure::FetchScalar(CChannelNode*, const std::atomic<bool>&, float*) {}
void CLLSensorConfigure::FetchStatistics(CChannelNode*, const std::atomic<bool>&, std::vector<float>& values) { values.clear(); }
bool CVisaSensorZeroCalExecutor::Launch(const wxEvent&, uint32_t, HvZOR::CMessageStorage*) { return false; }
