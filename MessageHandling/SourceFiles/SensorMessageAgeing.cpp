/*
 * Runs one ageing pass over three message stores: old errors expire, and a sensor whose waiting
 * state has stayed in staging for the full delay moves to the state store and is reported to the
 * caller.
 */
#include "SensorMessageAgeing.h"

#include "MessageStore.h"

#include <wx/dynarray.h>

namespace HvZOR
{
SSensorMessageRefresh RefreshSensorMessages(CMessageStorage& errors, CMessageStorage& states,
                                            CMessageStorage& staging)
{
    SSensorMessageRefresh result;
    result.ErrorsRemoved = errors.RemoveOlderMessage(SENSOR_ERROR_LIFETIME_MS);

    wxArrayInt waitingSensors;
    staging.GetSessorIdsWithMessageCode(SENSOR_STATE_WAITING_FOR_TRIGGER, waitingSensors);
    const std::int64_t now = staging.GetClockSeconds();
    for (const int sensorId : waitingSensors)
    {
        const SMessageInfo staged = staging.GetMessageInfo(SENSOR_STATE_WAITING_FOR_TRIGGER, sensorId);
        // A time ahead of now counts as too young.
        if (now - staged.m_time < TRIGGER_WAIT_DELAY_S)
            continue;
        // staged is a copy and outlives this removal; clearing the sensor's previous states lets
        // the waiting state replace them.
        staging.RemoveAllSensorMessages(sensorId);
        states.RemoveAllSensorMessages(sensorId);
        states.AddMessage(staged);
        result.PromotedSensorIds.push_back(sensorId);
    }
    return result;
}
} // namespace HvZOR
