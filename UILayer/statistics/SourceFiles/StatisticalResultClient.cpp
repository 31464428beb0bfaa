/*
 * Hands a result to the numerical client, if there is one, as a one-element array for its slot;
 * the last two values are dropped.
 */
#include "StatisticalResultClient.h"

#include "NumericalDataClient.h"

namespace HvZOR
{
void CStatisticalResultClientImpl::ReportResult(int slot, float value, float, float)
{
    const double values[1] = {static_cast<double>(value)};
    if (m_client)
        m_client->UpdateExtraData(values, 1, slot, 0);
}
} // namespace HvZOR
