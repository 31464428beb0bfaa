// Starts the simulated LAN sensor (hvkylsim, built next to the test
// executables) as a child process on a loopback host, learns the port it
// listens on, and stops it again.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace HvTest
{
class CHvKylSimProcess
{
public:
    CHvKylSimProcess() = default;
    ~CHvKylSimProcess();
    CHvKylSimProcess(const CHvKylSimProcess&) = delete;
    CHvKylSimProcess& operator=(const CHvKylSimProcess&) = delete;

    // Starts hvkylsim on the host with further options (such as "--serial",
    // "200001" or "--silent") and waits at most 5 s until it listens.
    bool Start(const std::string& host, const std::vector<std::string>& options = {});
    // Asks it to end (SIGTERM), waits at most 3 s, then kills it. Returns its
    // exit status (0 for a clean end) or -1 when it had to be killed or was
    // not running.
    int Stop();

    // Freezes the process (SIGSTOP) and returns once it stands still (false
    // when it did not within 5 s): its connections stay open, but it answers
    // nothing until Resume (SIGCONT).
    bool Pause();
    bool Resume();

    bool IsRunning() const { return m_pid > 0; }
    const std::string& Host() const { return m_host; }
    std::uint16_t Port() const { return m_port; }
    // "TCPIP0::<host>::hislip0,<port>::INSTR"
    std::string Resource() const;

    // $HVKYLSIM when set, else hvkylsim in the folder of the running executable.
    static std::string ExecutablePath();

private:
    pid_t m_pid = -1;
    std::string m_host;
    std::uint16_t m_port = 0;
    std::string m_folder; // holds the port file
};
} // namespace HvTest
