// Trigger settings of one channel. Field names are the keys of the task
// file's "TriggerConfig" block. The acquisition thread writes TriggerLevel
// from the sensor's answers while the GUI thread reads it, so the fields are
// shared values.
#pragma once

#include "SharedValue.h"

class CTriggerParams
{
public:
    // 0 internal, 1 external, 2 immediate, 5 second external input.
    CSharedValue<int> TriggerSource{0};
    // The sensor drives the trigger bus as master.
    CSharedValue<bool> TriggerMaster{false};
    // Port a master puts its trigger out on: 1 EXT, 5 EXT2.
    CSharedValue<int> TriggerMasterPort{1};
    // Sync output: 0 off, 1 EXT, 2 EXT2.
    CSharedValue<int> TriggerSync{0};
    // True: positive slope.
    CSharedValue<bool> TriggerSlope{true};
    CSharedValue<double> TriggerDelay{0.0}; // s
    // False: the sensor sets the level itself; true: level set by hand.
    CSharedValue<bool> TriggerMode{false};
    CSharedValue<double> TriggerLevel{0.0001};   // W
    CSharedValue<double> TriggerHoldoff{0.0};    // s
    CSharedValue<double> TriggerDropout{2.5e-8}; // s
    CSharedValue<double> TriggerHysteresis{0.5}; // dB
    // The channel's trigger settings are locked against change.
    CSharedValue<bool> TriggerLock{false};
};
