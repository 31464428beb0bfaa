// A task file whose sensors are not connected: the real main window saves
// its windows while the simulated sensors "A" (100001) and "B" (100002) are
// there, the sensors are unplugged, and the file is opened and saved again.
// The measurements of the absent sensors (and math results fed by them)
// load free, the load names the absent sensors once, and the second file is
// the first to the byte.
#include "AbsentSensorsFixture.h"

#include "NumericalEntitySet.h"
#include "UIContinuousNumericalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceFrame.h"

#include <ostream>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
struct SAbsentCase
{
    const char* Name;
    // Measure menu commands, in opening order.
    std::vector<int> Windows;
    // Serial numbers of the sensors unplugged before the file is opened.
    std::vector<const char*> Unplugged;
};

// The time-slot window's own settings, none of them a default.
void SetTimeSlotWindowSettings(CUITimeSlotFrame& window, const wxColour& bars, const wxString& slots)
{
    CUITimeslotMeasConfigEntity& meas = window.GetMeasConfig();
    meas.AvColor = bars;
    meas.PkColor = wxColour(200, 0, 100);
    meas.AvgRefTS = 3;
    meas.RelRefTS = 2;
    meas.ActiveTS = slots;
}

void PrintTo(const SAbsentCase& absentCase, std::ostream* out)
{
    *out << absentCase.Name;
}

const std::vector<const char*> BOTH = {"100001", "100002"};
const std::vector<const char*> B_ONLY = {"100002"};

const SAbsentCase CASES[] = {
    {"Trace", {ID_MENU_TRACE_WINDOW}, BOTH},
    {"Statistics", {ID_MENU_STATISTICS_WINDOW}, BOTH},
    {"Continuous", {ID_MENU_CONTINUOUS_WINDOW}, BOTH},
    {"Gated", {ID_MENU_GATED_WINDOW}, BOTH},
    {"BurstAverage", {ID_MENU_BURST_AVERAGE_WINDOW}, BOTH},
    {"TimeSlot", {ID_MENU_TIMESLOT_WINDOW}, BOTH},
    {"OnePresentOneAbsentTraceStatisticsContinuousTimeSlot",
     {ID_MENU_TRACE_WINDOW, ID_MENU_STATISTICS_WINDOW, ID_MENU_CONTINUOUS_WINDOW, ID_MENU_TIMESLOT_WINDOW},
     B_ONLY},
    {"OnePresentOneAbsentGatedBurst", {ID_MENU_GATED_WINDOW, ID_MENU_BURST_AVERAGE_WINDOW}, B_ONLY},
};

class CAbsentSensorsCaseTest : public CAbsentSensorsTest
{
protected:
    wxString SaveAndUnplug(const SAbsentCase& absentCase)
    {
        return CAbsentSensorsTest::SaveAndUnplug(absentCase.Windows, absentCase.Unplugged,
                                                 [this] { SetTimeSlotWindows(); });
    }
    void SetTimeSlotWindows()
    {
        for (size_t i = 0; i < m_frame->GetMeasWindowCount(); ++i)
            if (auto* timeSlot = CTaskFileWindows::WindowAt<CUITimeSlotFrame>(*m_frame, i))
                SetTimeSlotWindowSettings(*timeSlot, wxColour(10, 20, 30), wxS("1-4;7"));
    }
};

class TaskFileAbsentSensorsTest : public CAbsentSensorsCaseTest,
                                  public testing::WithParamInterface<SAbsentCase>
{
};
using TaskFileAbsentSensorsLoadTest = CAbsentSensorsCaseTest;
} // namespace

TEST_P(TaskFileAbsentSensorsTest, AFileWithAbsentSensorsIsSavedAsItWasRead)
{
    const SAbsentCase& absentCase = GetParam();
    const wxString read = SaveAndUnplug(absentCase);
    const std::string original = CTaskFileWindows::Bytes(read);
    // The file binds a measurement to each unplugged sensor it names.
    ASSERT_NE(original.find(std::string(absentCase.Unplugged.front()) + ",KYL-18P"), std::string::npos);

    ExpectSavedAsRead(read, original);
    EXPECT_EQ(absentCase.Windows.size(), m_frame->GetMeasWindowCount());
}

INSTANTIATE_TEST_SUITE_P(Windows, TaskFileAbsentSensorsTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<SAbsentCase>& info) { return std::string(info.param.Name); });

TEST_F(TaskFileAbsentSensorsLoadTest, OneMessageNamesTheAbsentSensorsOfTheTask)
{
    const SAbsentCase absentCase = {"", {ID_MENU_TRACE_WINDOW, ID_MENU_CONTINUOUS_WINDOW}, B_ONLY};
    const wxString read = SaveAndUnplug(absentCase);
    const size_t before = m_boxes.Boxes().size();
    m_files.Load(*m_frame, read);
    const std::vector<SRecordedBox> boxes = BoxesSince(before);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_TRUE(boxes[0].text.Contains(wxS("B: KYL-18P, 100002"))) << boxes[0].text;
    EXPECT_FALSE(boxes[0].text.Contains(wxS("100001"))) << boxes[0].text;

    // With every sensor of the task there, nothing is said.
    ASSERT_EQ(KylSimPlug("KYL-18P", "100002"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return Settled(2); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    const size_t plugged = m_boxes.Boxes().size();
    m_files.Load(*m_frame, read);
    EXPECT_TRUE(BoxesSince(plugged).empty()) << BoxesSince(plugged)[0].text;
}

TEST_F(TaskFileAbsentSensorsLoadTest, TheTimeSlotWindowKeepsItsOwnSettingsWhileItsSensorIsAbsent)
{
    const SAbsentCase absentCase = {"", {ID_MENU_TIMESLOT_WINDOW}, BOTH};
    m_files.Load(*m_frame, SaveAndUnplug(absentCase));
    auto* window = CTaskFileWindows::WindowAt<CUITimeSlotFrame>(*m_frame, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(wxColour(10, 20, 30), window->GetMeasConfig().AvColor);
    EXPECT_EQ(wxS("1-4;7"), window->GetMeasConfig().ActiveTS);
    EXPECT_EQ(wxS("None"), window->GetMeasConfig().SelectedChannel);

    // Changed while the measurement is free: the file takes the change and
    // still binds the measurement to the absent sensor.
    SetTimeSlotWindowSettings(*window, wxColour(40, 50, 60), wxS("2-3"));
    const std::vector<std::string> blocks = CTaskFileWindows::Blocks(m_files.SaveAs(*m_frame, "changed.tsk"));
    ASSERT_EQ(2u, blocks.size());
    EXPECT_NE(std::string::npos, blocks[1].find("<ActiveTS>2-3</ActiveTS>")) << blocks[1];
    EXPECT_NE(std::string::npos, blocks[1].find("rgb(40, 50, 60)")) << blocks[1];
    EXPECT_NE(std::string::npos, blocks[1].find("<SelectedChannel>100001,KYL-18P</SelectedChannel>")) << blocks[1];
}

TEST_F(TaskFileAbsentSensorsLoadTest, AMathTraceFedByAnAbsentSensorsTraceIsSavedAsItWasRead)
{
    Command(ID_MENU_TRACE_WINDOW);
    auto* window = CTaskFileWindows::WindowAt<CUITraceFrame>(*m_frame, 0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(wxS("B"), window->GetTraceRecord(1).SelectedChannel);
    // A math trace of traces 2 ("B") and 1.
    CUITraceMathDlgEntity& math = window->GetMathRecord(0);
    math.Feed1 = wxS("Trace 2");
    math.Feed2 = wxS("Trace 1");
    math.SetStoredOperation(CUIBaseMathDlgEntity::OPERATION_RATIO);
    math.Enabled = true;
    math.View = true;
    const wxString read = SaveAndUnplug({"", {}, B_ONLY});
    const std::string original = CTaskFileWindows::Bytes(read);
    ASSERT_NE(original.find("<Feed1>Trace 2</Feed1>"), std::string::npos);

    ExpectSavedAsRead(read, original);
}

TEST_F(TaskFileAbsentSensorsLoadTest, AMathResultFedByAnAbsentSensorsMeasurementIsSavedAsItWasRead)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    auto* window = CTaskFileWindows::WindowAt<CUIContinuousNumericalFrame>(*m_frame, 0);
    ASSERT_NE(window, nullptr);
    // Measurement 2 on "B", and a math result of measurements 1 and 2.
    CUIContinuousNumericalEntitySet set = *window->GetEntitySet();
    set.MeasEntities[1].SelectedChannel = wxS("B");
    set.MeasEntities[1].IsSelected = true;
    set.MeasEntities[1].View = true;
    set.MathEntities[0].Feed1 = wxS("Meas 1");
    set.MathEntities[0].Feed2 = wxS("Meas 2");
    set.MathEntities[0].Enabled = true;
    set.MathEntities[0].View = true;
    window->GetEntitySet()->ApplyMeasEntities(set.MeasEntities);
    window->GetEntitySet()->ApplyMathEntities(set.MathEntities);
    const wxString read = SaveAndUnplug({"", {}, B_ONLY});
    const std::string original = CTaskFileWindows::Bytes(read);
    ASSERT_NE(original.find("<Feed2>Meas 2</Feed2>"), std::string::npos);
    ASSERT_NE(original.find("100002,KYL-18P"), std::string::npos);

    ExpectSavedAsRead(read, original);
}

TEST_F(TaskFileAbsentSensorsLoadTest, ATaskOpenedAfterOneWithAbsentSensorsIsSavedAsItWasRead)
{
    Command(ID_MENU_TRACE_WINDOW);
    Command(ID_MENU_CONTINUOUS_WINDOW);
    const wxString first = m_files.SaveAs(*m_frame, "t1.tsk");
    const std::string original = CTaskFileWindows::Bytes(first);

    // Opened before it: a copy that names another sensor, not connected,
    // where the first names "B". That task keeps its absent sensor.
    m_files.Load(*m_frame, m_files.EditedCopy(first, "copy.tsk", {{"100002", "100009"}}, false));
    ASSERT_NE(CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "copy-saved.tsk")).find("100009"),
              std::string::npos);

    ExpectSavedAsRead(first, original);
}
