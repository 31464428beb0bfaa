// The main window's table of the four global gates, as the measurement
// set-up reads it. The main window registers its global configuration while
// it exists; everything here runs on the GUI thread.
#pragma once

class CGlobalConfig;
class CGateParams;

// Registers the configuration whose gates are read (null: none).
void SetGlobalGateTable(const CGlobalConfig* config);

// Gate 0..3 of the registered table; null for another index or without a table.
const CGateParams* GetGlobalGate(int gateIndex);

// Reads gate 0..3 (start s, length l, fence start f, fence length x; all
// counted from the trigger) as end = s + l, start = s, fence start = f and
// fence length = x. A gated window with no gate chosen passes -1: for an
// index outside 0..3, or without a table, the outputs stay as they are and
// the answer is false.
bool GetGlobalGateTimes(int gateIndex, double& end, double& start, double& fenceStart, double& fenceLength);
