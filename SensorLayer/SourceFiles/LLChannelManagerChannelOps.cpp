// Channel start, stop and sensor settings of the channel manager: compiling
// placeholders until the channel operations arrive. Each does nothing and
// answers what "no channel of that name" answers.
#include "LLChannelManager.h"

#include <wx/thread.h>

void CLLChannelManager::CreateSensorConfigure() {}
void CLLChannelManager::DestroySensorConfigure() {}

wxMutex& CLLChannelManager::GetDataChannelMutex()
{
    static wxMutex mutex(wxMUTEX_RECURSIVE);
    return mutex;
}

CBuffers* CLLChannelManager::StartChannel(const char*, int, const SMeasStartDescription*, wxSemaphore*,
                                          wxCriticalSection**, unsigned char*, int*, intptr_t,
                                          IMeasurementResultClient*, intptr_t)
{
    return nullptr;
}
void CLLChannelManager::StopChannel(const char*, bool, intptr_t) {}
void CLLChannelManager::CopyCapabilitiesToSettings(const char*, const char*, const char*) {}
int CLLChannelManager::SetGlobalSetting(int, double)
{
    return 1;
}
bool CLLChannelManager::SetChannelStringSetting(const char*, int, const wxString&)
{
    return false;
}
int CLLChannelManager::ApplyChannelConfiguration(const char*, int, double)
{
    return 0;
}
void CLLChannelManager::SetTraceTime(const char*, double) {}
void CLLChannelManager::SetTracePoints(const char*, int) {}
void CLLChannelManager::SetTraceRealTime(const char*, bool) {}
void CLLChannelManager::SetAuxMode(const char*, int) {}
void CLLChannelManager::SetTraceOffsetTime(const char*, double, wxCommandEvent*) {}
void CLLChannelManager::SetTimeslotCount(const wxString&, int) {}
void CLLChannelManager::SetTimeslotWidth(const wxString&, double) {}
void CLLChannelManager::SetExcludeStart(const wxString&, double) {}
void CLLChannelManager::SetExcludeStop(const wxString&, double) {}
void CLLChannelManager::SetTimeslotMidOffset(const wxString&, double) {}
void CLLChannelManager::SetTimeslotMidLength(const wxString&, double) {}
void CLLChannelManager::SetExcludeStartOnAllChannels(double) {}
void CLLChannelManager::SetTimeslotWidthOnAllChannels(double) {}
void CLLChannelManager::SetTraceAverageCount(const char*, int) {}
void CLLChannelManager::SetTriggerLevel(const char*, double) {}
void CLLChannelManager::ResetAveraging(const char*) {}
void CLLChannelManager::SetTriggerSourceAndMaster(bool) {}
void CLLChannelManager::SetTriggerSync() {}
void CLLChannelManager::SetTriggerDelay(const char*, double) {}
void CLLChannelManager::ClearChBuffers(const char*) {}
bool CLLChannelManager::IsNumericalMode(int mode)
{
    return mode >= 2 && mode <= 5;
}
void CLLChannelManager::ZeroChannel(wxEvent*, CChannelNode*) {}
void CLLChannelManager::ArmTrigger(const char*, int) {}
void CLLChannelManager::TriggerSingle(const char*, int) {}
void CLLChannelManager::DoNothing(const char*, const char*, const char*, int) {}
int CLLChannelManager::MapBitCodeA(int)
{
    return 1;
}
int CLLChannelManager::MapBitCodeB(int)
{
    return 0;
}
int CLLChannelManager::MapBitCodeC(int)
{
    return 0;
}
void CLLChannelManager::SetDutyCycleState(const char*, bool) {}
void CLLChannelManager::SetDutyCycle(const char*, double) {}
void CLLChannelManager::SetAverageCountAuto(const char*, bool) {}
void CLLChannelManager::SetAverageCount(const char*, int) {}
void CLLChannelManager::SetAverageCountAutoType(const char*, int) {}
void CLLChannelManager::SetAverageCountAutoNsr(const char*, double) {}
void CLLChannelManager::SetAverageCountAutoResolution(const char*, int) {}
void CLLChannelManager::SetAverageCountAutoMaxTime(const char*, double) {}
void CLLChannelManager::SetAverageCountAutoSlot(const char*, int) {}
void CLLChannelManager::ApplyStatisticsTiming(const char*, const CUIStatisticMeasEntityContainer*) {}
void CLLChannelManager::SetStatisticsScaleRange(const char*, double, double, int) {}
void CLLChannelManager::SetStatisticsScalePoints(const char*, int) {}
void CLLChannelManager::SetStatisticsFunction(const char*, const char*) {}
void CLLChannelManager::SetPulseMeasurementState(const char*, bool) {}
void CLLChannelManager::ApplyPulseMeasurement(const char*, bool) {}
void CLLChannelManager::AbortChannel(const char*) {}
void CLLChannelManager::SetContinuousInit(const char*, int) {}
void CLLChannelManager::AbortMeasurement(int32_t) {}
void CLLChannelManager::ApplyPulseParameters(CChannelNode*) {}
void CLLChannelManager::AdaptToCpuUsage() {}
void CLLChannelManager::FetchScalarVisa(CChannelNode*, const std::atomic<bool>*, float* result)
{
    if (result)
        *result = 0.0f;
}
void CLLChannelManager::FetchTraceVisa(CChannelNode*, const std::atomic<bool>*, std::vector<float>& values)
{
    values.clear();
}
void CLLChannelManager::FetchStatisticsVisa(CChannelNode*, const std::atomic<bool>*, std::vector<float>& values)
{
    values.clear();
}

void CLLChannelManager::OnWakeAcquisition(wxCommandEvent&) {}
void CLLChannelManager::AddDataChannel(const char*, int32_t, CDataChannelRecord*) {}
void CLLChannelManager::RemoveDataChannel(int32_t, intptr_t) {}
void CLLChannelManager::RemoveAllDataChannels() {}
CDataChannelRecord* CLLChannelManager::ResetChannelBuffers(const char*)
{
    return nullptr;
}
void CLLChannelManager::ClearDataBuffer(CDataChannelRecord*) {}
