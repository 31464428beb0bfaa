// The continuous, burst-average and gated windows in the real main window
// against the simulated sensors: live read-outs, shared channels, math and
// the gate control.
#include "NumericalWindowFixture.h"

#include "GuiThreadCheck.h"
#include "MainFrameIds.h"
#include "MeasWindowFactory.h"

#include <wx/button.h>
#include <wx/spinctrl.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace HvTest;

namespace
{
class ContinuousWindowTest : public CNumericalWindowTest
{
};
} // namespace

TEST_F(ContinuousWindowTest, StartShowsLiveReadoutsOfBothSensorsAndStopFreezesThem)
{
    SetCarrier("100001", 1e-3);
    SetCarrier("100002", 0.5e-3);
    const int offBefore = GetOffGuiThreadCallCount();
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    // The first window of the kind takes its channels from the stored
    // configurations: one measurement per sensor.
    EXPECT_EQ(window->GetNumericMeasEntity(0).SelectedChannel, wxS("A"));
    EXPECT_EQ(window->GetNumericMeasEntity(1).SelectedChannel, wxS("B"));

    Command(ID_MENU_START);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::fabs(ShownNumber(window, 0) - 0.0) < 0.05 && std::fabs(ShownNumber(window, 1) + 3.01) < 0.05;
        },
        std::chrono::seconds(10)));

    for (int k = 0; k < 2; ++k)
    {
        CUIContinuousNumericDisplayDCPanel* panel = Panel(window, k);
        EXPECT_TRUE(panel->IsShown());
        const HvZOR::CMeasWidget& caption = panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_CHAN_NAME);
        EXPECT_EQ(caption.GetPart(0).Text, k == 0 ? wxS("A") : wxS("B"));
        EXPECT_EQ(caption.GetPart(1).Kind, HvZOR::CMeasWidget::Lowered);
        EXPECT_EQ(caption.GetPart(1).Text, wxS("av"));
        EXPECT_EQ(panel->GetUnitText(), wxS("dBm"));
    }
    EXPECT_FALSE(Panel(window, 2)->IsShown());

    Command(ID_MENU_STOP);
    const uint64_t frozen = window->GetDisplay()->GetUpdateCount(0);
    const wxString shown = ValueText(window, 0);
    WaitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(window->GetDisplay()->GetUpdateCount(0), frozen);
    EXPECT_EQ(ValueText(window, 0), shown);
    // Paint and refresh ran on the GUI thread only.
    EXPECT_EQ(GetOffGuiThreadCallCount(), offBefore);
}

TEST_F(ContinuousWindowTest, BurstAverageReadsThePulsePowerWhereContinuousReadsTheMean)
{
    SetCarrier("100001", 1e-3, 0.25);
    SetCarrier("100002", 1e-3, 0.25);
    CUIContinuousNumericalFrame* burst = OpenFromMenu(ID_MENU_BURST_AVERAGE_WINDOW);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetWindowType(), MEAS_WINDOW_BURST);
    Command(ID_MENU_START);
    EXPECT_TRUE(WaitUntil([&] { return std::fabs(ShownNumber(burst, 0) - 0.0) < 0.1; }, std::chrono::seconds(10)))
        << ValueText(burst, 0);
    // The burst window's caption carries the pulse symbol.
    EXPECT_EQ(Panel(burst, 0)->GetWidget(0).GetPart(1).Kind, HvZOR::CMeasWidget::PulseSymbol);
    Command(ID_MENU_STOP);

    CUIContinuousNumericalFrame* continuous = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(continuous, nullptr);
    Command(ID_MENU_START);
    EXPECT_TRUE(
        WaitUntil([&] { return std::fabs(ShownNumber(continuous, 0) + 6.02) < 0.1; }, std::chrono::seconds(10)))
        << ValueText(continuous, 0);
    Command(ID_MENU_STOP);
}

TEST_F(ContinuousWindowTest, TwoMeasurementsOfOneChannelStartItOnceAndTheDependentTakesOver)
{
    SetCarrier("100001", 1e-3, 0.25);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    CUIContinuousNumericalMeasDlgEntity entities[4];
    entities[0].SelectedChannel = wxS("A");
    entities[0].IsSelected = entities[0].View = true;
    entities[2].SelectedChannel = wxS("A");
    entities[2].IsSelected = entities[2].View = true;
    entities[2].Measurand = wxS("Peak");
    window->GetEntitySet()->ApplyMeasEntities(entities);
    KylSimClearCommandLog("100001");

    Command(ID_MENU_START);
    // The start sequence reaches the sensor through the driver's thread.
    WaitUntil([] { return CountInLog("100001", "SENS:FUNC \"POW:AVG\"") >= 1; });
    EXPECT_EQ(CountInLog("100001", "SENS:FUNC \"POW:AVG\""), 1);
    const CUIContinuousNumericalFrame::SChannelRecord record = window->GetChannelRecord(0);
    EXPECT_EQ(record.ChannelName, wxS("A"));
    EXPECT_EQ(record.UseCount, 2);
    EXPECT_EQ(record.Owner.MeasurementIndex, 0);
    EXPECT_EQ(record.Dependents[0].MeasurementIndex, 2);
    EXPECT_EQ(record.Dependents[0].MeasurandType, 2);
    ASSERT_TRUE(WaitForValues(window, 2, 2));
    // The peak row: the pulse power, above the mean.
    EXPECT_GT(window->GetDisplay()->GetCurrentValue(2), window->GetDisplay()->GetCurrentValue(0) * 2);

    window->SwitchMeasurementOff(0);
    EXPECT_TRUE(Channel("A")->RunState.Running);
    EXPECT_EQ(window->GetChannelRecord(0).Owner.MeasurementIndex, 2);
    EXPECT_TRUE(window->IsMeasurementOn(2));
    EXPECT_TRUE(WaitForValues(window, 2, 2));
    Command(ID_MENU_STOP);
    EXPECT_FALSE(Channel("A")->RunState.Running);
}

TEST_F(ContinuousWindowTest, RatioOfTwoMeasurementsReadsTheirDifferenceInDb)
{
    SetCarrier("100001", 1e-3);
    SetCarrier("100002", 0.5e-3);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    CUIContinuousNumericalMathDlgEntity math[4];
    math[0].View = math[0].Enabled = true;
    math[0].Feed1 = wxS("Meas 1");
    math[0].Feed2 = wxS("Meas 2");
    math[0].Operation = CUIBaseMathDlgEntity::OPERATION_RATIO;
    window->GetEntitySet()->ApplyMathEntities(math);
    EXPECT_TRUE(window->IsMathOperand(0));
    EXPECT_TRUE(window->IsMathOperand(1));

    Command(ID_MENU_START);
    const int k = window->GetDisplay()->PanelIndexOfDisplay(4);
    ASSERT_EQ(k, 2);
    EXPECT_TRUE(WaitUntil([&] { return std::fabs(ShownNumber(window, k) - 3.01) < 0.05; }, std::chrono::seconds(10)))
        << ValueText(window, k);
    EXPECT_EQ(Panel(window, k)->GetUnitText(), wxS("dB"));
    Command(ID_MENU_STOP);
}

TEST_F(ContinuousWindowTest, GatedWindowChecksTheGateAgainstTheChannelAndSendsTheOneSlotSetUp)
{
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_GATED_WINDOW);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetGateControl(), nullptr);
    // The gate control lies in the buttons' column, between "Display..." and
    // "Snap".
    const wxRect gate = window->GetGateControl()->GetRect();
    const wxRect display = window->FindWindow(CUIContinuousNumericalFrame::ID_DISPLAY_BUTTON)->GetRect();
    EXPECT_EQ(gate.x, display.x);
    EXPECT_GT(gate.y, display.GetBottom());
    EXPECT_LT(gate.GetBottom(), window->GetSnapButton()->GetRect().y);
    CUIContinuousNumericalMeasDlgEntity onlyA[4];
    onlyA[0].SelectedChannel = wxS("A");
    onlyA[0].IsSelected = onlyA[0].View = true;
    window->GetEntitySet()->ApplyMeasEntities(onlyA);
    // The start's own one-slot set-up (gate 1) must be at the sensor before
    // the log is cleared below.
    ASSERT_TRUE(StartAndAwaitSetUp("100001")) << CommandLog("100001");
    ASSERT_TRUE(Channel("A")->RunState.Running);

    // Gate 2 ends beyond A's slot widths; gate 3 lies inside them.
    double ranges[8] = {};
    Channel("A")->GetParamRangesG5(ranges);
    CGateParams* gates = const_cast<CGateParams*>(m_frame->GetGlobalGateTable());
    gates[1].GateStart = 0.0;
    gates[1].GateLength = ranges[0] * 2 + 1.0;
    gates[2].GateStart = ranges[3];
    gates[2].GateLength = ranges[1] + 1e-4;
    gates[2].FenceStart = ranges[5];
    gates[2].FenceLength = ranges[7];
    KylSimClearCommandLog("100001");
    const size_t boxesBefore = m_boxes.Boxes().size();

    window->ChangeGateNumber(wxS("2"));
    EXPECT_EQ(window->GetGateNumber(), 2);
    ASSERT_EQ(m_boxes.Boxes().size(), boxesBefore + 1);
    EXPECT_EQ(m_boxes.Boxes().back().text,
              wxS("Values in the global Gate 2 exceeds the range of values supported by Channel :A"));
    EXPECT_TRUE(window->IsGateRangeExceeded(0));
    DispatchPendingEvents();
    EXPECT_EQ(CountInLog("100001", "SENS:POW:TSL:AVG:WIDT"), 0) << CommandLog("100001");

    // A typed "12" is no gate: the control shows gate 2 again.
    window->GetGateControl()->SetValue(wxS("12"));
    window->ChangeGateNumber(wxS("12"));
    EXPECT_EQ(window->GetGateNumber(), 2);
    EXPECT_EQ(window->GetGateControl()->GetValue(), 2);

    window->ChangeGateNumber(wxS("3"));
    EXPECT_FALSE(window->IsGateRangeExceeded(0));
    EXPECT_EQ(m_boxes.Boxes().size(), boxesBefore + 1);
    ASSERT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:POW:TSL:AVG:WIDT") > 0; }, std::chrono::seconds(5)))
        << CommandLog("100001");
    Command(ID_MENU_STOP);
}

TEST_F(ContinuousWindowTest, ClosingAMeasuringWindowLeavesNoThreadAndNoChannel)
{
    SetCarrier("100001", 1e-3);
    CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitForValues(window, 0, 1));
    window->Close();
    DispatchPendingEvents();
    EXPECT_EQ(m_frame->GetMeasWindowCount(), 0u);
    EXPECT_FALSE(Channel("A")->RunState.Running);
    EXPECT_FALSE(Channel("B")->RunState.Running);
}

// Left during a measurement and activated again, the window is drawn with
// the values it had: its sensors' next results replace them, where an
// emptied window ("---") stood until then.
TEST_F(ContinuousWindowTest, AWindowActivatedAgainIsDrawnWithItsValuesBeforeItsSensorsAnswer)
{
    SetCarrier("100001", 1e-3);
    SetCarrier("100002", 0.5e-3);
    CUIContinuousNumericalFrame* first = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(first, nullptr);
    Command(ID_MENU_START);
    ASSERT_TRUE(
        WaitUntil([&] { return std::fabs(ShownNumber(first, 1) + 3.01) < 0.05; }, std::chrono::seconds(10)));
    CUIContinuousNumericalFrame* second = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(WaitForValues(second, 0, 1));
    const wxString left[2] = {ValueText(first, 0), ValueText(first, 1)};
    ASSERT_FALSE(left[0].empty());

    auto painted = std::make_shared<std::vector<wxString>>();
    const auto notePaint = [painted, first](wxPaintEvent& event)
    {
        painted->push_back(ValueText(first, 1));
        event.Skip();
    };
    first->GetDisplayCanvas()->Bind(wxEVT_PAINT, notePaint);
    wxCommandEvent next(wxEVT_MENU, ID_MENU_WINDOW_NEXT);
    m_frame->GetEventHandler()->ProcessEvent(next);
    ASSERT_EQ(m_frame->GetActiveChild(), first);
    // The values stand as the window took its channels again, before any
    // result of the sensors (both carriers are steady, so a result that came
    // meanwhile reads the same).
    EXPECT_EQ(ValueText(first, 0), left[0]);
    EXPECT_EQ(ValueText(first, 1), left[1]);
    ASSERT_TRUE(WaitUntil([&] { return !painted->empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(painted->front(), left[1]);
    first->GetDisplayCanvas()->Unbind(wxEVT_PAINT, notePaint);

    // The sensors' results go on arriving in the window.
    EXPECT_TRUE(WaitForValues(first, 0, 2));
    Command(ID_MENU_STOP);
}

// A new measurement begins empty: the values of the stopped one do not carry
// over into a window activated after a new start, neither at its start nor
// drawn before it, also when it is left again before its start came (a
// window left so has no values of this measurement that could stand). The
// carrier changes with the new measurement, so that old values show.
TEST_F(ContinuousWindowTest, AWindowOfAStoppedMeasurementStartsEmptyInTheNextOne)
{
    SetCarrier("100001", 1e-3);
    CUIContinuousNumericalFrame* first = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(first, nullptr);
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitUntil([&] { return std::fabs(ShownNumber(first, 0)) < 0.05; }, std::chrono::seconds(10)));
    const wxString stopped = ValueText(first, 0);
    CUIContinuousNumericalFrame* second = OpenFromMenu(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(second, nullptr);
    Command(ID_MENU_STOP);
    SetCarrier("100001", 0.25e-3);
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitForValues(second, 0, 1));

    auto painted = std::make_shared<std::vector<wxString>>();
    const auto notePaint = [painted, first](wxPaintEvent& event)
    {
        painted->push_back(ValueText(first, 0));
        event.Skip();
    };
    first->GetDisplayCanvas()->Bind(wxEVT_PAINT, notePaint);
    // To the first window, back to the second and to the first again, all
    // within the drain of the second one's sensor.
    for (int i = 0; i < 3; ++i)
    {
        wxCommandEvent next(wxEVT_MENU, ID_MENU_WINDOW_NEXT);
        m_frame->GetEventHandler()->ProcessEvent(next);
    }
    ASSERT_EQ(m_frame->GetActiveChild(), first);
    ASSERT_TRUE(WaitUntil([&] { return std::fabs(ShownNumber(first, 0) + 6.02) < 0.05; }, std::chrono::seconds(10)))
        << ValueText(first, 0);
    ASSERT_TRUE(WaitUntil([&] { return !painted->empty(); }, std::chrono::seconds(10)));
    first->GetDisplayCanvas()->Unbind(wxEVT_PAINT, notePaint);
    for (const wxString& shown : *painted)
        EXPECT_NE(shown, stopped);
    Command(ID_MENU_STOP);
}
