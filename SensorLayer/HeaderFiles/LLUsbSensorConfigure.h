// Turns each sensor setting into one text command of the sensor protocol
// (a header of colon-separated mnemonics, a blank, the argument) and sends it
// to a driver sensor through the driver wrapper. The VISA builder derives
// from it and sends the same texts over its session.
//
// Argument forms: reals with "%g" and "." as decimal point whatever the
// locale, integers with "%d", switches "ON"/"OFF", choices by their word; a
// choice outside its list sends nothing at all.
//
// Every operation builds its text in a local string and hands it to
// SendCommand, so the builder keeps no text between calls and one builder
// may serve the GUI thread and acquisition threads at the same time.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

class ISensorDriverPort;
class wxEvent;

class CLLUsbSensorConfigure
{
public:
    // driver: the driver wrapper every command goes to; may be null (then
    // nothing is sent).
    explicit CLLUsbSensorConfigure(ISensorDriverPort* driver = nullptr);
    virtual ~CLLUsbSensorConfigure() = default;

    CLLUsbSensorConfigure(const CLLUsbSensorConfigure&) = delete;
    CLLUsbSensorConfigure& operator=(const CLLUsbSensorConfigure&) = delete;

    void SetDriver(ISensorDriverPort* driver) { m_driver = driver; }

    // Prepares a session before "*RST"; nothing for a driver sensor.
    virtual void ClearSession(uint32_t sensorHandle);
    // Sends one command text; completionEvent may be null.
    virtual void SendCommand(uint32_t sensorHandle, const std::string& command, const wxEvent* completionEvent);
    // Sends a query. A driver sensor answers later through the driver's
    // data path, so reply stays untouched here.
    virtual void SendQuery(uint32_t sensorHandle, const std::string& command, const wxEvent* completionEvent,
                           wxString* reply);

    // Argument texts.
    static std::string FormatReal(double value);
    static std::string FormatInteger(int value);
    static const char* FormatSwitch(bool on) { return on ? "ON" : "OFF"; }

    void Reset(uint32_t h);
    void SelectContinuousAverage(uint32_t h);
    void SelectBurstAverage(uint32_t h);
    void SelectTimeslotAverage(uint32_t h);
    void SelectTrace(uint32_t h);
    // "PDF(Lin)" selects the PDF, every other name the CCDF.
    void SetStatisticsFunction(uint32_t h, const wxString& functionName);
    void SetFrequency(uint32_t h, double value);
    void SetAperture(uint32_t h, double value);
    void SetSmoothingState(uint32_t h, bool on);
    void SetSamplingFrequency(uint32_t h, bool secondFrequency);
    void DisableAverageBuffer(uint32_t h);
    void EnableAverageChopper(uint32_t h);
    void EnableBurstChopper(uint32_t h);
    void EnableTimeslotChopper(uint32_t h);
    void SetBurstDropoutTolerance(uint32_t h, double value);
    void SetExcludeStart(uint32_t h, double value);
    void SetExcludeStop(uint32_t h, double value);
    void SetTimeslotCount(uint32_t h, int value);
    void SetTimeslotWidth(uint32_t h, double value);
    void SetTimeslotMidOffset(uint32_t h, double value);
    void SetTimeslotMidLength(uint32_t h, double value, const wxEvent* completionEvent = nullptr);
    void SetAverageState(uint32_t h, bool on);
    void SetAverageCount(uint32_t h, int value);
    void SetAverageCountAuto(uint32_t h, bool on);
    void SetAverageCountAutoType(uint32_t h, bool noiseRatio);
    void SetAverageCountAutoResolution(uint32_t h, int value);
    void SetAverageCountAutoNsr(uint32_t h, double value);
    void SetAverageCountAutoMaxTime(uint32_t h, double value);
    void SetAverageCountAutoSlot(uint32_t h, int value);
    void SetAverageTerminalControl(uint32_t h, bool moving);
    void ResetAveraging(uint32_t h);
    // With a result wanted, the reply is read at once (VISA only) and
    // written to result when it converts as a whole as a decimal integer.
    void QueryAverageCount(uint32_t h, int* result);
    void SetAuxMode(uint32_t h, int mode);
    void SetRange(uint32_t h, int range);
    void SetRangeAuto(uint32_t h, bool on);
    void SetRangeCrossoverLevel(uint32_t h, double value);
    void SetOffsetState(uint32_t h, bool on);
    void SetOffset(uint32_t h, double value);
    void SetDutyCycleState(uint32_t h, bool on);
    void SetDutyCycle(uint32_t h, double value);
    void SetSParameterCorrectionState(uint32_t h, bool on);
    void SetSParameterSelection(uint32_t h, int value);
    void SetGammaCorrectionState(uint32_t h, bool on);
    void SetGammaMagnitude(uint32_t h, double value);
    void SetGammaPhase(uint32_t h, double value);
    // Setting 1..4.
    void SetVideoBandwidth(uint32_t h, int setting);
    void SetTraceTime(uint32_t h, double value);
    void SetTracePoints(uint32_t h, int value);
    void SetTraceOffsetTime(uint32_t h, double value, const wxEvent* completionEvent);
    void SetTraceRealTime(uint32_t h, bool on);
    void SetTraceAverageState(uint32_t h, bool on);
    void SetTraceAverageCount(uint32_t h, int value);
    void SetTraceAverageTerminalControl(uint32_t h, bool moving);
    void SetTraceEquivalentSampling(uint32_t h, bool on);
    void SetPulseMeasurementState(uint32_t h, bool on);
    void SetPulseMeasurementAuto(uint32_t h, bool on);
    void SetPulseEquivalentSampling(uint32_t h, bool on);
    // 1 histogram, 2 integration.
    void SetPulseAlgorithm(uint32_t h, int algorithm);
    void SetPulseDurationReference(uint32_t h, double value);
    void SetPulseLowReference(uint32_t h, double value);
    void SetPulseHighReference(uint32_t h, double value);
    void SetStatisticsTime(uint32_t h, double value);
    void SetStatisticsOffsetTime(uint32_t h, double value);
    void SetStatisticsMidExclusionTime(uint32_t h, double value);
    void SetStatisticsMidExclusionOffset(uint32_t h, double value);
    void SetStatisticsScaleReferenceLevel(uint32_t h, double value);
    void SetStatisticsScaleRange(uint32_t h, double value, const wxEvent* completionEvent = nullptr);
    void SetStatisticsScalePoints(uint32_t h, int value);
    // 0 INT, 1 EXT, 2 IMM, 5 EXT2.
    void SetTriggerSource(uint32_t h, int source);
    void SetTriggerSlope(uint32_t h, bool positive);
    void SetTriggerLevel(uint32_t h, double value);
    void QueryTriggerLevel(uint32_t h);
    void SetTriggerAutoLevelState(uint32_t h, bool on);
    void SetTriggerDelay(uint32_t h, double value);
    void SetTriggerHoldoff(uint32_t h, double value);
    void SetTriggerDropoutTime(uint32_t h, double value);
    void SetTriggerHysteresis(uint32_t h, double value);
    void SetTriggerAutoState(uint32_t h, bool on);
    void SetTriggerMasterState(uint32_t h, bool on);
    // 5 EXT2, anything else EXT.
    void SetTriggerMasterPort(uint32_t h, int port);
    void SetTriggerSyncState(uint32_t h, bool on);
    // 1 EXT, 2 EXT2.
    void SetTriggerSyncPort(uint32_t h, int port);
    void TriggerImmediate(uint32_t h);
    void InitiateImmediate(uint32_t h);
    void StartContinuous(uint32_t h);
    // 0 auto trigger on, 1 off, 2 off and one single measurement.
    void ArmTrigger(uint32_t h, int mode);
    // The completion event travels with "ABOR".
    void StopMeasurement(uint32_t h, const wxEvent* completionEvent);
    void ZeroSensor(uint32_t h, const wxEvent* completionEvent);
    void SetSystemSut(uint32_t h, double value);
    void SetSystemRut(uint32_t h, double value);

protected:
    // header + argument through SendCommand.
    void Send(uint32_t h, const char* header, const std::string& argument = std::string(),
              const wxEvent* completionEvent = nullptr);

private:
    ISensorDriverPort* m_driver;
};
