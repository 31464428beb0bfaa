/*
 * Words a missing need and decides whether it skips or fails a case, from the environment variable
 * CI, which is read anew at each call so that a change between two calls takes effect.
 */
#include "MachineNeeds.h"

#include <cstdlib>

namespace HvTest
{
std::string DescribeNeed(EMachineNeed need)
{
    switch (need)
    {
    case EMachineNeed::LocaleSources:
        return "the de_DE locale sources of the package locales";
    case EMachineNeed::MountPermission:
        return "root, to mount a small file system";
    case EMachineNeed::OwnerChange:
        return "root, to give a file to another owner";
    }
    return "an unknown need";
}

bool WantFailsTheCase(EMachineNeed need)
{
    const char* ci = std::getenv("CI");
    if (ci == nullptr || *ci == '\0')
        return false;
    // CI installs the locale sources and runs as root.
    switch (need)
    {
    case EMachineNeed::LocaleSources:
    case EMachineNeed::MountPermission:
    case EMachineNeed::OwnerChange:
        return true;
    }
    // Reached only by a value outside the enumeration, which skips even in CI; a new enumerator
    // needs its own label in all three switches.
    return false;
}

std::string DescribeWhyCiHas(EMachineNeed need)
{
    switch (need)
    {
    case EMachineNeed::LocaleSources:
        return "which the install script provides";
    case EMachineNeed::MountPermission:
    case EMachineNeed::OwnerChange:
        return "which CI has: it runs as root";
    }
    return "which CI should have";
}
} // namespace HvTest
