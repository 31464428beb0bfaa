// The statistics window as the user reaches it, with the program's own
// windows on four simulated sensors "A".."D": switched back to while the
// measurement runs, it is drawn with its last curves and values, in the
// stale look, until its sensors' next results (which they average over
// 2,048 captures, about two seconds); and on its first start after a task
// is opened, every sensor shows the curve of its first result.
#include "../TaskFileWindowsFixture.h"

#include "KylSimControl.h"
#include "StaleValues.h"
#include "UIStatisticalDisplay.h"
#include "UIStatisticalFrame.h"
#include "WindowDraws.h"

#include <wx/aui/tabmdi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace HvTest;
using HvZOR::CUIStatisticalDisplay;
using HvZOR::CUIStatisticalFrame;

namespace
{
constexpr std::chrono::seconds RESULT_WAIT(60);

// The statistics window, counting per slot the average powers and curves
// its sensors deliver. With a prompt GUI thread, the GUI thread has served
// what a slot's first average power queued to the window before the curve
// that follows it reaches the window: the order a busy machine mostly
// gives (the GUI thread serves it within a millisecond, the window's data
// thread takes the curve later).
class CCountingStatisticalFrame : public CUIStatisticalFrame
{
public:
    explicit CCountingStatisticalFrame(const SMeasWindowParams& params)
        : CUIStatisticalFrame(params.Parent, params.Id, params.Title, params.Position, params.Size,
                              wxDEFAULT_FRAME_STYLE)
    {
    }
    static std::atomic<bool> PromptGuiThread;

    void UpdateExtraData(const double* values, int count, int index, int reserved) override
    {
        CUIStatisticalFrame::UpdateExtraData(values, count, index, reserved);
        if (index < 0 || index >= StatisticChannelCount)
            return;
        bool first = false;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            first = ++m_averages[index] == 1;
            if (m_averages[index] == 2)
                m_curvesBeforeSecondAverage[index] = m_curves[index];
        }
        if (first && PromptGuiThread)
            AwaitGuiThread();
    }
    void UpdateMeasurementData(const double* values, int count, int measurement, int reserved) override
    {
        CUIStatisticalFrame::UpdateMeasurementData(values, count, measurement, reserved);
        std::lock_guard<std::mutex> guard(m_mutex);
        if (measurement >= 0 && measurement < StatisticChannelCount)
            ++m_curves[measurement];
    }
    int Averages(int slot)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_averages[slot];
    }
    int Curves(int slot)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_curves[slot];
    }
    int CurvesBeforeSecondAverage(int slot)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_curvesBeforeSecondAverage[slot];
    }

private:
    // Until the GUI thread has served what was queued to the window so far
    // (bounded: a window that closes meanwhile never serves it).
    void AwaitGuiThread()
    {
        auto served = std::make_shared<std::promise<void>>();
        std::future<void> done = served->get_future();
        CallAfter([served] { served->set_value(); });
        done.wait_for(std::chrono::seconds(10));
    }

    std::mutex m_mutex;
    int m_averages[StatisticChannelCount] = {};
    int m_curves[StatisticChannelCount] = {};
    int m_curvesBeforeSecondAverage[StatisticChannelCount] = {};
};
std::atomic<bool> CCountingStatisticalFrame::PromptGuiThread{false};

// What the statistics window showed when the main window was drawn.
struct SDrawnStatistics
{
    bool Active = false;
    bool Pending = false;
    int Curves = 0;
    int AwaitingRenewal = 0;
};

class StatisticalActivationConcurrencyTest : public CTaskFileWindowsTest
{
protected:
    // Pulsed carriers within 20 dB of 0 dBm: a range laid out around 0 dBm
    // holds their curves.
    const char* SensorBench() const override
    {
        return "KYL-18P:100001 pulse=0 off=-30 noise=-60 period=1e-3 duty=0.25\n"
               "KYL-18P:100002 pulse=-5 off=none noise=-60 period=1e-3 duty=0.5\n"
               "KYL-18P:100003 pulse=5 off=-20 noise=-60 period=1e-3 duty=0.1\n"
               "KYL-18P:100004 pulse=-10 off=-40 noise=-60 period=1e-3 duty=0.25";
    }
    int ExpectedChannels() const override { return 4; }

    void SetUp() override
    {
        CTaskFileWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_frame->GetMeasWindowFactory().Register(
            MEAS_WINDOW_STATISTICS, [](const SMeasWindowParams& params)
            { return static_cast<IMeasWindow*>(new CCountingStatisticalFrame(params)); });
    }
    void TearDown() override
    {
        CCountingStatisticalFrame::PromptGuiThread = false;
        KylSimSetSpeedUp(1.0);
        CTaskFileWindowsTest::TearDown();
    }

    // A statistics window showing "A".."D" in its four slots.
    CCountingStatisticalFrame* OpenStatisticsOfFourSensors()
    {
        Command(ID_MENU_STATISTICS_WINDOW);
        auto* window = dynamic_cast<CCountingStatisticalFrame*>(m_frame->GetActiveMeasWindowEntry());
        if (!window)
            return nullptr;
        const wxString names[] = {wxS("A"), wxS("B"), wxS("C"), wxS("D")};
        for (int slot = 0; slot < StatisticChannelCount; ++slot)
        {
            CUIStatisticChannelEntity& channel = window->GetStatisticEntity().Meas.ChannelEntities[slot];
            channel.SelectedChannel = names[slot];
            channel.View = true;
            channel.IsSelected = true;
            channel.XMarkerEnabled = true;
        }
        window->RefreshAfterEntityChange();
        return window;
    }
    static int SlotsWithCurves(CUIStatisticalDisplay& display)
    {
        int slots = 0;
        for (int slot = 0; slot < StatisticChannelCount; ++slot)
            slots += display.IsDataAvailable(slot) && display.GetSlotCurvePoints(slot).size() > 1;
        return slots;
    }
    static std::string Html(const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString(); }
    static int SlotsAwaitingRenewal(CUIStatisticalDisplay& display)
    {
        int slots = 0;
        for (int slot = 0; slot < StatisticChannelCount; ++slot)
            slots += display.IsAwaitingRenewal(slot);
        return slots;
    }
};
} // namespace

TEST_F(StatisticalActivationConcurrencyTest,
       TheWindowSwitchedBackToShowsItsLastCurvesStaleUntilItsNextResults)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    CCountingStatisticalFrame* statistics = OpenStatisticsOfFourSensors();
    ASSERT_NE(statistics, nullptr);
    CUIStatisticalDisplay& display = *statistics->GetDisplay();
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitUntil([&] { return SlotsWithCurves(display) == 4; }, RESULT_WAIT));
    EXPECT_EQ(SlotsAwaitingRenewal(display), 0);

    // Away to the continuous window; the sensors' time then stands still,
    // so that no result of the statistics window's next start can come.
    Command(ID_MENU_WINDOW_NEXT);
    ASSERT_TRUE(WaitUntil([&] { return IsPending(statistics); }));
    ASSERT_EQ(KylSimSetSpeedUp(1e-9), KYL_SUCCESS);
    int curvesBefore = 0;
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
        curvesBefore += statistics->Curves(slot);

    std::vector<SDrawnStatistics> drawn;
    CWindowDraws draws(m_frame,
                       [&]
                       {
                           SDrawnStatistics shown;
                           shown.Active = m_frame->GetActiveChild() == statistics->GetFrame();
                           shown.Pending = IsPending(statistics);
                           shown.Curves = SlotsWithCurves(display);
                           shown.AwaitingRenewal = SlotsAwaitingRenewal(display);
                           drawn.push_back(shown);
                       });
    ASSERT_TRUE(draws.IsWatching());
    // The first drawing that shows it as the active window.
    const auto shownActive = [](const SDrawnStatistics& shown) { return shown.Active && !shown.Pending; };
    Command(ID_MENU_WINDOW_NEXT);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::any_of(drawn.begin(), drawn.end(), shownActive) && !m_frame->IsSwitchStartWaiting();
        }));
    const auto first = std::find_if(drawn.begin(), drawn.end(), shownActive);
    EXPECT_EQ(first->Curves, 4) << "drawn without its last curves";
    EXPECT_EQ(first->AwaitingRenewal, 4) << "its last curves drawn as if new";
    int curvesAfter = 0;
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
        curvesAfter += statistics->Curves(slot);
    ASSERT_EQ(curvesAfter, curvesBefore) << "a result came while the sensors' time stood still";
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        const wxColour colour = statistics->GetStatisticEntity().Meas.ChannelEntities[slot].Colour;
        EXPECT_EQ(Html(display.GetValueColour(slot)), Html(GetStaleValueColour())) << slot;
        EXPECT_EQ(Html(display.GetCurveColour(slot)), Html(GetStaleTint(colour))) << slot;
    }

    // Each slot's next result takes its look back.
    ASSERT_EQ(KylSimSetSpeedUp(1.0), KYL_SUCCESS);
    EXPECT_TRUE(WaitUntil([&] { return SlotsAwaitingRenewal(display) == 0; }, RESULT_WAIT));
    EXPECT_EQ(SlotsWithCurves(display), 4);
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
    {
        const wxColour colour = statistics->GetStatisticEntity().Meas.ChannelEntities[slot].Colour;
        EXPECT_EQ(Html(display.GetValueColour(slot)), Html(colour)) << slot;
        EXPECT_EQ(Html(display.GetCurveColour(slot)), Html(colour)) << slot;
    }

    // A measurement stopped and started again begins afresh.
    Command(ID_MENU_STOP);
    Command(ID_MENU_START);
    EXPECT_EQ(SlotsWithCurves(display), 0);
    Command(ID_MENU_STOP);
}

TEST_F(StatisticalActivationConcurrencyTest, EverySensorShowsTheCurveOfItsFirstResultAfterAnOpen)
{
    // A task of four windows, the time-slot window active.
    Command(ID_MENU_CONTINUOUS_WINDOW);
    Command(ID_MENU_TRACE_WINDOW);
    ASSERT_NE(OpenStatisticsOfFourSensors(), nullptr);
    Command(ID_MENU_TIMESLOT_WINDOW);
    const wxString path = m_files.SaveAs(*m_frame, "four.tsk");
    CTaskFileWindows::Load(*m_frame, path);
    ASSERT_EQ(4u, m_frame->GetMeasWindowCount());
    auto* statistics = CTaskFileWindows::WindowAt<CCountingStatisticalFrame>(*m_frame, 2);
    ASSERT_NE(statistics, nullptr);
    CUIStatisticalDisplay& display = *statistics->GetDisplay();

    // Measuring in the task's window, the user switches to the statistics
    // window, which knows no average power yet: each sensor's first result
    // asks for a range around its own.
    CCountingStatisticalFrame::PromptGuiThread = true;
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitUntil([&] { return !IsPending(m_frame->GetActiveMeasWindowEntry()); }));
    statistics->GetFrame()->Activate();
    ASSERT_TRUE(WaitUntilActive(statistics));
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            for (int slot = 0; slot < StatisticChannelCount; ++slot)
                if (statistics->Averages(slot) < 2)
                    return false;
            return true;
        },
        RESULT_WAIT));
    for (int slot = 0; slot < StatisticChannelCount; ++slot)
        EXPECT_GE(statistics->CurvesBeforeSecondAverage(slot), 1)
            << "slot " << slot << " lost its first curve";
    EXPECT_EQ(SlotsWithCurves(display), 4);
    Command(ID_MENU_STOP);
}
