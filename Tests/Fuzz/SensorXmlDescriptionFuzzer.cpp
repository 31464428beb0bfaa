// libFuzzer target for the reader of the sensors' XML parameter description,
// which arrives from the network. Built with clang only (HVMEVA_BUILD_FUZZERS).
#include "SensorXmlDescriptionFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunSensorXmlDescriptionInput(data, size);
    return 0;
}
