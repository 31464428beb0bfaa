#include "AtomicFileWrite.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string ReadBytes(const wxString& path)
{
    std::ifstream file(path.utf8_str().data(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Writes the first piece, then fails as a full disk does.
long FailAfterFirstPiece(int descriptor, const void* data, std::size_t length)
{
    static bool pieceWritten = false;
    if (!pieceWritten)
    {
        pieceWritten = true;
        return static_cast<long>(::write(descriptor, data, length));
    }
    pieceWritten = false;
    errno = ENOSPC;
    return -1;
}

class AtomicFileWriteTest : public testing::Test
{
protected:
    void TearDown() override { SetFileChunkWriter(nullptr); }

    HvTest::CTempFolder m_folder;
};
} // namespace

TEST_F(AtomicFileWriteTest, WritesNewFilesAndReplacesOldOnesKeepingTheirMode)
{
    ASSERT_TRUE(m_folder.IsValid());
    const wxString path = m_folder.FileName("Aufgabe Ω.tsk");
    wxString reason;
    ASSERT_TRUE(WriteFileAtomically(path, "first", reason)) << reason;
    EXPECT_EQ("first", ReadBytes(path));
    ASSERT_EQ(0, ::chmod(path.utf8_str(), 0640));

    ASSERT_TRUE(WriteFileAtomically(path, "second, longer", reason)) << reason;
    EXPECT_EQ("second, longer", ReadBytes(path));
    struct stat info;
    ASSERT_EQ(0, ::stat(path.utf8_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(1u, m_folder.List().size());
}

TEST_F(AtomicFileWriteTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(m_folder.IsValid());
    const wxString path = m_folder.FileName("task.tsk");
    wxString reason;
    ASSERT_TRUE(WriteFileAtomically(path, "old content", reason));

    SetFileChunkWriter(&FailAfterFirstPiece);
    const std::string large(200 * 1024, 'n');
    EXPECT_FALSE(WriteFileAtomically(path, large, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ("old content", ReadBytes(path));
    ASSERT_EQ(1u, m_folder.List().size());
    EXPECT_EQ(wxS("task.tsk"), m_folder.List()[0]);

    reason.clear();
    EXPECT_FALSE(WriteFileAtomically(m_folder.FileName("missing/task.tsk"), "x", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(WriteFileAtomically(wxString::FromUTF8(m_folder.Path()) + wxS("/"), "x", reason));
    EXPECT_EQ(1u, m_folder.List().size());
}
