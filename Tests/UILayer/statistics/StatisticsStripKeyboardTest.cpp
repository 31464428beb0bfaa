// The statistics window's control strip from the keyboard, with real keys.
#include "../StripKeyboardWalk.h"
#include "StatisticsWindowTestSupport.h"

using namespace HvTest;

namespace
{
// Real keys land on whatever window has the shared display's keyboard:
// suites named *RealInputTest run alone.
class StatisticsStripRealInputTest : public CStatisticsWindowsTest
{
protected:
    // The strip of a new statistics window, made the active one.
    wxWindow* OpenStrip()
    {
        auto* window = OpenStatistics<HvZOR::CUIStatisticalFrame>();
        if (!window)
            return nullptr;
        Activate(window);
        wxWindow* button = window->FindWindow(wxS("m_pMeasConfigBtn"));
        return button ? button->GetParent() : nullptr;
    }
};
} // namespace

TEST_F(StatisticsStripRealInputTest, TabReachesEveryControlInOrderAndSpaceOrReturnWorksIt)
{
    wxWindow* strip = OpenStrip();
    ASSERT_NE(strip, nullptr);
    ExpectKeyboardWalksTheStrip(strip, {"m_pMeasConfigBtn", "m_pTraceDiagramBtn", "m_pForceBtn", "m_pAutoBtn",
                                        "m_pPowerSpin", "m_pMoveZoom", "m_pDistFunc", "m_pAWGNShow"});
}
