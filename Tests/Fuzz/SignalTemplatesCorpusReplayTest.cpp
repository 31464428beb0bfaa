// Replays the signal-template fuzzer's seed corpus (and the inputs that once
// failed) through the reader.
#include "CorpusReplay.h"
#include "SignalTemplatesFuzzTarget.h"

TEST(SignalTemplatesCorpusReplayTest, EveryCorpusInputIsHandled)
{
    EXPECT_GE(HvTest::ReplayCorpus("signal_templates", SignalTemplatesFuzz::RunSignalTemplatesInput), 6);
}
