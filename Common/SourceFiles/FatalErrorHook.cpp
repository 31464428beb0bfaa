/*
 * Routes fatal errors to one exchangeable handler, or to FatalError when none is set.
 */
#include "FatalErrorHook.h"

#include "FatalError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
std::atomic<CFatalErrorHook::Handler> g_handler{nullptr};
} // namespace

CFatalErrorHook::Handler CFatalErrorHook::SetFatalErrorHandler(Handler handler)
{
    return g_handler.exchange(handler);
}

void CFatalErrorHook::RaiseFatalError(int code)
{
    if (Handler handler = g_handler.load())
    {
        handler(code);
        // Reached only when the handler returns, so a returning handler cannot resume the caller.
        std::fprintf(stderr, "Fatal error %d\n", code);
        std::abort();
    }
    FatalError(code);
}
