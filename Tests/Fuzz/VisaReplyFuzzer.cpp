// libFuzzer target for the replies of sensors reached through VISA, which
// can be any device on the network. Built with clang only
// (HVMEVA_BUILD_FUZZERS).
#include "VisaReplyFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VisaReplyFuzz::RunVisaReplyInput(data, size);
    return 0;
}
