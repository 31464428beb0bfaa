// The statistics window against the simulated sensor "A": the curve of a
// carrier at any level the sensor measures, what the 1 % marker reads while
// a new range travels to the sensor, and where the curve is drawn while an
// offset moves every power.
#include "StatisticsWindowTestSupport.h"

#include "ChannelSettingIds.h"
#include "StatisticsCurves.h"
#include "UIChannelSettingsDlg.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"

#include <wx/textctrl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace HvTest;
using namespace HvZOR;

namespace
{
class StatisticalLiveCurveConcurrencyTest : public CStatisticsWindowsTest
{
protected:
    static void SetSignal(double pulseWatt, double duty)
    {
        KylSimSignal signal{};
        signal.pulsePowerW = pulseWatt;
        signal.periodS = 1e-3;
        signal.dutyCycle = duty;
        ASSERT_EQ(KylSimSetSignal("100001", &signal), KYL_SUCCESS);
    }
    // A window showing A with its 1 % marker, active.
    CUIStatisticalFrame* OpenOnA(double totalSamples)
    {
        CUIStatisticalFrame* window = OpenStatistics<CUIStatisticalFrame>();
        if (!window)
            return nullptr;
        CUIStatisticEntity& entity = window->GetStatisticEntity();
        Show(*window, 0, wxS("A"));
        entity.Meas.ChannelEntities[0].YMarkerEnabled = true;
        entity.Meas.SensorParams.Aquisition.TotalSamples = totalSamples;
        window->RefreshAfterEntityChange();
        window->RefreshAfterScaleChange();
        Activate(window);
        return window;
    }
    // What the value box shows at the 1 % marker.
    static bool MarkerPower(CUIStatisticalFrame* window, double& dbm)
    {
        return window->GetDisplay()->GetYMarkerPower(0, dbm);
    }
    // How far (dB) above the shown average power the drawn curve of slot 0
    // falls through 5 %: where the pulses of a pulsed carrier lie.
    static bool DrawnStepAboveAverage(CUIStatisticalFrame* window, double& db)
    {
        CUIStatisticalDisplay* display = window->GetDisplay();
        const std::vector<wxPoint> points = display->GetSlotCurvePoints(0);
        const int dist = window->GetStatisticEntity().Meas.SensorParams.DistFunc;
        const int level = display->CurvePixelY(IsLogDistribution(dist) ? std::log10(5.0) : 5.0);
        for (size_t i = points.size(); i-- > 1;)
            if (points[i].y < level && points[i - 1].y >= level)
            {
                const CUIStatisticXAxes& axis = window->GetStatisticEntity().Diagram.Axes.XAxes;
                const double average = display->GetXStart() + axis.XAxesFocusPt * axis.XAxesPowPerDiv;
                db = display->XPixelToValue(points[i].x) - average;
                return true;
            }
        return false;
    }
    // The offset typed on A's page of the channel settings, and OK.
    void TypeOffsetOfA(const wxString& text)
    {
        auto* dialog = new CUIChannelSettingsDlg(m_frame, 1, wxS("Channel Settings"));
        auto* field = dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(0, CHSET_OFFSET_VALUE));
        ASSERT_NE(field, nullptr);
        wxFocusEvent focus(wxEVT_SET_FOCUS, field->GetId());
        focus.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(focus);
        field->ChangeValue(text);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->GetEventHandler()->ProcessEvent(ok);
        DispatchPendingEvents();
    }
    // The last statistics reference level the sensor was sent.
    static double LastReferenceLevel()
    {
        const std::string log = CommandLog("100001");
        const size_t at = log.rfind("SENS:STAT:SCAL:X:RLEV ");
        return at == std::string::npos ? -999.0 : std::atof(log.c_str() + at + 22);
    }
};
} // namespace

TEST_F(StatisticalLiveCurveConcurrencyTest, ACarrierAtEveryMeasurableLevelGetsItsStepAndItsMarker)
{
    SetSignal(1e-7, 1.0);
    CUIStatisticalFrame* window = OpenOnA(1e6);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    CUIStatisticalDisplay* display = window->GetDisplay();
    // The reference division stays at 5 until the range would start below
    // the sensor's lowest reference level, -80 dBm; then it moves down no
    // further than needed.
    for (const double level : {-40.0, -60.0, -70.0})
    {
        SCOPED_TRACE(level);
        SetSignal(std::pow(10.0, level / 10.0) * 1e-3, 1.0);
        // Once the average power is known, the range goes where the sensor
        // takes it, and the marker reads a curve measured over that range.
        double dbm = 0.0;
        const CUIStatisticXAxes& axis = window->GetStatisticEntity().Diagram.Axes.XAxes;
        const auto placed = [&] {
            const double start = LastReferenceLevel();
            return std::fabs(start - (display->GetAveragePower(0) - 5.0 * axis.XAxesFocusPt)) < 0.01 &&
                   start >= -80.0 && (axis.XAxesFocusPt == 5 || start < -74.99);
        };
        EXPECT_TRUE(WaitUntil([&] { return placed() && MarkerPower(window, dbm) && std::fabs(dbm - level) < 0.3; },
                              std::chrono::seconds(60)))
            << "reference division " << axis.XAxesFocusPt << ", range from " << LastReferenceLevel()
            << " dBm, marker at " << dbm << " dBm";
        // A noise-free carrier is one step: 100 % below it, nothing above.
        ASSERT_GT(display->GetStoredPointCount(0), 0);
        EXPECT_NEAR(display->GetStoredPoint(0, 0), 2.0, 1e-3) << "the range starts above the carrier";
        int between = 0;
        bool stepped = false;
        for (int i = 0; i < display->GetStoredPointCount(0); ++i)
        {
            const double value = display->GetStoredPoint(0, i);
            if (value < 1.999 && value > -99.0)
                ++between;
            stepped = stepped || value < -99.0;
            EXPECT_FALSE(stepped && value > -99.0) << "rises again at point " << i;
        }
        EXPECT_TRUE(stepped);
        EXPECT_LE(between, 1);
    }
    Command(ID_MENU_STOP);
}

TEST_F(StatisticalLiveCurveConcurrencyTest, ACurveMeasuredOverAnEarlierRangeIsReadAgainstThatRange)
{
    // The program's own trace window takes the sensor over below.
    RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    // 0 dBm pulses: -10 dBm mean power.
    SetSignal(1e-3, 0.1);
    CUIStatisticalFrame* window = OpenOnA(1e8);
    ASSERT_NE(window, nullptr);
    Command(ID_MENU_START);
    double dbm = 0.0;
    ASSERT_TRUE(WaitUntil([&] { return MarkerPower(window, dbm) && std::fabs(dbm) < 0.3; },
                          std::chrono::seconds(60)))
        << dbm;

    // A trace window takes the sensor over; meanwhile the pulses rise by
    // 10 dB. When it closes, the statistics window starts again with the
    // range of the mean power it knew, -10 dBm: its first curve was measured
    // over that range, whatever mean power comes with it.
    Command(ID_MENU_TRACE_WINDOW);
    IMeasWindow* trace = m_frame->GetActiveMeasWindowEntry();
    ASSERT_NE(trace, nullptr);
    ASSERT_EQ(trace->GetWindowType(), MEAS_WINDOW_TRACE);
    ASSERT_TRUE(WaitUntil([&] { return Channel("A")->RunState.MeasurementMode == MEAS_WINDOW_TRACE; }));
    SetSignal(1e-2, 0.1);
    trace->GetFrame()->Close();
    DispatchPendingEvents();
    ASSERT_EQ(m_frame->GetActiveMeasWindowEntry(), static_cast<IMeasWindow*>(window));
    // Until its first curve of the new start it shows its last one, of the
    // 0 dBm pulses, marked as not renewed: that reading is not taken for one
    // of the new curves.
    EXPECT_TRUE(window->GetDisplay()->IsDataAvailable(0));

    std::vector<double> wrong;
    bool right = false;
    const auto read = [&] {
        double shown = 0.0;
        if (window->GetDisplay()->IsAwaitingRenewal(0) || !MarkerPower(window, shown))
            return;
        if (std::fabs(shown - 10.0) < 0.3)
            right = true;
        else
            wrong.push_back(shown);

    };
    EXPECT_TRUE(WaitUntil([&] {
        read();
        return right;
    }, std::chrono::seconds(60)));
    // On through the re-scale to the new mean power and its next curves.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    WaitUntil([&] {
        read();
        return std::chrono::steady_clock::now() > until;
    }, std::chrono::seconds(30));
    EXPECT_NEAR(LastReferenceLevel(), -25.0, 0.5);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong readings, the first " << wrong.front() << " dBm";
    Command(ID_MENU_STOP);
}

// The X axis counts from the average power. After a +10 dB offset the
// average reads 10 dB more at once, while curves measured over the range
// laid out from the average before keep coming until the new range reaches
// the sensor: every curve drawn meanwhile shows the pulses where they lie,
// 10 dB above the average, as the first curve over the new range does.
TEST_F(StatisticalLiveCurveConcurrencyTest, TheCurveFollowsAnOffsetTogetherWithTheAveragePower)
{
    // 0 dBm pulses over -50 dBm of noise: -10 dBm mean power.
    KylSimSignal signal{};
    signal.pulsePowerW = 1e-3;
    signal.noisePowerW = 1e-8;
    signal.periodS = 1e-3;
    signal.dutyCycle = 0.1;
    ASSERT_EQ(KylSimSetSignal("100001", &signal), KYL_SUCCESS);
    CUIStatisticalFrame* window = OpenOnA(1e5);
    ASSERT_NE(window, nullptr);
    CUIStatisticalDisplay* display = window->GetDisplay();
    Command(ID_MENU_START);
    double db = 0.0;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            return std::fabs(display->GetAveragePower(0) + 10.0) < 0.3 && DrawnStepAboveAverage(window, db) &&
                   std::fabs(db - 10.0) < 1.0;
        },
        std::chrono::seconds(60)))
        << "average " << display->GetAveragePower(0) << " dBm, pulses " << db << " dB above it";

    TypeOffsetOfA(wxS("10"));
    std::vector<double> drawn;
    const auto watch = [&]
    {
        if (DrawnStepAboveAverage(window, db))
            drawn.push_back(db);
    };
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            watch();
            return std::fabs(display->GetAveragePower(0)) < 0.3;
        },
        std::chrono::seconds(60)));
    // On through the new range's way to the sensor and its first curves.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    WaitUntil(
        [&]
        {
            watch();
            return std::chrono::steady_clock::now() > until;
        },
        std::chrono::seconds(30));
    EXPECT_NEAR(LastReferenceLevel(), -25.0, 0.5);
    ASSERT_FALSE(drawn.empty());
    std::vector<double> wrong;
    for (double seen : drawn)
        if (std::fabs(seen - 10.0) > 1.0)
            wrong.push_back(seen);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << drawn.size()
                               << " curves drawn off, the first with the pulses " << wrong.front()
                               << " dB above the average";
    Command(ID_MENU_STOP);
}
