#include "AtomicFileWrite.h"

#include "MachineNeeds.h"
#include "TempFolder.h"
#include "WithoutPermissionOverride.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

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

// Writes the first piece, then the program dies before the rename.
long DieAfterFirstPiece(int descriptor, const void* data, std::size_t length)
{
    const long written = static_cast<long>(::write(descriptor, data, length));
    ::fsync(descriptor);
    ::raise(SIGKILL);
    return written;
}

// Saves the bytes to the path in a child process that is killed half-way
// through its write; true when it died so.
bool SaveKilledHalfway(const wxString& path, bool namedOnly)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        SetNamedTemporaryFilesOnly(namedOnly);
        SetFileChunkWriter(&DieAfterFirstPiece);
        wxString reason;
        WriteFileAtomically(path, std::string(200 * 1024, 'k'), reason);
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

// Every name in the folder (files, links, folders, hidden ones), sorted.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* entries = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(entries))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        ::closedir(entries);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// How often the refusing linker below was asked.
std::atomic<int> g_refusedLinks{0};

// A kernel before 6.10 without /proc: the link through /proc/self/fd finds
// no such file, and the link of the descriptor itself (AT_EMPTY_PATH) is
// refused to a process that may not read every file, also with ENOENT.
int RefuseLink(int, const char*, int, const char*, int)
{
    ++g_refusedLinks;
    errno = ENOENT;
    return -1;
}

// A link refused outright.
int ForbidLink(int, const char*, int, const char*, int)
{
    ++g_refusedLinks;
    errno = EPERM;
    return -1;
}

// Whether the process may give the file to another owner (root may).
bool MayGiveAway(const wxString& path, uid_t owner, gid_t group)
{
    return ::chown(path.utf8_str(), owner, group) == 0;
}

mode_t ModeOf(const wxString& path)
{
    struct stat info;
    return ::stat(path.utf8_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool IsLink(const wxString& path)
{
    struct stat info;
    return ::lstat(path.utf8_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Sets the process's umask for its lifetime.
class CUmask
{
public:
    explicit CUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~CUmask() { ::umask(m_old); }
    CUmask(const CUmask&) = delete;
    CUmask& operator=(const CUmask&) = delete;

private:
    mode_t m_old;
};

class AtomicFileWriteTest : public testing::Test
{
protected:
    void TearDown() override
    {
        SetFileChunkWriter(nullptr);
        SetFileLinker(nullptr);
        SetNamedTemporaryFilesOnly(false);
    }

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

// Each case runs with the unnamed temporary file the file system offers and
// with the named one used where it offers none.
class AtomicFileWriteBothWaysTest : public AtomicFileWriteTest, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override { SetNamedTemporaryFilesOnly(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(TemporaryFile, AtomicFileWriteBothWaysTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "Named" : "Unnamed"); });

TEST_P(AtomicFileWriteBothWaysTest, ALinkIsWrittenThroughAndStaysALink)
{
    ASSERT_TRUE(m_folder.IsValid());
    ASSERT_EQ(0, ::mkdir(m_folder.File("data").c_str(), 0755));
    const wxString target = m_folder.Write("data/run 1.csv", "old data");
    ASSERT_EQ(0, ::symlink("data/run 1.csv", m_folder.File("latest.csv").c_str()));
    // A chain: a link by full path to the link relative to its folder.
    ASSERT_EQ(0,
              ::symlink((m_folder.Path() + "/latest.csv").c_str(), m_folder.File("data/newest.csv").c_str()));

    wxString reason;
    ASSERT_TRUE(WriteFileAtomically(m_folder.FileName("latest.csv"), "new data", reason)) << reason;
    EXPECT_TRUE(IsLink(m_folder.FileName("latest.csv")));
    EXPECT_EQ("new data", ReadBytes(target));
    ASSERT_TRUE(WriteFileAtomically(m_folder.FileName("data/newest.csv"), "newer data", reason)) << reason;
    EXPECT_TRUE(IsLink(m_folder.FileName("data/newest.csv")));
    EXPECT_TRUE(IsLink(m_folder.FileName("latest.csv")));
    EXPECT_EQ("newer data", ReadBytes(target));

    // A link whose file is not there yet makes it where the link points.
    ASSERT_EQ(0, ::symlink("data/run 2.csv", m_folder.File("next.csv").c_str()));
    ASSERT_TRUE(WriteFileAtomically(m_folder.FileName("next.csv"), "second run", reason)) << reason;
    EXPECT_TRUE(IsLink(m_folder.FileName("next.csv")));
    EXPECT_EQ("second run", ReadBytes(m_folder.FileName("data/run 2.csv")));

    // A chain without end is refused with the system's reason.
    ASSERT_EQ(0, ::symlink("loop-b", m_folder.File("loop-a").c_str()));
    ASSERT_EQ(0, ::symlink("loop-a", m_folder.File("loop-b").c_str()));
    reason.clear();
    EXPECT_FALSE(WriteFileAtomically(m_folder.FileName("loop-a"), "x", reason));
    EXPECT_EQ(wxSysErrorMsgStr(ELOOP), reason);

    // No temporary file stays.
    EXPECT_EQ((std::vector<std::string>{"data", "latest.csv", "loop-a", "loop-b", "next.csv"}),
              NamesIn(m_folder.Path()));
    EXPECT_EQ((std::vector<std::string>{"newest.csv", "run 1.csv", "run 2.csv"}),
              NamesIn(m_folder.File("data")));
}

TEST_P(AtomicFileWriteBothWaysTest, ANewFileTakesTheUmask)
{
    ASSERT_TRUE(m_folder.IsValid());
    const struct
    {
        mode_t umask;
        mode_t mode;
    } cases[] = {{077, 0600}, {022, 0644}, {002, 0664}, {027, 0640}};
    for (const auto& entry : cases)
    {
        const wxString path = m_folder.FileName("new-" + std::to_string(entry.umask) + ".csv");
        wxString reason;
        {
            const CUmask mask(entry.umask);
            ASSERT_TRUE(WriteFileAtomically(path, "bytes", reason)) << reason;
        }
        EXPECT_EQ(entry.mode, ModeOf(path)) << "umask 0" << std::oct << entry.umask;
    }
}

TEST_P(AtomicFileWriteBothWaysTest, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    ASSERT_TRUE(m_folder.IsValid());
    const wxString path = m_folder.Write("shared.tsk", "old");
    if (!MayGiveAway(path, 4321, 8765))
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::OwnerChange, "chown to 4321:8765 was refused");
    ASSERT_EQ(0, ::chmod(path.utf8_str(), 0664));
    wxString reason;
    ASSERT_TRUE(WriteFileAtomically(path, "new", reason)) << reason;
    struct stat info;
    ASSERT_EQ(0, ::stat(path.utf8_str(), &info));
    EXPECT_EQ(4321u, info.st_uid);
    EXPECT_EQ(8765u, info.st_gid);
    EXPECT_EQ(0664u, info.st_mode & 07777);
    EXPECT_EQ("new", ReadBytes(path));
}

// A set-user-ID or set-group-ID bit grants its owner's or group's rights:
// on a file that could not be given back to them it would grant ours.
TEST_P(AtomicFileWriteBothWaysTest, AReplacedFileWhoseOwnerCannotBeKeptLosesItsSetIdBits)
{
    ASSERT_TRUE(m_folder.IsValid());
    const struct
    {
        const char* name;
        bool otherOwner;
        bool otherGroup;
        mode_t expected;
    } cases[] = {
        {"own.tsk", false, false, 06755},
        {"other-group.tsk", false, true, 04755},
        {"other-owner.tsk", true, true, 0755},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        const wxString path = m_folder.Write(entry.name, "old");
        if ((entry.otherOwner || entry.otherGroup) &&
            !MayGiveAway(path, entry.otherOwner ? 4321 : ::geteuid(), entry.otherGroup ? 8765 : ::getegid()))
            HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::OwnerChange, "chown to 4321:8765 was refused");
        ASSERT_EQ(0, ::chmod(path.utf8_str(), 06755));
        struct stat before;
        ASSERT_EQ(0, ::stat(path.utf8_str(), &before));
        ASSERT_EQ(06755u, before.st_mode & 07777) << "the file system keeps no set-id bits";

        // Saved as a process that may not give files away: the new file
        // stays ours.
        bool saved = false;
        wxString reason;
        ASSERT_TRUE(HvTest::RunWithoutCapabilities({CAP_CHOWN}, [&]
                                                   { saved = WriteFileAtomically(path, "new", reason); }));
        ASSERT_TRUE(saved) << reason;
        EXPECT_EQ("new", ReadBytes(path));
        struct stat after;
        ASSERT_EQ(0, ::stat(path.utf8_str(), &after));
        EXPECT_EQ(entry.expected, after.st_mode & 07777) << std::oct << (after.st_mode & 07777);
        EXPECT_EQ(entry.otherOwner ? ::geteuid() : before.st_uid, after.st_uid);
    }
}

// Where the unnamed temporary file is made but cannot be linked into the
// folder, the save goes on with a named one instead of failing.
TEST_F(AtomicFileWriteTest, AnUnnamedTemporaryWhoseLinkIsRefusedGivesWayToANamedOne)
{
    ASSERT_TRUE(m_folder.IsValid());
    const wxString replaced = m_folder.Write("task.tsk", "old");
    ASSERT_EQ(0, ::chmod(replaced.utf8_str(), 0640));
    for (const FileLinker linker : {&RefuseLink, &ForbidLink})
    {
        SetFileLinker(linker);
        g_refusedLinks = 0;
        wxString reason;
        ASSERT_TRUE(WriteFileAtomically(replaced, "replaced", reason)) << reason;
        ASSERT_TRUE(WriteFileAtomically(m_folder.FileName("new.csv"), "made", reason)) << reason;
        EXPECT_GT(g_refusedLinks.load(), 0) << "no unnamed temporary file was tried";
        EXPECT_EQ("replaced", ReadBytes(replaced));
        EXPECT_EQ(0640u, ModeOf(replaced));
        EXPECT_EQ("made", ReadBytes(m_folder.FileName("new.csv")));
        EXPECT_EQ((std::vector<std::string>{"new.csv", "task.tsk"}), NamesIn(m_folder.Path()));
        ASSERT_EQ(0, ::unlink(m_folder.File("new.csv").c_str()));
    }

    // A write that fails (a full disk) fails the save as before: the named
    // file would meet the same disk.
    SetFileLinker(&RefuseLink);
    SetFileChunkWriter(&FailAfterFirstPiece);
    g_refusedLinks = 0;
    wxString reason;
    EXPECT_FALSE(WriteFileAtomically(replaced, std::string(200 * 1024, 'n'), reason));
    EXPECT_EQ(wxSysErrorMsgStr(ENOSPC), reason);
    EXPECT_EQ(0, g_refusedLinks.load());
    EXPECT_EQ("replaced", ReadBytes(replaced));
    EXPECT_EQ(std::vector<std::string>{"task.tsk"}, NamesIn(m_folder.Path()));
}

TEST_P(AtomicFileWriteBothWaysTest, TheLongestNameTheFileSystemTakesIsSaved)
{
    ASSERT_TRUE(m_folder.IsValid());
    for (const std::size_t length : {248u, 255u})
    {
        const std::string name = std::string(length - 4, 'n') + ".tsk";
        const wxString path = m_folder.FileName(name);
        m_folder.Write(name, "opened");
        ASSERT_EQ("opened", ReadBytes(path)) << "the file system takes " << length << " bytes";
        wxString reason;
        EXPECT_TRUE(WriteFileAtomically(path, "saved back", reason)) << length << ": " << reason;
        EXPECT_EQ("saved back", ReadBytes(path));
    }
    EXPECT_EQ(2u, m_folder.List().size());
}

TEST_P(AtomicFileWriteBothWaysTest, AFileTheUserMayNotWriteIsNotReplaced)
{
    ASSERT_TRUE(m_folder.IsValid());
    const wxString path = m_folder.Write("finished.tsk", "kept as it is");
    ASSERT_EQ(0, ::chmod(path.utf8_str(), 0444));
    ASSERT_EQ(0, ::symlink("finished.tsk", m_folder.File("link.tsk").c_str()));

    bool mayReplace = true;
    bool writtenDirectly = true;
    bool writtenThroughLink = true;
    wxString checkReason;
    wxString reason;
    wxString linkReason;
    ASSERT_TRUE(HvTest::RunWithoutPermissionOverride(
        [&]
        {
            mayReplace = MayReplaceFile(path, checkReason);
            writtenDirectly = WriteFileAtomically(path, "replaced", reason);
            writtenThroughLink = WriteFileAtomically(m_folder.FileName("link.tsk"), "replaced", linkReason);
        }));
    EXPECT_FALSE(mayReplace);
    EXPECT_FALSE(writtenDirectly);
    EXPECT_FALSE(writtenThroughLink);
    for (const wxString& text : {checkReason, reason, linkReason})
        EXPECT_EQ(wxSysErrorMsgStr(EACCES), text);
    EXPECT_EQ("kept as it is", ReadBytes(path));
    EXPECT_EQ(0444u, ModeOf(path));
    EXPECT_EQ((std::vector<std::string>{"finished.tsk", "link.tsk"}), NamesIn(m_folder.Path()));

    // A new name in the same folder is still free to write.
    wxString newReason;
    EXPECT_TRUE(MayReplaceFile(m_folder.FileName("copy.tsk"), newReason));
}

TEST_F(AtomicFileWriteTest, ASaveKilledBeforeItsRenameLeavesNothingTheNextSaveKeeps)
{
    ASSERT_TRUE(m_folder.IsValid());
    const wxString path = m_folder.Write("task.tsk", "before the crash");

    // An unnamed temporary file goes with the process.
    ASSERT_TRUE(SaveKilledHalfway(path, false));
    EXPECT_EQ("before the crash", ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"task.tsk"}, NamesIn(m_folder.Path()));

    // A named one stays until a later save in the folder finds it stale.
    ASSERT_TRUE(SaveKilledHalfway(path, true));
    EXPECT_EQ("before the crash", ReadBytes(path));
    const std::vector<std::string> afterCrash = NamesIn(m_folder.Path());
    ASSERT_EQ(2u, afterCrash.size());
    EXPECT_EQ(0u, afterCrash[0].find(".hvmeva~")) << afterCrash[0];
    const std::string leftOverPath = m_folder.File(afterCrash[0]);

    // The user's own files that look alike, and a temporary file as fresh as
    // another save's now, are not the sweep's.
    m_folder.Write(".hvmeva~notes.txt", "user");
    m_folder.Write("hvmeva~ABCDEF", "user");
    m_folder.Write(".hvmeva~Fresh1", "another save's");
    const std::time_t old = std::time(nullptr) - StaleTemporaryFileSeconds - 60;
    const utimbuf times{old, old};
    for (const std::string& name :
         {leftOverPath, m_folder.File(".hvmeva~notes.txt"), m_folder.File("hvmeva~ABCDEF")})
        ASSERT_EQ(0, ::utime(name.c_str(), &times));

    wxString reason;
    ASSERT_TRUE(WriteFileAtomically(path, "after the crash", reason)) << reason;
    EXPECT_EQ("after the crash", ReadBytes(path));
    EXPECT_EQ((std::vector<std::string>{".hvmeva~Fresh1", ".hvmeva~notes.txt", "hvmeva~ABCDEF", "task.tsk"}),
              NamesIn(m_folder.Path()));
}
