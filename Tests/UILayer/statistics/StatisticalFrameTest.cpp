// The statistics window in the real main window: what it sends to the
// sensors through a recording channel manager, its context menu and bar,
// the display settings a set-up restores, and the main road against the
// simulated sensors.
#include "StatisticsWindowTestSupport.h"

#include "ChannelDescriptionBar.h"
#include "MeasurementResultClient.h"
#include "StatisticsCurves.h"
#include "UISplitterWindows.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace HvTest;
using namespace HvZOR;

namespace
{
// Records the statistics commands a window gives the channel manager.
class CRecordingManager : public CLLChannelManager
{
public:
    // The base class gets a null pointer, since the overrides below record calls instead of
    // passing them on to a sensor.
    CRecordingManager() : CLLChannelManager(nullptr) {}
    void ApplyStatisticsTiming(const char* name, const CUIStatisticMeasEntityContainer*) override
    {
        calls.push_back(std::string("timing ") + name);
    }
    // Start and width are rounded to whole numbers so that a test can compare the entry as text: a
    // start of -44.6 is recorded as -45. The number of points is recorded as given; the tests
    // expect -1 where it has not changed.
    void SetStatisticsScaleRange(const char* name, double start, double width, int points) override
    {
        calls.push_back(std::string("range ") + name + " " + std::to_string(static_cast<int>(std::lround(start))) +
                        " " + std::to_string(static_cast<int>(std::lround(width))) + " " + std::to_string(points));
    }
    void SetStatisticsFunction(const char* name, const char* function) override
    {
        calls.push_back(std::string("function ") + name + " " + function);
    }
    void AbortMeasurement(const char* name) override { calls.push_back(std::string("abort ") + name); }
    // The mode is left out of the entry, so a test sees that the measurement was restarted but not
    // in which mode.
    void SetContinuousInit(const char* name, int mode) override { calls.push_back(std::string("restart ") + name); }
    CChannelNode* GetConnectedChannelNode(const wxString&) override { return nullptr; }
    CChannelNode* GetConnectedChannelNode(const char*) override { return nullptr; }

    // One entry per call, in call order. Tests compare the whole list where the order of commands
    // matters, and clear it between steps.
    std::vector<std::string> calls;
};

// A statistics window whose commands end up in its own recorder and whose measuring state is a
// plain flag. Tests can thus check what the window would send without a sensor taking part, and
// can switch between idle and measuring at any point.
class CTestStatisticalFrame : public CUIStatisticalFrame
{
public:
    explicit CTestStatisticalFrame(const SMeasWindowParams& params)
        : CUIStatisticalFrame(params.Parent, params.Id, params.Title, params.Position, params.Size,
                              wxDEFAULT_FRAME_STYLE)
    {
    }
    using CUIStatisticalFrame::GetResultClient;
    // Calls the timer's handler directly with a timer that is never started, so a test decides
    // exactly when a tick falls, before or after a curve.
    void TickRefreshTimer()
    {
        wxTimer timer;
        wxTimerEvent tick(timer);
        OnRefreshTimer(tick);
    }

    CRecordingManager manager;
    bool measuring = false;

protected:
    // The getter is const but hands out a manager that records, so the constness is cast away. The
    // member itself is not const in these windows, which are created as ordinary objects.
    CLLChannelManager* GetSensorManager() const override { return const_cast<CRecordingManager*>(&manager); }
    // False until a test sets the flag; the tests expect no statistics commands before that.
    bool IsSendingToSensors() const override { return measuring; }
    void MarkTaskModified() override {}
};

class CFunctionProvider : public IConfigProvider
{
public:
    // Sets PDF(Lin) on each call, so a first exchange changes the function and a second one does
    // not.
    bool ExchangeStatisticsConfig(CUIStatisticMeasEntityContainer& container) override
    {
        container.SensorParams.DistFunc = DIST_PDF_LIN;
        return true;
    }
};

class CDisplaySettingsProvider : public IStatisticsDisplayConfigProvider
{
public:
    bool ExchangeStatisticsDisplayConfig(CUIStatisticalDiagramEntity& diagram,
                                         SStatisticsDisplaySettings& settings) override
    {
        diagram.Plot.WindowName = wxS("Restored");
        diagram.Plot.HorResolution = 0; // out of range in the file
        settings.ZoomMoveSel = 1;
        settings.ControlsHidden = true;
        settings.MarkerPosition = wxS("Bottom Left");
        return true;
    }
};

class StatisticalFrameTest : public CStatisticsWindowsTest
{
protected:
    // Passes one average power in watts. Tests write a level in dBm as 10^(dBm / 10 - 3): -16 dBm
    // is 10^(-1.6 - 3), about 2.5e-5 W.
    static void Report(CTestStatisticalFrame& window, int slot, double watt)
    {
        const double values[1] = {watt};
        window.UpdateExtraData(values, 1, slot, 0);
    }
    // A window showing A, its range laid out from -20 dBm while nothing
    // measured.
    CTestStatisticalFrame* OpenWithReferenceAtMinus20()
    {
        // The average power is written into the entity, then a rescale command for slot 0 makes it
        // the reference. The window is not measuring yet, so nothing is recorded. Callers must
        // check for null, which is returned if the window did not open.
        CTestStatisticalFrame* window = OpenStatistics<CTestStatisticalFrame>();
        if (!window)
            return nullptr;
        Show(*window, 0, wxS("A"));
        window->GetStatisticEntity().Diagram.Axes.XAxes.AveragePower[0] = -20.0;
        wxCommandEvent rescale(wxEVT_BUTTON, ID_STAT_RESCALE_CHANNEL);
        rescale.SetInt(0);
        window->OnRescaleChannel(rescale);
        return window;
    }
    // The curve that follows a result's average power.
    static void DeliverCurve(CTestStatisticalFrame& window, int slot)
    {
        // As many points as the window currently asks for, all at one half; their values do not
        // matter to the tests that use this.
        const std::vector<double> curve(window.GetStatisticEntity().Diagram.Plot.HorResolution, 0.5);
        window.UpdateMeasurementData(curve.data(), static_cast<int>(curve.size()), slot, 0);
    }
};
} // namespace

// The 20 percent are taken from the level in dBm: for a reference of -20 dBm the limit is 4 dB.
// -16.1 dBm is 3.9 dB away and leaves the range alone, while -16 dBm reaches the limit and moves
// it.
TEST_F(StatisticalFrameTest, AveragePowerMovesTheRangeBy20PercentOfTheReferenceLevel)
{
    CTestStatisticalFrame* window = OpenWithReferenceAtMinus20();
    ASSERT_NE(window, nullptr);
    // Not measuring: nothing sent, reference -20 dBm.
    EXPECT_TRUE(window->manager.calls.empty());
    // -20 dBm is 1e-5 W.
    EXPECT_NEAR(window->GetReferencePower(0), 1e-5, 1e-12);
    window->measuring = true;
    // Points unchanged since the start: the range alone, no interruption.
    window->GetStatisticEntity().Diagram.Plot.HorResolution = window->GetLastPointsSent();

    Report(*window, 0, std::pow(10.0, -1.61 - 3.0));
    DeliverCurve(*window, 0);
    DispatchPendingEvents();
    EXPECT_NEAR(window->GetDisplay()->GetAveragePower(0), -16.1, 1e-9);
    EXPECT_TRUE(window->manager.calls.empty());

    // The new range holds the channel's results back: it goes once the
    // curve of the result that asked for it is in, never before.
    Report(*window, 0, std::pow(10.0, -1.6 - 3.0));
    // Dispatching first rules out that the range was merely queued: it must really be waiting for
    // the curve.
    DispatchPendingEvents();
    EXPECT_TRUE(window->manager.calls.empty()) << "the curve under way would be dropped";
    DeliverCurve(*window, 0);
    DispatchPendingEvents();
    ASSERT_EQ(window->manager.calls.size(), 1u);
    // The range starts 25 dB below the new average, -16 - 25 = -41 dBm, and is 50 dB wide; -1
    // stands for an unchanged number of points.
    EXPECT_EQ(window->manager.calls[0], "range A -41 50 -1");
    EXPECT_NEAR(window->GetReferencePower(0), std::pow(10.0, -1.6 - 3.0), 1e-12);
    EXPECT_TRUE(window->GetDisplay()->IsDataAvailable(0));
}

TEST_F(StatisticalFrameTest, TheDriftTimerWaitsForTheCurveOfTheResultUnderWay)
{
    CTestStatisticalFrame* window = OpenWithReferenceAtMinus20();
    ASSERT_NE(window, nullptr);
    window->measuring = true;
    window->GetStatisticEntity().Diagram.Plot.HorResolution = window->GetLastPointsSent();

    // 0.4 dB: more than a pixel, less than 20 %.
    Report(*window, 0, std::pow(10.0, -1.96 - 3.0));
    window->TickRefreshTimer();
    EXPECT_TRUE(window->manager.calls.empty()) << "the curve under way would be dropped";
    DeliverCurve(*window, 0);
    // The same tick as before, but now the curve is in. The range starts at -19.6 - 25 = -44.6
    // dBm, recorded as -45.
    window->TickRefreshTimer();
    ASSERT_EQ(window->manager.calls.size(), 1u);
    EXPECT_EQ(window->manager.calls[0], "range A -45 50 -1");
}

TEST_F(StatisticalFrameTest, ResultClientAndExtraDataGuardTheirSlots)
{
    CTestStatisticalFrame* window = OpenStatistics<CTestStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    // 0.001 W is 0 dBm. The tolerance covers the power being passed as a float.
    window->GetResultClient()->ReportResult(2, 0.001f, 5.0f, 6.0f);
    EXPECT_NEAR(window->GetDisplay()->GetAveragePower(2), 0.0, 1e-5);

    const double values[1] = {1.0};
    // Three calls that must be ignored: no values, a slot that does not exist, and a negative
    // count. If one for slot 1 got through, its 1 W would show there as 30 dBm.
    window->UpdateExtraData(values, 0, 1, 0);
    window->UpdateExtraData(values, 1, 7, 0);
    window->UpdateExtraData(values, -1, 1, 0);
    for (int slot : {0, 1, 3})
        EXPECT_EQ(window->GetDisplay()->GetAveragePower(slot), 0.0) << slot;
    window->UpdateMeasurementData(values, 1, 7, 0);
    DispatchPendingEvents();
    EXPECT_TRUE(window->manager.calls.empty());
}

TEST_F(StatisticalFrameTest, RangesInterruptTheSensorOnlyForNewPointsAndOnlyWhileMeasuring)
{
    CTestStatisticalFrame* window = OpenStatistics<CTestStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Show(*window, 1, wxS("B"));
    // Nothing measures yet, so neither the range nor the timing may reach the sensor.
    window->SendScaleRangeAll();
    window->SendStatisticsTimingAll();
    EXPECT_TRUE(window->manager.calls.empty());
    const int lastPoints = window->GetLastPointsSent();

    window->measuring = true;
    // Setting the resolution to the number last sent makes the next range a change of range only,
    // sent without abort or restart.
    window->GetStatisticEntity().Diagram.Plot.HorResolution = lastPoints;
    window->SendScaleRangeAll();
    ASSERT_EQ(window->manager.calls.size(), 1u);
    EXPECT_EQ(window->manager.calls[0], "range B -25 50 -1");

    window->manager.calls.clear();
    window->GetStatisticEntity().Diagram.Plot.HorResolution = 401;
    window->SendScaleRangeAll();
    // A new number of points needs the measurement stopped first and started again afterwards, so
    // the order of the three entries is part of the check. The 401 is then remembered as the
    // number last sent.
    const std::vector<std::string> want = {"abort B", "range B -25 50 401", "restart B"};
    EXPECT_EQ(window->manager.calls, want);
    EXPECT_EQ(window->GetLastPointsSent(), 401);
}

TEST_F(StatisticalFrameTest, AnExchangeSwitchingToPdfSendsTheFunctionWhileMeasuring)
{
    CTestStatisticalFrame* window = OpenStatistics<CTestStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Show(*window, 0, wxS("A"));
    window->measuring = true;
    CFunctionProvider provider;
    EXPECT_TRUE(window->UpdateConfigEntities(provider));
    // The function goes out before the timing.
    const std::vector<std::string> want = {"function A PDF(Lin)", "timing A"};
    EXPECT_EQ(window->manager.calls, want);
    EXPECT_EQ(window->GetLastDistributionSent(), DIST_PDF_LIN);
    // Again PDF(Lin): the kind did not change, only the timing goes.
    window->manager.calls.clear();
    EXPECT_TRUE(window->UpdateConfigEntities(provider));
    EXPECT_EQ(window->manager.calls, std::vector<std::string>{"timing A"});
}

TEST_F(StatisticalFrameTest, ContextMenuFollowsTheFunctionAndOpensInsideTheDisplay)
{
    CTestStatisticalFrame* window = OpenStatistics<CTestStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    // A click near the lower right corner is moved back to 500 - 185 = 315 and 422 - 200 = 222.
    // The second click keeps its x, but its y is pushed down from 20 to 65.
    EXPECT_EQ(CUIStatisticalFrame::ContextMenuPosition(wxPoint(480, 400), wxSize(500, 422)), wxPoint(315, 222));
    EXPECT_EQ(CUIStatisticalFrame::ContextMenuPosition(wxPoint(10, 20), wxSize(500, 422)), wxPoint(10, 65));

    struct Case
    {
        int dist;
        bool moveVertically;
    };
    for (const Case& c : {Case{DIST_CCDF_LOG, false}, Case{DIST_CDF_LOG, false}, Case{DIST_CCDF_LIN, true},
                          Case{DIST_CDF_LIN, true}, Case{DIST_PDF_LIN, true}})
    {
        window->GetStatisticEntity().Meas.SensorParams.DistFunc = c.dist;
        window->UpdateControlsFromEntities();
        // The caller owns the menu that is built, so the pointer frees it at the end of each
        // round.
        std::unique_ptr<wxMenu> menu(window->BuildContextMenu());
        // Moving vertically is offered on the linear scales only. Fixed is in the menu for every
        // function, and Zoom Out is disabled because nothing has been zoomed.
        EXPECT_EQ(menu->FindItem(ID_STAT_MENU_MOVE_VERTICALLY) != nullptr, c.moveVertically) << c.dist;
        EXPECT_NE(menu->FindItem(ID_STAT_MENU_FIXED), nullptr);
        EXPECT_FALSE(menu->IsEnabled(ID_STAT_MENU_ZOOM_OUT));
    }
    Show(*window, 0, wxS("A"));
    Show(*window, 2, wxS("B"));
    std::unique_ptr<wxMenu> menu(window->BuildContextMenu());
    // The entries for channels use the slot as their id: 0 and 2 are shown, and the empty slot 1
    // between them must leave no entry.
    EXPECT_NE(menu->FindItem(0), nullptr);
    EXPECT_EQ(menu->FindItem(1), nullptr);
    EXPECT_NE(menu->FindItem(2), nullptr);
}

TEST_F(StatisticalFrameTest, DisplaySettingsFromASetUpRestoreModeAndCollapsedStrip)
{
    CTestStatisticalFrame* window = OpenStatistics<CTestStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    window->GetStatisticEntity().Meas.SensorParams.DistFunc = DIST_CCDF_LIN;
    CDisplaySettingsProvider provider;
    // The call returns false with this provider, yet the display settings it supplied are taken
    // over, as the checks below show.
    EXPECT_FALSE(window->ApplyConfig(provider));
    EXPECT_EQ(window->GetMoveZoomMode(), CUIStatisticalFrame::MOVE_ZOOM_ZOOM_IN);
    auto* moveZoom = dynamic_cast<wxComboBox*>(window->FindWindow(wxS("m_pMoveZoom")));
    ASSERT_NE(moveZoom, nullptr);
    EXPECT_EQ(moveZoom->GetValue(), wxS("Zoom In"));
    EXPECT_FALSE(window->GetSplitter()->IsPanelShown());
    EXPECT_EQ(window->GetStatisticEntity().Marker.MarkerPosition, CUIMarkerEntity::BOTTOM_LEFT);
    // The resolution of 0 is raised to the smallest number of points allowed.
    EXPECT_EQ(window->GetStatisticEntity().Diagram.Plot.HorResolution, StatisticsMinPoints);
    EXPECT_TRUE(window->GetTitle().StartsWith(wxS("Restored")));
}

TEST_F(StatisticalFrameTest, SensorErrorMarksOnlyTheEntryOfItsSlot)
{
    CUIStatisticalFrame* window = OpenStatistics<CUIStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    Show(*window, 0, wxS("A"));
    Show(*window, 1, wxS("B"));
    // The bar needs its entries for both channels before the error arrives, or there would be
    // nothing to mark.
    window->UpdateChannelBar();
    CChannelNode* b = Channel("B");
    ASSERT_NE(b, nullptr);
    wxCommandEvent error(wxEVT_BUTTON, NOTIFY_WINDOW_SENSOR_ERROR);
    // The event carries the sensor's id, not a slot; the window has to find the slot that belongs
    // to it.
    error.SetInt(b->GetSensorId());
    window->GetEventHandler()->ProcessEvent(error);
    CChannelDescriptionBar* bar = window->GetChannelBar();
    ASSERT_EQ(bar->GetChannelEntryCount(), 2u);
    for (size_t i = 0; i < bar->GetChannelEntryCount(); ++i)
    {
        CChannelDescriptionEntry* entry = bar->GetChannelEntry(i);
        // An entry counts as marked when its announce queue holds the value 8. Exactly the entry
        // of slot 1, where B is shown, may have it.
        const bool marked = std::find(entry->m_announceQueue.begin(), entry->m_announceQueue.end(), 8) !=
                            entry->m_announceQueue.end();
        EXPECT_EQ(marked, entry->m_channelIndex == 1) << entry->m_channelIndex;
    }
}

TEST_F(StatisticalFrameTest, NoiseOnlyRunFollowsTheAveragePowerAndMatchesTheReference)
{
    // Noise of 1e-6 W without a carrier, an average power of -30 dBm.
    KylSimSignal noise{0.0, 0.0, 1e-6, 1e-3, 0.0};
    ASSERT_EQ(KylSimSetSignal("100001", &noise), KYL_SUCCESS);
    CUIStatisticalFrame* window = OpenStatistics<CUIStatisticalFrame>();
    ASSERT_NE(window, nullptr);
    CUIStatisticEntity& entity = window->GetStatisticEntity();
    Show(*window, 0, wxS("A"));
    entity.Meas.ChannelEntities[0].XMarkerEnabled = true;
    entity.Meas.SensorParams.Aquisition.TotalSamples = 1e6;
    entity.Meas.Awgn.RefCurveEnabled = true;
    entity.Diagram.Plot.HorResolution = 201;
    entity.Marker.XMarkerPos = 0.0;
    window->RefreshAfterEntityChange();
    window->RefreshAfterScaleChange();
    Activate(window);
    // Cleared after the set-up commands and before the start, so that the waits below find only
    // what the running measurement sends.
    KylSimClearCommandLog("100001");

    Command(ID_MENU_START);
    CUIStatisticalDisplay* display = window->GetDisplay();
    // The first average power re-sends the range around -30 dBm.
    ASSERT_TRUE(WaitUntil([&] { return CommandLog("100001").find("SENS:STAT:SCAL:X:RANG 50") != std::string::npos &&
                                       CommandLog("100001").find("SENS:STAT:SCAL:X:RLEV -5") != std::string::npos; },
                          std::chrono::seconds(30)));
    const std::string log = CommandLog("100001");
    const size_t at = log.rfind("SENS:STAT:SCAL:X:RLEV ");
    // Takes the last reference level sent; 22 is the length of the text searched for, so the
    // number starts right behind it. -30 - 25 = -55 dBm.
    EXPECT_NEAR(std::atof(log.c_str() + at + 22), -55.0, 0.5);
    EXPECT_NEAR(display->GetAveragePower(0), -30.0, 0.05);

    // The marker reads log10 of the percentage, so it is raised back to percent before the
    // comparison. False also while there is no reading yet.
    auto readingNear = [&](double want) {
        double value = 0.0;
        return display->GetXMarkerReading(0, value) && std::fabs(std::pow(10.0, value) - want) < 0.5;
    };
    ASSERT_TRUE(WaitUntil([&] { return readingNear(36.79); }, std::chrono::seconds(30)));
    // 6 dB above the average the noise is exceeded for 100 * exp(-3.981) = 1.87 percent of the
    // time. The measured curve must come within 0.5 of that, and the reference must show the same
    // at point 124.
    entity.Marker.XMarkerPos = 6.0;
    window->UpdateDisplayOnConfigChanges();
    EXPECT_TRUE(WaitUntil([&] { return readingNear(1.87); }, std::chrono::seconds(30)));
    EXPECT_NEAR(display->GetReferencePoint(100), 36.788, 1e-3);
    EXPECT_NEAR(display->GetReferencePoint(124), 1.867, 1e-3);
    Command(ID_MENU_STOP);
}
