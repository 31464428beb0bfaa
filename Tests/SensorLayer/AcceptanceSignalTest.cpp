// The signal that releases the sender of a driver command once the driver
// has accepted it; the driver accepts each command it took exactly once.
#include "AcceptanceSignal.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(AcceptanceSignalTest, AnAcceptanceArrivingAfterTheWaitIsNotCountedForTheNextCommand)
{
    CAcceptanceSignal signal;
    const uint64_t generation = signal.GetGeneration();

    EXPECT_FALSE(signal.Wait(generation, 10ms)); // the first command's sender gives up
    signal.Post();                               // its acceptance, late
    EXPECT_FALSE(signal.Wait(generation, 10ms)); // the second command is not released by it
    signal.Post();                               // the second command's acceptance, late as well
    signal.Post();                               // the third command's
    EXPECT_TRUE(signal.Wait(generation, 10ms));
    EXPECT_FALSE(signal.Wait(generation, 10ms));
}

TEST(AcceptanceSignalTest, ANewBindingOwesNothingOfTheOldOne)
{
    CAcceptanceSignal signal;
    EXPECT_FALSE(signal.Wait(signal.GetGeneration(), 10ms));
    signal.Reset();
    // The old handle's acceptance never reaches the new binding; the first
    // acceptance now is the new command's own.
    signal.Post();
    EXPECT_TRUE(signal.Wait(signal.GetGeneration(), 10ms));
}
