// The fatal-error exit: ends the program after an internal failure it does
// not recover from (above all a failed memory allocation). It shows the
// message-catalogue error that belongs to the code and then ends the process
// with a non-zero exit code.
#pragma once

#include <wx/chartype.h>

enum FatalErrorCode
{
    FATAL_ERROR_12000 = 12000,
    FATAL_ERROR_12001 = 12001,
    FATAL_ERROR_OUT_OF_MEMORY = 12002,
    FATAL_ERROR_12003 = 12003,
    FATAL_ERROR_12004 = 12004,
    FATAL_ERROR_DRIVER_NOT_OPENED = 12005,
    FATAL_ERROR_12006 = 12006,
    FATAL_ERROR_12007 = 12007,
    FATAL_ERROR_NO_FREE_CHANNEL_NAME = 12008
};

// Exit code of a process ended by FatalError.
constexpr int FATAL_ERROR_EXIT_CODE = 1;

// Window name in the caption of the fatal error box ("Error [H&V MEVA]").
extern const wxChar* const FATAL_ERROR_WINDOW_NAME;

// Error message of the catalogue shown for a fatal code; codes outside the
// table show the out-of-memory message.
int FatalErrorMessageCode(int code);

// May be called on any thread. The box is shown on the GUI thread while the
// caller waits; when the GUI thread cannot show it, the message goes to
// standard error. The message is written to standard error in any case, so
// that it survives in a log of the process. Never returns.
[[noreturn]] void FatalError(int code);
