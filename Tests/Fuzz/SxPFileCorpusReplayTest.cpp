// Replays the correction file fuzzer's seed corpus (and the inputs that once
// failed) through the reader, under the sanitizers of the test build; each
// input is also read from disk, which must give what reading it from memory
// gives.
#include "SxPFileFuzzTarget.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(SxPFileCorpusReplayTest, EveryCorpusInputIsHandledAlikeFromMemoryAndFromDisk)
{
    const std::filesystem::path corpus =
        std::filesystem::path(HVMEVA_SOURCE_DIR) / "Tests" / "Fuzz" / "corpus" / "sxp_file";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    HvTest::CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream stream(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        RunSxPFileInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

        for (const char* name : kSxPFuzzNames)
        {
            const wxString path = folder.Write(name, bytes);
            for (int valuesPerRow : kSxPFuzzValuesPerRow)
            {
                CSxPFile fromMemory(valuesPerRow, path);
                CSxPFile fromDisk(valuesPerRow, path);
                EXPECT_EQ(fromDisk.Load(), fromMemory.Load(bytes.data(), bytes.size()))
                    << name << valuesPerRow;
                EXPECT_EQ(fromDisk.GetRowCount(), fromMemory.GetRowCount());
            }
        }
        ++replayed;
    }
    EXPECT_GE(replayed, 10);
}
