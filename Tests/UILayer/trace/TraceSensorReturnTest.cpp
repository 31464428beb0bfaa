// A trace window's sensor that comes back: the real main window with the
// simulated sensors "A" (100001) and "B" (100002), a trace window with trace 2
// on B set by the user (Peak, Max Hold, a result tick cleared) and a math
// channel on trace 2. B is unplugged and plugged back, or the task is opened
// without B and B plugged in later: trace 2 and its math channel take B back
// as the user set them, the Trace dialog and the result tables show it, and
// a save writes the task as it was. A save while B is away writes the
// trigger level as set, not the level B found.
#include "../TaskFileWindowsFixture.h"
#include "TraceDialogEvents.h"

#include "SynchronizedSheet.h"
#include "UIMathDlg.h"
#include "UITraceConfigDlg.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceDiagramDlg.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <wx/combobox.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
class TraceSensorReturnTest : public CTaskFileWindowsTest
{
protected:
    CUITraceFrame* Window() const { return CTaskFileWindows::WindowAt<CUITraceFrame>(*m_frame, 0); }

    // Measure > Trace; trace 2 (on B) set in the Trace dialog as the user
    // sets it (Peak, Max Hold, "Gate Avg." cleared) and math channel 1 on it
    // in the Math dialog (Trace 2 / Trace 1).
    CUITraceFrame* OpenAndSetTraceTwo()
    {
        Command(ID_MENU_TRACE_WINDOW);
        CUITraceFrame* window = Window();
        if (!window || window->GetTraceRecord(1).SelectedChannel != wxS("B"))
            return nullptr;
        wxWindow* traces = OpenDialog(window, CUITraceFrame::ID_TRACE_BUTTON);
        if (!traces)
            return nullptr;
        SelectText(traces, CUITraceConfigDlg::MeasurandIds[1], wxS("Peak"));
        Check(traces, CUITraceConfigDlg::MaxHoldIds[1], true);
        Check(traces, CUITraceConfigDlg::GateAvgIds[1], false);
        Press(traces, wxID_OK);
        wxWindow* maths = OpenDialog(window, CUITraceFrame::ID_MATH_BUTTON);
        if (!maths)
            return nullptr;
        Control<wxComboBox>(maths, CUIMathDlg::FeedOneIds[0])->SetValue(wxS("Trace 2"));
        Control<wxComboBox>(maths, CUIMathDlg::FeedTwoIds[0])->SetValue(wxS("Trace 1"));
        SelectText(maths, CUIMathDlg::OperationIds[0], wxS("Ratio"));
        Check(maths, CUIMathDlg::ViewIds[0], true);
        Press(maths, wxID_OK);
        return window->GetMathRecord(0).Enabled ? window : nullptr;
    }
    // The dialog a button of the window opens.
    static wxWindow* OpenDialog(CUITraceFrame* window, int button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(window->FindWindow(button));
        window->GetEventHandler()->ProcessEvent(click);
        DispatchPendingEvents();
        if (button == CUITraceFrame::ID_TRACE_BUTTON)
            return window->GetTraceConfigDialog();
        return button == CUITraceFrame::ID_MATH_BUTTON ? window->GetMathDialog() : window->GetDiagramDialog();
    }
    static void Press(wxWindow* dialog, int id)
    {
        wxCommandEvent press(wxEVT_BUTTON, id);
        press.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(press);
        DispatchPendingEvents();
    }

    // The diagram's power unit chosen in the Diagram dialog.
    static void ChooseUnit(CUITraceFrame* window, const wxString& unit)
    {
        wxWindow* dialog = OpenDialog(window, CUITraceFrame::ID_DIAGRAM_BUTTON);
        ASSERT_NE(dialog, nullptr);
        SelectText(dialog, CUITraceDiagramDlg::ID_UNIT_CHOICE, unit);
        Press(dialog, wxID_OK);
        ASSERT_EQ(unit, window->GetDiagramRecord().YAxis.GetUnit());
    }

    void UnplugB()
    {
        ASSERT_EQ(KylSimUnplug("100002"), KYL_SUCCESS);
        ASSERT_TRUE(WaitUntil([&] { return Settled(1); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
    }
    void PlugB()
    {
        ASSERT_EQ(KylSimPlug("KYL-18P", "100002"), KYL_SUCCESS);
        ASSERT_TRUE(WaitUntil([&] { return Settled(2); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
    }

    // What the user sees of trace 2: its record, its math channel, the
    // Trace dialog's row (the open one, else one opened and cancelled) and
    // the time-slot table's rows; empty when all show B as the user set it,
    // else what differs.
    std::string TraceTwoDiffers()
    {
        std::string differs;
        CUITraceFrame* window = Window();
        const CUITraceConfigDlgEntity& record = window->GetTraceRecord(1);
        if (window->GetTraceSensorName(1) != wxS("B") || record.SelectedChannel != wxS("B") ||
            !record.IsSelected)
            differs += " channel " + window->GetTraceSensorName(1).ToStdString();
        if (record.Measurand != wxS("Peak"))
            differs += " measurand " + record.Measurand.ToStdString();
        if (!record.MaxHold)
            differs += " max-hold off";
        if (record.GatedAvg)
            differs += " gate-avg on";
        const CUITraceMathDlgEntity& math = window->GetMathRecord(0);
        if (!math.Enabled || math.Feed1 != wxS("Trace 2") || math.Feed2 != wxS("Trace 1"))
            differs += " math " + math.Feed1.ToStdString() + "/" + math.Feed2.ToStdString();
        const bool open = window->GetTraceConfigDialog() != nullptr;
        wxWindow* dialog =
            open ? window->GetTraceConfigDialog() : OpenDialog(window, CUITraceFrame::ID_TRACE_BUTTON);
        if (!dialog)
            return differs + " no dialog";
        const wxString channel = Control<wxComboBox>(dialog, CUITraceConfigDlg::ChannelIds[1])->GetValue();
        const wxString measurand =
            Control<wxComboBox>(dialog, CUITraceConfigDlg::MeasurandIds[1])->GetValue();
        const bool maxHold = Control<wxCheckBox>(dialog, CUITraceConfigDlg::MaxHoldIds[1])->GetValue();
        const bool gateAvg = Control<wxCheckBox>(dialog, CUITraceConfigDlg::GateAvgIds[1])->GetValue();
        if (channel != wxS("B") || measurand != wxS("Peak") || !maxHold || gateAvg)
            differs += " dialog " + channel.ToStdString() + "/" + measurand.ToStdString();
        if (!open)
            Press(dialog, wxID_CANCEL);
        std::vector<wxString> rows;
        wxSynchronizedSheet* slots = window->GetSheet(CUITraceFrame::ID_TIMESLOT_SHEET);
        for (int row = 0; row < slots->GetNumberRows(); ++row)
            rows.push_back(slots->GetRowLabelValue(row));
        if (rows != std::vector<wxString>{wxS("A"), wxS("B")})
            differs += " time-slot rows " + std::to_string(rows.size());
        return differs;
    }
};
} // namespace

TEST_F(TraceSensorReturnTest, APluggedBackSensorTakesItsTraceBackAsTheUserSetIt)
{
    ASSERT_NE(OpenAndSetTraceTwo(), nullptr);
    ASSERT_EQ("", TraceTwoDiffers());
    const std::string before = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "before.tsk"));

    ASSERT_NO_FATAL_FAILURE(UnplugB());
    EXPECT_EQ(wxS("None"), Window()->GetTraceSensorName(1));
    const std::string away = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "away.tsk"));
    EXPECT_TRUE(before == away) << CTaskFileWindows::FirstDifferingLine(before, away);

    ASSERT_NO_FATAL_FAILURE(PlugB());
    EXPECT_EQ("", TraceTwoDiffers());
    const wxString backPath = m_files.SaveAs(*m_frame, "back.tsk");
    const std::string back = CTaskFileWindows::Bytes(backPath);
    EXPECT_TRUE(before == back) << CTaskFileWindows::FirstDifferingLine(before, back);

    // The task saved after the return, opened and saved again: the same bytes.
    CTaskFileWindows::Load(*m_frame, backPath);
    EXPECT_EQ("", TraceTwoDiffers());
    const std::string again = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "again.tsk"));
    EXPECT_TRUE(back == again) << CTaskFileWindows::FirstDifferingLine(back, again);
}

TEST_F(TraceSensorReturnTest, ASensorAbsentAtTheOpenTakesItsTraceAsTheFileSetItWhenPluggedIn)
{
    ASSERT_NE(OpenAndSetTraceTwo(), nullptr);
    const wxString path = m_files.SaveAs(*m_frame, "before.tsk");
    const std::string before = CTaskFileWindows::Bytes(path);

    ASSERT_NO_FATAL_FAILURE(UnplugB());
    CTaskFileWindows::Load(*m_frame, path);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(wxS("None"), Window()->GetTraceSensorName(1));
    const std::string away = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "away.tsk"));
    EXPECT_TRUE(before == away) << CTaskFileWindows::FirstDifferingLine(before, away);

    ASSERT_NO_FATAL_FAILURE(PlugB());
    EXPECT_EQ("", TraceTwoDiffers());
    const std::string back = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "back.tsk"));
    EXPECT_TRUE(before == back) << CTaskFileWindows::FirstDifferingLine(before, back);
}

// Every plug-back takes B back, also with the Trace dialog open meanwhile
// (every other cycle), and measures it again when the window measures (A,
// started while B was away, every fifth cycle).
TEST_F(TraceSensorReturnTest, FiftyPlugBackCyclesTakeTheSensorBackEveryTime)
{
    CUITraceFrame* window = OpenAndSetTraceTwo();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Activate(window));
    const std::string before = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "before.tsk"));
    int missed = 0;
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        wxWindow* dialog = cycle % 2 == 1 ? OpenDialog(window, CUITraceFrame::ID_TRACE_BUTTON) : nullptr;
        const bool measuring = cycle % 5 == 2;
        ASSERT_NO_FATAL_FAILURE(UnplugB());
        if (measuring)
            Command(ID_MENU_START);
        ASSERT_NO_FATAL_FAILURE(PlugB());
        std::string differs = TraceTwoDiffers();
        if (measuring)
        {
            HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
            const std::uint64_t seen = display->GetIntakeBlockCount(1);
            if (!WaitUntil([&] { return display->GetIntakeBlockCount(1) > seen; }, std::chrono::seconds(60)))
                differs += " not measured";
            Command(ID_MENU_STOP);
        }
        if (dialog)
            Press(dialog, wxID_CANCEL);
        const std::string back = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "back.tsk"));
        missed += !differs.empty() || back != before;
        EXPECT_EQ("", differs) << "cycle " << cycle;
        EXPECT_TRUE(before == back) << "cycle " << cycle
                                    << CTaskFileWindows::FirstDifferingLine(before, back);
    }
    EXPECT_EQ(0, missed);
}

TEST_F(TraceSensorReturnTest, ASaveWhileTheSensorIsAwayWritesTheTriggerLevelAsSet)
{
    Command(ID_MENU_TRACE_WINDOW);
    CUITraceFrame* window = Window();
    ASSERT_NE(window, nullptr);
    const std::string before = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "before.tsk"));
    ASSERT_NE(before.find("<TriggerBar2>-30</TriggerBar2>"), std::string::npos);

    // B finds a level of its own; its channel and trace 2's mark show it.
    CChannelNode* b = Channel("B");
    ASSERT_NE(b, nullptr);
    Command(ID_MENU_START);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            return b->GetTriggerLevel() != b->GetTriggerLevelAsSet() &&
                   std::abs(window->GetTraceDisplay()->GetTriggerLevelMark(1).m_level + 30.0) > 0.01;
        },
        std::chrono::seconds(60)));
    Command(ID_MENU_STOP);

    ASSERT_NO_FATAL_FAILURE(UnplugB());
    const std::string away = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "away.tsk"));
    EXPECT_NE(away.find("<TriggerBar2>-30</TriggerBar2>"), std::string::npos)
        << CTaskFileWindows::FirstDifferingLine(before, away);
    EXPECT_TRUE(before == away) << CTaskFileWindows::FirstDifferingLine(before, away);
    // The diagram in watt meanwhile: the level follows the unit.
    ASSERT_NO_FATAL_FAILURE(ChooseUnit(window, wxS("Watt, 1")));
    const std::string inWatt = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "watt.tsk"));
    EXPECT_NE(inWatt.find("<TriggerBar2>1e-06</TriggerBar2>"), std::string::npos)
        << CTaskFileWindows::FirstDifferingLine(before, inWatt);
    ASSERT_NO_FATAL_FAILURE(ChooseUnit(window, wxS("dBm, dB")));

    ASSERT_NO_FATAL_FAILURE(PlugB());
    const std::string back = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "back.tsk"));
    EXPECT_TRUE(before == back) << CTaskFileWindows::FirstDifferingLine(before, back);
}
