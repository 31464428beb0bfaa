// Replays the fuzzer's seed corpus (and the inputs that once failed) through
// the description reader, under the sanitizers of the test build.
#include "CorpusReplay.h"
#include "SensorXmlDescriptionFuzzTarget.h"

TEST(SensorXmlCorpusReplayTest, EveryCorpusInputIsHandled)
{
    HvTest::ReplayCorpus("sensor_xml", RunSensorXmlDescriptionInput);
}
