// Output files on a full disk: the failure is kept and told, the file is
// closed exactly once (a second close of the stream would free it twice),
// and what reached the disk stays.
#include "OutputFile.h"
#include "MachineNeeds.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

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
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");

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

// A full disk met in the middle of a line: the file ends at its last whole
// line. A file that the object made and that holds no whole line goes; one
// that was there before keeps what it had.
TEST(OutputFileTest, FullDiskLeavesOnlyWholeLinesAndNoEmptyNewFile)
{
    CSmallFileSystem disk("size=64k");
    if (!disk.IsMounted())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    const std::string line = "25364.772,-12.345678\n";
    // More than the rest of a page of the disk, less than the buffer.
    std::string lines;
    while (lines.size() < 6000)
        lines += line;

    struct SCase
    {
        const char* name;
        const char* mode;
        std::string before; // content before the open; none when empty
        bool flush;
    };
    const SCase cases[] = {
        {"new file, lines meet the disk at flush", "wb", "", true},
        {"new file, lines meet the disk at close", "wb", "", false},
        {"appended to a file without a line end", "ab", "kept, no line end", true},
        {"appended to a file of lines", "ab", "1;2\n3;4\n", false},
    };
    int n = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = "f" + std::to_string(n++) + ".csv";
        if (!c.before.empty())
        {
            std::ofstream(disk.File(name), std::ios::binary) << c.before;
        }
        COutputFile file;
        ASSERT_TRUE(file.Open(disk.FileName(name), c.mode));
        ASSERT_TRUE(file.Write(line.data(), line.size()));
        ASSERT_TRUE(file.Flush());
        ASSERT_TRUE(disk.Fill());
        // Goes on into the rest of the file's last page, then meets the
        // full disk part way through a line.
        file.Write(lines.data(), lines.size());
        if (c.flush)
        {
            EXPECT_FALSE(file.Flush());
            EXPECT_FALSE(file.Write(line.data(), line.size())); // no more after a failure
        }
        EXPECT_FALSE(file.Close());
        EXPECT_EQ(file.GetError(), ENOSPC);
        const std::string text = ReadAll(disk.File(name));
        ASSERT_GE(text.size(), c.before.size() + line.size());
        EXPECT_EQ(text.substr(0, c.before.size()), c.before);
        const std::string added = text.substr(c.before.size());
        EXPECT_EQ(added.size() % line.size(), 0u) << added.size();
        EXPECT_EQ(added, lines.substr(0, added.size()));
        disk.Empty();
    }

    // Nothing reached the disk: a file the object made goes, an empty one
    // that was there before stays.
    std::ofstream(disk.File("empty.csv"), std::ios::binary).close();
    ASSERT_TRUE(disk.Fill());
    struct SGoneCase
    {
        const char* name;
        const char* mode;
        bool stays;
    };
    for (const SGoneCase& c : {SGoneCase{"new.csv", "ab", false}, SGoneCase{"new.csv", "wb", false},
                               SGoneCase{"empty.csv", "ab", true}, SGoneCase{"empty.csv", "wb", true}})
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.mode);
        COutputFile file;
        ASSERT_TRUE(file.Open(disk.FileName(c.name), c.mode));
        file.Write(line.data(), line.size());
        EXPECT_FALSE(file.Close());
        struct stat status = {};
        EXPECT_EQ(::stat(disk.File(c.name).c_str(), &status) == 0, c.stays);
    }
}
