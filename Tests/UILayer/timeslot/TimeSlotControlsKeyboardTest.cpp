// The time-slot window's controls from the keyboard, with real keys: the
// buttons beside the diagram and the scale fields with "Auto" left of it.
#include "../MeasWindowTestSupport.h"
#include "../StripKeyboardWalk.h"

#include "UITimeSlotFrame.h"

using namespace HvTest;

namespace
{
// Real keys land on whatever window has the shared display's keyboard:
// suites named *RealInputTest run alone.
class TimeSlotControlsRealInputTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }
    // The window's two groups of controls: the buttons' and the fields'.
    std::vector<wxWindow*> OpenGroups()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TIMESLOT);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<CUITimeSlotFrame*>(record->GetWindow()) : nullptr;
        if (!window)
            return {};
        Activate(window);
        wxWindow* meas = window->FindWindow(CUITimeSlotFrame::ID_MEAS_BUTTON);
        wxWindow* autoScale = window->FindWindow(CUITimeSlotFrame::ID_AUTO);
        if (!meas || !autoScale)
            return {};
        return {meas->GetParent(), autoScale->GetParent()};
    }
};
} // namespace

TEST_F(TimeSlotControlsRealInputTest, TabReachesEveryControlInOrderAndSpaceOrReturnWorksIt)
{
    const std::vector<wxWindow*> groups = OpenGroups();
    ASSERT_EQ(groups.size(), 2u);
    // The buttons beside the diagram; the scale fields with "Auto" between.
    ExpectKeyboardWalksTheStrip(groups[0], {"m_pTraceConfigBtn", "m_pTraceMathBtn"});
    ExpectKeyboardWalksTheStrip(groups[1], {"m_yMax", "m_autoButton", "m_yMin"});
}
