// The trace display fed from a simulated sensor: the channel is started
// through the channel manager with the window's data semaphore and flags,
// and the data thread brings the simulated pulse onto the display.
#include "TraceDisplayFixture.h"

#include "../../SensorLayer/SimulatedDriverChannels.h"
#include "Buffers.h"
#include "MeasurementStartConfig.h"
#include "TraceDataVisManager.h"
#include "cxSemaphoreWorker.h"

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace
{
class TraceDisplaySimulatorTest : public HvTest::TraceDisplayTest
{
protected:
    void SetUp() override
    {
        TraceDisplayTest::SetUp();
        // One sensor; its signal is the simulator's default pulse: 0 dBm
        // for a quarter of every millisecond.
        ASSERT_EQ(KylSimReset("KYL-18P:100001\nspeedup=5\n"), KYL_SUCCESS);
        m_sensors.Open();
        ASSERT_NE(m_sensors.OpenChannel(0, "A"), nullptr);
        m_window->channelManager = &m_manager;
        m_thread = new CUITraceDataVisManager(&m_exit, &m_wake, m_window.get());
        ASSERT_TRUE(cxStartThread(m_thread));
    }
    void TearDown() override
    {
        cxStopWorker(m_thread, &m_exit);
        m_sensors.Close();
        TraceDisplayTest::TearDown();
    }

    HvTest::CSimulatedDriverChannels m_sensors;
    CLLChannelManager& m_manager = m_sensors.Manager;
    wxSemaphore m_wake{0};
    wxSemaphore m_exit{0};
    CUITraceDataVisManager* m_thread = nullptr;
};
} // namespace

TEST_F(TraceDisplaySimulatorTest, AStartedChannelDrawsTheSimulatedPulse)
{
    m_window->Bind(0, wxS("A"));
    ASSERT_TRUE(m_window->diagram.SetHorResolution(500));
    m_window->flags.UnitMode = 2;
    CMeasurementStartConfig start;
    start.TracePoints = 500;
    start.TraceTime = 0.01;
    wxCriticalSection* processedLock = nullptr;
    const intptr_t key = reinterpret_cast<intptr_t>(m_window.get());
    CBuffers* processed = m_manager.StartChannel("A", 1, &start, &m_wake, &processedLock, &m_window->flags.NewData,
                                                 &m_window->flags.UnitMode, key);
    ASSERT_NE(processed, nullptr);
    m_thread->SetProcDataBuffer(processed, processedLock, 0);

    ASSERT_TRUE(HvTest::WaitUntil([&] { return m_display->IntakeCount() >= 3; }, 30s));
    m_thread->SetProcDataBuffer(nullptr, nullptr, 0);
    m_manager.StopChannel("A", true, key);

    // The average trace reached the display; the pulse tops lie within
    // 0.5 dB of 0 dBm and cover about a quarter of the trace.
    EXPECT_TRUE(m_display->IsTraceValid(0));
    std::vector<double> samples = Stored(0, 500);
    std::vector<double> tops;
    for (double v : samples)
        if (v > -10.0)
            tops.push_back(v);
    ASSERT_GT(tops.size(), 75u);
    EXPECT_LT(tops.size(), 175u);
    std::nth_element(tops.begin(), tops.begin() + tops.size() / 2, tops.end());
    EXPECT_NEAR(tops[tops.size() / 2], 0.0, 0.5);

    // The picture shows it: trace pixels near the 0 dBm line (y = 180).
    Tick();
    const wxImage image = Render();
    EXPECT_GT(HvTest::CountColour(image, wxRect(40, 170, 400, 20), m_window->traces[0].Colour), 50);
}
