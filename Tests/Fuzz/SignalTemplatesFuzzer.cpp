// libFuzzer target for the reader of the signal-template file, which users
// edit by hand. Built with clang only (HVMEVA_BUILD_FUZZERS).
#include "SignalTemplatesFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SignalTemplatesFuzz::RunSignalTemplatesInput(data, size);
    return 0;
}
