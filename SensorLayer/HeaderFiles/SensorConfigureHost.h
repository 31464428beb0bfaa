// What the sensor configuration needs of the main window, without knowing
// it: the set-up-wide settings, the state of the measurement and of the
// user's hands, and where the outcome of a VISA zeroing goes. The main
// window (or a test) implements it and hands it to the channel manager's
// CLLSensorConfigure.
#pragma once

class CChannelNode;
class CGlobalConfig;

// The sensor-error store's code of a VISA sensor that does not answer (the
// VISA time-out status).
constexpr int SENSOR_MESSAGE_NOT_ANSWERING = static_cast<int>(0xBFFF0015u);
// The sensor-error store's code of a VISA sensor whose trace cannot be read
// (the program's own code, beside the driver's and VISA's).
constexpr int SENSOR_MESSAGE_DATA_UNREADABLE = static_cast<int>(0xBFFF1001u);

namespace HvZOR
{
class CMessageStorage;
}

class ISensorConfigureHost
{
public:
    virtual ~ISensorConfigureHost() = default;

    // The main window's set-up-wide settings (pulse measurement block, gate
    // table); null when there are none. GUI thread.
    virtual const CGlobalConfig* GetGlobalConfig() = 0;
    // The gate number (1..4) of the active measurement window when it is a
    // gated-average window with a gate chosen; 0 otherwise. GUI thread.
    virtual int GetActiveGatedWindowGate() = 0;

    // Read by the acquisition threads of VISA channels while they wait for
    // a result; an implementation answers from flags it keeps itself and
    // never calls the toolkit here.
    // Whether a measurement runs (the main window's measuring flag).
    virtual bool IsMeasuring() = 0;
    // While the left mouse button is held down or the trigger settings
    // dialog is open the trigger level is not read back from the sensor.
    virtual bool IsLeftMouseButtonDown() = 0;
    virtual bool IsTriggerDialogOpen() = 0;

    // The main window's first message store (sensor errors), or null. Any
    // thread: the store locks itself.
    virtual HvZOR::CMessageStorage* GetSensorErrorStore() = 0;

    // The acquisition thread of a VISA channel found that its sensor stopped
    // answering (false) or answers again (true); called once per change,
    // after the node's NotAnswering flag was set. Any thread: an
    // implementation queues what it shows to the GUI thread.
    virtual void ReportSensorAnswering(CChannelNode&, bool) {}
    // The acquisition thread of a VISA channel could not read the trace its
    // sensor sent (false), or reads one again (true); called once per
    // change, after the node's DataUnreadable flag was set. Any thread.
    virtual void ReportSensorDataReadable(CChannelNode&, bool) {}
};
