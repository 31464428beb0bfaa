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
    }
    return "an unknown need";
}

bool WantFailsTheCase(EMachineNeed need)
{
    const char* ci = std::getenv("CI");
    const bool inCi = ci != nullptr && *ci != '\0';
    return inCi && need == EMachineNeed::LocaleSources;
}
} // namespace HvTest
