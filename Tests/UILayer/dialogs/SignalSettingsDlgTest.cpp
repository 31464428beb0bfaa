// The time-slot, pulse measurement and statistics dialogs against the
// simulated sensors "A" (KYL-18P) and "B" (KYL-08C): built as the main
// window builds them, driven through their controls, and read back from
// the controls, the global records and the sensors' command logs.
#include "../ChannelDialogsTestSupport.h"

#include "ChannelSettingIds.h"
#include "GlobalConfig.h"
#include "MeasWindowFactory.h"
#include "PopupMessage.h"
#include "UIPulseMeasDlg.h"
#include "UIStatisticsDlg.h"
#include "UITimeSlotFrame.h"
#include "UITimeslotDlg.h"
#include "UITraceDiagDlgEntity.h"
#include "UITraceFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/treebook.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace HvTest;

namespace
{
class SignalSettingsDlgTest : public CChannelDialogsTest
{
protected:
    void SetUp() override
    {
        CChannelDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        if (m_frame->GetMeasWindowCount() != 0)
        {
            Command(ID_MENU_WINDOW_CLOSE_ALL);
            ASSERT_TRUE(WaitUntil([this] { return m_frame->GetMeasWindowCount() == 0; }));
        }
    }
    // A window of the program's own kind, made the active one.
    template <class TWindow> TWindow* OpenRealWindow(int kind)
    {
        RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        auto* window = record ? dynamic_cast<TWindow*>(record->GetWindow()) : nullptr;
        if (window)
        {
            Activate(window);
            WaitUntil([&]
                      { return m_frame->GetActiveMeasWindowEntry() == static_cast<IMeasWindow*>(window); },
                      std::chrono::seconds(30));
        }
        return window;
    }
    // Records the ids of the time-slot notifications that reach the window.
    static void RecordSlotNotices(wxWindow* window, std::vector<SReceived>& into)
    {
        for (int id : {6159, 6160})
            window->Bind(
                wxEVT_BUTTON,
                [&into](wxCommandEvent& event)
                {
                    into.push_back({event.GetId(), event.GetString(), 0, event.GetInt()});
                    event.Skip();
                },
                id);
    }
    static void Check(wxCheckBox* box, bool value)
    {
        box->SetValue(value);
        wxCommandEvent clicked(wxEVT_CHECKBOX, box->GetId());
        clicked.SetEventObject(box);
        clicked.SetInt(value ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(clicked);
    }
    // The lines of the log that begin with one of the prefixes, in order.
    static std::vector<std::string> LinesStartingWith(const char* serial,
                                                      const std::vector<std::string>& prefixes)
    {
        std::vector<std::string> lines;
        const std::string log = CommandLog(serial);
        size_t begin = 0;
        for (size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n', begin))
        {
            const std::string line = log.substr(begin, end - begin);
            for (const std::string& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0)
                    lines.push_back(line);
            begin = end + 1;
        }
        return lines;
    }
};
} // namespace

// --- Time slots

TEST_F(SignalSettingsDlgTest, TimeslotDialogShowsTheDefaultsWithFenceFieldsAndApplyDisabled)
{
    auto* dialog = new CUITimeslotDlg(m_frame, 1, wxS("Timeslots"));
    EXPECT_EQ(dialog->GetTitle(), wxS("Timeslots"));
    EXPECT_EQ(Text(dialog->GetCountField()), wxS("8"));
    EXPECT_EQ(Text(dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH)), wxS("10.000 us"));
    for (ETimeslotTimeField field : {TIMESLOT_EXCLUDE_FROM_START, TIMESLOT_EXCLUDE_FROM_END,
                                     TIMESLOT_FENCE_START, TIMESLOT_FENCE_LENGTH})
        EXPECT_EQ(Text(dialog->GetTimeField(field)), wxS("0.000 s")) << field;
    EXPECT_FALSE(dialog->GetFenceActive()->GetValue());
    EXPECT_FALSE(dialog->GetLocked()->GetValue());
    EXPECT_FALSE(dialog->GetTimeField(TIMESLOT_FENCE_START)->IsEnabled());
    EXPECT_FALSE(dialog->GetTimeField(TIMESLOT_FENCE_LENGTH)->IsEnabled());
    EXPECT_FALSE(dialog->IsApplyEnabled());
    dialog->Destroy();
}

TEST_F(SignalSettingsDlgTest, TimeslotEntriesAreLimitedByTheBoundsTable)
{
    auto* dialog = new CUITimeslotDlg(m_frame, 1, wxS("Timeslots"));
    const struct
    {
        wxWindow* Field;
        const wxChar* Typed;
        const wxChar* Shown;
    } cases[] = {
        {dialog->GetCountField(), wxS(""), wxS("8")}, // nothing accepted yet: the default
        {dialog->GetCountField(), wxS("0"), wxS("1")},
        {dialog->GetCountField(), wxS("17"), wxS("16")},
        {dialog->GetCountField(), wxS("99"), wxS("16")},
        {dialog->GetCountField(), wxS("12"), wxS("12")},
        {dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH), wxS("2000 s"), wxS("999.999 s")},
        {dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH), wxS("10u"), wxS("10.000 us")},
        {dialog->GetTimeField(TIMESLOT_EXCLUDE_FROM_START), wxS("-1u"), wxS("0.000 s")},
        {dialog->GetTimeField(TIMESLOT_EXCLUDE_FROM_START), wxS("2u"), wxS("2.000 us")},
        {dialog->GetTimeField(TIMESLOT_EXCLUDE_FROM_END), wxS("3u"), wxS("3.000 us")},
        // Fence off: the width is at least both exclusions.
        {dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH), wxS("4u"), wxS("5.000 us")},
        // Equal to the bound stays.
        {dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH), wxS("5u"), wxS("5.000 us")},
        {dialog->GetTimeField(TIMESLOT_EXCLUDE_FROM_END), wxS("4u"), wxS("3.000 us")},
        {dialog->GetTimeField(TIMESLOT_FENCE_LENGTH), wxS("-1u"), wxS("0.000 s")},
        // A fence start below the exclusion from start is raised to it.
        {dialog->GetTimeField(TIMESLOT_FENCE_START), wxS("1u"), wxS("2.000 us")},
        // Unreadable: the last accepted value of the field.
        {dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH), wxS("u"), wxS("5.000 us")},
    };
    for (const auto& entry : cases)
    {
        Enter(entry.Field, entry.Typed);
        EXPECT_EQ(Text(entry.Field), entry.Shown) << "typed \"" << entry.Typed << "\"";
    }
    EXPECT_EQ(dialog->GetWorkingRecord().NumOfTimeslots, 12);
    EXPECT_DOUBLE_EQ(dialog->GetWorkingRecord().NominalWidth, 5e-6);
    EXPECT_TRUE(dialog->IsApplyEnabled());
    dialog->Destroy();
}

TEST_F(SignalSettingsDlgTest, TimeslotFenceCheckMovesTheFenceIntoTheSlotAndTheLockDisablesAllButTheButtons)
{
    auto* dialog = new CUITimeslotDlg(m_frame, 1, wxS("Timeslots"));
    Enter(dialog->GetTimeField(TIMESLOT_EXCLUDE_FROM_END), wxS("2u"));
    dialog->GetTimeField(TIMESLOT_FENCE_START)->ChangeValue(wxS("9u"));
    dialog->GetTimeField(TIMESLOT_FENCE_LENGTH)->ChangeValue(wxS("1u"));
    Check(dialog->GetFenceActive(), true);
    EXPECT_EQ(Text(dialog->GetTimeField(TIMESLOT_FENCE_START)), wxS("8.000 us"));
    EXPECT_EQ(Text(dialog->GetTimeField(TIMESLOT_FENCE_LENGTH)), wxS("0.000 s"));
    EXPECT_TRUE(dialog->GetTimeField(TIMESLOT_FENCE_START)->IsEnabled());
    // Fence on: the width is at least fence start + length + exclusion from end.
    Enter(dialog->GetTimeField(TIMESLOT_FENCE_START), wxS("4u"));
    Enter(dialog->GetTimeField(TIMESLOT_FENCE_LENGTH), wxS("3u"));
    Enter(dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH), wxS("1u"));
    EXPECT_EQ(Text(dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH)), wxS("9.000 us"));

    Check(dialog->GetLocked(), true);
    for (int id : {TIMESLOTDLG_COUNT, TIMESLOTDLG_NOMINAL_WIDTH, TIMESLOTDLG_EXCLUDE_FROM_START,
                   TIMESLOTDLG_EXCLUDE_FROM_END, TIMESLOTDLG_FENCE_ACTIVE, TIMESLOTDLG_FENCE_START,
                   TIMESLOTDLG_FENCE_LENGTH})
        EXPECT_FALSE(dialog->FindWindow(id)->IsEnabled()) << id;
    for (int id :
         std::initializer_list<int>{TIMESLOTDLG_LOCKED, int(wxID_OK), int(wxID_CANCEL), int(wxID_APPLY)})
        EXPECT_TRUE(dialog->FindWindow(id)->IsEnabled()) << id;
    Check(dialog->GetFenceActive(), false);
    Check(dialog->GetLocked(), false);
    EXPECT_TRUE(dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH)->IsEnabled());
    EXPECT_FALSE(dialog->GetTimeField(TIMESLOT_FENCE_START)->IsEnabled());
    EXPECT_FALSE(dialog->GetTimeField(TIMESLOT_FENCE_LENGTH)->IsEnabled());
    dialog->Destroy();
}

TEST_F(SignalSettingsDlgTest, TimeslotApplyConfiguresTheActiveTimeslotWindowsSensorAndTellsTheWindow)
{
    auto* window = OpenRealWindow<CUITimeSlotFrame>(MEAS_WINDOW_TIMESLOT);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetMeasConfig().SelectedChannel, wxS("A"));
    Command(ID_MENU_START);
    ASSERT_TRUE(m_frame->IsMeasuring());
    std::vector<SReceived> notices;
    RecordSlotNotices(window, notices);
    m_frame->SetTaskModified(false);

    auto* dialog = new CUITimeslotDlg(m_frame, 1, wxS("Timeslots"));
    Enter(dialog->GetCountField(), wxS("4"));
    Enter(dialog->GetTimeField(TIMESLOT_NOMINAL_WIDTH), wxS("20u"));
    Enter(dialog->GetTimeField(TIMESLOT_EXCLUDE_FROM_START), wxS("1u"));
    Enter(dialog->GetTimeField(TIMESLOT_EXCLUDE_FROM_END), wxS("2u"));
    KylSimClearCommandLog("100001");
    Click(dialog, wxID_APPLY);
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_FALSE(dialog->IsApplyEnabled());
    const CTimeslotParams& record = m_frame->GetGlobalConfig()->m_timeslotParams;
    EXPECT_EQ(record.NumOfTimeslots, 4);
    EXPECT_DOUBLE_EQ(record.NominalWidth, 20e-6);
    const std::vector<std::string> expected = {
        "SENS:POW:TSL:AVG:COUN 4",  "SENS:POW:TSL:AVG:WIDT 2e-05",  "SENS:TIM:EXCL:STAR 1e-06",
        "SENS:TIM:EXCL:STOP 2e-06", "SENS:POW:TSL:EXCL:MID:TIME 0", "SENS:POW:TSL:EXCL:MID:OFFS:TIME 0"};
    // The start's own set-up may still be on its way, and it ends with the
    // same command as the dialog's: the dialog's six commands come to be the
    // last ones of their kind.
    std::vector<std::string> lines;
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            lines = LinesStartingWith("100001", {"SENS:POW:TSL:AVG:COUN", "SENS:POW:TSL:AVG:WIDT",
                                                 "SENS:TIM:EXCL", "SENS:POW:TSL:EXCL:MID"});
            return lines.size() >= expected.size() &&
                   std::equal(expected.begin(), expected.end(), lines.end() - static_cast<long>(expected.size()));
        }));
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()),
              expected);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].Id, 6159);
    EXPECT_EQ(notices[0].Value, 4);
    EXPECT_EQ(notices[1].Id, 6160);
    EXPECT_EQ(notices[1].Text, wxS("20.000 us"));
    EXPECT_EQ(window->GetMeasConfig().ActiveTS, wxS("1-4"));

    // The width unchanged: the count goes again, the width does not.
    notices.clear();
    Enter(dialog->GetCountField(), wxS("6"));
    Click(dialog, wxID_APPLY);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].Id, 6159);
    // Cancel leaves what Apply stored.
    Click(dialog, wxID_CANCEL);
    EXPECT_EQ(record.NumOfTimeslots, 6);
    dialog->Destroy();
}

TEST_F(SignalSettingsDlgTest, TimeslotOkFromTheMenuWithATraceWindowSendsNoSensorCommandButTheNotices)
{
    CTestTraceWindow* trace = OpenTrace();
    ASSERT_NE(trace, nullptr);
    Activate(trace);
    std::vector<SReceived> notices;
    RecordSlotNotices(trace, notices);
    KylSimClearCommandLog("100001");
    m_frame->CallAfter(
        [this]
        {
            auto* dialog =
                dynamic_cast<CUITimeslotDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TIMESLOTS));
            ASSERT_NE(dialog, nullptr);
            Enter(dialog->GetCountField(), wxS("3"));
            Click(dialog, wxID_OK);
        });
    Command(ID_MENU_TIMESLOT_DIALOG);
    EXPECT_EQ(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_TIMESLOTS), nullptr);
    EXPECT_EQ(m_frame->GetGlobalConfig()->m_timeslotParams.NumOfTimeslots, 3);
    EXPECT_TRUE(m_frame->IsTaskModified());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].Value, 3);
    EXPECT_TRUE(WaitUntil([&] { return trace->Received.Count(NOTIFY_WINDOW_TIMESLOTS) == 1; }));
    EXPECT_EQ(CountInLog("100001", "SENS:POW:TSL"), 0);
}

// --- Pulse measurement

TEST_F(SignalSettingsDlgTest, PulseDialogShowsTheLevelsAsPowerOrVoltagePercent)
{
    auto* dialog = new CUIPulseMeasDlg(m_frame, 1, wxS("Pulse Measurement"));
    EXPECT_EQ(dialog->GetTitle(), wxS("Pulse Measurement"));
    EXPECT_EQ(dialog->GetAlgorithm()->GetStringSelection(), wxS("Histogram"));
    EXPECT_TRUE(dialog->GetEquivalentSampling()->GetValue());
    EXPECT_TRUE(dialog->GetPowerRelated()->GetValue());
    const auto levels = [dialog]
    {
        return Text(dialog->GetDistal()) + wxS("|") + Text(dialog->GetMesial()) + wxS("|") +
               Text(dialog->GetProximal());
    };
    EXPECT_EQ(levels(), wxS("81.000|25.000|1.000"));
    EXPECT_FALSE(dialog->IsApplyEnabled());
    Select(dialog->GetVoltageRelated());
    EXPECT_EQ(levels(), wxS("90.000|50.000|10.000"));
    EXPECT_TRUE(dialog->IsApplyEnabled());
    Select(dialog->GetPowerRelated());
    EXPECT_EQ(levels(), wxS("81.000|25.000|1.000"));
    // A level above 100 is taken as 100 and shows so at once.
    Enter(dialog->GetDistal(), wxS("150"));
    EXPECT_EQ(Text(dialog->GetDistal()), wxS("100.000"));
    EXPECT_DOUBLE_EQ(dialog->GetWorkingRecord().Distal, 100.0);
    Select(dialog->GetPowerRelated());
    EXPECT_EQ(Text(dialog->GetDistal()), wxS("100.000"));
    dialog->Destroy();
}

TEST_F(SignalSettingsDlgTest, PulseLevelsOutOfOrderPopUpTheRuleAndRestoreTheFields)
{
    auto* dialog = new CUIPulseMeasDlg(m_frame, 1, wxS("Pulse Measurement"));
    const struct
    {
        wxTextCtrl* Field;
        const wxChar* Typed;
        const wxChar* First;
        const wxChar* Second;
    } cases[] = {
        {dialog->GetDistal(), wxS("20"), wxS("The distal value must be greater than mesial value and "),
         wxS("proximal value")},
        {dialog->GetDistal(), wxS("25"), wxS("The distal value must be greater than mesial value and "),
         wxS("proximal value")},
        {dialog->GetMesial(), wxS("0.5"), wxS("The mesial value must be less than distal value and "),
         wxS("greater than proximal value")},
        {dialog->GetProximal(), wxS("30"), wxS("The proximal value must be less than distal value and "),
         wxS("mesial value")},
    };
    for (const auto& entry : cases)
    {
        Enter(entry.Field, entry.Typed);
        HvZOR::CPopupMessage* popup = HvZOR::CPopupMessage::FindPopup(dialog);
        ASSERT_NE(popup, nullptr) << entry.Typed;
        EXPECT_EQ(popup->GetDisplayTime(), CUIPulseMeasDlg::PopupMilliseconds);
        const HvZOR::CFormatMessageCtrl::TextRunArray& runs = popup->GetMessageCtrl()->GetRuns();
        ASSERT_EQ(runs.GetCount(), 2u);
        EXPECT_EQ(runs.Item(0).m_heading, entry.First);
        EXPECT_EQ(runs.Item(1).m_heading, entry.Second);
        EXPECT_EQ(Text(dialog->GetDistal()), wxS("81.000"));
        EXPECT_EQ(Text(dialog->GetMesial()), wxS("25.000"));
        EXPECT_EQ(Text(dialog->GetProximal()), wxS("1.000"));
        popup->Close();
    }
    EXPECT_DOUBLE_EQ(dialog->GetWorkingRecord().Mesial, 25.0);
    EXPECT_FALSE(dialog->IsApplyEnabled());
    dialog->Destroy();
}

TEST_F(SignalSettingsDlgTest, PulseApplySendsToThePulseFeedsOfTheActiveTraceWindowAndMarksTheTaskModified)
{
    m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_TRACE, &CUITraceFrame::Create);
    auto* window = OpenRealWindow<CUITraceFrame>(MEAS_WINDOW_TRACE);
    ASSERT_NE(window, nullptr);
    const wxString channels[TraceFeedCount] = {wxS("A"), wxS("B"), wxS("A"), wxS("None")};
    for (int feed = 0; feed < TraceFeedCount; ++feed)
    {
        CUITraceConfigDlgEntity& record = window->GetTraceRecord(feed);
        record.SelectedChannel = channels[feed];
        record.IsSelected = feed != 3;
        record.Pulse = feed != 1;
    }
    window->GetDiagramRecord().PulseTree.SetState(1);
    m_frame->SetTaskModified(false);
    KylSimClearCommandLog("100001");
    KylSimClearCommandLog("100002");

    auto* dialog = new CUIPulseMeasDlg(m_frame, 1, wxS("Pulse Measurement"));
    Enter(dialog->GetMesial(), wxS("50"));
    Click(dialog, wxID_APPLY);
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_DOUBLE_EQ(m_frame->GetGlobalConfig()->m_pulseMeasParams.Mesial, 50.0);
    // Feeds 1 and 3 measure pulses on A: A receives the set twice, B nothing.
    ASSERT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:TRAC:MEAS:DEF:TRAN:HREF 81") == 2; }));
    EXPECT_EQ(CountInLog("100001", "SENS:TRAC:MEAS:ALG HIST"), 2);
    EXPECT_EQ(CountInLog("100001", "SENS:TRAC:MEAS:DEF:DUR:REF 50"), 2);
    EXPECT_EQ(CountInLog("100001", "SENS:TRAC:MEAS:DEF:TRAN:LREF 1"), 2);
    EXPECT_EQ(CountInLog("100002", "SENS:TRAC:MEAS"), 0);

    // Pulse measurement switched off in the diagram: only the record changes.
    window->GetDiagramRecord().PulseTree.SetState(2);
    KylSimClearCommandLog("100001");
    m_frame->SetTaskModified(false);
    Click(dialog, wxID_OK);
    EXPECT_TRUE(m_frame->IsTaskModified());
    DispatchPendingEvents();
    EXPECT_EQ(CountInLog("100001", "SENS:TRAC:MEAS"), 0);
    dialog->Destroy();
}

// --- Statistics

TEST_F(SignalSettingsDlgTest, StatisticsApertureIsLimitedToTheSensorsRange)
{
    auto* dialog = new CUIStatisticsDlg(m_frame, 1, wxS("Statistics"));
    EXPECT_EQ(dialog->GetTitle(), wxS("Statistics"));
    ASSERT_EQ(dialog->GetBook()->GetPageCount(), 2u);
    EXPECT_EQ(dialog->GetBook()->GetPageText(0), wxS("A"));
    wxTextCtrl* field = dialog->GetApertureField(0);
    const struct
    {
        const wxChar* Typed;
        const wxChar* Shown;
    } cases[] = {{wxS("5m"), wxS("5.000 ms")},
                 {wxS("1"), wxS("300.000 ms")},
                 {wxS("1u"), wxS("10.000 us")},
                 {wxS("x"), wxS("10.000 us")}}; // not a time: the current aperture
    for (const auto& entry : cases)
    {
        Enter(field, entry.Typed);
        EXPECT_EQ(Text(field), entry.Shown) << entry.Typed;
    }
    EXPECT_NEAR(dialog->GetCurrentAperture(), 0.00001, 1e-12);
    dialog->Destroy();
}

TEST_F(SignalSettingsDlgTest, StatisticsOkUnchangedSendsNothingAndApplySendsTheChangedChannelOnly)
{
    CTestNumericWindow* window = OpenNumeric();
    ASSERT_NE(window, nullptr);
    // An aperture within A's range: showing the page changes nothing.
    m_frame->GetChannelManager()->ApplyChannelConfiguration("A", CSID_SampWinLen, 0.005);
    m_frame->SetTaskModified(false);
    auto* dialog = new CUIStatisticsDlg(m_frame, 1, wxS("Statistics"));
    EXPECT_EQ(Text(dialog->GetApertureField(0)), wxS("5.000 ms"));
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    dialog->UseChannelManager(&recorder);
    Click(dialog, wxID_APPLY);
    EXPECT_TRUE(recorder.Sent.empty());
    EXPECT_TRUE(m_frame->IsTaskModified());
    DispatchPendingEvents();
    EXPECT_EQ(window->Received.Count(NOTIFY_WINDOW_STATISTICS), 0);

    Enter(dialog->GetApertureField(0), wxS("20m"));
    Click(dialog, wxID_APPLY);
    ASSERT_EQ(recorder.Sent.size(), 1u);
    EXPECT_EQ(recorder.Sent[0].Channel, "A");
    EXPECT_EQ(recorder.Sent[0].Id, CSID_SampWinLen);
    EXPECT_EQ(recorder.Sent[0].Value, static_cast<double>(0.02f));
    EXPECT_NEAR(Channel("A")->Settings.Statistics.SampWinLen, 0.02, 1e-9);
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            DispatchPendingEvents();
            return window->Received.Count(NOTIFY_WINDOW_STATISTICS) == 1;
        }));
    EXPECT_EQ(window->Received.Texts(NOTIFY_WINDOW_STATISTICS)[0], wxS("A"));
    dialog->Destroy();
}

TEST_F(SignalSettingsDlgTest, StatisticsPagesFollowTheSensorsWhileTheDialogIsOpen)
{
    bool removed = false;
    bool added = false;
    wxString keptEdit;
    m_frame->CallAfter(
        [&]
        {
            auto* dialog =
                dynamic_cast<CUIStatisticsDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_STATISTICS));
            ASSERT_NE(dialog, nullptr);
            dialog->GetApertureField(0)->ChangeValue(wxS("7m"));
            KylSimUnplug("100002");
            removed = WaitUntil([dialog] { return dialog->GetBook()->GetPageCount() == 1; },
                                std::chrono::seconds(30));
            KylSimPlug("KYL-18P", "100003");
            added = WaitUntil([dialog] { return dialog->GetBook()->GetPageCount() == 2; },
                              std::chrono::seconds(30));
            keptEdit = Text(dialog->GetApertureField(0));
            Click(dialog, wxID_CANCEL);
        });
    Command(ID_MENU_STATISTICS_DIALOG);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(added);
    // The page that stayed keeps what was typed; Cancel sent nothing.
    EXPECT_TRUE(keptEdit == wxS("7m") || keptEdit == wxS("7.000 ms")) << keptEdit;
    EXPECT_NE(Channel("A")->Settings.Statistics.SampWinLen.Get(), 0.007);
}
