// One axis scale of a trace diagram: unit text, number of divisions, the
// reference (focus) point, the value per division and the shown range that
// follows from them, within fixed lower and upper limits.
//
// Every setter ends with the normalisation: the division count is made
// positive (negated; 0 becomes 10), the reference position is clamped to
// 0..divisions, the range start is reference value - position * value per
// division and the range end that start + divisions * value per division;
// then the start is raised to the lower limit and the end lowered to the
// upper limit, each on its own.
#pragma once

#include <wx/string.h>

class CAxisAttribute
{
public:
    CAxisAttribute() = default;
    CAxisAttribute(const CAxisAttribute&) = default;
    // Copies everything: unit, divisions, scale, range, stop flag, limits.
    CAxisAttribute& operator=(const CAxisAttribute&) = default;
    virtual ~CAxisAttribute() = default;

    // The normalisation step.
    void UpdateRange();
    void SetScale(int position, double referenceValue, double valuePerDivision);
    void SetFocusPoint(int position, double referenceValue);
    void SetValPerDiv(double valuePerDivision);
    // Stores the limits and fits the shown range into them: the range is
    // clipped to the limits, then the value per division becomes range /
    // divisions and the reference value follows its position. A range inside
    // the limits stays as it was.
    void SetLimits(double lower, double upper);

    void GetFocusPoint(int& position, double& referenceValue) const;
    int GetFocusPointPos() const { return m_position; }
    double GetFocusPointValue() const { return m_referenceValue; }
    double GetValPerDiv() const { return m_valuePerDivision; }
    void CopyValPerDiv(double& valuePerDivision) const { valuePerDivision = m_valuePerDivision; }
    double GetRangeStart() const { return m_rangeStart; }
    double GetRangeEnd() const { return m_rangeEnd; }
    void GetLimits(double& lower, double& upper) const;

    // Power axes: "dBm, dB", "Watt, 1", "dBuV, dB" or "1"; the time axis "s".
    const wxString& GetUnit() const { return m_unit; }
    void SetUnit(const wxString& unit) { m_unit = unit; }
    int GetDivisions() const { return m_divisions; }
    void SetDivisions(int divisions);
    // Stored and copied with the axis ("StopEnabled"); nothing reads it.
    bool IsStopEnabled() const { return m_stopEnabled; }
    void SetStopEnabled(bool enabled) { m_stopEnabled = enabled; }

private:
    void NormaliseDivisionsAndPosition();
    void ComputeClippedRange();

    wxString m_unit;
    int m_divisions = 10;
    bool m_stopEnabled = false;
    int m_position = 5;
    double m_referenceValue = 0.0;
    double m_valuePerDivision = 0.1;
    double m_rangeStart = -0.5;
    double m_rangeEnd = 0.5;
    double m_lowerLimit = -1e38;
    double m_upperLimit = 1e38;
};
