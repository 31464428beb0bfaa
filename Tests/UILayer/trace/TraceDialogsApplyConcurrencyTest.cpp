// Applying the trace and math dialogs while the sensors deliver traces: the
// data thread reads the records the dialogs write back, and sees each whole.
#include "TraceWindowFixture.h"

#include "UIMathDlg.h"
#include "UITraceConfigDlg.h"

using namespace HvTest;
using namespace std::chrono_literals;

namespace
{
class TraceDialogsApplyTest : public TraceWindowTest
{
protected:
    // Two sensor lines, since the test ends by checking that channel A and channel B both still
    // run.
    const char* SensorBench() const override
    {
        return "KYL-18P:100001 period=1e-4\nKYL-18P:100002 period=1e-4\nspeedup=20\n";
    }
};

// The handler runs inside this call, and the dispatch after it lets events it posted finish before
// the caller goes on. ASSERT_NE ends just this helper, so a missing button is recorded as a
// failure while the test itself continues.
void ClickButton(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    DispatchPendingEvents();
}
} // namespace

TEST_F(TraceDialogsApplyTest, ApplyingWhileTracesStreamKeepsTheRecordsWhole)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    Click(window, CUITraceFrame::ID_MATH_BUTTON);
    auto* math = dynamic_cast<CUIMathDlg*>(window->GetMathDialog());
    ASSERT_NE(math, nullptr);
    Click(window, CUITraceFrame::ID_TRACE_BUTTON);
    auto* traces = dynamic_cast<CUITraceConfigDlg*>(window->GetTraceConfigDialog());
    ASSERT_NE(traces, nullptr);
    Start();
    // Blocks must be arriving before the first Apply, otherwise the rounds would not overlap the
    // data thread.
    ASSERT_TRUE(WaitForNewBlock(window, 0));

    auto* feed1 = dynamic_cast<wxComboBox*>(math->FindWindow(CUIMathDlg::FeedOneIds[0]));
    auto* feed2 = dynamic_cast<wxComboBox*>(math->FindWindow(CUIMathDlg::FeedTwoIds[0]));
    auto* maxHold = dynamic_cast<wxCheckBox*>(traces->FindWindow(CUITraceConfigDlg::MaxHoldIds[1]));
    ASSERT_TRUE(feed1 && feed2 && maxHold);
    // The rounds alternate both settings, so from round 1 on each Apply changes both records:
    // round 0 writes Feed2 0.001 and MaxHold true, round 1 writes Trace 2 and false.
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        feed1->SetValue(wxS("Trace 1"));
        feed2->SetValue(round % 2 ? wxS("Trace 2") : wxS("0.001"));
        DispatchPendingEvents();
        ClickButton(math, wxID_APPLY);
        maxHold->SetValue(round % 2 == 0);
        ClickButton(traces, wxID_APPLY);
        // Asks for a further block after both Applies, so the stream has gone on with the new
        // records before they are read back.
        ASSERT_TRUE(WaitForNewBlock(window, 0));
        EXPECT_EQ(window->GetTraceRecord(1).MaxHold, round % 2 == 0);
        EXPECT_EQ(window->GetMathRecord(0).Feed2, round % 2 ? wxS("Trace 2") : wxS("0.001"));
    }
    EXPECT_TRUE(Channel("A")->RunState.Running);
    EXPECT_TRUE(Channel("B")->RunState.Running);
    window->Close();
    DispatchPendingEvents();
    EXPECT_TRUE(WaitUntil([&] { return m_frame->GetMeasWindowCount() == 0; }, 10s));
}
