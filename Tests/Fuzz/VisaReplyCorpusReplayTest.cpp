// Replays the VISA reply fuzzer's seed corpus (and the inputs that once
// failed) through the readers of sensor replies.
#include "CorpusReplay.h"
#include "VisaReplyFuzzTarget.h"

TEST(VisaReplyCorpusReplayTest, EveryCorpusInputIsHandled)
{
    EXPECT_GE(HvTest::ReplayCorpus("visa_reply", VisaReplyFuzz::RunVisaReplyInput), 8);
}
