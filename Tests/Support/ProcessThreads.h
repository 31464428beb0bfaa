// The threads of this process as the kernel lists them, and how often one of
// them woke up: a test finds the thread a worker started by the ids that
// were not there before, and counts the times it was put to sleep and woken
// again (its voluntary context switches) over an interval in which it had
// nothing to do.
#pragma once

#include <set>
#include <string>

namespace HvTest
{
using ThreadIds = std::set<std::string>;

// The ids of the process's threads now. The first thread a process creates
// may bring a helper thread of the runtime with it (ThreadSanitizer starts
// its background thread then), so one thread is created and joined before
// the first snapshot.
ThreadIds ProcessThreadIds();

// Threads running now that were not in the snapshot. A thread that is
// leaving (joined a moment ago) is waited for, up to half a second.
int ThreadsStartedSince(const ThreadIds& before);

// The one thread running now that was not in the snapshot; empty when there
// is none or more than one.
std::string ThreadStartedSince(const ThreadIds& before);

// How many times the thread has given up the processor to wait so far;
// -1 when it is gone.
long VoluntarySwitches(const std::string& threadId);

// Whether the thread sleeps in a wait now (its state "S").
bool IsThreadAsleep(const std::string& threadId);
} // namespace HvTest
