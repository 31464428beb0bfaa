/* Steering of the simulated sensors behind KylControl2, for tests only: the
 * measurement program never calls these. Sensors are named by serial number.
 *
 * The simulated bench is read from the environment variable HVKYL_SIM when
 * first needed: a list of "type:serial" entries (separated by commas,
 * semicolons or blanks), or "@path" naming a file with one sensor per line:
 *     KYL-18P:100001 firmware=15.12.0 pulse=-10 off=none noise=-50 period=1e-3 duty=0.25
 * (powers in dBm, "none" for no power; further keys: seed=N, inuse=1,
 * unplugged=1, holdopen=1) and lines "seed=N" and "speedup=X" for the whole bench;
 * the same lines may stand in HVKYL_SIM itself, separated by line breaks.
 * Without HVKYL_SIM there are two trace-capable family-P sensors; a text
 * that cannot be read, or names a type of no family (nor a boot or update
 * device), gives none, and standard error says where and why. */
#ifndef KYLSIMCONTROL_H
#define KYLSIMCONTROL_H

#include "KylControl2.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KylSimSignal
{
    double pulsePowerW; /* carrier power while the pulse is on */
    double offPowerW;   /* carrier power between pulses */
    double noisePowerW; /* mean power of the added white Gaussian noise */
    double periodS;     /* pulse period */
    double dutyCycle;   /* on-time / period, 0 to 1 (1: unmodulated carrier, 0: noise only) */
} KylSimSignal;

/* Closes the driver when it is open and rebuilds the bench from a
 * configuration in the HVKYL_SIM syntax (several lines: the file form);
 * null reads HVKYL_SIM again. Returns 0, or KYL_STATUS_INVALID_PARAMETER
 * for a configuration it cannot read (the bench is then empty, and standard
 * error says why). */
KYL_API KylStatus KylSimReset(const char* configuration);

/* Attaches a sensor (a new one, or again one that was unplugged, which then
 * starts from its power-on state); the device-changed callback follows. */
KYL_API KylStatus KylSimPlug(const char* type, const char* serial);
/* Detaches a sensor; its open handle then refuses commands. */
KYL_API KylStatus KylSimUnplug(const char* serial);
/* Marks a sensor as held by another program: opening it gives KYL_STATUS_IN_USE. */
KYL_API KylStatus KylSimSetInUse(const char* serial, int32_t inUse);

/* While held (1), KylOpenSensor of the sensor does not return: it waits
 * inside the driver until the hold is let go (0), also across a
 * KylCloseDriver, after which it fails. When an open starts to wait, the
 * file named by the environment variable HVKYL_SIM_HOLD_NOTICE (if set) is
 * made, for tests that run the program as another process. */
KYL_API KylStatus KylSimHoldOpen(const char* serial, int32_t hold);
/* How many KylOpenSensor calls wait in a hold now. */
KYL_API int32_t KylSimCountHeldOpens(void);
/* How many times KylCloseDriver was called while a KylOpenSensor was still
 * inside the driver, since the last KylSimReset: the caller closed the
 * driver under its own thread. */
KYL_API int32_t KylSimCountClosesDuringOpens(void);

/* Makes the sensor report an error (error-occurred callback, and its error queue). */
KYL_API KylStatus KylSimInjectError(const char* serial, KylStatus errorCode);
/* Makes the sensor report a state (state-changed callback). */
KYL_API KylStatus KylSimInjectState(const char* serial, int32_t state);
/* The next zeroing of the sensor fails (error KYL_ERROR_ZEROING_FAILED before its acceptance). */
KYL_API KylStatus KylSimFailNextZeroing(const char* serial);
/* The sensor answers "SYST:ERR?" with an error forever (1) or normally (0). */
KYL_API KylStatus KylSimSetEndlessErrors(const char* serial, int32_t endless);

KYL_API KylStatus KylSimSetSignal(const char* serial, const KylSimSignal* signal);
KYL_API KylStatus KylSimGetSignal(const char* serial, KylSimSignal* signal);

/* Sensor time runs this many times faster than real time (all sensors, zeroing included). */
KYL_API KylStatus KylSimSetSpeedUp(double factor);

/* The commands the sensor received, one per line, oldest first: the newest
 * KYL_SIM_COMMAND_LOG_LINES of them. Returns the text's length; copies at
 * most size - 1 characters and a terminating zero. */
#define KYL_SIM_COMMAND_LOG_LINES 4096
KYL_API int32_t KylSimGetCommandLog(const char* serial, char* buffer, int32_t size);
KYL_API KylStatus KylSimClearCommandLog(const char* serial);

#ifdef __cplusplus
}
#endif

#endif
