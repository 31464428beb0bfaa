// Replays the settings file fuzzer's seed corpus (and the inputs that once
// failed) through the reading of the settings.
#include "CorpusReplay.h"
#include "SettingsFileFuzzTarget.h"

TEST(SettingsFileCorpusReplayTest, EveryCorpusInputIsHandled)
{
    EXPECT_GE(HvTest::ReplayCorpus("settings_file", SettingsFileFuzz::RunSettingsFileInput), 6);
}
