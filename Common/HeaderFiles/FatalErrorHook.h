// The point where the channel model hands over a failure it cannot recover
// from (above all a failed allocation) to the program's fatal-error exit.
//
// By default it is the program's fatal-error exit (FatalError). Tests install
// a handler of their own with SetFatalErrorHandler. A handler is expected not
// to return; if it does, RaiseFatalError aborts the process, so that no caller
// ever goes on with a half-built object.
#pragma once

class CFatalErrorHook
{
public:
    using Handler = void (*)(int code);

    // Code of a failed memory allocation.
    static constexpr int AllocationFailed = 12002;

    // Installs the handler (null restores the fatal-error exit) and
    // returns the one it replaces.
    static Handler SetFatalErrorHandler(Handler handler);

    [[noreturn]] static void RaiseFatalError(int code);
};
