// The exported C functions of the driver.
#include "KylControl2.h"

#include "Driver.h"
#include "ErrorTexts.h"

#include <algorithm>
#include <cstring>

using KylSim::CDriver;

namespace
{
// Shared path of the calls that need an open sensor: it tells a closed driver from a bad handle,
// then runs call on the session. No driver lock is held during call, so a slow one does not block
// other sensors, and the local shared pointer keeps the session alive until it returns.
template <typename Call> KylStatus WithSession(std::int32_t handle, Call call)
{
    if (!CDriver::Instance().IsOpen())
        return KYL_STATUS_DRIVER_NOT_OPEN;
    // The driver may be closed between the two checks. Session then returns null and the caller
    // gets KYL_STATUS_INVALID_HANDLE instead of the driver status.
    const auto session = CDriver::Instance().Session(handle);
    if (!session)
        return KYL_STATUS_INVALID_HANDLE;
    return call(*session);
}

// Registers one of the notification callbacks together with its context.
template <typename Callback>
KylStatus SetNotifyCallback(Callback KylSim::CallbackSet::*slot, void* KylSim::CallbackSet::*contextSlot,
                            Callback callback, void* context)
{
    // Both members are written within one Update, so no delivery can pair a new callback with the
    // old context. The driver need not be open, but closing it clears what was registered.
    CDriver::Instance().Callbacks().Update(
        [&](KylSim::CallbackSet& set)
        {
            set.*slot = callback;
            set.*contextSlot = context;
        });
    return KYL_SUCCESS;
}

// Copies at most maxChars characters and a terminating zero.
void CopyText(const std::string& text, char* buffer, std::size_t maxChars)
{
    // The buffer needs room for maxChars + 1 characters. With maxChars 3, "100001" becomes "100"
    // and a zero in the fourth place.
    const std::size_t count = std::min(text.size(), maxChars);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}
} // namespace

extern "C" {

KYL_API KylStatus KylOpenDriver(void) { return CDriver::Instance().Open(); }

// Waits for the device thread to finish, unless called from that thread, so a device-changed
// callback must not wait for another thread that is closing the driver.
KYL_API KylStatus KylCloseDriver(void) { return CDriver::Instance().Close(); }

KYL_API KylStatus KylSetNotifyCallbackCommandAccepted(KylCommandAcceptedCallback callback, void* context)
{
    return SetNotifyCallback(&KylSim::CallbackSet::commandAccepted, &KylSim::CallbackSet::commandAcceptedContext,
                             callback, context);
}

KYL_API KylStatus KylSetNotifyCallbackDataAvailable(KylDataAvailableCallback callback, void* context)
{
    return SetNotifyCallback(&KylSim::CallbackSet::dataAvailable, &KylSim::CallbackSet::dataAvailableContext,
                             callback, context);
}

KYL_API KylStatus KylSetNotifyCallbackErrorOccurred(KylErrorOccurredCallback callback, void* context)
{
    return SetNotifyCallback(&KylSim::CallbackSet::errorOccurred, &KylSim::CallbackSet::errorOccurredContext,
                             callback, context);
}

KYL_API KylStatus KylSetNotifyCallbackStateChanged(KylStateChangedCallback callback, void* context)
{
    return SetNotifyCallback(&KylSim::CallbackSet::stateChanged, &KylSim::CallbackSet::stateChangedContext,
                             callback, context);
}

// The callback runs on the driver's device thread, one call at a time. It gets only its context,
// so the program has to lock and read the device list again to learn what changed. Null switches
// the reports off.
KYL_API KylStatus KylSetNotifyCallbackDeviceChanged(KylDeviceChangedCallback callback, void* context)
{
    return SetNotifyCallback(&KylSim::CallbackSet::deviceChanged, &KylSim::CallbackSet::deviceChangedContext,
                             callback, context);
}

// Must be called before the list is read: after KylOpenDriver the list is empty until this fills
// it.
KYL_API KylStatus KylLockDeviceList(void) { return CDriver::Instance().LockDeviceList(); }

KYL_API KylStatus KylGetDeviceListLength(int32_t* count) { return CDriver::Instance().GetDeviceListLength(count); }

// Each of the three text buffers must hold KYL_TEXT_SIZE characters, since no sizes are passed.
// Longer texts are cut to KYL_TEXT_SIZE - 1 characters and always terminated.
KYL_API KylStatus KylGetDeviceInfo(int32_t index, char* name, char* type, char* serial, int32_t* state)
{
    if (!name || !type || !serial || !state)
        return KYL_STATUS_INVALID_PARAMETER;
    // Read into a local copy first, so a bad index or a closed driver leaves the caller's buffers
    // untouched.
    KylSim::ListedDevice device;
    const KylStatus status = CDriver::Instance().GetDeviceInfo(index, device);
    if (status != KYL_SUCCESS)
        return status;
    CopyText(device.name, name, KYL_TEXT_SIZE - 1);
    CopyText(device.type, type, KYL_TEXT_SIZE - 1);
    CopyText(device.serial, serial, KYL_TEXT_SIZE - 1);
    *state = device.state;
    return KYL_SUCCESS;
}

// maxChars does not include the terminating zero, so the buffer must be one larger. With maxChars
// 0 it receives just the zero.
KYL_API KylStatus KylGetResourceName(int32_t index, char* buffer, int32_t maxChars)
{
    if (!buffer || maxChars < 0)
        return KYL_STATUS_INVALID_PARAMETER;
    KylSim::ListedDevice device;
    const KylStatus status = CDriver::Instance().GetDeviceInfo(index, device);
    if (status != KYL_SUCCESS)
        return status;
    CopyText(device.resource, buffer, static_cast<std::size_t>(maxChars));
    return KYL_SUCCESS;
}

// Does not return while the sensor is held, though other threads can still use the driver
// meanwhile. When both pointers are given, the handle is 0 after any failure.
KYL_API KylStatus KylOpenSensor(const char* resourceName, int32_t* sensorHandle)
{
    return CDriver::Instance().OpenSensor(resourceName, sensorHandle);
}

KYL_API KylStatus KylCloseSensor(int32_t sensorHandle) { return CDriver::Instance().CloseSensor(sensorHandle); }

KYL_API KylStatus KylSendCommand(int32_t sensorHandle, const char* command, int32_t flags)
{
    // Tested before the driver and the handle, so a null command gives
    // KYL_STATUS_INVALID_PARAMETER even on a closed driver.
    if (!command)
        return KYL_STATUS_INVALID_PARAMETER;
    return WithSession(sensorHandle, [&](KylSim::CSensorSession& session) { return session.SendCommand(command); });
}

// The output pointers go to the session as they are, here and in the result calls below; this
// layer does not check them.
KYL_API KylStatus KylGetData(int32_t sensorHandle, int32_t* resultType, int32_t* group, int32_t* param)
{
    return WithSession(sensorHandle,
                       [&](KylSim::CSensorSession& session) { return session.GetData(resultType, group, param); });
}

KYL_API KylStatus KylGetFloatResult(int32_t sensorHandle, float* first, float* second, float* third)
{
    return WithSession(sensorHandle,
                       [&](KylSim::CSensorSession& session) { return session.GetFloatResult(first, second, third); });
}

KYL_API KylStatus KylGetLongResult(int32_t sensorHandle, int32_t* first, int32_t* second, int32_t* third)
{
    return WithSession(sensorHandle,
                       [&](KylSim::CSensorSession& session) { return session.GetLongResult(first, second, third); });
}

KYL_API KylStatus KylGetBitfieldResult(int32_t sensorHandle, uint32_t* first, uint32_t* second, uint32_t* third)
{
    return WithSession(sensorHandle, [&](KylSim::CSensorSession& session)
                       { return session.GetBitfieldResult(first, second, third); });
}

KYL_API KylStatus KylGetStringResult(int32_t sensorHandle, char* buffer, int32_t size)
{
    // Does not go through WithSession, because without a session the answer depends on the buffer:
    // a null buffer asks for a length and must get 0, since a status code would be read as a
    // length. With a buffer, a closed driver also gives KYL_STATUS_INVALID_HANDLE.
    const auto session = CDriver::Instance().Session(sensorHandle);
    if (!session)
        return buffer ? KYL_STATUS_INVALID_HANDLE : 0u; // no text: length 0
    return session->GetStringResult(buffer, size);
}

KYL_API KylStatus KylGetBinaryResultLength(int32_t sensorHandle, int32_t* length)
{
    return WithSession(sensorHandle,
                       [&](KylSim::CSensorSession& session) { return session.GetBinaryResultLength(length); });
}

KYL_API KylStatus KylGetBinaryResult(int32_t sensorHandle, void* buffer, int32_t size, int32_t* read)
{
    return WithSession(sensorHandle,
                       [&](KylSim::CSensorSession& session) { return session.GetBinaryResult(buffer, size, read); });
}

KYL_API KylStatus KylGetFloatArrayLength(int32_t sensorHandle, int32_t* length)
{
    return WithSession(sensorHandle,
                       [&](KylSim::CSensorSession& session) { return session.GetFloatArrayLength(length); });
}

KYL_API KylStatus KylGetFloatArray(int32_t sensorHandle, float* buffer, int32_t count, int32_t* read)
{
    return WithSession(sensorHandle,
                       [&](KylSim::CSensorSession& session) { return session.GetFloatArray(buffer, count, read); });
}

KYL_API KylStatus KylGetAuxFloatArrayLength(int32_t sensorHandle, int32_t* length)
{
    return WithSession(sensorHandle,
                       [&](KylSim::CSensorSession& session) { return session.GetAuxFloatArrayLength(length); });
}

KYL_API KylStatus KylGetAuxFloatArray(int32_t sensorHandle, float* first, float* second, float* third, int32_t count,
                                      int32_t* read)
{
    return WithSession(sensorHandle, [&](KylSim::CSensorSession& session)
                       { return session.GetAuxFloatArray(first, second, third, count, read); });
}

KYL_API KylStatus KylDiscardResult(int32_t sensorHandle)
{
    return WithSession(sensorHandle, [](KylSim::CSensorSession& session) { return session.DiscardResult(); });
}

KYL_API KylStatus KylEmptyAllBuffers(int32_t sensorHandle)
{
    return WithSession(sensorHandle, [](KylSim::CSensorSession& session) { return session.EmptyAllBuffers(); });
}

KYL_API KylStatus KylEmptyErrorQueue(int32_t sensorHandle)
{
    return WithSession(sensorHandle, [](KylSim::CSensorSession& session) { return session.EmptyErrorQueue(); });
}

// Needs neither an open driver nor a handle, so it can also explain why opening failed.
KYL_API int32_t KylGetErrorText(KylStatus code, char* buffer, int32_t size)
{
    const std::string text = KylSim::ErrorText(code);
    // A null buffer or a size of 0 or less skips the copy, which lets a caller ask for the length
    // alone. The test also keeps a negative size from turning into a huge one in the cast below.
    if (buffer && size > 0)
    {
        const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size));
        std::memcpy(buffer, text.data(), count);
        if (count < static_cast<std::size_t>(size))
            buffer[count] = '\0';
    }
    // The full length of the text, not the number of characters copied: for KYL_SUCCESS it is 8,
    // the length of "No error", even with a size of 5. A caller can compare it with size to see
    // whether the text was cut.
    return static_cast<int32_t>(text.size());
}
} // extern "C"
