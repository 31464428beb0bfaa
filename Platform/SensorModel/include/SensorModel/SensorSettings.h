// The settings a simulated sensor keeps, as its set commands leave them.
// Values after "*RST" are those of the member initialisers.
#pragma once

#include <string>

namespace HvSim
{
enum class MeasurementFunction
{
    ContinuousAverage, // "POW:AVG"
    BurstAverage,      // "POW:BURS:AVG"
    TimeslotAverage,   // "POW:TSL:AVG"
    Trace,             // "XTIM:POW"
    Ccdf,              // "XPOW:CCDF"
    Pdf                // "XPOW:PDF"
};

enum class AuxMode
{
    None,
    MinMax,
    RandomMax
};

enum class TriggerSource
{
    Internal,
    External,
    Immediate,
    External2,
    Hold,
    Bus
};

struct SensorSettings
{
    MeasurementFunction function = MeasurementFunction::ContinuousAverage;
    double frequency = 5e7;

    // continuous average
    double aperture = 0.02;
    bool smoothing = true;
    bool secondSamplingFrequency = false;
    bool averageBuffer = false;
    bool averageChopper = true;

    // averaging filter
    bool averaging = true;
    int averageCount = 4;
    bool averageCountAuto = false;
    bool autoTypeNsr = false;
    int autoResolution = 3;
    double autoNsr = 0.01;
    double autoMaxTime = 4.0;
    int autoSlot = 1;
    bool movingAverage = true;

    AuxMode aux = AuxMode::None;

    // range and corrections
    int range = 2;
    bool rangeAuto = true;
    double rangeCrossover = 0.0;
    bool offsetOn = false;
    double offsetDb = 0.0;
    bool dutyCycleOn = false;
    double dutyCyclePercent = 1.0;
    bool sParameterOn = false;
    int sParameterSet = 1;
    bool gammaOn = false;
    double gammaMagnitude = 0.0;
    double gammaPhase = 0.0;
    int videoBandwidth = 1; // 1 FULL, 2 5 MHz, 3 1.5 MHz, 4 300 kHz

    // bursts and time slots
    bool burstChopper = false;
    double burstDropoutTolerance = 1e-6;
    double excludeStart = 0.0;
    double excludeStop = 0.0;
    int timeslotCount = 1;
    double timeslotWidth = 1e-3;
    double timeslotMidOffset = 0.0;
    double timeslotMidLength = 0.0;
    bool timeslotChopper = false;

    // trace
    double traceTime = 0.01;
    int tracePoints = 1024;
    double traceOffset = 0.0;
    bool traceRealTime = false;
    bool traceAveraging = false;
    int traceAverageCount = 4;
    bool traceMovingAverage = true;
    bool traceEquivalentSampling = false;
    bool pulseMeasurement = false;
    bool pulseAuto = true;
    bool pulseEquivalentSampling = false;
    int pulseAlgorithm = 1;
    double pulseDurationReference = 50.0;
    double pulseLowReference = 10.0;
    double pulseHighReference = 90.0;

    // statistics
    double statisticsTime = 0.001;
    double statisticsOffset = 0.0;
    double statisticsMidExclusionTime = 0.0;
    double statisticsMidExclusionOffset = 0.0;
    double statisticsReferenceLevel = -30.0; // dBm
    double statisticsRange = 50.0;           // dB
    int statisticsPoints = 1024;

    // trigger
    TriggerSource triggerSource = TriggerSource::Immediate;
    bool triggerPositiveSlope = true;
    double triggerLevel = 1e-6; // W
    bool triggerAutoLevel = false;
    double triggerDelay = 0.0;
    double triggerHoldoff = 0.0;
    double triggerDropout = 0.0;
    double triggerHysteresis = 0.0;
    bool triggerAuto = false;
    bool triggerMaster = false;
    bool triggerMasterSecondPort = false;
    bool triggerSync = false;
    bool triggerSyncSecondPort = false;

    // transfer
    double statusUpdateTime = 0.0;
    double resultUpdateTime = 0.0;

    bool continuous = false; // "INIT:CONT"
};
} // namespace HvSim
