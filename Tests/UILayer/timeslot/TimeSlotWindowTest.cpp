// The time-slot window in the real main window against the simulated
// sensors: the framed signal's slot powers reach bars and table, "Auto"
// fits the range, the dialogs keep their values in range and the printout
// holds the window's content.
#include "../MeasWindowTestSupport.h"

#include "ReportCreator.h"
#include "ChannelSettingIds.h"
#include "SynchronizedSheet.h"
#include "TimeslotDiagConfigDlg.h"
#include "TimeslotMeasConfigDlg.h"
#include "UIDataVisManager.h"
#include "UITimeSlotCanvas.h"
#include "UITimeSlotFrame.h"

#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using namespace HvTest;

namespace
{
class TimeSlotWindowTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    }
    CUITimeSlotFrame* OpenTimeSlot()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TIMESLOT);
        DispatchPendingEvents();
        return record ? dynamic_cast<CUITimeSlotFrame*>(record->GetWindow()) : nullptr;
    }
    static void SetFramedSignal()
    {
        KylSimSignal signal{1e-3, 1e-5, 1e-9, 1e-3, 0.035};
        ASSERT_EQ(KylSimSetSignal("100001", &signal), KYL_SUCCESS);
    }
    // The channel triggers on the pulse's rising edge: internal source at
    // -10 dBm (a sensor starts with the immediate trigger, which would take
    // frames at any phase of the signal).
    void TriggerOnPulse(const char* channel)
    {
        CLLChannelManager* manager = m_frame->GetChannelManager();
        manager->ApplyChannelConfiguration(channel, CSID_TriggerSource, 0);
        manager->ApplyChannelConfiguration(channel, CSID_TriggerLevel, 1e-4);
    }
    static wxString Cell(CUITimeSlotFrame* window, int row, int column)
    {
        return window->GetTable()->GetCellValue(wxSheetCoords(row, column));
    }
};
} // namespace

TEST_F(TimeSlotWindowTest, FramedSignalShowsSlotPowersInBarsTableAndAutoRange)
{
    SetFramedSignal();
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    CUITimeslotMeasConfigEntity& record = window->GetMeasConfig();
    ASSERT_EQ(record.SelectedChannel, wxS("A"));
    TriggerOnPulse("A");
    Command(ID_MENU_START);
    CTimeSlotFrameDataMgr& data = window->GetDataManager();
    ASSERT_TRUE(WaitUntil(
        [&] {
            DispatchPendingEvents();
            return data.HasData() && Cell(window, 0, 3) != wxS("--") && !Cell(window, 0, 3).empty();
        },
        std::chrono::seconds(30)));

    // The start sequence sent the channel's trigger with the slot layout.
    const std::string log = CommandLog("100001");
    EXPECT_NE(log.find("TRIG:SOUR INT\n"), std::string::npos);
    EXPECT_NE(log.find("TRIG:LEV 0.0001\n"), std::string::npos);
    EXPECT_NE(log.find("SENS:POW:TSL:AVG:WIDT 1e-05\n"), std::string::npos);

    const double expected[8] = {0.0, 0.0, 0.0, -2.97, -20.0, -20.0, -20.0, -20.0};
    ASSERT_EQ(data.GetDisplayedTimeslots().size(), 8u);
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_NEAR(data.GetTimeslotValue(1, slot), expected[slot - 1], 0.05) << slot;
    EXPECT_EQ(window->GetTable()->GetCellValue(wxSheetCoords(-1, 0)), wxS("M1(#1)"));
    EXPECT_EQ(window->GetTable()->GetCellValue(wxSheetCoords(-1, 3)), wxS("M4(#4)"));
    EXPECT_EQ(window->GetTable()->GetCellValue(wxSheetCoords(0, -1)), wxS("Aav"));
    EXPECT_EQ(Cell(window, 0, 0), wxS("0.00 dBm"));
    EXPECT_EQ(Cell(window, 0, 3), wxS("-2.97 dBm"));

    wxCommandEvent autoScale(wxEVT_BUTTON, CUITimeSlotFrame::ID_AUTO);
    window->GetEventHandler()->ProcessEvent(autoScale);
    auto* yMin = static_cast<wxTextCtrl*>(window->FindWindow(CUITimeSlotFrame::ID_Y_MIN));
    auto* yMax = static_cast<wxTextCtrl*>(window->FindWindow(CUITimeSlotFrame::ID_Y_MAX));
    EXPECT_EQ(yMin->GetValue(), wxS("-20.000 dBm"));
    EXPECT_EQ(yMax->GetValue(), wxS("0.000 dBm"));

    // The copy is drawn in the print colours; the screen colours come back.
    const wxColour screenGrid = window->GetCanvas()->GetGridColour();
    const wxBitmap bitmap = window->RenderToBitmap(1.0, wxSize(800, 600));
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(800, 600));
    EXPECT_EQ(window->GetCanvas()->GetGridColour(), screenGrid);

    // Relative display after a reset on slot 1.
    wxCommandEvent open(wxEVT_BUTTON, CUITimeSlotFrame::ID_MEAS_BUTTON);
    window->GetEventHandler()->ProcessEvent(open);
    CTimeslotMeasConfigDlg* dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->GetWorkingEntity().RelativeChecked = true;
    dialog->UpdateControls(2);
    wxCommandEvent reset(wxEVT_BUTTON, CTimeslotMeasConfigDlg::ID_RESET);
    dialog->GetEventHandler()->ProcessEvent(reset);
    EXPECT_TRUE(record.RelativeChecked);
    EXPECT_NEAR(data.GetTimeslotValue(1, 4), -2.97, 0.05);
    EXPECT_NEAR(data.GetTimeslotValue(1, 5), -20.0, 0.05);
    ASSERT_TRUE(WaitUntil(
        [&] {
            DispatchPendingEvents();
            return Cell(window, 0, 3).EndsWith(wxS(" dB")) && !Cell(window, 0, 3).EndsWith(wxS("dBm"));
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(Cell(window, 0, 3), wxS("-2.97 dB"));
    dialog->Destroy();
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMeasDialog(), nullptr);

    // The printout: title, channel box, sensor line and the table from y 138.
    wxReportCreator report;
    report.SetDeleteFileOnDestruction(true);
    window->BuildPrintout(report);
    std::vector<wxString> texts;
    bool tableAt138 = false;
    for (const auto& element : report.GetHeaderObjects())
    {
        texts.push_back(element->GetText());
        if (element->GetText() == wxS("M1(#1)"))
            tableAt138 = element->GetY() == 13800 && element->GetX() == 4000;
    }
    auto has = [&](const wxString& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has(wxS("Timeslot Printout")));
    EXPECT_TRUE(has(wxS("A av")));
    EXPECT_TRUE(has(wxS("A -- KYL-18P,100001 (Legacy)")));
    EXPECT_TRUE(has(wxS("Channel")));
    EXPECT_TRUE(tableAt138);
    Command(ID_MENU_STOP);
}

TEST_F(TimeSlotWindowTest, MeasurementDialogNormalisesListsAndKeepsCountsPowersOfTwo)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    wxCommandEvent open(wxEVT_BUTTON, CUITimeSlotFrame::ID_MEAS_BUTTON);
    window->GetEventHandler()->ProcessEvent(open);
    CTimeslotMeasConfigDlg* dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(window->FindWindow(CUITimeSlotFrame::ID_MEAS_BUTTON)->IsEnabled());
    auto* slots = static_cast<wxTextCtrl*>(dialog->FindWindow(CTimeslotMeasConfigDlg::ID_SLOT_LIST));

    const std::pair<const wxChar*, const wxChar*> lists[] = {
        {wxS("6-8;1;4"), wxS("1;4;6-8")}, {wxS("9"), wxS("1;4;6-8")}, {wxS(""), wxS("1;4;6-8")}};
    for (const auto& [typed, shown] : lists)
    {
        slots->ChangeValue(typed);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, CTimeslotMeasConfigDlg::ID_SLOT_LIST);
        enter.SetEventObject(slots);
        slots->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(slots->GetValue(), shown) << typed;
    }
    // OK right after typing a refused list keeps the list in force.
    slots->ChangeValue(wxS("9"));
    wxCommandEvent ok(wxEVT_BUTTON, CTimeslotMeasConfigDlg::ID_OK);
    dialog->GetEventHandler()->ProcessEvent(ok);
    DispatchPendingEvents();
    EXPECT_EQ(window->GetMeasConfig().ActiveTS, wxS("1;4;6-8"));

    window->GetEventHandler()->ProcessEvent(open);
    dialog = window->GetMeasDialog();
    ASSERT_NE(dialog, nullptr);
    auto* count = static_cast<wxSpinCtrl*>(dialog->FindWindow(CTimeslotMeasConfigDlg::ID_COUNT));
    const std::pair<int, int> counts[] = {{5, 8}, {100000, 65536}, {2, 2}};
    for (const auto& [typed, shown] : counts)
    {
        count->SetValue(wxString::Format(wxS("%d"), typed));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, CTimeslotMeasConfigDlg::ID_COUNT);
        enter.SetEventObject(count);
        dialog->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(count->GetValue(), shown) << typed;
        EXPECT_EQ(dialog->GetWorkingEntity().AveragingCount, shown);
    }

    auto* reference = static_cast<wxTextCtrl*>(dialog->FindWindow(CTimeslotMeasConfigDlg::ID_REF_VALUE));
    reference->ChangeValue(wxS("200 dBm"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CTimeslotMeasConfigDlg::ID_REF_VALUE);
    enter.SetEventObject(reference);
    dialog->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(reference->GetValue(), wxS("140.000 dBm"));
    dialog->Destroy();
    DispatchPendingEvents();
}

TEST_F(TimeSlotWindowTest, SlotCountChangeShortensTheListAndTheReferenceSlot)
{
    CUITimeSlotFrame* window = OpenTimeSlot();
    ASSERT_NE(window, nullptr);
    window->GetMeasConfig().RelRefTS = 6;
    m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots = 4;
    wxCommandEvent changed(wxEVT_BUTTON, 6159);
    changed.SetInt(4);
    window->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(window->GetMeasConfig().ActiveTS, wxS("1-4"));
    EXPECT_EQ(window->GetMeasConfig().RelRefTS, 4);
    EXPECT_EQ(window->GetDataManager().GetDisplayedTimeslots().size(), 4u);
    EXPECT_EQ(window->GetDataThread()->GetRequestedBlockSize(), 4);
    m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots = 8;
}
