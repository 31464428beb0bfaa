// What a measurement window hands to the channel manager when it starts a
// channel, as far as the sensor's start sequence reads it. The window fills
// the fields of its own kind; the others keep their defaults.
#pragma once

class CUIStatisticMeasEntityContainer;
class wxCommandEvent;

class CMeasurementStartConfig
{
public:
    // Trigger modes of a trace start.
    enum ETraceTriggerMode
    {
        TRACE_TRIGGER_AUTO = 0,
        TRACE_TRIGGER_NORMAL = 1,
        TRACE_TRIGGER_SINGLE = 2
    };

    // Trace (mode 1).
    double TraceTime = 1e-3;       // s
    double TraceOffsetTime = 0.0;  // s
    int TracePoints = 500;
    // Travels with the trace offset command; its integer is set to 1 there.
    // Not owned; may be null.
    wxCommandEvent* TraceCompletionEvent = nullptr;
    bool TraceAveraging = false;
    int TraceAverageCount = 1;
    double TriggerLevel = 1e-4; // W
    double TriggerDelay = 0.0;  // s
    bool PulseAnalysis = false;
    int TriggerMode = TRACE_TRIGGER_AUTO;

    // Continuous average (mode 2).
    bool DutyCycleEnabled = false;
    double DutyCycle = 100.0; // %

    // Averaging of modes 2 to 5.
    int AverageResolution = 3;
    bool AutoAverage = false;
    int AverageCount = 4;
    int AutoAverageSlot = 1;

    // Statistics (mode 6). The container gives the distribution function
    // and the capture timing; not owned, must be set for a statistics start.
    const CUIStatisticMeasEntityContainer* Statistics = nullptr;
    double StatisticsReferenceLevel = 0.0; // dBm
    double StatisticsRange = 50.0;         // dB
    int StatisticsPoints = 1000;
};
