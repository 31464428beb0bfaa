// Running statistics of one numeric display: minimum, maximum, mean,
// standard deviation and count of the values since the last restart.
#pragma once

struct SNumericStatistics
{
    // The count restarts at 1 after this many values (mean and deviation
    // restart from that value; minimum and maximum keep theirs).
    static constexpr int MAX_COUNT = 9999999;

    double SumOfSquares = 0.0;
    int Count = 0;
    double Minimum = 1.7e308;
    double Maximum = -1.7e308;
    double Mean = 0.0;
    double Deviation = 0.0;
    bool DeviationValid = false;

    void Reset() { *this = SNumericStatistics(); }
    // Adds a value. A logarithmic display gives the deviation in dB: half
    // the width of the band mean x (1 +- q), q = deviation / |mean|; for
    // q >= 0.226 it is not valid.
    void Add(double value, bool logarithmic);
    // Restarts with one value (or none).
    void Restart(bool hasValue, double value, bool logarithmic);

private:
    void UpdateDeviation(double value, bool logarithmic);
};
