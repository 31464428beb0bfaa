// The VISA access layer used from several threads at once, and created on a
// worker thread (as the device merger may do).
#include "FakeVisaControl.h"
#include "RecordingMessageBoxes.h"
#include "SensorCommTestSupport.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using HvTest::CFakeVisa;

namespace
{
constexpr int THREAD_COUNT = 8;

template <typename Work> void RunOnThreadsTogether(Work work)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int index = 0; index < THREAD_COUNT; ++index)
    {
        threads.emplace_back(
            [&, index]()
            {
                while (!go.load())
                    std::this_thread::yield();
                work(index);
            });
    }
    go.store(true);
    for (std::thread& thread : threads)
        thread.join();
}
} // namespace

TEST(VisaLibraryConcurrencyTest, FirstUseOnManyThreadsBuildsOneLayerAndOneSensorList)
{
    CFakeVisa fake;
    std::vector<VisaLibrary*> layers(THREAD_COUNT);
    std::vector<VisaSensorList*> lists(THREAD_COUNT);
    RunOnThreadsTogether(
        [&](int index)
        {
            layers[index] = VisaLibrary::GetInstance();
            lists[index] = VisaSensorList::GetInstance();
        });
    EXPECT_TRUE(
        std::all_of(layers.begin(), layers.end(), [&](VisaLibrary* layer) { return layer == layers[0]; }));
    EXPECT_TRUE(
        std::all_of(lists.begin(), lists.end(), [&](VisaSensorList* list) { return list == lists[0]; }));
    EXPECT_TRUE(layers[0]->IsInitialized());
    const auto log = fake.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "viOpenDefaultRM"), 1);
}

TEST(VisaLibraryConcurrencyTest, SessionsOnSeveralThreadsKeepTheirOwnReplies)
{
    CFakeVisa fake;
    std::vector<std::string> resources;
    for (int index = 0; index < THREAD_COUNT; ++index)
    {
        resources.push_back("TCPIP0::127.0.0." + std::to_string(index + 2) + "::hislip0::INSTR");
        fake.AddDevice(resources.back());
        fake.SetReply(resources.back(), "SYST:INFO?", "Serial:" + std::to_string(index));
    }
    VisaLibrary* visa = VisaLibrary::GetInstance();
    std::atomic<int> mismatches{0};
    RunOnThreadsTogether(
        [&](int index)
        {
            VisaSession session = 0;
            if (!IsVisaSuccess(visa->Open(resources[index], 800, &session)))
            {
                ++mismatches;
                return;
            }
            visa->SetTimeout(session, 500);
            for (int round = 0; round < 50; ++round)
            {
                wxString reply = wxT("SYST:INFO?");
                if (!IsVisaSuccess(visa->Query(session, reply)) ||
                    reply != wxString::Format(wxT("Serial:%d"), index))
                    ++mismatches;
            }
            visa->Close(session);
        });
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(fake.OpenObjectCount(), 0);
}

// The device merger may make the layer: its failure reaches the sensor
// events' handler on the merger's thread, which shows nothing and is not held.
TEST(VisaLibraryConcurrencyTest, ResourceManagerFailureOnAWorkerReachesTheSensorEventsOnTheWorker)
{
    HvTest::CRecordingMessageBoxes boxes;
    HvTest::CRecordingSensorEventHandler events;
    VisaLibrary::AttachEventHandler(&events);
    CFakeVisa fake;
    fake.SetDefaultRM(static_cast<VisaStatus>(0xBFFF003Eu), 0);

    bool initialized = true;
    std::thread::id mergerId;
    std::thread merger(
        [&]()
        {
            mergerId = std::this_thread::get_id();
            initialized = VisaLibrary::GetInstance()->IsInitialized();
        });
    merger.join();
    VisaLibrary::DetachEventHandler();
    EXPECT_FALSE(initialized);
    const auto told = events.VisaFailures();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, wxT("Cannot initialize VISA Resource Manager"));
    EXPECT_EQ(told[0].thread, mergerId);
    EXPECT_TRUE(boxes.Boxes().empty());
}
