// What the user set comes back as set: a time-slot window put on Peak in its
// dialog is on Peak after an open, after its sensor's return and after a
// start with the kept set-up; and a sensor that comes and goes turns the
// save question's Yes into no change of the user's file. The real main
// window with the simulated sensors "A" (100001) and "B" (100002).
#include "AbsentSensorsFixture.h"

#include "../trace/TraceDialogEvents.h"

#include "TimeslotMeasConfigDlg.h"
#include "UIContinuousNumericalFrame.h"
#include "UITimeSlotFrame.h"

#include <wx/stattext.h>

#include <chrono>
#include <string>

using namespace HvTest;

namespace
{
class SettingsComeBackTest : public CAbsentSensorsTest
{
protected:
    CUITimeSlotFrame* TimeSlotWindow() const
    {
        for (size_t position = 0; position < m_frame->GetMeasWindowCount(); ++position)
            if (auto* window = CTaskFileWindows::WindowAt<CUITimeSlotFrame>(*m_frame, position))
                return window;
        return nullptr;
    }
    // The measurand as the window shows it: its caption, and its record.
    std::string ShownMeasurand() const
    {
        CUITimeSlotFrame* window = TimeSlotWindow();
        if (!window)
            return "no window";
        const wxWindow* label = window->FindWindow(CUITimeSlotFrame::ID_CHANNEL_LABEL);
        return (label ? label->GetLabel() : wxString(wxS("no caption"))).ToStdString() + " " +
               window->GetMeasConfig().Measurand.ToStdString();
    }
    void ExpectSavedAs(const std::string& expected, const char* name)
    {
        const std::string saved = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, name));
        EXPECT_TRUE(expected == saved)
            << name << ": " << CTaskFileWindows::FirstDifferingLine(expected, saved);
    }
};
} // namespace

TEST_F(SettingsComeBackTest, ATimeSlotWindowOnPeakComesBackOnPeak)
{
    Command(ID_MENU_TIMESLOT_WINDOW);
    CUITimeSlotFrame* window = TimeSlotWindow();
    ASSERT_NE(window, nullptr);
    Press(window, CUITimeSlotFrame::ID_MEAS_BUTTON);
    ASSERT_NE(window->GetMeasDialog(), nullptr);
    SelectText(window->GetMeasDialog(), CTimeslotMeasConfigDlg::ID_MEASURAND, wxS("Peak"));
    Press(window->GetMeasDialog(), CTimeslotMeasConfigDlg::ID_OK);
    ASSERT_EQ("Apk Peak", ShownMeasurand());
    const wxString path = m_files.SaveAs(*m_frame, "made.tsk");
    const std::string made = CTaskFileWindows::Bytes(path);
    ASSERT_NE(std::string::npos, made.find("<Measurand>Peak</Measurand>"));

    m_files.Load(*m_frame, path);
    EXPECT_EQ("Apk Peak", ShownMeasurand()) << "opened";
    ExpectSavedAs(made, "opened.tsk");

    Unplug({"100001"});
    PlugAll();
    EXPECT_EQ("Apk Peak", ShownMeasurand()) << "its sensor back";
    ExpectSavedAs(made, "back.tsk");

    CloseAndStartAgain(2);
    EXPECT_EQ("Apk Peak", ShownMeasurand()) << "started with the kept set-up";
    ExpectSavedAs(made, "started.tsk");
}

// A file an earlier program wrote for a time-slot window on Peak says so in
// its "Measurand" alone: it opens on Peak.
TEST_F(SettingsComeBackTest, AnEarlierFileOfATimeSlotWindowOnPeakOpensOnPeak)
{
    Command(ID_MENU_TIMESLOT_WINDOW);
    const wxString saved = m_files.SaveAs(*m_frame, "saved.tsk");
    std::string text = CTaskFileWindows::Bytes(saved);
    const size_t at = text.find("<Measurand>Average</Measurand>");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 30, "<Measurand>Peak</Measurand>");
    ASSERT_NE(std::string::npos, text.find("<MeasurandType>0</MeasurandType>", at));
    const wxString earlier = m_files.FileName("earlier.tsk");
    {
        wxFile file(earlier, wxFile::write);
        ASSERT_TRUE(file.Write(text.data(), text.size()) == text.size());
    }
    const wxString edited = m_files.EditedCopy(earlier, "edited.tsk", {}, false);
    m_files.Load(*m_frame, edited);
    EXPECT_EQ("Apk Peak", ShownMeasurand());
}

// A sensor that goes and comes back marks the task modified; the save
// question's Yes then writes the user's file as it was.
TEST_F(SettingsComeBackTest, TheSaveQuestionAfterASensorCameBackWritesTheFileAsItWas)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    auto* numeric = CTaskFileWindows::WindowAt<CUIContinuousNumericalFrame>(*m_frame, 0);
    ASSERT_NE(numeric, nullptr);
    // M1 = Meas 2 / Meas 1.
    CUIContinuousNumericalMathDlgEntity maths[NumericFeedCount];
    for (int i = 0; i < NumericFeedCount; ++i)
        maths[i] = numeric->GetNumericMathEntity(i);
    maths[0].Feed1 = wxS("Meas 2");
    maths[0].Feed2 = wxS("Meas 1");
    maths[0].Operation = CUIBaseMathDlgEntity::OPERATION_RATIO;
    maths[0].Enabled = true;
    maths[0].View = true;
    numeric->GetEntitySet()->ApplyMathEntities(maths);
    Command(ID_MENU_TIMESLOT_WINDOW);
    CUITimeSlotFrame* slots = TimeSlotWindow();
    ASSERT_NE(slots, nullptr);
    Press(slots, CUITimeSlotFrame::ID_MEAS_BUTTON);
    ASSERT_NE(slots->GetMeasDialog(), nullptr);
    SelectText(slots->GetMeasDialog(), CTimeslotMeasConfigDlg::ID_CHANNEL, wxS("B"));
    SelectText(slots->GetMeasDialog(), CTimeslotMeasConfigDlg::ID_MEASURAND, wxS("Peak"));
    Press(slots->GetMeasDialog(), CTimeslotMeasConfigDlg::ID_OK);
    const wxString path = m_files.SaveAs(*m_frame, "user.tsk");
    const std::string made = CTaskFileWindows::Bytes(path);
    m_files.Load(*m_frame, path);
    ASSERT_FALSE(m_frame->IsTaskModified());

    Unplug({"100002"});
    PlugAll();
    ASSERT_TRUE(m_frame->IsTaskModified());
    const size_t boxes = m_boxes.Boxes().size();
    m_boxes.SetAnswer(wxYES);
    Command(ID_MENU_CLOSE_TASK);
    ASSERT_EQ(boxes + 1, m_boxes.Boxes().size());
    EXPECT_TRUE(m_boxes.Boxes().back().text.StartsWith(wxS("Taskfile was modified")))
        << m_boxes.Boxes().back().text;
    const std::string after = CTaskFileWindows::Bytes(path);
    EXPECT_TRUE(made == after) << CTaskFileWindows::FirstDifferingLine(made, after);
}
