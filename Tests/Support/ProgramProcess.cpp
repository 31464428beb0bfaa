/*
 * Runs one hvmeva child per object with a merged environment, its standard error going to a file
 * in a fresh temporary folder. Start sets m_pid; IsRunning and Kill both reap the child with
 * waitpid, and the one that succeeds sets m_ended with m_status filled in, so that the pid is
 * neither waited for nor signalled again. WaitForExit polls IsRunning, and DescribeEnd decodes the
 * stored status. The destructor ends the child before it removes the folder. WaitForCaughtSignal
 * needs no object: it polls /proc for any process id.
 */
#include "ProgramProcess.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

#include <wx/filename.h>

extern char** environ;

namespace HvTest
{
namespace
{
// Keeps the trailing slash, so that a file name can be appended directly: "/a/b/test" gives
// "/a/b/". Empty when the link cannot be read.
std::string ExecutableFolder()
{
    char self[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::string();
    std::string folder(self, static_cast<std::size_t>(length));
    folder.erase(folder.find_last_of('/') + 1);
    return folder;
}

// "A=b=c" gives "A"; an entry without '=' is returned whole.
std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}
} // namespace

CProgramProcess::~CProgramProcess()
{
    if (m_pid > 0 && !m_ended)
        Kill();
    if (!m_folder.empty())
        wxFileName::Rmdir(wxString::FromUTF8(m_folder), wxPATH_RMDIR_RECURSIVE);
}

std::string CProgramProcess::ExecutablePath()
{
    return ExecutableFolder() + "hvmeva";
}

bool CProgramProcess::Start(const std::vector<std::pair<std::string, std::string>>& variables)
{
    // m_pid stays set after the child has ended, so an object cannot be started a second time.
    if (m_pid > 0)
        return false;
    char pattern[] = "/tmp/hvmeva-child-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    m_folder = pattern;
    const std::string errorFile = m_folder + "/stderr";

    // The child's own sanitizer settings: every report ends it with a
    // failure; the toolkit's libraries are not leak-checked.
    std::vector<std::pair<std::string, std::string>> all = {
        {"ASAN_OPTIONS", "detect_leaks=0:halt_on_error=1"},
        {"UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1"},
        {"NO_AT_BRIDGE", "1"}};
    all.insert(all.end(), variables.begin(), variables.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        bool replaced = false;
        for (const auto& variable : all)
            replaced = replaced || NameOf(*entry) == variable.first;
        if (!replaced)
            environment.emplace_back(*entry);
    }
    for (const auto& variable : all)
        environment.push_back(variable.first + "=" + variable.second);
    std::vector<char*> envp;
    // envp points into the strings of environment, which must therefore be complete by now:
    // another push_back could move them.
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = ExecutablePath();
    std::vector<char*> argv{program.data(), nullptr};

    // Taken before the fork, so that the child can tell whether its parent is still the same.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        // Only calls that are safe after a fork of a threaded process.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before prctl took effect sends no death signal any more; the changed
        // parent id shows this, and the child leaves.
        if (::getppid() != parent)
            ::_exit(127);
        const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (error >= 0)
            ::dup2(error, STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    m_pid = child;
    m_ended = false;
    return true;
}

bool CProgramProcess::IsRunning()
{
    if (m_pid <= 0 || m_ended)
        return false;
    // With WNOHANG waitpid gives 0 while the child runs and its pid once it is reaped.
    if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        m_ended = true;
    return !m_ended;
}

bool CProgramProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (IsRunning())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop also ends at once when no child was started; that counts as false.
    return m_pid > 0;
}

void CProgramProcess::Kill()
{
    if (m_pid <= 0 || m_ended)
        return;
    ::kill(m_pid, SIGKILL);
    if (::waitpid(m_pid, &m_status, 0) == m_pid)
        m_ended = true;
}

std::string CProgramProcess::DescribeEnd() const
{
    if (!m_ended)
        return "still running";
    if (WIFEXITED(m_status))
        return "exit code " + std::to_string(WEXITSTATUS(m_status));
    if (WIFSIGNALED(m_status))
        return "signal " + std::to_string(WTERMSIG(m_status));
    return "status " + std::to_string(m_status);
}

std::string CProgramProcess::StandardError() const
{
    std::ifstream file(m_folder + "/stderr");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool CProgramProcess::HasSanitizerReport() const
{
    const std::string text = StandardError();
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

bool WaitForCaughtSignal(pid_t process, int signal, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string statusFile = "/proc/" + std::to_string(process) + "/status";
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::ifstream status(statusFile);
        for (std::string line; std::getline(status, line);)
        {
            // The mask is hexadecimal with bit n-1 for signal n: SIGTERM (15) is caught when bit
            // 14, 0x4000, is set.
            if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
} // namespace HvTest
