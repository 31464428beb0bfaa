// Replays every file of a fuzzer's seed corpus (Tests/Fuzz/corpus/<name>)
// through its input function, under the sanitizers of the test build.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace HvTest
{
inline void ReplayCorpus(const char* corpusName, void (*runInput)(const uint8_t*, size_t))
{
    const std::filesystem::path corpus =
        std::filesystem::path(__FILE__).parent_path() / "corpus" / corpusName;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& file : std::filesystem::directory_iterator(corpus))
    {
        if (!file.is_regular_file())
            continue;
        std::ifstream stream(file.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)),
                                      std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.path().filename().string());
        runInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
} // namespace HvTest
