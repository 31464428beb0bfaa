// A task opened and saved unchanged is written as it was read, also when the
// sensors found a trigger level of their own meanwhile, and when more
// sensors are connected than when it was saved: the real main window with
// the simulated sensors "A" (100001) and "B" (100002), the files compared
// byte for byte.
#include "AbsentSensorsFixture.h"

#include "ChannelNode.h"
#include "LLChannelManager.h"

#include <chrono>
#include <string>

using namespace HvTest;

namespace
{
class TaskFileWrittenAsReadTest : public CAbsentSensorsTest
{
protected:
    CChannelNode* Channel(const wxString& name)
    {
        return m_frame->GetChannelManager()->GetConnectedChannelNode(name);
    }
};

// The sensors of a trace left to find their trigger level report the level
// they found; the screen shows it, the file keeps the level the task sets.
TEST_F(TaskFileWrittenAsReadTest, ALevelTheSensorFoundIsNotWrittenForTheLevelSet)
{
    Command(ID_MENU_TRACE_WINDOW);
    CChannelNode* a = Channel(wxS("A"));
    ASSERT_NE(a, nullptr);
    ASSERT_FALSE(a->Settings.Trigger.TriggerMode.Get()) << "the sensor sets its level itself";
    const wxString first = m_files.SaveAs(*m_frame, "first.tsk");
    const std::string saved = CTaskFileWindows::Bytes(first);

    m_files.Load(*m_frame, first);
    a = Channel(wxS("A"));
    ASSERT_NE(a, nullptr);
    const double set = a->Settings.Trigger.TriggerLevel.Get();
    Command(ID_MENU_START);
    ASSERT_TRUE(m_frame->IsMeasuring());
    ASSERT_TRUE(
        WaitUntil([&] { return a->Settings.Trigger.TriggerLevel.Get() != set; }, std::chrono::seconds(60)))
        << "the sensor reports the level it found";
    DispatchPendingEvents();
    Command(ID_MENU_STOP);
    const std::string again = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "again.tsk"));
    EXPECT_EQ(saved, again) << CTaskFileWindows::FirstDifferingLine(saved, again);
    // What the sensor found stays on the channel for the screen.
    EXPECT_NE(set, a->Settings.Trigger.TriggerLevel.Get());
}

// The free feeds of a task saved with one sensor are written as read when
// the task is opened with two.
TEST_F(TaskFileWrittenAsReadTest, FreeFeedsAreWrittenAsReadWithMoreSensorsConnected)
{
    Unplug({"100002"});
    const wxString path =
        SaveAndUnplug({ID_MENU_TRACE_WINDOW, ID_MENU_CONTINUOUS_WINDOW, ID_MENU_GATED_WINDOW}, {});
    const std::string original = CTaskFileWindows::Bytes(path);
    m_boxes.SetAnswer(wxNO);
    Command(ID_MENU_CLOSE_TASK);
    KylSimPlug("KYL-18P", "100002");
    ASSERT_TRUE(WaitUntil([&] { return Settled(2); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    ASSERT_NE(Channel(wxS("B")), nullptr);
    ExpectSavedAsRead(path, original);
}
} // namespace
