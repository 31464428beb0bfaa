// The exported steering functions of the simulated bench.
#include "KylSimControl.h"

#include "Driver.h"
#include "SimClock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using KylSim::CDriver;
using KylSim::CSensorSession;
using KylSim::CSimDevice;

namespace
{
bool Valid(const char* text) { return text && *text; }
} // namespace

extern "C" {

KYL_API KylStatus KylSimReset(const char* configuration) { return CDriver::Instance().Reset(configuration); }

KYL_API KylStatus KylSimPlug(const char* type, const char* serial)
{
    if (!Valid(type) || !Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().Plug(type, serial);
}

KYL_API KylStatus KylSimUnplug(const char* serial)
{
    if (!Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().Unplug(serial);
}

KYL_API KylStatus KylSimSetInUse(const char* serial, int32_t inUse)
{
    if (!Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().SetInUse(serial, inUse != 0);
}

KYL_API KylStatus KylSimHoldOpen(const char* serial, int32_t hold)
{
    if (!Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().HoldOpen(serial, hold != 0);
}

KYL_API int32_t KylSimCountHeldOpens(void) { return CDriver::Instance().HeldOpenCount(); }

KYL_API int32_t KylSimCountClosesDuringOpens(void) { return CDriver::Instance().ClosesDuringOpensCount(); }

KYL_API KylStatus KylSimInjectError(const char* serial, KylStatus errorCode)
{
    if (!Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().WithDevice(serial,
                                          [&](CSimDevice& device, CSensorSession* session)
                                          {
                                              {
                                                  std::lock_guard<std::mutex> lock(device.modelMutex);
                                                  device.model->PushError(
                                                      HvSim::SensorError{-300, errorCode, "Device-specific error"});
                                              }
                                              if (session)
                                                  session->InjectError(errorCode);
                                          });
}

KYL_API KylStatus KylSimInjectState(const char* serial, int32_t state)
{
    if (!Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().WithDevice(serial,
                                          [&](CSimDevice&, CSensorSession* session)
                                          {
                                              if (session)
                                                  session->InjectState(state);
                                          });
}

KYL_API KylStatus KylSimFailNextZeroing(const char* serial)
{
    if (!Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().WithDevice(serial,
                                          [](CSimDevice& device, CSensorSession*)
                                          {
                                              std::lock_guard<std::mutex> lock(device.modelMutex);
                                              device.model->SetFailNextZeroing(true);
                                          });
}

KYL_API KylStatus KylSimSetEndlessErrors(const char* serial, int32_t endless)
{
    if (!Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().WithDevice(serial,
                                          [&](CSimDevice& device, CSensorSession*)
                                          {
                                              std::lock_guard<std::mutex> lock(device.modelMutex);
                                              device.model->SetEndlessErrors(endless != 0);
                                          });
}

KYL_API KylStatus KylSimSetSignal(const char* serial, const KylSimSignal* signal)
{
    if (!Valid(serial) || !signal)
        return KYL_STATUS_INVALID_PARAMETER;
    const bool sound = signal->pulsePowerW >= 0.0 && signal->offPowerW >= 0.0 && signal->noisePowerW >= 0.0 &&
                       signal->periodS >= 0.0 && signal->dutyCycle >= 0.0 && signal->dutyCycle <= 1.0 &&
                       std::isfinite(signal->pulsePowerW + signal->offPowerW + signal->noisePowerW + signal->periodS);
    if (!sound)
        return KYL_STATUS_INVALID_PARAMETER;
    HvSim::SignalSettings settings;
    settings.pulsePowerW = signal->pulsePowerW;
    settings.offPowerW = signal->offPowerW;
    settings.noisePowerW = signal->noisePowerW;
    settings.periodS = signal->periodS;
    settings.dutyCycle = signal->dutyCycle;
    const double now = KylSim::CSimClock::Instance().Now();
    return CDriver::Instance().WithDevice(serial,
                                          [&](CSimDevice& device, CSensorSession* session)
                                          {
                                              {
                                                  std::lock_guard<std::mutex> lock(device.modelMutex);
                                                  device.configuration.signal = settings;
                                                  device.model->SetSignal(settings, now);
                                              }
                                              if (session)
                                                  session->Wake();
                                          });
}

KYL_API KylStatus KylSimGetSignal(const char* serial, KylSimSignal* signal)
{
    if (!Valid(serial) || !signal)
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().WithDevice(serial,
                                          [&](CSimDevice& device, CSensorSession*)
                                          {
                                              std::lock_guard<std::mutex> lock(device.modelMutex);
                                              const HvSim::SignalSettings& settings = device.model->Signal().Settings();
                                              signal->pulsePowerW = settings.pulsePowerW;
                                              signal->offPowerW = settings.offPowerW;
                                              signal->noisePowerW = settings.noisePowerW;
                                              signal->periodS = settings.periodS;
                                              signal->dutyCycle = settings.dutyCycle;
                                          });
}

KYL_API KylStatus KylSimSetSpeedUp(double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return KYL_STATUS_INVALID_PARAMETER;
    KylSim::CSimClock::Instance().SetSpeedUp(factor);
    CDriver::Instance().WakeAllSessions();
    return KYL_SUCCESS;
}

KYL_API int32_t KylSimGetCommandLog(const char* serial, char* buffer, int32_t size)
{
    if (!Valid(serial))
        return 0;
    std::string text;
    CDriver::Instance().WithDevice(serial,
                                   [&](CSimDevice& device, CSensorSession*)
                                   {
                                       std::lock_guard<std::mutex> lock(device.logMutex);
                                       for (const auto& line : device.commandLog)
                                           text += line + "\n";
                                   });
    if (buffer && size > 0)
    {
        const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<int32_t>(text.size());
}

KYL_API KylStatus KylSimClearCommandLog(const char* serial)
{
    if (!Valid(serial))
        return KYL_STATUS_INVALID_PARAMETER;
    return CDriver::Instance().WithDevice(serial,
                                          [](CSimDevice& device, CSensorSession*)
                                          {
                                              std::lock_guard<std::mutex> lock(device.logMutex);
                                              device.commandLog.clear();
                                          });
}
} // extern "C"
