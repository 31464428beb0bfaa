// A sensor that drops out for a moment: the real main window with four
// simulated sensors "A" to "D" (100001 to 100004) measures with a task of
// trace, gated and continuous windows; sensor B is unplugged and plugged back
// in. Meanwhile every window keeps B's measurements (a save writes the task
// as before), the box says so, and once B is back every window kind measures
// it again: the task file is the one written before, to the byte.
#include "AbsentSensorsFixture.h"

#include "SensorMessageWindow.h"
#include "UIContinuousNumericalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceFrame.h"

#include <string>
#include <vector>

using namespace HvTest;

namespace
{
class SensorDropOutTest : public CAbsentSensorsTest
{
protected:
    const char* SensorBench() const override
    {
        return "KYL-18P:100001,KYL-18P:100002,KYL-18P:100003,KYL-18P:100004";
    }
    int ExpectedChannels() const override { return 4; }

    void PlugBack(const char* serial)
    {
        ASSERT_EQ(KylSimPlug("KYL-18P", serial), KYL_SUCCESS);
        ASSERT_TRUE(WaitUntil([&] { return Settled(4); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
    // The channel of measurement 2 of every numerical window, and of trace 2.
    std::vector<wxString> SecondFeeds() const
    {
        std::vector<wxString> feeds;
        for (size_t position = 0; position < m_frame->GetMeasWindowCount(); ++position)
        {
            if (auto* trace = CTaskFileWindows::WindowAt<CUITraceFrame>(*m_frame, position))
                feeds.push_back(trace->GetTraceRecord(1).SelectedChannel);
            if (auto* numeric = CTaskFileWindows::WindowAt<CUIContinuousNumericalFrame>(*m_frame, position))
                feeds.push_back(numeric->GetNumericMeasEntity(1).SelectedChannel);
        }
        return feeds;
    }
};
} // namespace

TEST_F(SensorDropOutTest, EveryWindowKeepsTheMeasurementsOfASensorThatDropsOut)
{
    for (int command : {ID_MENU_TRACE_WINDOW, ID_MENU_GATED_WINDOW, ID_MENU_CONTINUOUS_WINDOW})
        Command(command);
    ASSERT_EQ(SecondFeeds(), std::vector<wxString>(3, wxS("B")));
    const std::string before = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "before.tsk"));
    ASSERT_EQ(3u, m_frame->GetMeasWindowCount());
    ASSERT_NE(before.find("100002,KYL-18P"), std::string::npos);

    ASSERT_TRUE(StartAndAwaitSetUp("100001"));
    Unplug({"100002"});
    const std::vector<CSensorMessageWindow*> boxes = m_frame->GetSensorMessageWindows();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_TRUE(boxes[0]->GetMessageText().Contains(wxS("100002")));
    EXPECT_TRUE(boxes[0]->GetMessageText().EndsWith(
        wxS("The windows keep its measurements for when it is connected again.")))
        << boxes[0]->GetMessageText();
    Command(ID_MENU_STOP);
    const std::string away = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "away.tsk"));
    EXPECT_TRUE(before == away) << CTaskFileWindows::FirstDifferingLine(before, away);

    PlugBack("100002");
    EXPECT_EQ(SecondFeeds(), std::vector<wxString>(3, wxS("B")));
    const std::string back = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "back.tsk"));
    EXPECT_TRUE(before == back) << CTaskFileWindows::FirstDifferingLine(before, back);
}

TEST_F(SensorDropOutTest, TheTimeSlotWindowKeepsItsMeasurementAndItsOwnSettings)
{
    Command(ID_MENU_TIMESLOT_WINDOW);
    auto* window = CTaskFileWindows::WindowAt<CUITimeSlotFrame>(*m_frame, 0);
    ASSERT_NE(window, nullptr);
    const wxString channel = window->GetMeasConfig().SelectedChannel;
    ASSERT_EQ(wxS("A"), channel);
    CUITimeslotMeasConfigEntity& meas = window->GetMeasConfig();
    meas.AvColor = wxColour(10, 20, 30);
    meas.AvgRefTS = 3;
    meas.ActiveTS = wxS("1-4;7");
    const std::string before = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "before.tsk"));

    Unplug({"100001"});
    EXPECT_EQ(wxS("1-4;7"), window->GetMeasConfig().ActiveTS);
    const std::string away = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "away.tsk"));
    EXPECT_TRUE(before == away) << CTaskFileWindows::FirstDifferingLine(before, away);

    PlugBack("100001");
    EXPECT_EQ(channel, window->GetMeasConfig().SelectedChannel);
    const std::string back = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "back.tsk"));
    EXPECT_TRUE(before == back) << CTaskFileWindows::FirstDifferingLine(before, back);
}
