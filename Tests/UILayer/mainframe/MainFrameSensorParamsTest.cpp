// What a sensor reports while it measures reaches, in the running program,
// the settings of its own channel and the measurement windows: the main
// window is the parameter tables' sink and the channel manager their
// look-up from the moment the nodes are made.
#include "../MeasWindowTestSupport.h"

#include "SensorParamEntry.h"

#include <thread>

using namespace HvTest;

namespace
{
class MainFrameSensorParamsTest : public CMeasWindowsTest
{
};
} // namespace

TEST_F(MainFrameSensorParamsTest, TriggerLevelAndAveragingAnswersChangeTheirChannelAndReachTheWindows)
{
    CTestTraceWindow* trace = OpenTrace();
    CTestNumericWindow* numeric = OpenNumeric(); // the active window
    ASSERT_TRUE(trace && numeric);
    trace->Received.Clear();
    numeric->Received.Clear();
    CChannelNode* a = Channel("A");
    CChannelNode* b = Channel("B");
    ASSERT_TRUE(a && b);
    const double levelOfB = b->Settings.Trigger.TriggerLevel;
    const int averagingOfB = b->Settings.ContinuousAverage.AverageCount;
    const CSensorParamEntry averaging = a->ParamTable.GetEntry(3, 1);
    ASSERT_LT(averaging.m_minimum, averaging.m_maximum);
    const float level = 2.5e-3f;

    // As the acquisition thread delivers the sensor's answers; the second
    // count lies above the sensor's range and is cut to its maximum.
    std::thread acquisition([&] {
        a->ParamTable.SetValue(9, 12, SENSOR_PARAM_REAL_VALUE, level, wxS("A"));
        a->ParamTable.SetValue(3, 1, SENSOR_PARAM_INT_VALUE, averaging.m_maximum * 2, wxS("A"));
    });
    acquisition.join();

    EXPECT_EQ(a->Settings.Trigger.TriggerLevel, double(level));
    EXPECT_EQ(a->Settings.ContinuousAverage.AverageCount, static_cast<int>(averaging.m_maximum));
    EXPECT_EQ(b->Settings.Trigger.TriggerLevel, levelOfB);
    EXPECT_EQ(b->Settings.ContinuousAverage.AverageCount, averagingOfB);
    // Nothing reaches a window from the acquisition thread itself.
    EXPECT_EQ(trace->Received.Size() + numeric->Received.Size() + numeric->SensorParameters.size(), 0u);

    DispatchPendingEvents();
    DispatchPendingEvents();
    EXPECT_EQ(trace->Received.Texts(NOTIFY_WINDOW_TRIGGER_LEVEL), std::vector<wxString>{wxS("A")});
    EXPECT_EQ(numeric->Received.Texts(NOTIFY_WINDOW_TRIGGER_LEVEL), std::vector<wxString>{wxS("A")});
    EXPECT_EQ(numeric->SensorParameters, std::vector<wxString>{wxS("A")});
}
