// Keeps the common frequency inside the frequency range of every connected
// channel.
#pragma once

class CChannelNode;

// Walks the connected channels from the first: a frequency below a channel's
// minimum becomes the minimum, then one above its maximum becomes the
// maximum, so with ranges that do not overlap the last channel decides.
// True when the frequency changed.
bool ClampFrequencyToChannels(const CChannelNode* firstChannel, double& frequency);
