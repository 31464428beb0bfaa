// Runs the real program (hvmeva, built next to the test executables) as a
// child process with the test's environment and a few variables of its own,
// its standard error kept in a file, and reports how it ended. The child is
// killed when the test process dies, and by the destructor if it still runs.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace HvTest
{
class CProgramProcess
{
public:
    CProgramProcess() = default;
    ~CProgramProcess();
    CProgramProcess(const CProgramProcess&) = delete;
    CProgramProcess& operator=(const CProgramProcess&) = delete;

    // Starts the program with the given variables added to (or replacing
    // those of) the test's environment. Sanitizer reports of the child end
    // it with a failure status; leaks of the toolkit's libraries are not
    // checked in it.
    bool Start(const std::vector<std::pair<std::string, std::string>>& variables = {});

    pid_t Pid() const { return m_pid; }
    // True while the child has not ended.
    bool IsRunning();
    // Waits for the child's end; false on time-out (the child then runs on).
    bool WaitForExit(std::chrono::milliseconds timeout);
    // Ends the child at once (SIGKILL) and reaps it.
    void Kill();

    bool Exited() const { return m_ended && WIFEXITED(m_status); }
    int ExitCode() const { return WEXITSTATUS(m_status); }
    // "exit code N" or "signal N", for failure messages.
    std::string DescribeEnd() const;
    // Everything the child wrote to standard error so far.
    std::string StandardError() const;
    // Whether standard error holds a report of a sanitizer.
    bool HasSanitizerReport() const;

    // hvmeva in the folder of the running executable.
    static std::string ExecutablePath();

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
    std::string m_folder; // holds the standard-error file
};

// Waits until the process catches `signal` (its "SigCgt" mask in /proc): the
// program takes its close signals over once its window is up.
bool WaitForCaughtSignal(pid_t process, int signal, std::chrono::milliseconds timeout);
} // namespace HvTest
