// Output files on a full disk: the failure is kept and told, the file is
// closed exactly once (a second close of the stream would free it twice),
// and what reached the disk stays.
#include "OutputFile.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

using namespace HvTest;

namespace
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(OutputFileTest, WritesFlushesAndClosesOnce)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    COutputFile file;
    EXPECT_TRUE(file.Close()); // nothing open
    ASSERT_TRUE(file.Open(folder.FileName("a.csv"), "wb"));
    EXPECT_FALSE(file.Open(folder.FileName("b.csv"), "wb")); // one at a time
    EXPECT_TRUE(file.Write("1;2\n", 4));
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(ReadAll(folder.File("a.csv")), "1;2\n");
    EXPECT_TRUE(file.Write("3;4\n", 4));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpened());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetError(), 0);
    EXPECT_TRUE(file.GetErrorText().empty());
    EXPECT_EQ(ReadAll(folder.File("a.csv")), "1;2\n3;4\n");

    // A folder that does not exist.
    EXPECT_FALSE(file.Open(folder.FileName("missing/c.csv"), "wb"));
    EXPECT_EQ(file.GetError(), ENOENT);
    EXPECT_FALSE(file.GetErrorText().empty());
}

TEST(OutputFileTest, FullDiskFailsAtFlushOrCloseAndKeepsWhatWasWritten)
{
    CSmallFileSystem disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";

    // Lines that reach the disk before it fills stay there.
    COutputFile kept;
    ASSERT_TRUE(kept.Open(disk.FileName("kept.csv"), "wb"));
    ASSERT_TRUE(kept.Write("first\n", 6));
    ASSERT_TRUE(kept.Flush());
    ASSERT_TRUE(disk.Fill());
    const std::string big(8192, 'y');
    kept.Write(big.data(), big.size());
    EXPECT_FALSE(kept.Close());
    EXPECT_EQ(kept.GetError(), ENOSPC);
    EXPECT_FALSE(kept.IsOpened());
    EXPECT_TRUE(kept.Close()); // closed once: nothing left to close
    EXPECT_EQ(ReadAll(disk.File("kept.csv")).substr(0, 6), "first\n");

    // Buffered bytes meet the full disk only when flushed or closed.
    struct SCase
    {
        const char* name;
        bool flush;
    };
    for (const SCase& c : {SCase{"at close", false}, SCase{"at flush", true}})
    {
        SCOPED_TRACE(c.name);
        COutputFile file;
        ASSERT_TRUE(file.Open(disk.FileName(std::string("f") + (c.flush ? "1" : "2")), "ab"));
        EXPECT_TRUE(file.Write("0;1\n", 4));
        if (c.flush)
        {
            EXPECT_FALSE(file.Flush());
        }
        EXPECT_FALSE(file.Close());
        EXPECT_EQ(file.GetError(), ENOSPC);
        EXPECT_FALSE(file.GetErrorText().empty());
        // The object can open a file again once the disk has room.
        disk.Empty();
        ASSERT_TRUE(file.Open(disk.FileName("again.csv"), "wb"));
        EXPECT_EQ(file.GetError(), 0);
        EXPECT_TRUE(file.Write("2;3\n", 4));
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadAll(disk.File("again.csv")), "2;3\n");
        ASSERT_TRUE(disk.Fill());
    }
}
