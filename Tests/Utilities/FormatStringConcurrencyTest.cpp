/*
 * Lets eight threads call FormatString at the same time and counts results that carry another
 * thread's number, counter or padding letter, as a shared buffer would produce.
 */
#include "FormatString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

TEST(FormatStringConcurrencyTest, ThreadsFormatAtOnceWithoutMixingResults)
{
    constexpr int threadCount = 8;
    constexpr int callsPerThread = 300;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [t, &mismatches]
            {
                const std::string padding(1100, static_cast<char>('a' + t));
                for (int i = 0; i < callsPerThread; ++i)
                {
                    const wxString text = FormatString(L"%d:%d:%s", t, i, padding);
                    const wxString expectedStart = wxString::Format(wxT("%d:%d:"), t, i);
                    // The full text would exceed 1100 characters, so 1022 is the length after
                    // cutting. The last character is then still padding and shows which thread
                    // wrote it.
                    if (text.length() != 1022 || !text.StartsWith(expectedStart) ||
                        text.Last() != wxUniChar(static_cast<char>('a' + t)))
                        ++mismatches;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}
