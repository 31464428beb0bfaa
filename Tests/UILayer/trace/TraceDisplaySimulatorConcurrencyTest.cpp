// The trace display fed from a simulated sensor: the channel is started
// through the channel manager with the window's data semaphore and flags,
// and the data thread brings the simulated pulse onto the display.
#include "TraceDisplayFixture.h"

#include "../../SensorLayer/ChannelManagerTestSupport.h"
#include "../../SensorLayer/SensorCommTestSupport.h"
#include "Buffers.h"
#include "ChannelList.h"
#include "DLSensorComm.h"
#include "LLChannelManager.h"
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
        m_comm.OpenComm(&m_events);
        m_manager.Initialize();
        OpenChannel("A");
        m_window->channelManager = &m_manager;
        m_thread = new CUITraceDataVisManager(&m_exit, &m_wake, m_window.get());
        ASSERT_TRUE(cxStartThread(m_thread));
    }
    void TearDown() override
    {
        cxStopWorker(m_thread, &m_exit);
        m_manager.DeleteChannelList();
        HvTest::DispatchPendingEvents();
        m_comm.CloseComm();
        TraceDisplayTest::TearDown();
    }

    // Opens the bench's sensor as the channel of the name, as the device
    // merge does.
    void OpenChannel(const char* name)
    {
        std::unique_ptr<CChannelList> devices(m_comm.GetDeviceList());
        ASSERT_TRUE(devices && devices->GetFirstNode());
        CChannelList* list = m_manager.GetChannelList();
        CChannelNode* node = list->AddOrMarkPresent(*devices->GetFirstNode());
        int32_t handle = 0;
        ASSERT_EQ(m_comm.OpenSensor(&handle, node->ResourceName), 0u);
        node->SensorHandle = static_cast<uint32_t>(handle);
        HvTest::RunOnWorker(
            [&]
            {
                list->StopAllMeasurements(m_comm, handle);
                list->InitSensorParameters(m_comm, handle);
            });
        node->SetConnected(true);
        node->Settings.ChannelName.Set(name);
    }

    HvTest::CRecordingSensorEventHandler m_events;
    CDLSensorComm m_comm;
    HvTest::CTestChannelManagerHost m_host{&m_comm};
    CLLChannelManager m_manager{&m_host};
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
