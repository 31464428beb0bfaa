// Every text of the time-slot window's printout shows whole on its page:
// the channel box, the sensor and nominal-width lines and the table, read
// back from the report file and measured in the report's fonts as the
// preview draws them.
#include "../MeasWindowTestSupport.h"

#include "../PrintedTextCheck.h"
#include "ReportCreator.h"
#include "UITimeSlotFrame.h"

#include <algorithm>

using namespace HvTest;

namespace
{
class TimeSlotPrintoutTextsTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }
};

TEST_F(TimeSlotPrintoutTextsTest, PrintoutShowsEveryTextWhole)
{
    CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TIMESLOT);
    DispatchPendingEvents();
    auto* window = record ? dynamic_cast<CUITimeSlotFrame*>(record->GetWindow()) : nullptr;
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetMeasConfig().SelectedChannel, wxS("A"));

    wxReportCreator report;
    report.SetDeleteFileOnDestruction(true);
    window->BuildPrintout(report);
    ASSERT_TRUE(report.IsReportComplete());
    std::vector<wxString> drawn;
    for (const std::string& problem : FindCutTextsInFile(report.GetFileName(), &drawn))
        ADD_FAILURE() << problem;
    for (const wxString text : {wxS("Timeslot Printout"), wxS("A av"), wxS("Sensor:"), wxS("Nominal Width:"),
                                wxS("A -- KYL-18P,100001 (Legacy)"), wxS("M1(#1)"), wxS("M4(#4)")})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
}
} // namespace
