// An SWR math channel shown and hidden again while the sensors deliver
// traces: the window changes its Y unit and scale while the data thread
// writes gate results in that unit.
#include "TraceWindowFixture.h"

#include "SynchronizedSheet.h"
#include "TraceMathState.h"

using namespace HvTest;
using namespace std::chrono_literals;

namespace
{
class TraceSwrSwitchTest : public TraceWindowTest
{
protected:
    const char* SensorBench() const override
    {
        return "KYL-18P:100001 period=1e-4\nKYL-18P:100002 period=1e-4\nspeedup=20\n";
    }
};
} // namespace

TEST_F(TraceSwrSwitchTest, SwitchingBetweenPowerAndSwrWhileTracesStreamIsClean)
{
    CUITraceFrame* window = OpenTraceWindow();
    ASSERT_NE(window, nullptr);
    // Gate 1 measured on trace 1 and on the math channel: the data thread
    // formats its values in the window's Y unit.
    CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    diagram.GateActive[0] = diagram.ViewGate[0] = true;
    window->GetTraceRecord(0).GatedAvg = true;
    CUITraceMathDlgEntity& math = window->GetMathRecord(0);
    math.Feed1 = wxS("Trace 1");
    math.Feed2 = wxS("Trace 2");
    math.Operation = math.OperationCode = CUIBaseMathDlgEntity::OPERATION_SWR;
    math.Enabled = math.Gate = true;
    window->ApplyDiagramConfig();
    window->GetTraceDisplay()->SetGate(0, {1e-3, 5e-3, 1e-3, 5e-3}, false);
    wxSynchronizedSheet* gates = window->GetSheet(CUITraceFrame::ID_GATES_SHEET);
    ASSERT_NE(gates, nullptr);
    ASSERT_EQ(gates->GetRowLabelValue(0), wxS("Aav (av)"));
    Start();
    ASSERT_TRUE(WaitForNewBlock(window, 0));

    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        const bool swr = round % 2 == 0;
        {
            CCSLock lock(CS_CATEGORY_TRACE_FRAME, window->GetConfigLock(), "TraceSwrSwitchTest", __LINE__);
            math.View = swr;
        }
        Notify(window, CUITraceFrame::ID_REBUILD_TABLES);
        EXPECT_EQ(window->GetMathState(), swr ? TRACE_MATH_SWR : TRACE_MATH_NONE);
        EXPECT_EQ(diagram.YAxis.GetUnit(), swr ? wxS("Watt, 1") : wxS("dBm, dB"));
        // The next results of trace 1 come in the unit now shown.
        EXPECT_TRUE(WaitUntil(
            [&]
            {
                const wxString text = gates->GetCellValue(wxSheetCoords(0, 0));
                return swr ? text.EndsWith(wxS("W")) : text.EndsWith(wxS("dBm"));
            },
            30s))
            << gates->GetCellValue(wxSheetCoords(0, 0));
    }
    EXPECT_TRUE(Channel("A")->RunState.Running);
    window->Close();
    DispatchPendingEvents();
    EXPECT_TRUE(WaitUntil([&] { return m_frame->GetMeasWindowCount() == 0; }, 10s));
}
