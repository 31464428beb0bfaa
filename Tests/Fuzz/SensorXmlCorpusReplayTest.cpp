// Replays the fuzzer's seed corpus (and the inputs that once failed) through
// the description reader, under the sanitizers of the test build.
#include "SensorXmlDescriptionFuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(SensorXmlCorpusReplayTest, EveryCorpusInputIsHandled)
{
    const std::filesystem::path corpus =
        std::filesystem::path(__FILE__).parent_path() / "corpus" / "sensor_xml";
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
        RunSensorXmlDescriptionInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
