// The folder reports are written into: private to the user, below an
// absolute temporary folder, never one that someone else prepared.
#include "ReportWorkFolder.h"
#include "../ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using HvTest::CMemoryTempFolder;

namespace
{
// Sets the temporary-folder variables for the lifetime of the object.
class CTemporaryEnvironment
{
public:
    // A null argument removes the variable for the object's lifetime, which is not the same as
    // setting it to an empty text.
    CTemporaryEnvironment(const char* temp, const char* tmpdir, const char* tmp)
    {
        Set("TEMP", temp);
        Set("TMPDIR", tmpdir);
        Set("TMP", tmp);
    }
    ~CTemporaryEnvironment()
    {
        for (const auto& saved : m_saved)
        {
            // A variable that did not exist before is removed again rather than left behind empty.
            if (saved.wasSet)
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            else
                unsetenv(saved.name.c_str());
        }
    }

private:
    struct SSaved
    {
        std::string name;
        std::string value;
        bool wasSet;
    };
    void Set(const char* name, const char* value)
    {
        const char* previous = std::getenv(name);
        // The old value is copied into a string before setenv or unsetenv runs, as either may
        // invalidate the pointer getenv returned.
        m_saved.push_back({name, previous ? previous : "", previous != nullptr});
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<SSaved> m_saved;
};

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

mode_t ModeOf(const wxString& path)
{
    struct stat status;
    // lstat does not follow links, so a link is reported as a link and fails the S_ISDIR checks. A
    // path that cannot be read gives 0, which is neither a folder nor mode 0700.
    return lstat(path.utf8_str(), &status) == 0 ? status.st_mode : 0;
}

wxString NamedFolder(const CMemoryTempFolder& base)
{
    // For effective user id 1000 this is HvMevaReports-1000 below the base folder.
    return base.Path() + wxString::Format(wxS("/HvMevaReports-%u"), static_cast<unsigned>(geteuid()));
}
} // namespace

TEST(ReportWorkFolderTest, FolderIsPrivateBelowTheFirstAbsoluteTemporaryFolder)
{
    CMemoryTempFolder temp;
    CMemoryTempFolder tmpdir;
    CMemoryTempFolder tmp;
    // These strings have to outlive the table below, which holds only pointers into them.
    const std::string tempPath = Utf8(temp.Path());
    const std::string tmpdirPath = Utf8(tmpdir.Path());
    const std::string tmpPath = Utf8(tmp.Path());
    const std::string missing = tempPath + "/missing";
    const struct
    {
        const char* name;
        const char* temp;
        const char* tmpdir;
        const char* tmp;
        const CMemoryTempFolder* expected;
    } cases[] = {
        {"TEMP", tempPath.c_str(), tmpdirPath.c_str(), nullptr, &temp},
        {"relative TEMP", "c:/temp", tmpdirPath.c_str(), nullptr, &tmpdir},
        {"missing TEMP", missing.c_str(), tmpdirPath.c_str(), nullptr, &tmpdir},
        {"the toolkit's temporary folder", nullptr, nullptr, tmpPath.c_str(), &tmp},
    };
    const wxString workingDirectory = wxGetCwd();
    for (const auto& row : cases)
    {
        // Goes out of scope at the end of each round, so every row starts from the environment the
        // test was run with.
        CTemporaryEnvironment environment(row.temp, row.tmpdir, row.tmp);
        const wxString folder = GetReportWorkFolder();
        EXPECT_EQ(folder, NamedFolder(*row.expected)) << row.name;
        // The mask 07777 also covers the set-user, set-group and sticky bits, so none of those may
        // be set either.
        EXPECT_EQ(ModeOf(folder) & 07777, 0700u) << row.name;
        EXPECT_TRUE(S_ISDIR(ModeOf(folder))) << row.name;
    }
    // Taken as a relative path, "c:/temp" would have made a folder named "c:" in the working
    // directory.
    EXPECT_FALSE(wxDirExists(workingDirectory + wxS("/c:"))) << "nothing below the working directory";
}

TEST(ReportWorkFolderTest, FolderPreparedBySomeoneElseIsNotUsed)
{
    CMemoryTempFolder temp;
    CMemoryTempFolder elsewhere;
    const std::string tempPath = Utf8(temp.Path());
    CTemporaryEnvironment environment(tempPath.c_str(), nullptr, nullptr);
    const std::string named = Utf8(NamedFolder(temp));
    // Each one occupies the expected name differently: a folder with mode 0755, a link to another
    // folder, and a plain file. An ASSERT that fails in here leaves the lambda only, not the test.
    const std::function<void()> preparations[] = {
        [&] { ASSERT_EQ(mkdir(named.c_str(), 0755), 0) << "a folder others can read"; },
        [&] { ASSERT_EQ(symlink(Utf8(elsewhere.Path()).c_str(), named.c_str()), 0) << "a link elsewhere"; },
        [&] { HvTest::WriteFileBytes(wxString::FromUTF8(named), {1}); },
    };
    for (const auto& prepare : preparations)
    {
        prepare();
        const wxString folder = GetReportWorkFolder();
        EXPECT_NE(folder, wxString::FromUTF8(named));
        EXPECT_TRUE(folder.StartsWith(temp.Path() + wxS("/HvMevaReports-")));
        EXPECT_EQ(ModeOf(folder) & 07777, 0700u);
        EXPECT_TRUE(S_ISDIR(ModeOf(folder)));
        // Asked while the name is still occupied, so the replacement folder has to be remembered
        // and not made anew.
        EXPECT_EQ(GetReportWorkFolder(), folder) << "the same one for the rest of the run";
        // unlink removes the link or the file, rmdir the folder; the call that does not fit simply
        // fails. The name has to be free again, or the next mkdir or symlink would find it taken.
        unlink(named.c_str());
        rmdir(named.c_str());
    }
}
