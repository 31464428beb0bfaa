// Replays the report file fuzzer's seed corpus (the writer's goldens, a
// version-5 file, cut and hostile files) through reader, pagination and page
// layout, under the sanitizers of the test build.
#include "CorpusReplay.h"
#include "ReportFileFuzzTarget.h"

#include <gtest/gtest.h>

TEST(ReportFileCorpusReplayTest, EveryCorpusInputIsHandled)
{
    EXPECT_GE(HvTest::ReplayCorpus("report_file", RunReportFileInput), 10);
}
