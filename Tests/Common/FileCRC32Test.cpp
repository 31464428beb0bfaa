/*
 * Compares the CRC-32 of memory blocks with that of files holding the same bytes, written into a
 * temporary folder.
 */
#include "FileCRC32.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
void WriteBytes(const wxString& path, const std::string& bytes)
{
    // Binary mode prevents newline translation, which would change the checksum.
    std::ofstream file(path.utf8_str().data(), std::ios::binary);
    file << bytes;
}
} // namespace

TEST(FileCRC32Test, CheckValueOfTheStandardAndOfFilesAcrossBlocks)
{
    EXPECT_EQ(3421780262u, ComputeCRC32("123456789", 9));
    EXPECT_EQ(0u, ComputeCRC32("", 0));

    HvTest::CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteBytes(folder.FileName("check"), "123456789");
    EXPECT_EQ(3421780262u, ComputeFileCRC32(folder.FileName("check")));

    // Longer than one block of 4096 bytes, with every byte value.
    std::string bytes;
    // 7 is odd, so the low byte of i * 7 takes all 256 values in every 256 steps.
    for (int i = 0; i < 10000; ++i)
        bytes += static_cast<char>(i * 7);
    WriteBytes(folder.FileName("long"), bytes);
    EXPECT_EQ(ComputeCRC32(bytes.data(), bytes.size()), ComputeFileCRC32(folder.FileName("long")));

    WriteBytes(folder.FileName("empty"), "");
    EXPECT_EQ(0u, ComputeFileCRC32(folder.FileName("empty")));
    // A missing file gives the same 0 as an empty one.
    EXPECT_EQ(0u, ComputeFileCRC32(folder.FileName("missing")));
}
