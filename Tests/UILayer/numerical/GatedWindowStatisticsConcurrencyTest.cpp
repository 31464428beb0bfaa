// The running statistics of a gated window measuring a pulsed carrier on the
// simulated sensor "A": they take in only values measured with the window's
// gate, after the user widens the gate in the gates dialog as well as after
// a start.
#include "NumericalWindowFixture.h"

#include "Buffers.h"
#include "ChannelBufferBlocks.h"
#include "GateSettingsPlan.h"
#include "UIGatesDlg.h"

#include <wx/textctrl.h>

#include <cmath>
#include <vector>

using namespace HvTest;

namespace
{
class GatedWindowStatisticsConcurrencyTest : public CNumericalWindowTest
{
protected:
    void SetUp() override
    {
        CNumericalWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // 1 mW pulses of 0.1 ms every ms over a little noise. The noise
        // stays far below the trigger level (1 uW), so that every capture
        // starts on a rising edge and the default gate (the first 10 us)
        // lies inside the pulse; noise at the trigger level would start a
        // capture now and then anywhere in the period.
        KylSimSignal signal{};
        signal.pulsePowerW = 1e-3;
        signal.noisePowerW = 1e-9;
        signal.periodS = 1e-3;
        signal.dutyCycle = 0.1;
        ASSERT_EQ(KylSimSetSignal("100001", &signal), KYL_SUCCESS);
    }

    // The panel's auxiliary slot whose kind is `kind`, as shown.
    static wxString AuxText(CUIContinuousNumericalFrame* window, int kind)
    {
        CUIContinuousNumericDisplayDCPanel* panel = Panel(window, 0);
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        for (int slot = 0; slot < 3; ++slot)
            if (panel->GetAuxKind(slot) == kind)
                return panel->GetAuxValueText(slot);
        return wxS("<no slot>");
    }
    static double AuxNumber(CUIContinuousNumericalFrame* window, int kind)
    {
        double value = 0.0;
        return AuxText(window, kind).ToCDouble(&value) ? value : -999.0;
    }

    // Types the gate 1 length into the gates dialog and presses OK.
    void WidenGateOne(const wxString& length)
    {
        m_frame->CallAfter([this, length] {
            auto* dialog = dynamic_cast<CUIGatesDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_GATES));
            ASSERT_NE(dialog, nullptr);
            auto* field = dynamic_cast<wxTextCtrl*>(dialog->GetField(0, GATE_FIELD_LENGTH));
            ASSERT_NE(field, nullptr);
            field->ChangeValue(length);
            wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
            enter.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(enter);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->GetEventHandler()->ProcessEvent(ok);
        });
        Command(ID_MENU_GATES_DIALOG);
    }

    // A gated window reading A alone.
    CUIContinuousNumericalFrame* OpenOnA()
    {
        CUIContinuousNumericalFrame* window = OpenFromMenu(ID_MENU_GATED_WINDOW);
        if (!window)
            return nullptr;
        CUIContinuousNumericalMeasDlgEntity onlyA[4];
        onlyA[0].SelectedChannel = wxS("A");
        onlyA[0].IsSelected = onlyA[0].View = true;
        window->GetEntitySet()->ApplyMeasEntities(onlyA);
        return window;
    }

    static constexpr int STANDARD_DEVIATION = 4;
    static constexpr int COUNT = 6;
};
} // namespace

TEST_F(GatedWindowStatisticsConcurrencyTest, WideningTheGateRestartsMeanAndDeviationWithTheNewGatedAverages)
{
    CUIContinuousNumericalFrame* window = OpenOnA();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(StartAndAwaitSetUp("100001"));
    ASSERT_TRUE(WaitForValues(window, 0, 30, std::chrono::seconds(30)));
    ASSERT_NE(AuxText(window, STANDARD_DEVIATION), wxS("- - -"));
    // What the change must drop: statistics of the narrow gate's values,
    // all at the pulse top (0 dBm), 10 dB above what the wide gate measures,
    // and at least two of them. Statistics kept across the change would then
    // show a deviation of several dB and count more values than came after
    // it. How many they hold is not what was waited for above: they start
    // again when the measurement starts and when its channel's frequency
    // changes.
    ASSERT_LT(std::fabs(ShownNumber(window, 0)), 0.3) << ValueText(window, 0);
    ASSERT_LT(AuxNumber(window, STANDARD_DEVIATION), 0.5);
    ASSERT_GE(AuxNumber(window, COUNT), 2.0);

    // 1 ms takes in a whole period: the gated average falls to the mean
    // power, -10 dBm.
    const uint64_t updatesBefore = window->GetDisplay()->GetUpdateCount(0);
    WidenGateOne(wxS("1m"));
    ASSERT_TRUE(WaitUntil([&] { return std::fabs(ShownNumber(window, 0) + 10.0) < 0.3; }, std::chrono::seconds(30)))
        << ValueText(window, 0);
    ASSERT_TRUE(WaitForValues(window, 0, 30, std::chrono::seconds(30)));
    // Only the new gate's averages count: a steady -10 dBm with a small
    // deviation, counted from the change.
    EXPECT_NE(AuxText(window, STANDARD_DEVIATION), wxS("- - -"));
    EXPECT_LT(AuxNumber(window, STANDARD_DEVIATION), 0.5);
    EXPECT_GE(AuxNumber(window, STANDARD_DEVIATION), 0.0);
    const double count = AuxNumber(window, COUNT);
    EXPECT_LE(count, static_cast<double>(window->GetDisplay()->GetUpdateCount(0) - updatesBefore));
    EXPECT_GE(count, 1.0);
    Command(ID_MENU_STOP);
}

TEST_F(GatedWindowStatisticsConcurrencyTest, AStartTakesNothingThatWasMeasuredBeforeIt)
{
    CUIContinuousNumericalFrame* window = OpenOnA();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(StartAndAwaitSetUp("100001"));
    ASSERT_TRUE(WaitForValues(window, 0, 5, std::chrono::seconds(30)));
    Command(ID_MENU_STOP);

    // A block left in A's visualisation buffer when the measurement stopped
    // (here: +30 dBm) belongs to the run before.
    CBuffers* left = Channel("A")->VisualizationBuffer;
    ASSERT_NE(left, nullptr);
    const uint32_t length = left->GetBlockLength();
    ASSERT_GT(length, 0u);
    const std::vector<double> block(length, 1.0);
    ASSERT_TRUE(AppendBlockOfOneLength(*left, block.data(), length));

    ASSERT_TRUE(StartAndAwaitSetUp("100001"));
    ASSERT_TRUE(WaitForValues(window, 0, 30, std::chrono::seconds(30)));
    EXPECT_NE(AuxText(window, STANDARD_DEVIATION), wxS("- - -"));
    EXPECT_LT(AuxNumber(window, STANDARD_DEVIATION), 0.5);
    Command(ID_MENU_STOP);
}
