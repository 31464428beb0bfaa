// libFuzzer target for the report file reader, its pagination and the
// layout of its pages: the preview opens report files, and a report file can
// be any file. Built with clang only (HVMEVA_BUILD_FUZZERS).
#include "ReportFileFuzzTarget.h"

#include <wx/init.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The toolkit's base (strings, files, image decoders); no display.
    static wxInitializer initializer;
    return initializer.IsOk() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunReportFileInput(data, size);
    return 0;
}
