// The sleeps the program takes on purpose (a sensor given time to take a
// command, say), counted per thread: a benchmark reads how long the GUI
// thread slept on a path, and a test that a path sleeps not at all.
#pragma once

#include <chrono>

namespace CountedSleep
{
// Sleeps for the given time and adds it to the calling thread's total.
void For(std::chrono::milliseconds time);

// The time the calling thread has slept through For since it began.
std::chrono::nanoseconds ThisThreadTotal();

// How many sleeps the calling thread has taken through For since it began.
long ThisThreadCount();
} // namespace CountedSleep
