// A small file system whose test process was killed (by its time-out) is
// unmounted and removed by the next one made on the machine.
#include "SmallFileSystem.h"
#include "LeftoverSmallFileSystems.h"
#include "MachineNeeds.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace
{
bool IsMountPoint(const std::string& path)
{
    struct stat own
    {
    };
    struct stat parent
    {
    };
    if (::stat(path.c_str(), &own) != 0 || ::stat((path + "/..").c_str(), &parent) != 0)
        return false;
    return own.st_dev != parent.st_dev;
}

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
} // namespace

TEST(SmallFileSystemTest, WhatAKilledTestLeftMountedGoesWithTheNextOne)
{
    char pattern[] = "/tmp/hvmeva-small-fs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string left = pattern;
    if (::mount("tmpfs", left.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8k") != 0)
    {
        ::rmdir(left.c_str());
        HV_SKIP_FOR_WANT_OF(HvTest::EMachineNeed::MountPermission, "mounting a tmpfs was refused");
    }
    // As the record of a test process that was killed while it held it.
    ::mkdir(HvTest::SmallFileSystemRecordFolder().c_str(), 0700);
    const std::string record =
        HvTest::SmallFileSystemRecordFolder() + "/" + std::to_string(EndedProcess()) + "-0.mount";
    {
        std::ofstream out(record);
        out << "1\n" << left << "\n";
    }
    ASSERT_TRUE(IsMountPoint(left));

    // A record of a process that still runs is left alone.
    const std::string running =
        HvTest::SmallFileSystemRecordFolder() + "/" + std::to_string(::getpid()) + "-999999.mount";
    {
        std::ofstream out(running);
        out << "1\n/tmp/hvmeva-small-fs-still-in-use\n";
    }

    {
        HvTest::CSmallFileSystem next;
        EXPECT_TRUE(next.IsMounted());
    }
    EXPECT_FALSE(IsMountPoint(left));
    EXPECT_NE(::access(left.c_str(), F_OK), 0) << left << " was not removed";
    EXPECT_NE(::access(record.c_str(), F_OK), 0);
    EXPECT_EQ(::access(running.c_str(), F_OK), 0);
    std::remove(running.c_str());
    if (IsMountPoint(left))
        ::umount2(left.c_str(), MNT_DETACH);
    ::rmdir(left.c_str());
}
