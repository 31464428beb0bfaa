// The time-slot window's result table from the keyboard, with real keys.
#include "../MeasWindowTestSupport.h"
#include "../ResultTableKeyboard.h"

#include "SynchronizedSheet.h"
#include "UITimeSlotFrame.h"

using namespace HvTest;

namespace
{
// Real keys land on whatever window has the shared display's keyboard:
// suites named *RealInputTest run alone.
class TimeSlotTableRealInputTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }
};
} // namespace

TEST_F(TimeSlotTableRealInputTest, TabAndShiftTabLeaveTheTable)
{
    CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TIMESLOT);
    DispatchPendingEvents();
    auto* window = record ? dynamic_cast<CUITimeSlotFrame*>(record->GetWindow()) : nullptr;
    ASSERT_NE(window, nullptr);
    Activate(window);
    ASSERT_NE(window->GetTable(), nullptr);
    ExpectTabLeavesTheTable(window->GetTable());
}
