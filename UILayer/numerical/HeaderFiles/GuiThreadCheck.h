// The numerical windows' check that their paint, layout and refresh paths
// run on the GUI thread (GTK may only be called there). A call from another
// thread is counted and reported as an assertion failure; tests read the
// count.
#pragma once

// True on the GUI thread; otherwise counts the call, asserts, and answers
// false (the caller then leaves the toolkit alone).
bool CheckGuiThread(const char* where);
// Calls that came from another thread since the program started.
int GetOffGuiThreadCallCount();
