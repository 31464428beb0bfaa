// Keeps every skipped case of a run: when the variable HVMEVA_SKIP_LOG names
// a file, each skipped case appends one line to it, its name and the text
// its skip gave, separated by a tab. ./test.sh sums the lines up at the end
// of its run.
#pragma once

namespace testing
{
class TestEventListeners;
}

namespace HvTest
{
void InstallSkipLog(testing::TestEventListeners& listeners);
} // namespace HvTest
