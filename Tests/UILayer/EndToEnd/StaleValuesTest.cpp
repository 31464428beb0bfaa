// Values of a sensor that is no longer heard, as a user meets them: the main
// window with a LAN sensor "A" (hvkylsim through our VISA library) and a USB
// sensor "B" of the driver simulator, and a window of each kind measuring.
// The LAN sensor is frozen (its connection stays open, its answers stop); the
// USB sensor reports an error while its results stop. Their values stay on
// screen, but in the stale colour, while a sensor that is heard keeps its
// own; once the sensor delivers again its values get their colour back. A
// suite of its own: the VISA layer stays loaded with our library until the
// process ends.
#include "../MainFrameFixture.h"

#include "CSRepository.h"
#include "ChannelNode.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "KylSimControl.h"
#include "LanSensorBench.h"
#include "LLChannelManager.h"
#include "StaleValues.h"
#include "SynchronizedSheet.h"
#include "TemporaryConfig.h"
#include "UIContinuousNumericalFrame.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotCanvas.h"
#include "UITimeSlotFrame.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"
#include "UITraceMarkerEntity.h"

#include <functional>
#include <string>

using namespace HvTest;

namespace
{
constexpr std::chrono::seconds LONG_WAIT(60);
const wxColour NOT_ALIKE(1, 2, 3);

class StaleValuesTest : public CMainFrameTest
{
protected:
    bool BuildsFrameAtSetUp() const override { return false; }

    void SetUp() override
    {
        CMainFrameTest::SetUp();
        UseOurVisaLibrary();
        ASSERT_TRUE(m_lanSensor.Start("127.0.0.2", {"--serial", "300002"}));
        ListVisaSensor(m_lanSensor);
        // The LAN sensor comes first and becomes "A"; the USB sensor is
        // plugged in after it.
        ASSERT_EQ(KylSimReset(""), KYL_SUCCESS);
        BuildFrame(wxSize(1000, 700));
        m_frame->Show();
        ASSERT_TRUE(WaitUntil([&] { return Settled(1); }, LONG_WAIT));
        ASSERT_EQ(KylSimPlug("KYL-18P", "100001"), KYL_SUCCESS);
        ASSERT_TRUE(WaitUntil([&] { return Settled(2); }, LONG_WAIT));
        DispatchPendingEvents();
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            (node->IsVisaConnection() ? m_lanNode : m_usbNode) = node;
        ASSERT_NE(m_lanNode, nullptr);
        ASSERT_NE(m_usbNode, nullptr);
        ASSERT_EQ(ChannelName(m_lanNode), wxS("A"));
        ASSERT_EQ(ChannelName(m_usbNode), wxS("B"));
    }

    void TearDown() override
    {
        m_lanSensor.Resume();
        KylSimSetSpeedUp(1.0);
        CMainFrameTest::TearDown();
        EndVisaBench(m_lanSensor);
        KylSimReset(nullptr);
    }

    bool Settled(size_t channels)
    {
        CLLChannelManager* manager = m_frame->GetChannelManager();
        if (manager->GetChannelCount() != static_cast<int>(channels) || m_frame->GetMergerThread() != nullptr ||
            manager->IsMergerRunning() || m_frame->GetPendingDeviceChangeCount() != 0)
            return false;
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            if (!node->HasSettings())
                return false;
        return true;
    }
    static wxString ChannelName(const CChannelNode* node)
    {
        return SensorTextToString(node->Settings.ChannelName.Get().c_str());
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
    // The active window, of the kind the menu command opens.
    template <class TWindow> TWindow* Open(int menuId)
    {
        Command(menuId);
        return dynamic_cast<TWindow*>(m_frame->GetActiveMeasWindowEntry());
    }

    // How a sensor falls silent and is heard again.
    struct SSilence
    {
        std::function<bool()> FallSilent;
        std::function<bool()> AnswerAgain;
    };
    // The LAN sensor's process is frozen, then thawed.
    SSilence LanSilence()
    {
        return {[this] {
                    return m_lanSensor.Pause() && WaitUntil([&] { return m_lanNode->RunState.NotAnswering.Get(); },
                                                            LONG_WAIT);
                },
                [this] { return m_lanSensor.Resume(); }};
    }
    // The USB sensor reports an error while the simulated sensors' time
    // stands still, so that no result follows; then time runs again.
    SSilence UsbSilence(const std::function<bool()>& looksStale)
    {
        return {[looksStale] {
                    if (KylSimSetSpeedUp(1e-9) != KYL_SUCCESS)
                        return false;
                    // A sensor error stays listed for a few seconds: it is
                    // reported again until the window has drawn it.
                    for (int attempt = 0; attempt < 20; ++attempt)
                    {
                        KylSimInjectError("100001", 0xD0000002u);
                        if (WaitUntil(looksStale, std::chrono::seconds(3)))
                            return true;
                    }
                    return false;
                },
                [] { return KylSimSetSpeedUp(1.0) == KYL_SUCCESS; }};
    }

    // The colour a window draws the values of the sensor that falls silent
    // (true) or of the other sensor (false) in, read back from its controls;
    // NOT_ALIKE when the controls showing one sensor's values disagree.
    using ColourOf = std::function<wxColour(bool silentSensor)>;

    // Measuring, the sensor falls silent, then is heard again. otherShown:
    // the window shows the values of a sensor that stays heard.
    void WalkThroughSilence(const std::function<bool()>& gotValues, const ColourOf& colour, const SSilence& silence,
                            bool otherShown)
    {
        const wxColour stale = GetStaleValueColour();
        auto otherLive = [&] { return !otherShown || (colour(false) != stale && colour(false) != NOT_ALIKE); };
        Command(ID_MENU_START);
        ASSERT_TRUE(gotValues());
        ASSERT_TRUE(WaitUntil([&] { return colour(true) != stale && colour(true) != NOT_ALIKE && otherLive(); },
                              LONG_WAIT))
            << "live values drawn as stale";

        ASSERT_TRUE(silence.FallSilent());
        EXPECT_TRUE(WaitUntil([&] { return colour(true) == stale; }, LONG_WAIT))
            << "a silent sensor's values keep their colour";
        EXPECT_TRUE(otherLive()) << "a sensor that is heard shows stale values";

        ASSERT_TRUE(silence.AnswerAgain());
        EXPECT_TRUE(gotValues());
        EXPECT_TRUE(WaitUntil([&] { return colour(true) != stale && colour(true) != NOT_ALIKE; }, LONG_WAIT))
            << "values that came again stay stale";
        EXPECT_TRUE(otherLive());
        Command(ID_MENU_STOP);
    }

    // The VISA sensor list is read from the installed configuration store.
    CTemporaryConfig m_config;
    CHvKylSimProcess m_lanSensor;
    CChannelNode* m_lanNode = nullptr;
    CChannelNode* m_usbNode = nullptr;
};
} // namespace

TEST_F(StaleValuesTest, ContinuousWindowGreysTheValuesOfASilentLanSensor)
{
    auto* window = Open<CUIContinuousNumericalFrame>(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetNumericMeasEntity(0).SelectedChannel, wxS("A"));
    ASSERT_EQ(window->GetNumericMeasEntity(1).SelectedChannel, wxS("B"));
    CUIContinuousNumericalDisplay* display = window->GetDisplay();
    auto gotValues = [&] {
        const uint64_t start = display->GetUpdateCount(0);
        return WaitUntil([&] { return display->GetUpdateCount(0) >= start + 3; }, LONG_WAIT);
    };
    // The value, its unit and an aux value of the measurement's panel.
    auto colour = [&](bool silent) {
        CUIContinuousNumericDisplayDCPanel* panel = display->GetPanel(display->PanelIndexOfDisplay(silent ? 0 : 1));
        CCSLock guard(CS_CATEGORY_NUMERIC_PANEL, panel->GetLock(), "test", __LINE__);
        const wxColour value = panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_RESULT_VALUE).GetColour();
        const bool alike =
            panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_RESULT_UNIT).GetColour() == value &&
            panel->GetWidget(CUIContinuousNumericDisplayDCPanel::W_AUX1_VALUE).GetColour() == value;
        return alike ? value : NOT_ALIKE;
    };
    WalkThroughSilence(gotValues, colour, LanSilence(), true);
}

TEST_F(StaleValuesTest, TimeSlotWindowGreysTheBarsAndTableOfASilentLanSensor)
{
    auto* window = Open<CUITimeSlotFrame>(ID_MENU_TIMESLOT_WINDOW);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetMeasConfig().SelectedChannel, wxS("A"));
    auto gotValues = [&] {
        const int start = window->GetDataNoticeCount();
        return WaitUntil([&] { return window->GetDataNoticeCount() >= start + 3; }, LONG_WAIT);
    };
    // A value cell of the table; the bars must look alike.
    auto colour = [&](bool) {
        const CUITimeSlotCanvas* canvas = window->GetCanvas();
        const wxColour cell = window->GetTable()->GetCellTextColour(0, 0);
        const bool tinted = canvas->GetBarColour(0) != canvas->GetSeriesColour(0);
        return tinted == (cell == GetStaleValueColour()) ? cell : NOT_ALIKE;
    };
    WalkThroughSilence(gotValues, colour, LanSilence(), false);
}

TEST_F(StaleValuesTest, TraceWindowGreysTheGateAndMarkerValuesOfASilentLanSensor)
{
    auto* window = Open<CUITraceFrame>(ID_MENU_TRACE_WINDOW);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetTraceRecord(0).SelectedChannel, wxS("A"));
    ASSERT_EQ(window->GetTraceRecord(1).SelectedChannel, wxS("B"));
    // Gate 1 on both traces, and a marker on each.
    CUITraceDiagDlgEntity& diagram = window->GetDiagramRecord();
    diagram.GateActive[0] = diagram.ViewGate[0] = true;
    window->GetTraceRecord(0).GatedAvg = true;
    window->GetTraceRecord(1).GatedAvg = true;
    window->ApplyDiagramConfig();
    window->GetMarkerList().AddMarker(wxS("M1"))->SetTraceIndex(0);
    window->GetMarkerList().AddMarker(wxS("M2"))->SetTraceIndex(1);
    wxCommandEvent rebuild(wxEVT_BUTTON, CUITraceFrame::ID_REBUILD_TABLES);
    window->RebuildLabelsAndRefresh(rebuild);
    wxSynchronizedSheet* gates = window->GetSheet(CUITraceFrame::ID_GATES_SHEET);
    wxSynchronizedSheet* markers = window->GetSheet(CUITraceFrame::ID_MARKER_SHEET);
    ASSERT_NE(gates, nullptr);
    ASSERT_NE(markers, nullptr);
    auto gateRow = [&](const wxString& channel) {
        for (int row = 0; row < gates->GetNumberRows(); ++row)
            if (gates->GetRowLabelValue(row).StartsWith(channel))
                return row;
        return -1;
    };
    const int rowA = gateRow(wxS("A"));
    const int rowB = gateRow(wxS("B"));
    ASSERT_GE(rowA, 0);
    ASSERT_GE(rowB, 0);
    // The marker groups in list order: M1's values in column 2, M2's in 5;
    // the power row beside its label.
    ASSERT_GE(markers->GetNumberCols(), 6);
    auto powerRow = [&](int valueColumn) {
        for (int row = 0; row < markers->GetNumberRows(); ++row)
            if (markers->GetCellValue(wxSheetCoords(row, valueColumn - 1)).Trim(false) == wxS("Power"))
                return row;
        return -1;
    };
    ASSERT_GE(powerRow(2), 0);
    ASSERT_GE(powerRow(5), 0);
    auto gotValues = [&] {
        HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
        const std::uint64_t seen = display->GetIntakeBlockCount(0);
        return WaitUntil([&] { return display->GetIntakeBlockCount(0) > seen + 2; }, LONG_WAIT);
    };
    // The trace's gate value and its marker's power must look alike.
    auto colour = [&](bool silent) {
        const int column = silent ? 2 : 5;
        const wxColour gate = gates->GetCellTextColour(silent ? rowA : rowB, 0);
        const wxColour power = markers->GetCellTextColour(powerRow(column), column);
        return gate == power ? gate : NOT_ALIKE;
    };
    WalkThroughSilence(gotValues, colour, LanSilence(), true);
}

TEST_F(StaleValuesTest, StatisticsWindowGreysTheMarkerBoxRowOfAUsbSensorInErrorWithoutResults)
{
    // The LAN sensor offers no statistics: the window measures "B".
    auto* window = Open<HvZOR::CUIStatisticalFrame>(ID_MENU_STATISTICS_WINDOW);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetStatisticEntity().Meas.ChannelEntities[0].SelectedChannel, wxS("B"));
    HvZOR::CUIStatisticalDisplay* display = window->GetDisplay();
    auto gotValues = [&] {
        return WaitUntil([&] { return display->IsDataAvailable(0) && display->GetStoredPointCount(0) > 0; },
                         LONG_WAIT);
    };
    auto colour = [&](bool) { return display->GetValueColour(0); };
    WalkThroughSilence(gotValues, colour,
                       UsbSilence([&] {
                           DispatchPendingEvents();
                           return colour(true) == GetStaleValueColour();
                       }),
                       false);
}
