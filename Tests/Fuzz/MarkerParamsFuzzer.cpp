// libFuzzer target for the reader of marker templates, which users exchange
// as files. Built with clang only (HVMEVA_BUILD_FUZZERS).
#include "MarkerParamsFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunMarkerParamsInput(data, size);
    return 0;
}
