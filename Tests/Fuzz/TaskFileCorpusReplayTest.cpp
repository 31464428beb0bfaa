// Replays the task-file fuzzer's seed corpus (and the inputs that once
// failed) through the reader, under the sanitizers of the test build.
#include "TaskFileFuzzTarget.h"

#include "GlobalFrequencyGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(TaskFileCorpusReplayTest, EveryCorpusInputIsHandled)
{
    HvTest::CGlobalFrequencyGuard frequency;
    const std::filesystem::path corpus = std::filesystem::path(HVMEVA_SOURCE_DIR) / "Tests" / "Fuzz" / "corpus" / "task_file";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& file : std::filesystem::directory_iterator(corpus))
    {
        if (!file.is_regular_file())
            continue;
        std::ifstream stream(file.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(file.path().filename().string());
        TaskFileFuzz::RunTaskFileInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    EXPECT_GE(replayed, 7);
}
