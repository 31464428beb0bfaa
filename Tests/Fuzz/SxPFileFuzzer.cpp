// libFuzzer target for the reader of S-parameter files and offset tables,
// which users bring from anywhere. Built with clang only (HVMEVA_BUILD_FUZZERS).
#include "SxPFileFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunSxPFileInput(data, size);
    return 0;
}
