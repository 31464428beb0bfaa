// Replays the inputs of a fuzzer's seed corpus (a folder below
// Tests/Fuzz/corpus) through a function, naming each input in failures.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace HvTest
{
// Returns how many inputs were replayed.
inline int ReplayCorpus(const std::string& corpusName, const std::function<void(const uint8_t*, size_t)>& run)
{
    const std::filesystem::path corpus = std::filesystem::path(HVMEVA_SOURCE_DIR) / "Tests" / "Fuzz" / "corpus" / corpusName;
    EXPECT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    if (!std::filesystem::is_directory(corpus))
        return 0;
    int replayed = 0;
    for (const auto& file : std::filesystem::directory_iterator(corpus))
    {
        if (!file.is_regular_file())
            continue;
        std::ifstream stream(file.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.path().filename().string());
        run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    return replayed;
}
} // namespace HvTest
