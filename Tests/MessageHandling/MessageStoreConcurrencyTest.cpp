#include "MessageStore.h"

#include "FakeMessageClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using HvZOR::CMessageStorage;
using HvZOR::SMessageInfo;

namespace
{
constexpr int kWriterCount = 6;
constexpr int kCodesPerWriter = 300;

wxString TextOf(int code, int sensorId)
{
    return wxString::Format("text %d/%d", code, sensorId);
}

std::vector<int> Codes(const CMessageStorage& store, int sensorId)
{
    wxArrayInt codes;
    store.GetMessageCodes(sensorId, codes);
    return std::vector<int>(codes.begin(), codes.end());
}

// Reads the store over and over until told to stop, and checks what every
// read must show whatever the writers are doing: no pair twice, and every
// copy with the texts it was added with.
void ReadUntilStopped(const CMessageStorage& store, const std::atomic<bool>& stop,
                      std::atomic<int>& inconsistencies)
{
    while (!stop.load())
    {
        for (int sensorId = 0; sensorId < kWriterCount; ++sensorId)
        {
            std::vector<int> codes = Codes(store, sensorId);
            std::sort(codes.begin(), codes.end());
            if (std::adjacent_find(codes.begin(), codes.end()) != codes.end())
                ++inconsistencies;
            if (!codes.empty())
            {
                const SMessageInfo info = store.GetMessageInfo(codes.back(), sensorId);
                // The entry may have been removed since the list was read.
                if (info.m_code != -1 && info.m_text != TextOf(codes.back(), sensorId))
                    ++inconsistencies;
            }
            store.IsSensorMessageAvailable(sensorId);
        }
        store.IsGlobalMessageAvailable();
    }
}
} // namespace

TEST(MessageStoreConcurrencyTest, ConcurrentAddRefreshAndRemoveLoseNothing)
{
    CMessageStorage store(HvTest::MakeFakeMessageClock());
    std::atomic<bool> stop{false};
    std::atomic<int> inconsistencies{0};
    std::thread reader(ReadUntilStopped, std::cref(store), std::cref(stop), std::ref(inconsistencies));

    // Each writer owns one sensor id: it adds all its codes, adds them again
    // (a refresh, which must not duplicate), then removes the odd ones.
    std::vector<std::thread> writers;
    for (int sensorId = 0; sensorId < kWriterCount; ++sensorId)
    {
        writers.emplace_back(
            [&store, sensorId]
            {
                for (int pass = 0; pass < 2; ++pass)
                {
                    for (int code = 0; code < kCodesPerWriter; ++code)
                        store.AddMessage(SMessageInfo(code, sensorId, "title", TextOf(code, sensorId), 0));
                }
                for (int code = 1; code < kCodesPerWriter; code += 2)
                    store.RemoveMessage(code, sensorId);
            });
    }
    for (std::thread& writer : writers)
        writer.join();
    stop.store(true);
    reader.join();

    EXPECT_EQ(inconsistencies.load(), 0);
    std::vector<int> expected;
    for (int code = 0; code < kCodesPerWriter; code += 2)
        expected.push_back(code);
    for (int sensorId = 0; sensorId < kWriterCount; ++sensorId)
    {
        EXPECT_EQ(Codes(store, sensorId), expected) << "sensor " << sensorId;
        EXPECT_EQ(store.GetMessageInfo(kCodesPerWriter - 2, sensorId).m_text,
                  TextOf(kCodesPerWriter - 2, sensorId));
    }
    wxArrayInt sensors;
    store.GetSessorIdsWithMessageCode(0, sensors);
    std::vector<int> sensorIds(sensors.begin(), sensors.end());
    std::sort(sensorIds.begin(), sensorIds.end());
    EXPECT_EQ(sensorIds, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(MessageStoreConcurrencyTest, BulkRemovalsOfOtherSensorsAndAgeingKeepFreshEntries)
{
    auto clock = HvTest::MakeFakeMessageClock();
    CMessageStorage store(clock);
    constexpr int kKeptSensors = kWriterCount / 2;

    // Sensors below kKeptSensors only add; the others add and repeatedly
    // clear all their messages. Meanwhile one thread ages the store with a
    // limit that no entry reaches, since the clock does not move.
    std::atomic<bool> stop{false};
    std::atomic<int> agedOut{0};
    std::thread ager(
        [&]
        {
            while (!stop.load())
            {
                if (store.RemoveOlderMessage(4000))
                    ++agedOut;
            }
        });
    std::vector<std::thread> writers;
    for (int sensorId = 0; sensorId < kWriterCount; ++sensorId)
    {
        writers.emplace_back(
            [&store, sensorId]
            {
                for (int code = 0; code < kCodesPerWriter; ++code)
                {
                    store.AddMessage(SMessageInfo(code, sensorId, "title", TextOf(code, sensorId), 0));
                    if (sensorId >= kKeptSensors && code % 10 == 9)
                        store.RemoveAllSensorMessages(sensorId);
                }
            });
    }
    for (std::thread& writer : writers)
        writer.join();
    stop.store(true);
    ager.join();

    EXPECT_EQ(agedOut.load(), 0);
    for (int sensorId = 0; sensorId < kWriterCount; ++sensorId)
    {
        const size_t expectedCount = sensorId < kKeptSensors ? kCodesPerWriter : 0;
        EXPECT_EQ(Codes(store, sensorId).size(), expectedCount) << "sensor " << sensorId;
    }

    // Four seconds later everything is due, whichever thread ages it.
    clock->Advance(4);
    std::vector<std::thread> agers;
    std::atomic<int> removals{0};
    for (int i = 0; i < 4; ++i)
    {
        agers.emplace_back(
            [&]
            {
                if (store.RemoveOlderMessage(4000))
                    ++removals;
            });
    }
    for (std::thread& thread : agers)
        thread.join();
    EXPECT_GE(removals.load(), 1);
    for (int sensorId = 0; sensorId < kWriterCount; ++sensorId)
        EXPECT_FALSE(store.IsSensorMessageAvailable(sensorId));
}
