// Whether the test main could start the toolkit's GUI. GUI tests assert it
// (ASSERT_TRUE(HvTest::HasDisplay())) so a missing display fails loudly
// instead of skipping.
#pragma once

namespace HvTest
{
bool HasDisplay();
} // namespace HvTest
