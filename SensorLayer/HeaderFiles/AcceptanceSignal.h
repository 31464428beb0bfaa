// The signal by which the driver's command-accepted callback releases the
// sender of a command: a counting semaphore that can also release, at once,
// every sender of an earlier binding of the sensor.
//
// A sender reads the generation before it hands the command to the driver
// and waits with it; rebinding or closing the sensor starts a new generation,
// which ends such a wait at once and drops acceptances still counted for the
// old binding. After Shutdown every wait returns at once.
//
// The driver accepts every command it took exactly once, in order. A wait
// that times out leaves that acceptance owed: when it arrives late it is
// dropped, so it never releases the sender of the next command early.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class CAcceptanceSignal
{
public:
    // One acceptance.
    void Post();
    uint64_t GetGeneration() const;
    // Takes one acceptance of this generation; false when the time ran out
    // (the acceptance is then owed), the generation changed or the signal was
    // shut down.
    bool Wait(uint64_t generation, std::chrono::milliseconds timeout);
    // A new generation: waiting senders return, counted acceptances are dropped.
    void Reset();
    void Shutdown();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    uint64_t m_generation = 0;
    unsigned m_pending = 0;
    // Acceptances of commands whose senders stopped waiting.
    unsigned m_late = 0;
    bool m_shutdown = false;
};
