// Carries the average power that a statistics channel's acquisition thread
// reports to the window's data client, as a one-value row.
#pragma once

#include "MeasurementResultClient.h"

class INumericalDataClient;

namespace HvZOR
{
class CStatisticalResultClientImpl : public IMeasurementResultClient
{
public:
    explicit CStatisticalResultClientImpl(INumericalDataClient* client) : m_client(client) {}

    // Acquisition thread: UpdateExtraData({value}, 1, slot); the other two
    // values are not used.
    void ReportResult(int slot, float value, float second, float third) override;

private:
    INumericalDataClient* const m_client;
};
} // namespace HvZOR
