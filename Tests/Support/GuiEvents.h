// Helpers for GUI tests: let queued events run, or wait for a condition
// while the GUI thread keeps serving its event queue.
#pragma once

#include <chrono>
#include <functional>

namespace HvTest
{
// Runs the pending events of the GUI thread once.
void DispatchPendingEvents();

// Serves GUI events until the condition holds or the time-out expires;
// returns the condition's last value.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Lets the display server's answers to what the toolkit asked so far (a
// frame's map or position among them) arrive and be served. Otherwise the
// map of a frame just shown can come after it is hidden again, and the
// toolkit takes it as shown once more.
void SettleDisplay();
} // namespace HvTest
