// The records of the small file systems that tests mount (SmallFileSystem.h):
// one file per mount in a folder below /tmp, named after the process that
// mounted it, holding the mount point and whether its folder goes with it.
#pragma once

#include <string>

namespace HvTest
{
// Notes a mount about to be made; returns the record's path (empty when it
// could not be written), which the owner removes after its unmount.
std::string NoteSmallFileSystem(const std::string& mountPoint, bool removeFolder);
// Unmounts and removes what processes that have ended left mounted.
void RemoveLeftoverSmallFileSystems();
// The folder of the records (tests of this cleanup look into it).
std::string SmallFileSystemRecordFolder();
} // namespace HvTest
