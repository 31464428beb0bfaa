/*
 * Keeps one axis consistent: a reference value sits at a division position, and with the value per
 * division it fixes the range shown, clipped to the limits. Every setter stores its raw input
 * first, then normalises divisions and position before the range is computed, because the range
 * depends on both. SetLimits also works backwards and refits the scale to the clipped range.
 */
#include "AxisAttribute.h"

#include <climits>

void CAxisAttribute::NormaliseDivisionsAndPosition()
{
    // Zero becomes 10 and a negative count its magnitude; -INT_MIN does not fit in an int, hence
    // INT_MAX.
    if (m_divisions == 0)
        m_divisions = 10;
    else if (m_divisions < 0)
        m_divisions = m_divisions == INT_MIN ? INT_MAX : -m_divisions;
    if (m_position < 0)
        m_position = 0;
    else if (m_position > m_divisions)
        m_position = m_divisions;
}

void CAxisAttribute::ComputeClippedRange()
{
    m_rangeStart = m_referenceValue - m_position * m_valuePerDivision;
    m_rangeEnd = m_rangeStart + m_divisions * m_valuePerDivision;
    if (m_rangeStart < m_lowerLimit)
        m_rangeStart = m_lowerLimit;
    if (m_rangeEnd > m_upperLimit)
        m_rangeEnd = m_upperLimit;
}

void CAxisAttribute::UpdateRange()
{
    NormaliseDivisionsAndPosition();
    ComputeClippedRange();
}

void CAxisAttribute::SetScale(int position, double referenceValue, double valuePerDivision)
{
    m_position = position;
    m_referenceValue = referenceValue;
    m_valuePerDivision = valuePerDivision;
    UpdateRange();
}

void CAxisAttribute::SetFocusPoint(int position, double referenceValue)
{
    m_position = position;
    m_referenceValue = referenceValue;
    UpdateRange();
}

void CAxisAttribute::SetValPerDiv(double valuePerDivision)
{
    m_valuePerDivision = valuePerDivision;
    UpdateRange();
}

void CAxisAttribute::SetDivisions(int divisions)
{
    m_divisions = divisions;
    UpdateRange();
}

void CAxisAttribute::SetLimits(double lower, double upper)
{
    m_lowerLimit = lower;
    m_upperLimit = upper;
    NormaliseDivisionsAndPosition();
    ComputeClippedRange();
    // With reference 0 at position 5, 10 divisions of 10 and limits 0 to 100, the range -50 to 50
    // is clipped to 0 to 50, giving 5 per division and reference 25.
    m_valuePerDivision = (m_rangeEnd - m_rangeStart) / m_divisions;
    m_referenceValue = m_position * m_valuePerDivision + m_rangeStart;
}

void CAxisAttribute::GetFocusPoint(int& position, double& referenceValue) const
{
    position = m_position;
    referenceValue = m_referenceValue;
}

void CAxisAttribute::GetLimits(double& lower, double& upper) const
{
    lower = m_lowerLimit;
    upper = m_upperLimit;
}
