// Folders made with their parents: which part of the path stops one, and
// why, told in the user's words, without the toolkit's own complaint.
#include "FolderCreation.h"
#include "LoggedComplaints.h"
#include "MachineNeeds.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"
#include "WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cerrno>
#include <sys/stat.h>

using namespace HvTest;

TEST(FolderCreationTest, MakesEveryMissingPartAndNamesWhatStopsIt)
{
    CTempFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.Write("file", "x");
    ASSERT_EQ(mkdir(folder.File("locked").c_str(), 0555), 0);
    CLoggedComplaints log;

    // Made with its parents; an existing folder is as good, with or without
    // a separator at its end.
    const wxString deep = folder.FileName("a//b/c/");
    EXPECT_TRUE(MakeFolderPath(deep, 0777));
    EXPECT_TRUE(wxDirExists(folder.FileName("a/b/c")));
    EXPECT_TRUE(MakeFolderPath(folder.FileName("a/b"), 0777));

    struct SCase
    {
        const char* what;
        std::string wanted;
        std::string blocking;
        int error;
    };
    const SCase cases[] = {
        {"the folder is a file", "file", "file", EEXIST},
        {"a parent is a file", "file/MEVA/TaskFiles/", "file", EEXIST},
        {"a parent may not be written", "locked/MEVA", "locked/MEVA", EACCES},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SFolderFailure failure;
        bool made = true;
        // Root writes anywhere: the folders are made on a thread without
        // that power.
        ASSERT_TRUE(RunWithoutPermissionOverride(
            [&] { made = MakeFolderPath(folder.FileName(c.wanted), 0777, &failure); }));
        EXPECT_FALSE(made);
        EXPECT_EQ(failure.Folder, folder.FileName(c.wanted));
        EXPECT_EQ(failure.Blocking, folder.FileName(c.blocking));
        EXPECT_EQ(failure.Error, c.error);
    }
    EXPECT_TRUE(log.Texts().empty());

    // A read-only file system stops root as well.
    CSmallFileSystem disk;
    if (!disk.IsMounted() || !disk.MakeReadOnly())
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    SFolderFailure failure;
    EXPECT_FALSE(MakeFolderPath(disk.FileName("Halvik/MEVA"), 0777, &failure));
    EXPECT_EQ(failure.Blocking, disk.FileName("Halvik"));
    EXPECT_EQ(failure.Error, EROFS);
}

TEST(FolderCreationTest, TheReasonIsToldInTheUsersWords)
{
    struct SCase
    {
        int error;
        const wxChar* text;
    };
    const SCase cases[] = {
        {EEXIST, wxS("'/home/u/.config/Halvik' exists as a file")},
        {ENOTDIR, wxS("'/home/u/.config/Halvik' exists as a file")},
        {EACCES, wxS("'/home/u/.config/Halvik' cannot be created: permission denied")},
        {EPERM, wxS("'/home/u/.config/Halvik' cannot be created: permission denied")},
        {EROFS, wxS("'/home/u/.config/Halvik' cannot be created: the file system is read-only")},
        {ENOSPC, wxS("'/home/u/.config/Halvik' cannot be created: the disk is full")},
        {ENAMETOOLONG, wxS("'/home/u/.config/Halvik' cannot be created: File name too long")},
    };
    for (const SCase& c : cases)
    {
        SFolderFailure failure;
        failure.Folder = wxS("/home/u/.config/Halvik/");
        failure.Blocking = wxS("/home/u/.config/Halvik");
        failure.Error = c.error;
        EXPECT_EQ(DescribeFolderFailure(failure), c.text) << c.error;
    }
}
