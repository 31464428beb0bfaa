#include "UIValueFormatter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Formatters come and go on several threads at once, so the shared
// character list is built and freed again and again while other threads
// read it and convert values.
TEST(UIValueFormatterConcurrencyTest, SharedStateSurvivesFormattersOnManyThreads)
{
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 300;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back(
            [&failures]
            {
                for (int round = 0; round < ROUNDS; ++round)
                {
                    CUIValueFormatter formatter;
                    if (formatter.GetAcceptedCharacters().size() != 43)
                        ++failures;
                    wxString text;
                    formatter.FormatValueMilli("W", 0.0012346, text);
                    if (text != "1.235 mW")
                        ++failures;
                    double value = 0;
                    if (formatter.ParseValue("12 mW", value) || value != 0.012)
                        ++failures;
                    wxString number;
                    wxString unit;
                    formatter.NormalizeNumberText(" 1.5e+03 W", number, unit);
                    if (number != "1.5e3" || unit != "W")
                        ++failures;
                    // With this formatter alive the conversion is real.
                    if (CUIValueFormatter::ConvertUnit("%", "W", 5) != 0)
                        ++failures;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(CUIValueFormatter::ConvertUnit("%", "W", 5), 5);
}
