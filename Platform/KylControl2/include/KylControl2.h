/* Sensor-driver library of the KYL power sensors on USB: the C functions the
 * measurement program calls, with the statuses, result types and callbacks
 * they exchange.
 *
 * Callbacks run on the library's own threads, never inside a call of the
 * caller and never while the library holds a lock that KylSendCommand,
 * KylGetData or KylCloseSensor need. Every command that KylSendCommand takes
 * (status 0) gets exactly one command-accepted callback, also when the sensor
 * rejects it (the error-occurred callback comes first); all answers of a
 * query are queued before its acceptance. Every queued result gets one
 * data-available callback; KylGetData moves the next result into the
 * sensor's current slot, which the typed getters read. No callback names a
 * handle after KylCloseSensor has returned for it, and none at all comes
 * after KylCloseDriver. Handles are never reused within a process. */
#ifndef KYLCONTROL2_H
#define KYLCONTROL2_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KYLCONTROL2_BUILDING)
#define KYL_API __attribute__((visibility("default")))
#else
#define KYL_API
#endif

typedef uint32_t KylStatus;

/* Statuses */
#define KYL_SUCCESS 0x00000000u
#define KYL_STATUS_FAILED 0xC0000001u
#define KYL_STATUS_DRIVER_NOT_OPEN 0xC0000003u
#define KYL_STATUS_INVALID_HANDLE 0xC0000008u
#define KYL_STATUS_NO_RESULT 0xC000000Au /* no result pending (KylGetData) */
#define KYL_STATUS_INVALID_PARAMETER 0xC000000Du
#define KYL_STATUS_NO_SUCH_DEVICE 0xC000000Eu
#define KYL_STATUS_DEVICE_REMOVED 0xC0000010u
#define KYL_STATUS_IN_USE 0xC0000022u /* held by another program (KylOpenSensor) */
#define KYL_STATUS_WRONG_RESULT_TYPE 0xC0000024u

/* Errors a sensor reports through the error-occurred callback */
#define KYL_ERROR_UNDEFINED_HEADER 0xD0000001u
#define KYL_ERROR_DATA_OUT_OF_RANGE 0xD0000002u
#define KYL_ERROR_ILLEGAL_PARAMETER 0xD0000003u
#define KYL_ERROR_ZEROING_FAILED 0xD0000004u
#define KYL_ERROR_QUEUE_OVERFLOW 0xD0000006u

/* Result types (KylGetData) and what reads them */
#define KYL_RESULT_BINARY 0           /* KylGetBinaryResultLength, KylGetBinaryResult */
#define KYL_RESULT_CHOICE 1           /* KylGetBitfieldResult: default choice bit, choice mask */
#define KYL_RESULT_BITFIELD 2         /* KylGetBitfieldResult */
#define KYL_RESULT_GROUP_MASK 3       /* KylGetBitfieldResult: supported parameters of the group */
#define KYL_RESULT_FLOAT_ARRAY 4      /* KylGetFloatArrayLength, KylGetFloatArray */
#define KYL_RESULT_REAL_RANGE 5       /* KylGetFloatResult: default, maximum, minimum */
#define KYL_RESULT_REAL_VALUE 6       /* KylGetFloatResult: value */
#define KYL_RESULT_FLOAT_TRIPLE 7     /* KylGetFloatResult: average, random sample or minimum, peak */
#define KYL_RESULT_INTEGER_RANGE 8    /* KylGetLongResult: default, maximum, minimum */
#define KYL_RESULT_INTEGER_VALUE 9    /* KylGetLongResult: value */
#define KYL_RESULT_TEXT 10            /* KylGetStringResult */
#define KYL_RESULT_AUX_FLOAT_ARRAYS 11 /* KylGetAuxFloatArrayLength, KylGetAuxFloatArray */

/* Device-list state word */
#define KYL_DEVICE_AVAILABLE 1

/* Sensor states (state-changed callback) */
#define KYL_STATE_IDLE 0
#define KYL_STATE_MEASURING 1
#define KYL_STATE_WAITING_FOR_TRIGGER 2
#define KYL_STATE_ZEROING 3

#define KYL_TEXT_SIZE 128 /* size of the name, type and serial buffers of KylGetDeviceInfo */

/* status: 0 when the sensor took the command, else the error it reported */
typedef void (*KylCommandAcceptedCallback)(int32_t sensorHandle, KylStatus status, void* context);
/* resultType: type of the result just queued */
typedef void (*KylDataAvailableCallback)(int32_t sensorHandle, int32_t resultType, void* context);
typedef void (*KylErrorOccurredCallback)(int32_t sensorHandle, KylStatus errorCode, void* context);
typedef void (*KylStateChangedCallback)(int32_t sensorHandle, int32_t state, void* context);
typedef void (*KylDeviceChangedCallback)(void* context);

KYL_API KylStatus KylOpenDriver(void);
KYL_API KylStatus KylCloseDriver(void);

KYL_API KylStatus KylSetNotifyCallbackCommandAccepted(KylCommandAcceptedCallback callback, void* context);
KYL_API KylStatus KylSetNotifyCallbackDataAvailable(KylDataAvailableCallback callback, void* context);
KYL_API KylStatus KylSetNotifyCallbackErrorOccurred(KylErrorOccurredCallback callback, void* context);
KYL_API KylStatus KylSetNotifyCallbackStateChanged(KylStateChangedCallback callback, void* context);
KYL_API KylStatus KylSetNotifyCallbackDeviceChanged(KylDeviceChangedCallback callback, void* context);

/* Takes a snapshot of the attached devices that the next calls read. */
KYL_API KylStatus KylLockDeviceList(void);
KYL_API KylStatus KylGetDeviceListLength(int32_t* count);
/* name, type and serial: buffers of KYL_TEXT_SIZE bytes; state: KYL_DEVICE_AVAILABLE when listed. */
KYL_API KylStatus KylGetDeviceInfo(int32_t index, char* name, char* type, char* serial, int32_t* state);
/* Writes at most maxChars characters and a terminating zero. */
KYL_API KylStatus KylGetResourceName(int32_t index, char* buffer, int32_t maxChars);

KYL_API KylStatus KylOpenSensor(const char* resourceName, int32_t* sensorHandle);
KYL_API KylStatus KylCloseSensor(int32_t sensorHandle);

/* Hands one command over; flags: reserved, 0. */
KYL_API KylStatus KylSendCommand(int32_t sensorHandle, const char* command, int32_t flags);

/* Moves the next result into the current slot; KYL_STATUS_NO_RESULT when none is queued. */
KYL_API KylStatus KylGetData(int32_t sensorHandle, int32_t* resultType, int32_t* group, int32_t* param);
KYL_API KylStatus KylGetFloatResult(int32_t sensorHandle, float* first, float* second, float* third);
KYL_API KylStatus KylGetLongResult(int32_t sensorHandle, int32_t* first, int32_t* second, int32_t* third);
KYL_API KylStatus KylGetBitfieldResult(int32_t sensorHandle, uint32_t* first, uint32_t* second, uint32_t* third);
/* With a null buffer: the length of the current text (0 when the current result is no text).
 * With a buffer: copies at most size - 1 characters and a terminating zero; returns a status. */
KYL_API KylStatus KylGetStringResult(int32_t sensorHandle, char* buffer, int32_t size);
KYL_API KylStatus KylGetBinaryResultLength(int32_t sensorHandle, int32_t* length);
KYL_API KylStatus KylGetBinaryResult(int32_t sensorHandle, void* buffer, int32_t size, int32_t* read);
KYL_API KylStatus KylGetFloatArrayLength(int32_t sensorHandle, int32_t* length);
KYL_API KylStatus KylGetFloatArray(int32_t sensorHandle, float* buffer, int32_t count, int32_t* read);
KYL_API KylStatus KylGetAuxFloatArrayLength(int32_t sensorHandle, int32_t* length);
KYL_API KylStatus KylGetAuxFloatArray(int32_t sensorHandle, float* first, float* second, float* third, int32_t count,
                                      int32_t* read);
/* Drops the current result. */
KYL_API KylStatus KylDiscardResult(int32_t sensorHandle);
/* Drops the current result and every queued one. */
KYL_API KylStatus KylEmptyAllBuffers(int32_t sensorHandle);
KYL_API KylStatus KylEmptyErrorQueue(int32_t sensorHandle);

/* Returns the length of the text of a status or error code. With a buffer, copies at most
 * size characters and a terminating zero when there is room for it. */
KYL_API int32_t KylGetErrorText(KylStatus code, char* buffer, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
