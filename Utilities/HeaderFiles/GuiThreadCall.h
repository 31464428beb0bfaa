// Runs a piece of work on the GUI thread for a worker thread and waits for
// it. GTK may only be called on the GUI thread, so a worker that needs a
// window (a message box, above all) hands the work over instead.
#pragma once

#include <chrono>
#include <functional>

// Runs the work on the GUI thread and returns once it has run. On the GUI
// thread itself the work runs at once.
//
// Returns false, without ever running the work, when the GUI thread cannot be
// reached: there is no toolkit application, or the GUI thread did not take the
// work up within startLimit (it may be blocked waiting for the caller). Once
// the GUI thread has started the work, the caller waits for it however long it
// takes (a modal box waits for the user).
bool RunOnGuiThreadAndWait(const std::function<void()>& work, std::chrono::milliseconds startLimit);
