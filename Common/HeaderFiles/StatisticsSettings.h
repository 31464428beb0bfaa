// Statistics settings records: the capture window of a channel and the
// acquisition (sample count, gate) and distribution function of a statistics
// measurement. Field names are the task-file keys.
#pragma once

#include "SharedValue.h"

#include <wx/string.h>

class CStatisticsSensorParams;

class CStatisticsAquisition
{
public:
    virtual ~CStatisticsAquisition() = default;

    double GetTotalSamples() const { return TotalSamples; }
    void SetTotalSamples(double totalSamples) { TotalSamples = totalSamples; }
    int GetGateNumber() const { return GateNumber; }
    void SetGateNumber(int gateNumber) { GateNumber = gateNumber; }
    // Copies the text, the total samples and the gate number into the
    // acquisition of the given sensor parameters.
    void CopyTo(CStatisticsSensorParams& sensorParams) const;
    // The total samples as shown: "%.0f" of the count; above 1000000 in
    // thousands with " k", and when still above 1000000 in millions with " M".
    wxString FormatSampleCount() const;

    // Carried along by copies.
    wxString Text;
    // Number of samples to collect.
    double TotalSamples = 1e8;
    // 0 no gate; 1..4 one of the four global gates.
    int GateNumber = 0;
};

class CStatisticsSensorParams
{
public:
    virtual ~CStatisticsSensorParams() = default;

    void SetDistributionFunction(int distFunc) { DistFunc = distFunc; }

    CStatisticsAquisition Aquisition;
    // Index of the distribution function: 0 CCDF(Log), 1 CCDF(Lin), 2 CDF(Log),
    // 3 CDF(Lin), 4 PDF(Lin).
    int DistFunc = 0;
};

inline void CStatisticsAquisition::CopyTo(CStatisticsSensorParams& sensorParams) const
{
    sensorParams.Aquisition.Text = Text;
    sensorParams.Aquisition.TotalSamples = TotalSamples;
    sensorParams.Aquisition.GateNumber = GateNumber;
}

constexpr int DistributionFunctionCount = 5;

// "CCDF(Log)", "CCDF(Lin)", "CDF(Log)", "CDF(Lin)" or "PDF(Lin)" for 0..4;
// an empty text for any other index.
wxString DistributionFunctionName(int index);
// Index of one of the five names (exact spelling); 0 for any other text.
int DistributionFunctionIndex(const wxString& name);

class CStatistics
{
public:
    virtual ~CStatistics() = default;

    // Capture time in seconds used when no gate is selected. A channel's copy
    // is read by the threads that configure its sensor.
    CSharedValue<double> SampWinLen{0.0};
    CStatisticsSensorParams SensorParams;
};
