// The control strip of the numerical windows from the keyboard, with real
// keys: the continuous window's, the gated window's with its gate and the
// burst window's.
#include "../StripKeyboardWalk.h"
#include "MainFrameIds.h"
#include "NumericalWindowFixture.h"

using namespace HvTest;

namespace
{
// Real keys land on whatever window has the shared display's keyboard:
// suites named *RealInputTest run alone.
class NumericalStripRealInputTest : public CNumericalWindowTest, public testing::WithParamInterface<int>
{
protected:
    wxWindow* OpenStrip()
    {
        CUIContinuousNumericalFrame* window = OpenFromMenu(GetParam());
        wxWindow* button = window ? window->FindWindow(wxS("Meas")) : nullptr;
        return button ? button->GetParent() : nullptr;
    }
};
} // namespace

TEST_P(NumericalStripRealInputTest, TabReachesEveryControlInOrderAndSpaceOrReturnWorksIt)
{
    wxWindow* strip = OpenStrip();
    ASSERT_NE(strip, nullptr);
    ExpectKeyboardWalksTheStrip(strip);
}

INSTANTIATE_TEST_SUITE_P(ContinuousGatedAndBurst, NumericalStripRealInputTest,
                         testing::Values(ID_MENU_CONTINUOUS_WINDOW, ID_MENU_GATED_WINDOW,
                                         ID_MENU_BURST_AVERAGE_WINDOW));
