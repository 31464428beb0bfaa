#include "LLUsbSensorConfigure.h"

#include "SensorDriverPort.h"
#include "VideoBandwidth.h"

#include <cstdio>

CLLUsbSensorConfigure::CLLUsbSensorConfigure(ISensorDriverPort* driver) : m_driver(driver)
{
}

void CLLUsbSensorConfigure::ClearSession(uint32_t)
{
}

void CLLUsbSensorConfigure::SendCommand(uint32_t sensorHandle, const std::string& command,
                                        const wxEvent* completionEvent)
{
    if (m_driver != nullptr)
        m_driver->SendCommand(static_cast<int32_t>(sensorHandle), command.c_str(),
                              const_cast<wxEvent*>(completionEvent));
}

void CLLUsbSensorConfigure::SendQuery(uint32_t sensorHandle, const std::string& command,
                                      const wxEvent* completionEvent, wxString*)
{
    SendCommand(sensorHandle, command, completionEvent);
}

std::string CLLUsbSensorConfigure::FormatReal(double value)
{
    char buffer[45] = {};
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    std::string text(buffer);
    // A decimal comma of the user's locale must never reach the sensor.
    for (char& c : text)
        if (c == ',')
            c = '.';
    return text;
}

std::string CLLUsbSensorConfigure::FormatInteger(int value)
{
    char buffer[45] = {};
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

void CLLUsbSensorConfigure::Send(uint32_t h, const char* header, const std::string& argument,
                                 const wxEvent* completionEvent)
{
    SendCommand(h, header + argument, completionEvent);
}

namespace
{
std::string Quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}
} // namespace

void CLLUsbSensorConfigure::Reset(uint32_t h)
{
    ClearSession(h);
    Send(h, "*RST");
}

void CLLUsbSensorConfigure::SelectContinuousAverage(uint32_t h) { Send(h, "SENS:FUNC ", Quoted("POW:AVG")); }
void CLLUsbSensorConfigure::SelectBurstAverage(uint32_t h) { Send(h, "SENS:FUNC ", Quoted("POW:BURS:AVG")); }
void CLLUsbSensorConfigure::SelectTimeslotAverage(uint32_t h) { Send(h, "SENS:FUNC ", Quoted("POW:TSL:AVG")); }
void CLLUsbSensorConfigure::SelectTrace(uint32_t h) { Send(h, "SENS:FUNC ", Quoted("XTIM:POW")); }

void CLLUsbSensorConfigure::SetStatisticsFunction(uint32_t h, const wxString& functionName)
{
    Send(h, "SENS:FUNC ", Quoted(functionName == wxT("PDF(Lin)") ? "XPOW:PDF" : "XPOW:CCDF"));
}

void CLLUsbSensorConfigure::SetFrequency(uint32_t h, double v) { Send(h, "SENS:FREQ ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetAperture(uint32_t h, double v) { Send(h, "SENS:POW:AVG:APER ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetSmoothingState(uint32_t h, bool on) { Send(h, "SENS:POW:AVG:SMO:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetSamplingFrequency(uint32_t h, bool second) { Send(h, "SENS:SAMP ", second ? "FREQ2" : "FREQ1"); }
void CLLUsbSensorConfigure::DisableAverageBuffer(uint32_t h) { Send(h, "SENS:POW:AVG:BUFF:STAT ", "OFF"); }
void CLLUsbSensorConfigure::EnableAverageChopper(uint32_t h) { Send(h, "SENS:POW:AVG:CHOP:STAT ", "ON"); }
void CLLUsbSensorConfigure::EnableBurstChopper(uint32_t h) { Send(h, "SENS:POW:BURS:CHOP:STAT ", "ON"); }
void CLLUsbSensorConfigure::EnableTimeslotChopper(uint32_t h) { Send(h, "SENS:POW:TSL:AVG:CHOP:STAT ", "ON"); }
void CLLUsbSensorConfigure::SetBurstDropoutTolerance(uint32_t h, double v) { Send(h, "SENS:POW:BURS:DTOL ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetExcludeStart(uint32_t h, double v) { Send(h, "SENS:TIM:EXCL:STAR ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetExcludeStop(uint32_t h, double v) { Send(h, "SENS:TIM:EXCL:STOP ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetTimeslotCount(uint32_t h, int v) { Send(h, "SENS:POW:TSL:AVG:COUN ", FormatInteger(v)); }
void CLLUsbSensorConfigure::SetTimeslotWidth(uint32_t h, double v) { Send(h, "SENS:POW:TSL:AVG:WIDT ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetTimeslotMidOffset(uint32_t h, double v) { Send(h, "SENS:POW:TSL:EXCL:MID:OFFS:TIME ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetTimeslotMidLength(uint32_t h, double v, const wxEvent* completionEvent)
{
    Send(h, "SENS:POW:TSL:EXCL:MID:TIME ", FormatReal(v), completionEvent);
}
void CLLUsbSensorConfigure::SetAverageState(uint32_t h, bool on) { Send(h, "SENS:AVER:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetAverageCount(uint32_t h, int v) { Send(h, "SENS:AVER:COUN ", FormatInteger(v)); }
void CLLUsbSensorConfigure::SetAverageCountAuto(uint32_t h, bool on) { Send(h, "SENS:AVER:COUN:AUTO ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetAverageCountAutoType(uint32_t h, bool nsr) { Send(h, "SENS:AVER:COUN:AUTO:TYPE ", nsr ? "NSR" : "RES"); }
void CLLUsbSensorConfigure::SetAverageCountAutoResolution(uint32_t h, int v) { Send(h, "SENS:AVER:COUN:AUTO:RES ", FormatInteger(v)); }
void CLLUsbSensorConfigure::SetAverageCountAutoNsr(uint32_t h, double v) { Send(h, "SENS:AVER:COUN:AUTO:NSR ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetAverageCountAutoMaxTime(uint32_t h, double v) { Send(h, "SENS:AVER:COUN:AUTO:MTIM ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetAverageCountAutoSlot(uint32_t h, int v) { Send(h, "SENS:AVER:COUN:AUTO:SLOT ", FormatInteger(v)); }
void CLLUsbSensorConfigure::SetAverageTerminalControl(uint32_t h, bool moving) { Send(h, "SENS:AVER:TCON ", moving ? "MOV" : "REP"); }
void CLLUsbSensorConfigure::ResetAveraging(uint32_t h) { Send(h, "SENS:AVER:RES"); }

void CLLUsbSensorConfigure::QueryAverageCount(uint32_t h, int* result)
{
    wxString reply;
    SendQuery(h, "SENS:AVER:COUN?", nullptr, result != nullptr ? &reply : nullptr);
    if (result == nullptr)
        return;
    reply.Trim(true);
    long count = 0;
    if (!reply.empty() && reply.ToLong(&count, 10) && count >= INT32_MIN && count <= INT32_MAX)
        *result = static_cast<int>(count);
}

void CLLUsbSensorConfigure::SetAuxMode(uint32_t h, int mode)
{
    static const char* const names[] = {"NONE", "MINMAX", "RNDMAX"};
    if (mode >= 0 && mode <= 2)
        Send(h, "SENS:AUX ", names[mode]);
}

void CLLUsbSensorConfigure::SetRange(uint32_t h, int range)
{
    if (range >= 0 && range <= 2)
        Send(h, "SENS:RANG ", FormatInteger(range));
}

void CLLUsbSensorConfigure::SetRangeAuto(uint32_t h, bool on) { Send(h, "SENS:RANG:AUTO ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetRangeCrossoverLevel(uint32_t h, double v) { Send(h, "SENS:RANG:CLEV ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetOffsetState(uint32_t h, bool on) { Send(h, "SENS:CORR:OFFS:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetOffset(uint32_t h, double v) { Send(h, "SENS:CORR:OFFS ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetDutyCycleState(uint32_t h, bool on) { Send(h, "SENS:CORR:DCYC:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetDutyCycle(uint32_t h, double v) { Send(h, "SENS:CORR:DCYC ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetSParameterCorrectionState(uint32_t h, bool on) { Send(h, "SENS:CORR:SPD:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetSParameterSelection(uint32_t h, int v) { Send(h, "SENS:CORR:SPD:SEL ", FormatInteger(v)); }
void CLLUsbSensorConfigure::SetGammaCorrectionState(uint32_t h, bool on) { Send(h, "SENS:SGAM:CORR:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetGammaMagnitude(uint32_t h, double v) { Send(h, "SENS:SGAM:MAGN ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetGammaPhase(uint32_t h, double v) { Send(h, "SENS:SGAM:PHAS ", FormatReal(v)); }

void CLLUsbSensorConfigure::SetVideoBandwidth(uint32_t h, int setting)
{
    const char* text = VideoBandwidthSensorText(setting);
    if (text != nullptr)
        Send(h, "SENS:BWID:VID ", Quoted(text));
}

void CLLUsbSensorConfigure::SetTraceTime(uint32_t h, double v) { Send(h, "SENS:TRAC:TIME ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetTracePoints(uint32_t h, int v) { Send(h, "SENS:TRAC:POIN ", FormatInteger(v)); }

void CLLUsbSensorConfigure::SetTraceOffsetTime(uint32_t h, double v, const wxEvent* completionEvent)
{
    Send(h, "SENS:TRAC:OFFS:TIME ", FormatReal(v), completionEvent);
}

void CLLUsbSensorConfigure::SetTraceRealTime(uint32_t h, bool on) { Send(h, "SENS:TRAC:REAL ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetTraceAverageState(uint32_t h, bool on) { Send(h, "SENS:TRAC:AVER:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetTraceAverageCount(uint32_t h, int v) { Send(h, "SENS:TRAC:AVER:COUN ", FormatInteger(v)); }
void CLLUsbSensorConfigure::SetTraceAverageTerminalControl(uint32_t h, bool moving) { Send(h, "SENS:TRAC:AVER:TCON ", moving ? "MOV" : "REP"); }
void CLLUsbSensorConfigure::SetTraceEquivalentSampling(uint32_t h, bool on) { Send(h, "SENS:TRAC:ESAM:AUTO ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetPulseMeasurementState(uint32_t h, bool on) { Send(h, "SENS:TRAC:MEAS:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetPulseMeasurementAuto(uint32_t h, bool on) { Send(h, "SENS:TRAC:MEAS:AUTO ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetPulseEquivalentSampling(uint32_t h, bool on) { Send(h, "SENS:TRAC:MEAS:TRAN:ESAM:AUTO ", FormatSwitch(on)); }

void CLLUsbSensorConfigure::SetPulseAlgorithm(uint32_t h, int algorithm)
{
    if (algorithm == 1)
        Send(h, "SENS:TRAC:MEAS:ALG ", "HIST");
    else if (algorithm == 2)
        Send(h, "SENS:TRAC:MEAS:ALG ", "INT");
}

void CLLUsbSensorConfigure::SetPulseDurationReference(uint32_t h, double v) { Send(h, "SENS:TRAC:MEAS:DEF:DUR:REF ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetPulseLowReference(uint32_t h, double v) { Send(h, "SENS:TRAC:MEAS:DEF:TRAN:LREF ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetPulseHighReference(uint32_t h, double v) { Send(h, "SENS:TRAC:MEAS:DEF:TRAN:HREF ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetStatisticsTime(uint32_t h, double v) { Send(h, "SENS:STAT:TIME ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetStatisticsOffsetTime(uint32_t h, double v) { Send(h, "SENS:STAT:OFFS:TIME ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetStatisticsMidExclusionTime(uint32_t h, double v) { Send(h, "SENS:STAT:EXCL:MID:TIME ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetStatisticsMidExclusionOffset(uint32_t h, double v) { Send(h, "SENS:STAT:EXCL:MID:OFFS:TIME ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetStatisticsScaleReferenceLevel(uint32_t h, double v) { Send(h, "SENS:STAT:SCAL:X:RLEV ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetStatisticsScaleRange(uint32_t h, double v, const wxEvent* completionEvent)
{
    Send(h, "SENS:STAT:SCAL:X:RANG ", FormatReal(v), completionEvent);
}
void CLLUsbSensorConfigure::SetStatisticsScalePoints(uint32_t h, int v) { Send(h, "SENS:STAT:SCAL:X:POIN ", FormatInteger(v)); }

void CLLUsbSensorConfigure::SetTriggerSource(uint32_t h, int source)
{
    switch (source)
    {
    case 0: Send(h, "TRIG:SOUR ", "INT"); break;
    case 1: Send(h, "TRIG:SOUR ", "EXT"); break;
    case 2: Send(h, "TRIG:SOUR ", "IMM"); break;
    case 5: Send(h, "TRIG:SOUR ", "EXT2"); break;
    default: break;
    }
}

void CLLUsbSensorConfigure::SetTriggerSlope(uint32_t h, bool positive) { Send(h, "TRIG:SLOP ", positive ? "POS" : "NEG"); }
void CLLUsbSensorConfigure::SetTriggerLevel(uint32_t h, double v) { Send(h, "TRIG:LEV ", FormatReal(v)); }
void CLLUsbSensorConfigure::QueryTriggerLevel(uint32_t h) { SendQuery(h, "TRIG:LEV?", nullptr, nullptr); }
void CLLUsbSensorConfigure::SetTriggerAutoLevelState(uint32_t h, bool on) { Send(h, "TRIG:ALEV:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetTriggerDelay(uint32_t h, double v) { Send(h, "TRIG:DEL ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetTriggerHoldoff(uint32_t h, double v) { Send(h, "TRIG:HOLD ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetTriggerDropoutTime(uint32_t h, double v) { Send(h, "TRIG:DTIM ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetTriggerHysteresis(uint32_t h, double v) { Send(h, "TRIG:HYST ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetTriggerAutoState(uint32_t h, bool on) { Send(h, "TRIG:ATR:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetTriggerMasterState(uint32_t h, bool on) { Send(h, "TRIG:MAST:STAT ", FormatSwitch(on)); }
void CLLUsbSensorConfigure::SetTriggerMasterPort(uint32_t h, int port) { Send(h, "TRIG:MAST:PORT ", port == 5 ? "EXT2" : "EXT"); }
void CLLUsbSensorConfigure::SetTriggerSyncState(uint32_t h, bool on) { Send(h, "TRIG:SYNC:STAT ", FormatSwitch(on)); }

void CLLUsbSensorConfigure::SetTriggerSyncPort(uint32_t h, int port)
{
    if (port == 1)
        Send(h, "TRIG:SYNC:PORT ", "EXT");
    else if (port == 2)
        Send(h, "TRIG:SYNC:PORT ", "EXT2");
}

void CLLUsbSensorConfigure::TriggerImmediate(uint32_t h) { Send(h, "TRIG:IMM"); }
void CLLUsbSensorConfigure::InitiateImmediate(uint32_t h) { Send(h, "INIT:IMM"); }
void CLLUsbSensorConfigure::StartContinuous(uint32_t h) { Send(h, "INIT:CONT ", "ON"); }

void CLLUsbSensorConfigure::ArmTrigger(uint32_t h, int mode)
{
    switch (mode)
    {
    case 0: Send(h, "TRIG:ATR:STAT ", "ON"); break;
    case 1: Send(h, "TRIG:ATR:STAT ", "OFF"); break;
    case 2:
        Send(h, "TRIG:ATR:STAT ", "OFF");
        Send(h, "INIT:CONT ", "OFF");
        Send(h, "INIT:IMM");
        break;
    default: break;
    }
}

void CLLUsbSensorConfigure::StopMeasurement(uint32_t h, const wxEvent* completionEvent)
{
    Send(h, "INIT:CONT ", "OFF");
    Send(h, "ABOR", std::string(), completionEvent);
}

void CLLUsbSensorConfigure::ZeroSensor(uint32_t h, const wxEvent* completionEvent)
{
    Send(h, "CAL:ZERO:AUTO ", "ONCE", completionEvent);
}

void CLLUsbSensorConfigure::SetSystemSut(uint32_t h, double v) { Send(h, "SYST:SUT ", FormatReal(v)); }
void CLLUsbSensorConfigure::SetSystemRut(uint32_t h, double v) { Send(h, "SYST:RUT ", FormatReal(v)); }
