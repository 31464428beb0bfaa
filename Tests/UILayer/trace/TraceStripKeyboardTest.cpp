// The trace window's control strip from the keyboard, with real keys.
#include "../StripKeyboardWalk.h"
#include "TraceWindowFixture.h"

using namespace HvTest;

namespace
{
// Real keys land on whatever window has the shared display's keyboard:
// suites named *RealInputTest run alone.
using TraceStripRealInputTest = TraceWindowTest;
} // namespace

TEST_F(TraceStripRealInputTest, TabReachesEveryControlInOrderAndSpaceOrReturnWorksIt)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    ExpectKeyboardWalksTheStrip(window->GetControlPanel());
}
