// hvkylsim: a simulated LAN power sensor. It serves HiSLIP on one loopback
// address and answers with the shared sensor model. The chosen port is
// printed ("PORT <n>") and, with --port-file, written to that file once the
// server listens. SIGTERM or SIGINT end it, and with --exit-with-parent the
// end of the process that started it.
#include "HislipServer.h"
#include "LanSensor.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: hvkylsim [--host 127.0.0.2] [--port 0] [--port-file PATH]\n"
                 "                [--type KYL4PN] [--serial 100001] [--firmware 15.12.0] [--seed N]\n"
                 "                [--signal \"pulse=0 off=none noise=-60 period=1e-3 duty=0.25\"]\n"
                 "                [--zeroing-seconds 4] [--fail-zeroing] [--legacy-mode] [--endless-errors]\n"
                 "                [--malformed-block] [--drop-after N] [--delay-ms N] [--silent]\n"
                 "                [--split-replies N] [--command-log PATH]\n"
                 "                [--exit-with-parent]\n");
}

bool ParseNumber(const char* text, long minimum, long maximum, long& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < minimum || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

// "key=value" pairs separated by blanks or commas (powers in dBm or "none").
bool ParseSignal(const std::string& text, HvSim::SignalSettings& signal)
{
    std::string pairs = text;
    for (char& c : pairs)
        if (c == ',')
            c = ' ';
    std::istringstream words(pairs);
    std::string pair;
    while (words >> pair)
    {
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos ||
            !HvSim::ApplySignalKey(pair.substr(0, equals), pair.substr(equals + 1), signal))
            return false;
    }
    return true;
}

// Written under a temporary name and renamed, so a reader never sees half a number.
bool WritePortFile(const std::string& path, unsigned port)
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file, "%u\n", port);
    const bool written = std::fclose(file) == 0;
    return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    std::string host = "127.0.0.2";
    long port = 0;
    std::string portFile;
    HvSim::SensorIdentity identity;
    HvSim::SignalSettings signal;
    identity.type = "KYL4PN";
    identity.serial = "100001";
    long seed = 1;
    double zeroingSeconds = 4.0;
    HvKylSim::SensorFaults sensorFaults;
    HvKylSim::ServerFaults serverFaults;
    bool exitWithParent = false;
    std::string commandLog;

    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long number = 0;
        bool ok = true;
        if (option == "--legacy-mode")
            sensorFaults.legacyMode = true;
        else if (option == "--endless-errors")
            sensorFaults.endlessErrors = true;
        else if (option == "--malformed-block")
            sensorFaults.malformedBlock = true;
        else if (option == "--fail-zeroing")
            sensorFaults.failZeroing = true;
        else if (option == "--silent")
            serverFaults.silent = true;
        else if (option == "--exit-with-parent")
            exitWithParent = true;
        else if (!value)
            ok = false;
        else
        {
            ++i;
            if (option == "--host")
                host = value;
            else if (option == "--port")
                ok = ParseNumber(value, 0, 65535, port);
            else if (option == "--port-file")
                portFile = value;
            else if (option == "--type")
                identity.type = value;
            else if (option == "--serial")
                identity.serial = value;
            else if (option == "--signal")
                ok = ParseSignal(value, signal);
            else if (option == "--firmware")
                identity.firmware = value;
            else if (option == "--seed")
                ok = ParseNumber(value, 0, 0x7FFFFFFF, seed);
            else if (option == "--zeroing-seconds" && (ok = ParseNumber(value, 0, 3600, number)))
                zeroingSeconds = static_cast<double>(number);
            else if (option == "--drop-after" && (ok = ParseNumber(value, 1, 1000000, number)))
                serverFaults.dropAfter = static_cast<int>(number);
            else if (option == "--delay-ms" && (ok = ParseNumber(value, 0, 600000, number)))
                serverFaults.delayMs = static_cast<int>(number);
            else if (option == "--split-replies" && (ok = ParseNumber(value, 1, 1 << 20, number)))
                serverFaults.splitBytes = static_cast<int>(number);
            else if (option == "--command-log")
                commandLog = value;
            else if (ok)
                ok = false;
        }
        if (!ok)
        {
            std::fprintf(stderr, "hvkylsim: bad option %s\n", option.c_str());
            PrintUsage();
            return 2;
        }
    }

    if (::pipe2(g_stopPipe, O_CLOEXEC) != 0)
        return 1;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    HvKylSim::CLanSensor sensor(identity, signal, static_cast<std::uint64_t>(seed), sensorFaults,
                                zeroingSeconds);
    HvKylSim::CHislipServer server(sensor, serverFaults);
    std::string error;
    if (!commandLog.empty() && !server.SetCommandLog(commandLog))
    {
        std::fprintf(stderr, "hvkylsim: cannot write %s\n", commandLog.c_str());
        return 1;
    }
    if (!server.Listen(host, static_cast<std::uint16_t>(port), error))
    {
        std::fprintf(stderr, "hvkylsim: %s\n", error.c_str());
        return 2;
    }
    std::printf("PORT %u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    if (!portFile.empty() && !WritePortFile(portFile, server.Port()))
    {
        std::fprintf(stderr, "hvkylsim: cannot write %s\n", portFile.c_str());
        return 1;
    }
    // A test that crashes leaves no sensor behind: once the parent is gone
    // the process is handed to another one and the server ends.
    const pid_t parent = ::getppid();
    server.Run(g_stopPipe[0], [exitWithParent, parent] { return !exitWithParent || ::getppid() == parent; });
    return 0;
}
