// A sensor another program holds is never taken: it gets no name, so the
// set-up kept at the close names it nowhere, no two absent sensors hold one
// name, and a sensor of the task that comes back takes its own name and its
// own measurements. The real main window
// with the simulated sensors "A" to "C" (100001 to 100003); "D" (100004) is
// held by another program.
#include "AbsentSensorsFixture.h"

#include "ChannelList.h"
#include "ChannelNode.h"
#include "LLChannelManager.h"
#include "UIContinuousNumericalFrame.h"

#include <chrono>
#include <string>

using namespace HvTest;

namespace
{
class NeverTakenSensorNameTest : public CAbsentSensorsTest
{
protected:
    const char* SensorBench() const override { return "KYL-18P:100001,KYL-18P:100002,KYL-18P:100003"; }
    int ExpectedChannels() const override { return 3; }

    // Plugged in while no program runs, and held by another program.
    static void PlugHeld(const char* serial)
    {
        ASSERT_EQ(KylSimPlug("KYL-18P", serial), KYL_SUCCESS);
        ASSERT_EQ(KylSimSetInUse(serial, 1), KYL_SUCCESS);
    }
    std::string KeptSetUp() const
    {
        return CTaskFileWindows::Bytes(m_frame->GetTaskFilesDirectory() + CURRENT_TASK_FILE_NAME);
    }
    // The name the list gives the sensor; "-" when it is not in the list.
    wxString NameOf(const char* serial) const
    {
        const CChannelList* list = m_frame->GetChannelManager()->GetChannelList();
        for (CChannelNode* node = list->GetFirstNode(); node; node = node->GetNext())
            if (std::string(node->SerialNumber) == serial)
                return node->GetName();
        return wxS("-");
    }
    // Not in the list, or in it without a name.
    bool HoldsNoName(const char* serial) const
    {
        const wxString name = NameOf(serial);
        return name.empty() || name == wxS("-");
    }
    CUIContinuousNumericalFrame* Window() const
    {
        return CTaskFileWindows::WindowAt<CUIContinuousNumericalFrame>(*m_frame, 0);
    }
};
} // namespace

TEST_F(NeverTakenSensorNameTest, ASensorNeverTakenHoldsNoNameAndTheTasksSensorComesBackAsItself)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    ASSERT_NE(Window(), nullptr);
    ASSERT_EQ(wxS("C"), Window()->GetNumericMeasEntity(2).SelectedChannel);
    const std::string made = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "made.tsk"));
    Unplug({"100003"});

    // Started with C away and D held by another program: D is never taken,
    // also when a later scan finds it again (B unplugged and back).
    CloseAndStartAgain(2, [] { PlugHeld("100004"); });
    EXPECT_EQ(wxS("C"), NameOf("100003"));
    EXPECT_TRUE(HoldsNoName("100004"));
    Unplug({"100002"});
    ASSERT_EQ(KylSimPlug("KYL-18P", "100002"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return Settled(2); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    EXPECT_EQ(wxS("C"), NameOf("100003"));
    EXPECT_TRUE(HoldsNoName("100004"));
    const std::string started = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "started.tsk"));
    EXPECT_TRUE(made == started) << CTaskFileWindows::FirstDifferingLine(made, started);

    // Once more, from the set-up kept now: it names D nowhere.
    CloseAndStartAgain(2);
    EXPECT_EQ(std::string::npos, KeptSetUp().find("100004"));
    EXPECT_EQ(wxS("C"), NameOf("100003"));
    EXPECT_TRUE(HoldsNoName("100004"));
    const std::string again = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "again.tsk"));
    EXPECT_TRUE(made == again) << CTaskFileWindows::FirstDifferingLine(made, again);

    // Both come back: C as itself, with the task's measurement.
    ASSERT_EQ(KylSimSetInUse("100004", 0), KYL_SUCCESS);
    ASSERT_EQ(KylSimUnplug("100004"), KYL_SUCCESS);
    ASSERT_EQ(KylSimPlug("KYL-18P", "100004"), KYL_SUCCESS);
    ASSERT_EQ(KylSimPlug("KYL-18P", "100003"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return Settled(4); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    EXPECT_EQ(wxS("C"), NameOf("100003"));
    EXPECT_NE(wxS("C"), NameOf("100004"));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(wxS("C"), Window()->GetNumericMeasEntity(2).SelectedChannel);
}
