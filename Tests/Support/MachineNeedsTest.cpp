// Which wants of the machine skip a case and which fail it: a normal user's
// run skips for either; CI, which installs the locale sources and runs as
// root, fails for both.
#include "MachineNeeds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// Sets the variable CI for one case and puts the old value back.
class CCiVariable
{
public:
    explicit CCiVariable(const char* value)
    {
        if (const char* old = std::getenv("CI"))
            m_old = old;
        if (value)
            setenv("CI", value, 1);
        else
            unsetenv("CI");
    }
    ~CCiVariable()
    {
        if (m_old)
            setenv("CI", m_old->c_str(), 1);
        else
            unsetenv("CI");
    }

private:
    std::optional<std::string> m_old;
};
} // namespace

TEST(MachineNeedsTest, CiFailsForWantOfTheLocaleOrOfRootAndANormalRunSkips)
{
    struct SCase
    {
        const char* ci;
        HvTest::EMachineNeed need;
        bool fails;
    };
    const SCase cases[] = {
        {nullptr, HvTest::EMachineNeed::LocaleSources, false},
        {nullptr, HvTest::EMachineNeed::MountPermission, false},
        {"", HvTest::EMachineNeed::MountPermission, false},
        {"true", HvTest::EMachineNeed::LocaleSources, true},
        {"true", HvTest::EMachineNeed::MountPermission, true},
        {nullptr, HvTest::EMachineNeed::OwnerChange, false},
        {"true", HvTest::EMachineNeed::OwnerChange, true},
    };
    for (const SCase& c : cases)
    {
        CCiVariable ci(c.ci);
        EXPECT_EQ(HvTest::WantFailsTheCase(c.need), c.fails)
            << "CI=" << (c.ci ? c.ci : "(unset)") << ", " << HvTest::DescribeNeed(c.need);
    }
}
