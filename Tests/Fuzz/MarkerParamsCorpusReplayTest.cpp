// Replays the marker template fuzzer's seed corpus (and the inputs that once
// failed) through the reader.
#include "CorpusReplay.h"
#include "MarkerParamsFuzzTarget.h"

TEST(MarkerParamsCorpusReplayTest, EveryCorpusInputIsHandled)
{
    EXPECT_GT(HvTest::ReplayCorpus("marker_params", RunMarkerParamsInput), 0);
}
