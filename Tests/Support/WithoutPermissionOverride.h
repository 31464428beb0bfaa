// Runs a function on a thread of its own that file permissions bind, even
// though the tests run as root: the thread gives up the capabilities that
// let root read, write and search past them. Capabilities belong to one
// thread, so the rest of the test process keeps them. For work that must
// stay on its thread (the GUI thread), CWithoutPermissionOverride gives
// them up there for its lifetime.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <thread>

namespace HvTest
{
namespace PermissionOverride
{
constexpr int Capabilities[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// Sets the calling thread's effective override capabilities (they stay
// permitted, so they can be taken up again); false when refused.
inline bool SetEffective(bool effective)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int capability : Capabilities)
    {
        const unsigned bit = 1u << (capability % 32);
        if (effective)
            data[capability / 32].effective |= data[capability / 32].permitted & bit;
        else
            data[capability / 32].effective &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}
} // namespace PermissionOverride

// Binds the calling thread by file permissions while it lives.
class CWithoutPermissionOverride
{
public:
    CWithoutPermissionOverride() : m_dropped(PermissionOverride::SetEffective(false)) {}
    ~CWithoutPermissionOverride()
    {
        if (m_dropped)
            PermissionOverride::SetEffective(true);
    }
    CWithoutPermissionOverride(const CWithoutPermissionOverride&) = delete;
    CWithoutPermissionOverride& operator=(const CWithoutPermissionOverride&) = delete;
    bool IsDropped() const { return m_dropped; }

private:
    bool m_dropped;
};

// Runs the function on a thread of its own that has given up the
// capabilities (effective only; the rest of the process keeps them). False,
// with the function not run, when the thread could not give them up.
inline bool RunWithoutCapabilities(std::initializer_list<int> capabilities, const std::function<void()>& work)
{
    bool dropped = false;
    std::thread thread(
        [&]
        {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2] = {};
            if (::syscall(SYS_capget, &header, data) != 0)
                return;
            for (int capability : capabilities)
                data[capability / 32].effective &= ~(1u << (capability % 32));
            if (::syscall(SYS_capset, &header, data) != 0)
                return;
            dropped = true;
            work();
        });
    thread.join();
    return dropped;
}

// False, with the function not run, when the thread could not give them up.
inline bool RunWithoutPermissionOverride(const std::function<void()>& work)
{
    return RunWithoutCapabilities({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}, work);
}
} // namespace HvTest
