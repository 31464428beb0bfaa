// libFuzzer target for the reader of the messages file. Built with clang
// only (HVMEVA_BUILD_FUZZERS).
#include "MessagesFileFuzzTarget.h"

#include "FuzzAssertions.h"

#include <wx/init.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The toolkit's base (strings, files); no display.
    static wxInitializer initializer;
    AbortOnToolkitAssertions();
    return initializer.IsOk() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MessagesFileFuzz::RunMessagesFileInput(data, size);
    return 0;
}
