#include "FatalError.h"

#include "MessageBoxes.h"
#include "MessageCatalogue.h"

#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

const wxChar* const FATAL_ERROR_WINDOW_NAME = wxT("H&V MEVA");

int FatalErrorMessageCode(int code)
{
    switch (code)
    {
    case FATAL_ERROR_12000:
        return 59;
    case FATAL_ERROR_12001:
        return 60;
    case FATAL_ERROR_OUT_OF_MEMORY:
        return 61;
    case FATAL_ERROR_12003:
        return 62;
    case FATAL_ERROR_12004:
        return 63;
    case FATAL_ERROR_DRIVER_NOT_OPENED:
        return 64;
    case FATAL_ERROR_12006:
        return 65;
    case FATAL_ERROR_12007:
        return 58;
    case FATAL_ERROR_NO_FREE_CHANNEL_NAME:
        return 95;
    default:
        return 61;
    }
}

namespace
{
std::atomic<bool> g_fatalErrorTaken{false};
// The thread that runs the first fatal error.
std::atomic<std::thread::id> g_fatalErrorThread{};

// End at once: destructors of static objects would run while worker threads
// and windows still use them. Buffered output is kept.
[[noreturn]] void EndProcess()
{
    std::fflush(nullptr);
    std::_Exit(FATAL_ERROR_EXIT_CODE);
}

// A second fatal error on another thread while the first one's box is open
// only waits for the process to end.
[[noreturn]] void WaitForExit()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The first line written, before anything that allocates: with the memory
// gone it is the one trace the fatal error leaves.
void WriteFatalCodeToStandardError(int code)
{
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%s: fatal error %d\n", "H&V MEVA", code);
    if (length > 0)
    {
        const ssize_t written = ::write(STDERR_FILENO, line, static_cast<size_t>(length));
        (void)written;
    }
}

void WriteFatalErrorToStandardError(int code, int messageCode)
{
    wxString name;
    wxString explanation;
    LookupMessageText(MESSAGE_KIND_ERROR, messageCode, name, explanation);
    std::fprintf(stderr, "%s: fatal error %d: %s %s\n", wxString(FATAL_ERROR_WINDOW_NAME).utf8_str().data(),
                 code, name.utf8_str().data(), explanation.utf8_str().data());
    std::fflush(stderr);
}
} // namespace

void FatalError(int code)
{
    bool first = false;
    if (g_fatalErrorTaken.compare_exchange_strong(first, true))
    {
        g_fatalErrorThread = std::this_thread::get_id();
    }
    else
    {
        // A fatal error inside this path (its texts or its box could not be
        // allocated: the new handler leads back here), or on the GUI thread
        // whose box the first one waits for: nothing more can be shown, the
        // process ends now. Any other thread waits for the first to end it.
        if (g_fatalErrorThread.load() == std::this_thread::get_id() || wxThread::IsMain())
            EndProcess();
        WaitForExit();
    }

    WriteFatalCodeToStandardError(code);
    const int messageCode = FatalErrorMessageCode(code);
    WriteFatalErrorToStandardError(code, messageCode);
    ShowErrorMessage(messageCode, nullptr, FATAL_ERROR_WINDOW_NAME);
    EndProcess();
}
