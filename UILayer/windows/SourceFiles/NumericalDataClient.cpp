/*
 * Keeps one atomic alarm flag per index, so that the flags can be set and polled from different
 * threads without a lock; indexes out of range are ignored.
 */
#include "NumericalDataClient.h"

INumericalDataClient::INumericalDataClient()
{
    for (std::atomic<bool>& flag : m_alarmFlags)
        flag.store(false);
}

bool INumericalDataClient::IsAnyAlarmSet() const
{
    for (const std::atomic<bool>& flag : m_alarmFlags)
        if (flag.load())
            return true;
    return false;
}

void INumericalDataClient::SetAlarmFlag(int index, bool value)
{
    if (index >= 0 && index < ALARM_FLAG_COUNT)
        m_alarmFlags[index].store(value);
}

void INumericalDataClient::ClearAlarmFlags()
{
    for (std::atomic<bool>& flag : m_alarmFlags)
        flag.store(false);
}
