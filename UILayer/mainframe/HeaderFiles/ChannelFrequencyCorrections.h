// The corrections of a channel that depend on its frequency, brought up to
// date after the frequency changed.
#pragma once

class CChannelNode;
class CLLChannelManager;

// Offset: unless one value applies at all frequencies, the offset at the
// channel's frequency (from its offset data), limited to the sensor's
// allowed offset range (parameter (3,6)), becomes the offset in force and is
// sent (setting 8076). Gamma: while the correction is on and does not use
// the local pair at all frequencies, magnitude and phase at the frequency
// are sent (settings 8083 and 8084, each rounded to single precision). A
// frequency outside the range of a file in use is told the user, once per
// channel and file.
void ApplyFrequencyCorrections(CLLChannelManager& manager, CChannelNode& node);
