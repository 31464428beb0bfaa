// Runs a function on a thread of its own that file permissions bind, even
// though the tests run as root: the thread gives up the capabilities that
// let root read, write and search past them. Capabilities belong to one
// thread, so the rest of the test process keeps them.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace HvTest
{
// False, with the function not run, when the thread could not give them up.
inline bool RunWithoutPermissionOverride(const std::function<void()>& work)
{
    bool dropped = false;
    std::thread thread(
        [&]
        {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2] = {};
            if (::syscall(SYS_capget, &header, data) != 0)
                return;
            for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                data[capability / 32].effective &= ~(1u << (capability % 32));
            if (::syscall(SYS_capset, &header, data) != 0)
                return;
            dropped = true;
            work();
        });
    thread.join();
    return dropped;
}
} // namespace HvTest
