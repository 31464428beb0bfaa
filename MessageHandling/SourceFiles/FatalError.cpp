#include "FatalError.h"

#include "MessageBoxes.h"
#include "MessageCatalogue.h"

#include <wx/string.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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
std::once_flag g_fatalErrorTaken;

// A second fatal error while the first one's box is open only waits for the
// process to end.
[[noreturn]] void WaitForExit()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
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
    std::call_once(g_fatalErrorTaken, [&] { first = true; });
    if (!first)
        WaitForExit();

    const int messageCode = FatalErrorMessageCode(code);
    WriteFatalErrorToStandardError(code, messageCode);
    ShowErrorMessage(messageCode, nullptr, FATAL_ERROR_WINDOW_NAME);

    // End at once: destructors of static objects would run while worker
    // threads and windows still use them. Buffered output is kept.
    std::fflush(nullptr);
    std::_Exit(FATAL_ERROR_EXIT_CODE);
}
