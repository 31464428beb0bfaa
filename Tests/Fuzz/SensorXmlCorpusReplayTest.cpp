// Replays the fuzzer's seed corpus (and the inputs that once failed) through
// the description reader, under the sanitizers of the test build.
#include "CorpusReplay.h"
#include "SensorXmlDescriptionFuzzTarget.h"

#include <gtest/gtest.h>

TEST(SensorXmlCorpusReplayTest, EveryCorpusInputIsHandled)
{
    EXPECT_GT(HvTest::ReplayCorpus("sensor_xml", RunSensorXmlDescriptionInput), 0);
}
