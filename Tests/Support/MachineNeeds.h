// What a case may find missing on the machine it runs on. A case that cannot
// run without it skips through HV_SKIP_FOR_WANT_OF, whose text names the
// need; the skip log (SkipLog.h) keeps every skip of a run and ./test.sh ends
// with a count of them by reason. In CI (the variable CI set) the want of
// something that tools/install-dependencies.sh installs fails the case
// instead, as does the want of root (CI runs as root): there the set-up, not
// the machine, is at fault. A normal user's run skips them.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace HvTest
{
enum class EMachineNeed
{
    // The de_DE locale sources that localedef compiles (package "locales").
    LocaleSources,
    // The right to mount a small file system (root).
    MountPermission,
    // The right to give a file to another owner (root).
    OwnerChange
};

// The need as the skip text names it.
std::string DescribeNeed(EMachineNeed need);
// Whether the want of the need fails the case rather than skipping it.
bool WantFailsTheCase(EMachineNeed need);
// Why the want of the need fails the case in CI.
std::string DescribeWhyCiHas(EMachineNeed need);
} // namespace HvTest

// Ends the running case (test body or SetUp) for want of a need, with the
// detail of what was tried.
#define HV_SKIP_FOR_WANT_OF(need, detail)                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        const std::string hvWantText = HvTest::DescribeNeed(need) + " (" + std::string(detail) + ")";        \
        if (HvTest::WantFailsTheCase(need))                                                                  \
            GTEST_FAIL() << "wants " << hvWantText << ", " << HvTest::DescribeWhyCiHas(need);                \
        GTEST_SKIP() << "wants " << hvWantText;                                                              \
    } while (false)
