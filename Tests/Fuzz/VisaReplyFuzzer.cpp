// libFuzzer target for the replies of sensors reached through VISA, which
// can be any device on the network. Built with clang only
// (HVMEVA_BUILD_FUZZERS).
#include "VisaReplyFuzzTarget.h"

#include "FuzzAssertions.h"

#include <wx/init.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The toolkit's base (strings); no display.
    static wxInitializer initializer;
    AbortOnToolkitAssertions();
    return initializer.IsOk() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VisaReplyFuzz::RunVisaReplyInput(data, size);
    return 0;
}
