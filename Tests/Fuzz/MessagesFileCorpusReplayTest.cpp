// Replays the messages file fuzzer's seed corpus (and the inputs that once
// failed) through the catalogue, then loads the program's own file again.
#include "CorpusReplay.h"
#include "MessagesFileFuzzTarget.h"

TEST(MessagesFileCorpusReplayTest, EveryCorpusInputIsHandled)
{
    EXPECT_GE(HvTest::ReplayCorpus("messages_file", MessagesFileFuzz::RunMessagesFileInput), 6);
    LoadMessagesFile(GetMessagesFilePath());
}
