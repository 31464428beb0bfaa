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
    // Rows from top to bottom, each from left to right; "Zoom Out" waits
    // for a zoom, "Hold Reset" for a hold.
    ExpectKeyboardWalksTheStrip(window->GetControlPanel(),
                                {"m_pTraceConfigBtn", "WxButton1", "m_pTraceDiagramBtn", "m_pMarkerBtn",
                                 "m_pFocusPowerTextCtrl", "m_pAutoBtn", "m_pPowerperDivTextCtrl",
                                 "m_pZoomMoveComboBox", "m_pFocusTimeTextCtrl", "m_pXAxisResetBtn",
                                 "m_pTimeperDivTextCtrl", "m_pTriggerComboBox", "m_pOneTrigBtn",
                                 "m_pShowLevelCheckBox", "m_pBtnTriggerSettings"});
}
