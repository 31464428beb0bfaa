// Acquisition threads write parameter entries and channel settings while the
// GUI thread reads them. These tests run under ThreadSanitizer as well.
#include "SensorParamTable.h"
#include "SensorParamTestDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// The last average count sent by the second test is Iterations / 10 - 1, here 1999. It must stay
// at or above 1024, or the final check for the upper limit fails, so keep this at 10250 or more.
const int Iterations = 20000;
} // namespace

TEST(SensorParamTableConcurrencyTest, ReadersSeeEveryEntryAsOneWriterLeftIt)
{
    auto table = std::make_unique<CSensorParamTable>();
    // The array index is the group and the lowest bit is parameter 1. Both arrays keep that bit of
    // group 4 set, so (4,1) stays supported while (4,2) flips with each mask write.
    uint32_t masksA[5] = {0, 0, 0, 0, 0x1}; // (4,1) supported
    uint32_t masksB[5] = {0, 0, 0, 0, 0x3}; // (4,1) and (4,2) supported
    // Set before the threads start, because the reader expects (4,1) to be supported from its
    // first pass.
    table->SetGroupMasks(masksA, 5);
    std::atomic<bool> done{false};

    std::thread rangeWriter(
        [&]
        {
            for (int i = 0; i < Iterations; ++i)
            {
                // The arguments after the kind are default, maximum, minimum. The two writes
                // therefore leave 0.5 to 2 or 5 to 20, and a mixed pair such as 0.5 to 20 would
                // reveal a half-finished write.
                if (i % 2 == 0)
                    table->SetNumericRange(4, 1, SENSOR_PARAM_REAL_RANGE, 1.0f, 2.0f, 0.5f);
                else
                    table->SetRealRangeRaw(4, 1, SENSOR_PARAM_REAL_RANGE, 0.0f, 20.0f, 5.0f, "Ch1");
            }
        });
    std::thread maskWriter(
        [&]
        {
            for (int i = 0; i < Iterations; ++i)
                table->SetGroupMasks(i % 2 == 0 ? masksA : masksB, 5);
        });
    std::thread valueWriter(
        [&]
        {
            for (int i = 0; i < Iterations; ++i)
            {
                table->SetValue(8, 5, SENSOR_PARAM_REAL_VALUE, static_cast<float>(i), "Ch1");
                table->SetEnumRaw(9, 14, SENSOR_PARAM_ENUM, 0.0f, (i % 2 == 0) ? 0x3Fu : 0x1Fu);
            }
        });

    // A plain int is enough: one thread counts, and the main thread reads it after joining that
    // thread.
    int inconsistent = 0;
    std::thread guiReader(
        [&]
        {
            while (!done.load())
            {
                double minimum = 0.0;
                double maximum = 0.0;
                if (table->GetRangeG4P1(minimum, maximum))
                {
                    const bool first = minimum == 0.5 && maximum == 2.0;
                    const bool second = minimum == 5.0 && maximum == 20.0;
                    // The reader can run before the first range write, when the entry is supported
                    // but still holds zeros.
                    const bool unset = minimum == 0.0 && maximum == 0.0;
                    inconsistent += (first || second || unset) ? 0 : 1;
                }
                EXPECT_TRUE(table->IsSupported(4, 1));
                (void)table->IsSupported(4, 2);
                (void)table->IsTriggerSourceExt2Supported();
                (void)table->GetEntry(8, 5);
            }
        });

    rangeWriter.join();
    maskWriter.join();
    valueWriter.join();
    // Set after the writers have been joined, so the reader keeps running until the last write is
    // done.
    done.store(true);
    guiReader.join();
    EXPECT_EQ(inconsistent, 0);
    EXPECT_EQ(table->GetEntry(8, 5).m_currentValue, Iterations - 1);
}

TEST(SensorParamTableConcurrencyTest, ValueAnswersUpdateChannelSettingsWhileTheGuiReadsThem)
{
    // Two channels; each reports values naming itself and the other, so a
    // table calls into its own and into the other channel's table.
    auto first = std::make_unique<CFakeChannel>();
    auto second = std::make_unique<CFakeChannel>();
    CRecordingNotificationSink sink;
    CFakeChannelLookup lookup;
    lookup.Add("Ch1", *first);
    lookup.Add("Ch2", *second);
    for (CFakeChannel* channel : {first.get(), second.get()})
    {
        // Services and ranges are in place before a thread starts. The range 1 to 1024 is what the
        // reported counts are limited to.
        channel->Table().SetServices(&sink, &lookup);
        channel->Table().SetNumericRange(3, 1, SENSOR_PARAM_INT_RANGE, 4.0f, 1024.0f, 1.0f);
    }
    std::atomic<bool> done{false};

    // The count goes to the thread's own channel and the trigger level to the other one, so each
    // channel is written from both threads. The raw range write repeats the same limits, so it
    // competes with the limiting without changing its result.
    const auto acquisition = [&](CFakeChannel& own, const char* ownName, const char* otherName)
    {
        for (int i = 0; i < Iterations / 10; ++i)
        {
            own.Table().SetValue(3, 1, SENSOR_PARAM_INT_VALUE, static_cast<float>(i), ownName);
            own.Table().SetValue(9, 12, SENSOR_PARAM_REAL_VALUE, 1e-3f, otherName);
            own.Table().SetNumericRangeRaw(3, 1, SENSOR_PARAM_INT_RANGE, 0.0f, 1024.0f, 1.0f);
        }
    };
    std::thread firstAcquisition(acquisition, std::ref(*first), "Ch1", "Ch2");
    std::thread secondAcquisition(acquisition, std::ref(*second), "Ch2", "Ch1");
    std::thread gui(
        [&]
        {
            while (!done.load())
            {
                const int count = first->m_averageCount.load();
                // -1 is the fake channel's initial value. After that, the first reported 0 is
                // raised to 1 and larger counts stop at 1024.
                EXPECT_TRUE(count == -1 || (count >= 1 && count <= 1024)) << count;
                (void)second->m_triggerLevel.load();
                double minimum = 0.0;
                double maximum = 0.0;
                (void)second->Table().GetLevelRangeG9P12(minimum, maximum);
                (void)sink.Calls().size();
            }
        });

    firstAcquisition.join();
    secondAcquisition.join();
    done.store(true);
    gui.join();
    EXPECT_EQ(first->m_averageCount.load(), 1024);
    // This level was written by the second thread, which names Ch1 as its other channel.
    EXPECT_DOUBLE_EQ(first->m_triggerLevel.load(), 1e-3f);
    // Two threads with two notifying values per pass give 4 * 2000 = 8000 calls; the range write
    // adds none.
    EXPECT_EQ(sink.Calls().size(), static_cast<size_t>(4 * (Iterations / 10)));
}
