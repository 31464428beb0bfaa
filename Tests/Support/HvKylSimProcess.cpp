#include "HvKylSimProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace HvTest
{
namespace
{
using Clock = std::chrono::steady_clock;

// Waits for the child until the deadline; true when it has ended.
bool WaitForExit(pid_t pid, Clock::time_point deadline, int& status)
{
    for (;;)
    {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || done < 0)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
} // namespace

CHvKylSimProcess::~CHvKylSimProcess()
{
    Stop();
}

std::string CHvKylSimProcess::ExecutablePath()
{
    if (const char* path = std::getenv("HVKYLSIM"))
        return path;
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "hvkylsim";
    std::string folder(self, static_cast<std::size_t>(length));
    folder.erase(folder.find_last_of('/') + 1);
    return folder + "hvkylsim";
}

std::string CHvKylSimProcess::Resource() const
{
    return "TCPIP0::" + m_host + "::hislip0," + std::to_string(m_port) + "::INSTR";
}

bool CHvKylSimProcess::Start(const std::string& host, const std::vector<std::string>& options)
{
    Stop();
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/hvkylsim-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return false;
    m_folder = pattern;
    const std::string portFile = m_folder + "/port";

    const std::string executable = ExecutablePath();
    std::vector<std::string> arguments = {executable,    "--host", host,
                                          "--port-file", portFile, "--exit-with-parent"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    m_pid = pid;
    m_host = host;

    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline)
    {
        std::ifstream file(portFile);
        unsigned port = 0;
        if (file >> port && port > 0 && port < 65536)
        {
            m_port = static_cast<std::uint16_t>(port);
            return true;
        }
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            m_pid = -1; // it ended without listening (a refused host, a bad option)
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    return false;
}

bool CHvKylSimProcess::Pause()
{
    if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0)
        return false;
    // The signal is taken a moment later: until then the process may still
    // answer.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline)
    {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t name = line.rfind(')');
        if (name != std::string::npos && line.compare(name, 4, ") T ") == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool CHvKylSimProcess::Resume()
{
    return m_pid > 0 && ::kill(m_pid, SIGCONT) == 0;
}

int CHvKylSimProcess::Stop()
{
    int result = -1;
    if (m_pid > 0)
    {
        int status = 0;
        // A paused process would take the end request only once resumed.
        ::kill(m_pid, SIGCONT);
        ::kill(m_pid, SIGTERM);
        if (WaitForExit(m_pid, Clock::now() + std::chrono::seconds(3), status))
        {
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        else
        {
            ::kill(m_pid, SIGKILL);
            WaitForExit(m_pid, Clock::now() + std::chrono::seconds(3), status);
        }
        m_pid = -1;
    }
    if (!m_folder.empty())
    {
        std::remove((m_folder + "/port").c_str());
        std::remove((m_folder + "/port.tmp").c_str());
        ::rmdir(m_folder.c_str());
        m_folder.clear();
    }
    m_port = 0;
    return result;
}
} // namespace HvTest
