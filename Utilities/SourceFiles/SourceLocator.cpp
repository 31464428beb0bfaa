/*
 * Fills in the function name, source file and line of stack frames that have no file yet, by
 * running the addr2line tool. LookUpSourceLocations finds the module that holds each address and
 * collects the offsets by module, so that one process run answers for many frames. RunAddr2Line
 * returns the raw output lines and ParseLocation reads the location ones. Answers are matched to
 * frames purely by position, so the order of frames, offsets and output lines must stay the same
 * throughout.
 */
#include "SourceLocator.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

extern char** environ;

namespace
{
// Callback for dl_iterate_phdr: data points at the uintptr_t that receives the load address, and a
// nonzero return ends the walk.
int FirstModuleBase(dl_phdr_info* info, size_t, void* data)
{
    *static_cast<uintptr_t*>(data) = static_cast<uintptr_t>(info->dlpi_addr);
    return 1; // the first module is the program itself
}

uintptr_t MainProgramBase()
{
    uintptr_t base = 0;
    dl_iterate_phdr(&FirstModuleBase, &base);
    return base;
}

// The program's own file; "/proc/self/exe" would name addr2line in its run.
std::string ProgramPath()
{
    char path[4096];
    // readlink does not terminate the string, so the path is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// The two vectors run in parallel: m_offsets[k] is the offset asked for frame number m_frames[k],
// an index into the caller's list.
struct SModuleQuery
{
    std::vector<size_t> m_frames;
    std::vector<std::string> m_offsets;
};

// Runs addr2line on the module and returns its output lines (two per
// address: function, then "file:line"); empty when it cannot run.
std::vector<std::string> RunAddr2Line(const std::string& module, const std::vector<std::string>& offsets)
{
    std::vector<std::string> lines;
    int fds[2];
    // Close-on-exec keeps the child from inheriting the pipe ends themselves; the copy made on its
    // standard output does not carry the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return lines;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> args = {"addr2line", "-C", "-f", "-e", module};
    args.insert(args.end(), offsets.begin(), offsets.end());
    // These pointers lead into the strings of args, so args must not change or go away before the
    // spawn.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "addr2line", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to close before reading starts, otherwise read would never report
    // the end of the output.
    close(fds[1]);
    if (spawned == 0)
    {
        std::string output;
        char buffer[4096];
        ssize_t count;
        // Read to the end before waiting for the child: with the order reversed, a child blocked
        // on a full pipe would never exit. An interrupted read is tried again.
        while ((count = read(fds[0], buffer, sizeof(buffer))) > 0 || (count < 0 && errno == EINTR))
        {
            if (count > 0)
                output.append(buffer, static_cast<size_t>(count));
        }
        int status = 0;
        // Collects the child so that it does not remain a zombie; its exit status is not looked
        // at.
        waitpid(pid, &status, 0);
        size_t start = 0;
        for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(output.substr(start, end - start));
    }
    close(fds[0]);
    return lines;
}

// "file:line" or "file:line (discriminator n)"; false for "??:0" and "??:?".
bool ParseLocation(const std::string& text, std::string& file, size_t& line)
{
    const std::string location = text.substr(0, text.find(" ("));
    const size_t colon = location.rfind(':');
    if (colon == std::string::npos || location.compare(0, 2, "??") == 0)
        return false;
    // file is already written when a bad line number makes the result false, so callers must use
    // it only after true.
    file = location.substr(0, colon);
    line = 0;
    for (size_t i = colon + 1; i < location.size(); ++i)
    {
        if (location[i] < '0' || location[i] > '9')
            return false;
        line = line * 10 + static_cast<size_t>(location[i] - '0');
    }
    return line > 0;
}
} // namespace

void LookUpSourceLocations(std::vector<CZORStackWalker::SFrameText>& frames)
{
    const uintptr_t programBase = MainProgramBase();
    const std::string programPath = ProgramPath();
    std::map<std::string, SModuleQuery> queries;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        if (!frames[i].m_file.empty())
            continue;
        Dl_info info{};
        const uintptr_t address = reinterpret_cast<uintptr_t>(frames[i].m_address);
        if (dladdr(frames[i].m_address, &info) == 0 || !info.dli_fbase)
            continue;
        const uintptr_t base = reinterpret_cast<uintptr_t>(info.dli_fbase);
        // Keeps the subtraction of base and one further byte below from wrapping around; base + 1
        // is the lowest address that passes and gives offset 0.
        if (address <= base)
            continue;
        const std::string module =
            (base == programBase || !info.dli_fname || !*info.dli_fname) ? programPath : info.dli_fname;
        if (module.empty())
            continue;
        // Frames above the innermost hold return addresses: the call lies
        // just before them.
        char offset[32];
        // With base 0x1000 and address 0x1235 the offset is 0x234.
        std::snprintf(offset, sizeof(offset), "0x%llx", static_cast<unsigned long long>(address - base - 1));
        queries[module].m_frames.push_back(i);
        queries[module].m_offsets.push_back(offset);
    }

    for (const auto& [module, query] : queries)
    {
        const std::vector<std::string> lines = RunAddr2Line(module, query.m_offsets);
        // Short or empty output ends the loop early, and the frames without an answer keep their
        // old text.
        for (size_t k = 0; k < query.m_frames.size() && 2 * k + 1 < lines.size(); ++k)
        {
            CZORStackWalker::SFrameText& frame = frames[query.m_frames[k]];
            std::string file;
            size_t line = 0;
            if (!ParseLocation(lines[2 * k + 1], file, line))
                continue;
            // An unknown function name does not replace the one the frame already has.
            if (lines[2 * k] != "??")
                frame.m_function = wxString::FromUTF8(lines[2 * k].c_str());
            frame.m_file = wxString::FromUTF8(file.c_str());
            frame.m_line = line;
        }
    }
}
