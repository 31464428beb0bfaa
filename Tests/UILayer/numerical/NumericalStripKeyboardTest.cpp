// The control strip of the numerical windows from the keyboard, with real
// keys: the continuous window's, the gated window's with its gate and the
// burst window's.
#include "../StripKeyboardWalk.h"
#include "MainFrameIds.h"
#include "NumericalWindowFixture.h"

#include <ostream>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
// Real keys land on whatever window has the shared display's keyboard:
// suites named *RealInputTest run alone.
// A window kind's menu command and its strip's keyboard controls, top to
// bottom.
struct SStripOrder
{
    int Menu;
    std::vector<std::string> Order;
};

void PrintTo(const SStripOrder& strip, std::ostream* out)
{
    *out << strip.Menu;
}

class NumericalStripRealInputTest : public CNumericalWindowTest, public testing::WithParamInterface<SStripOrder>
{
protected:
    wxWindow* OpenStrip()
    {
        CUIContinuousNumericalFrame* window = OpenFromMenu(GetParam().Menu);
        wxWindow* button = window ? window->FindWindow(wxS("Meas")) : nullptr;
        return button ? button->GetParent() : nullptr;
    }
};
} // namespace

TEST_P(NumericalStripRealInputTest, TabReachesEveryControlInOrderAndSpaceOrReturnWorksIt)
{
    wxWindow* strip = OpenStrip();
    ASSERT_NE(strip, nullptr);
    ExpectKeyboardWalksTheStrip(strip, GetParam().Order);
}

// The gated window's gate control stands between the dialog buttons and the
// snapshot button.
INSTANTIATE_TEST_SUITE_P(
    ContinuousGatedAndBurst, NumericalStripRealInputTest,
    testing::Values(SStripOrder{ID_MENU_CONTINUOUS_WINDOW, {"Meas", "Math", "Display", "Snapshot"}},
                    SStripOrder{ID_MENU_GATED_WINDOW, {"Meas", "Math", "Display", "SpinCtrl", "Snapshot"}},
                    SStripOrder{ID_MENU_BURST_AVERAGE_WINDOW, {"Meas", "Math", "Display", "Snapshot"}}));
