// libFuzzer target for the task-file reader: task files are opened from
// wherever the user keeps them. Built with clang only (HVMEVA_BUILD_FUZZERS).
#include "TaskFileFuzzTarget.h"

#include <wx/gdicmn.h>
#include <wx/init.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The toolkit's base and its colour names; no display is needed.
    static wxInitializer toolkit;
    wxInitializeStockLists();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TaskFileFuzz::RunTaskFileInput(data, size);
    return 0;
}
