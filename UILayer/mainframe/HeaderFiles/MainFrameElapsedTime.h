// The time base of snapshot lines: milliseconds since the main window was
// built (on the steady clock). Any thread.
#pragma once

unsigned long GetMainFrameElapsedMilliseconds();
