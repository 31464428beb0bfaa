// The measurement settings dialogs and zeroing against the simulated
// sensors "A" (KYL-18P) and "B" (KYL-08C), opened as the main window opens
// them and driven from inside their modal loops.
#include "../ChannelDialogsTestSupport.h"

#include "../ZeroingTestSupport.h"
#include "ChannelSettingIds.h"
#include "GlobalConfig.h"
#include "GlobalGateTimes.h"
#include "MeasWindowFactory.h"
#include "MeasWindowKinds.h"
#include "SensorConfigureHost.h"
#include "SensorParamEntry.h"
#include "UIBurstAverageDlg.h"
#include "UIContinuousAverageDlg.h"
#include "UIContinuousNumericalFrame.h"
#include "UIGatesDlg.h"
#include "UIZeroFrame.h"
#include "WindowFocus.h"

#include <wx/button.h>
#include <wx/treebook.h>

#include <functional>
#include <sstream>

using namespace HvTest;

namespace
{
class MeasurementSettingsDlgTest : public CChannelDialogsTest
{
protected:
    // Runs the zero command; the log is read when "Close" is clicked.
    wxString RunZeroing(int command, const std::function<void(CUIZeroFrame*)>& whileOpen = {})
    {
        return RunZeroingCommand(m_frame, command, whileOpen);
    }
};
} // namespace

TEST_F(MeasurementSettingsDlgTest, ZeroingAllChannelsEndsByItselfAfterEverySuccess)
{
    CTestNumericWindow* window = StartA();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(m_frame->IsMeasuring());
    const wxString log = RunZeroing(ID_MENU_ZERO_ALL);
    EXPECT_TRUE(log.StartsWith(wxS("Zeroing A ...\r\nZeroing B ...\r\n"))) << log;
    EXPECT_TRUE(log.Contains(wxS("Zeroing A succeeded\r\n"))) << log;
    EXPECT_TRUE(log.Contains(wxS("Zeroing B succeeded\r\n"))) << log;
    EXPECT_EQ(FindZeroFrame(), nullptr);
    // The measurement stopped for the zeroing runs again.
    EXPECT_TRUE(m_frame->IsMeasuring());
    EXPECT_GE(CountInLog("100001", "CAL:ZERO:AUTO ONCE"), 1);
}

TEST_F(MeasurementSettingsDlgTest, AFailedZeroingStaysOpenWithCloseEnabledAndIgnoresTheCloseBox)
{
    ASSERT_EQ(KylSimFailNextZeroing("100002"), KYL_SUCCESS);
    const wxString log = RunZeroing(ID_MENU_ZERO_ALL, [](CUIZeroFrame* dialog) {
        EXPECT_FALSE(dialog->GetCloseButton()->IsEnabled());
        // The close box changes nothing while the sensors zero.
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
        close.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(close);
        EXPECT_TRUE(dialog->IsModal());
        ASSERT_TRUE(WaitUntil([dialog] { return dialog->GetRun().GetOutstanding() == 0; }));
        EXPECT_TRUE(dialog->GetCloseButton()->IsEnabled());
        // Every answer is in and no pause before an end of its own runs: the
        // dialog stays open until "Close".
        EXPECT_FALSE(dialog->IsClosingSoon());
        EXPECT_TRUE(dialog->IsModal());
        Click(dialog, ZEROFRAME_CLOSE);
    });
    EXPECT_TRUE(log.Contains(wxS("Zeroing B failed !\r\nSwitch off signal source !\r\n"))) << log;
    EXPECT_TRUE(log.Contains(wxS("Zeroing A succeeded\r\n"))) << log;
}

// Once a failed zeroing has ended, "Close" has the keyboard: it is focused
// and the default button (Return presses it), and Escape presses it too.
TEST_F(MeasurementSettingsDlgTest, AfterAFailedZeroingCloseTakesReturnAndEscape)
{
    ASSERT_EQ(KylSimFailNextZeroing("100002"), KYL_SUCCESS);
    bool endedByEscape = false;
    const wxString log =
        RunZeroing(ID_MENU_ZERO_ALL,
                   [&endedByEscape](CUIZeroFrame* dialog)
                   {
                       ASSERT_TRUE(WaitUntil([dialog] { return dialog->GetRun().GetOutstanding() == 0; }));
                       ASSERT_TRUE(dialog->GetCloseButton()->IsEnabled());
                       EXPECT_TRUE(HasFocusWithin(dialog, dialog->GetCloseButton()));
                       EXPECT_EQ(dialog->GetDefaultItem(), dialog->GetCloseButton());
                       wxKeyEvent escape(wxEVT_CHAR_HOOK);
                       escape.m_keyCode = WXK_ESCAPE;
                       escape.SetEventObject(dialog);
                       dialog->GetEventHandler()->ProcessEvent(escape);
                       endedByEscape = !dialog->IsModal();
                       if (!endedByEscape)
                           Click(dialog, ZEROFRAME_CLOSE);
                   });
    EXPECT_TRUE(endedByEscape);
    EXPECT_TRUE(log.Contains(wxS("Zeroing B failed !\r\n"))) << log;
}

TEST_F(MeasurementSettingsDlgTest, ZeroingAChannelThatHasGoneFailsAtOnce)
{
    auto* dialog = new CUIZeroFrame(m_frame->GetChannelManager(), wxS("Gone"), m_frame);
    m_frame->CallAfter([dialog] {
        EXPECT_TRUE(dialog->GetCloseButton()->IsEnabled());
        EXPECT_EQ(dialog->GetLog()->GetValue(),
                  wxS("Zeroing Gone ...\r\nZeroing Gone failed !\r\nSwitch off signal source !\r\n"));
        Click(dialog, ZEROFRAME_CLOSE);
    });
    EXPECT_EQ(dialog->ShowModal(), 0);
    dialog->Destroy();
}

TEST_F(MeasurementSettingsDlgTest, ContinuousApertureCommitsAndApplySendsTheSingleValue)
{
    ASSERT_NE(StartA(), nullptr);
    auto* dialog = new CUIContinuousAverageDlg(m_frame, 1, wxS("Continuous Average"));
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    dialog->UseChannelManager(&recorder);
    ASSERT_EQ(dialog->GetBook()->GetPageCount(), 2u);
    EXPECT_FALSE(dialog->IsApplyEnabled());
    Enter(dialog->GetPageControl(0, CONTAVGDLG_APERTURE), wxS("20m"));
    EXPECT_EQ(Text(dialog->GetPageControl(0, CONTAVGDLG_APERTURE)), wxS("20.000 ms"));
    // An unreadable text falls back to the last accepted aperture.
    Enter(dialog->GetPageControl(0, CONTAVGDLG_APERTURE), wxS("m"));
    EXPECT_EQ(Text(dialog->GetPageControl(0, CONTAVGDLG_APERTURE)), wxS("20.000 ms"));
    KylSimClearCommandLog("100001");
    Click(dialog, wxID_APPLY);
    ASSERT_FALSE(recorder.Sent.empty());
    EXPECT_EQ(recorder.Sent[0].Channel, "A");
    EXPECT_EQ(recorder.Sent[0].Id, CSID_SamplingWindowLen);
    EXPECT_EQ(recorder.Sent[0].Value, static_cast<double>(0.02f));
    for (const char* channel : {"A", "B"})
    {
        CChannelNode* node = Channel(channel);
        ASSERT_NE(node, nullptr);
        std::vector<int> expected = {CSID_SamplingWindowLen};
        if (node->ParamTable.IsSupportedG3P17())
            expected.push_back(CSID_SamplingFreq);
        expected.push_back(CSID_Smoothing);
        EXPECT_EQ(recorder.IdsFor(channel), expected) << channel;
    }
    EXPECT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:POW:AVG:APER 0.02") >= 1; }));
    EXPECT_FALSE(dialog->IsApplyEnabled());
    dialog->Destroy();
}

TEST_F(MeasurementSettingsDlgTest, BurstDropoutIsLimitedAndApplySendsTheThreeInOrder)
{
    auto* dialog = new CUIBurstAverageDlg(m_frame, 1, wxS("Burst Average"));
    CRecordingChannelManager recorder(m_frame->GetChannelManager());
    dialog->UseChannelManager(&recorder);
    Enter(dialog->GetPageField(0, BURSTDLG_DROPOUT), wxS("1"));
    EXPECT_EQ(Text(dialog->GetPageField(0, BURSTDLG_DROPOUT)), wxS("300.000 ms"));
    Click(dialog, wxID_APPLY);
    EXPECT_EQ(recorder.IdsFor("A"), (std::vector<int>{CSID_ExcludeFromStart, CSID_ExcludeFromEnd,
                                                       CSID_BurstTriggerDropout}));
    EXPECT_EQ(recorder.IdsFor("B").size(), 3u);
    dialog->Destroy();
}

TEST_F(MeasurementSettingsDlgTest, GatesOkUnchangedStoresNothingAndApplyStoresSixValuesPerGate)
{
    CGlobalConfig* config = m_frame->GetGlobalConfig();
    config->m_gateParams[0].GateStart = 10e-6;
    config->m_gateParams[0].FenceStart = 15e-6;
    m_frame->SetTaskModified(false);
    m_frame->CallAfter([this] {
        auto* dialog = dynamic_cast<CUIGatesDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_GATES));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(dialog->GetField(0, GATE_FIELD_FENCE_START)), wxS("5.000 us"));
        Click(dialog, wxID_OK);
    });
    Command(ID_MENU_GATES_DIALOG);
    EXPECT_FALSE(m_frame->IsTaskModified());

    auto* dialog = new CUIGatesDlg(m_frame, 1, wxS("Gates"));
    Enter(dialog->GetField(0, GATE_FIELD_FENCE_LENGTH), wxS("2u"));
    Click(dialog, wxID_APPLY);
    EXPECT_TRUE(m_frame->IsTaskModified());
    EXPECT_FALSE(dialog->IsApplyEnabled());
    // Unchanged, the fence start is stored from the trigger again.
    EXPECT_NEAR(config->m_gateParams[0].FenceStart, 15e-6, 1e-15);
    EXPECT_NEAR(config->m_gateParams[0].FenceLength, 2e-6, 1e-15);
    dialog->Destroy();
}

TEST_F(MeasurementSettingsDlgTest, GatesTyposPutBackWhatThePageShowedAndStoreNothingNew)
{
    CGlobalConfig* config = m_frame->GetGlobalConfig();
    config->m_gateParams[0].GateStart = 5e-6;
    config->m_gateParams[0].GateLength = 100e-6;
    config->m_gateParams[0].FenceStart = 5e-6 + 50e-6;
    config->m_gateParams[0].FenceLength = 10e-6;
    config->m_gateParams[0].FenceActive = true;
    m_frame->CallAfter([this] {
        auto* dialog = dynamic_cast<CUIGatesDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_GATES));
        ASSERT_NE(dialog, nullptr);
        Enter(dialog->GetField(0, GATE_FIELD_LENGTH), wxS("abc"));
        EXPECT_EQ(Text(dialog->GetField(0, GATE_FIELD_LENGTH)), wxS("100.000 us"));
        Enter(dialog->GetField(0, GATE_FIELD_START), wxS("--5"));
        EXPECT_EQ(Text(dialog->GetField(0, GATE_FIELD_START)), wxS("5.000 us"));
        Enter(dialog->GetField(0, GATE_FIELD_FENCE_START), wxS("-1"));
        EXPECT_EQ(Text(dialog->GetField(0, GATE_FIELD_FENCE_START)), wxS("0.000 s"));
        Enter(dialog->GetField(0, GATE_FIELD_FENCE_START), wxS("--5"));
        EXPECT_EQ(Text(dialog->GetField(0, GATE_FIELD_FENCE_START)), wxS("0.000 s"));
        Click(dialog, wxID_OK);
    });
    Command(ID_MENU_GATES_DIALOG);
    EXPECT_NEAR(config->m_gateParams[0].GateStart, 5e-6, 1e-15);
    EXPECT_NEAR(config->m_gateParams[0].GateLength, 100e-6, 1e-15);
    // The fence start the page showed last: at the gate start.
    EXPECT_NEAR(config->m_gateParams[0].FenceStart, 5e-6, 1e-15);

    m_frame->CallAfter([this] {
        auto* dialog = dynamic_cast<CUIGatesDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_GATES));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(dialog->GetField(0, GATE_FIELD_START)), wxS("5.000 us"));
        EXPECT_EQ(Text(dialog->GetField(0, GATE_FIELD_LENGTH)), wxS("100.000 us"));
        Click(dialog, wxID_CANCEL);
    });
    Command(ID_MENU_GATES_DIALOG);
}

TEST_F(MeasurementSettingsDlgTest, GatesApplySendsTheGateToTheSensorOfTheActiveGatedWindow)
{
    RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    Command(ID_MENU_GATED_WINDOW);
    auto* window = dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetWindowType(), MEAS_WINDOW_GATED);
    ASSERT_EQ(window->GetGateNumber(), 1);
    // Measurement 1 on A; the others stay on "None" and are passed over.
    CUIContinuousNumericalMeasDlgEntity onlyA[4];
    onlyA[0].SelectedChannel = wxS("A");
    onlyA[0].IsSelected = onlyA[0].View = true;
    window->GetEntitySet()->ApplyMeasEntities(onlyA);
    Command(ID_MENU_START);
    ASSERT_TRUE(Channel("A")->RunState.Running);
    // The start's own slot set-up ends with the fence offset.
    ASSERT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:POW:TSL:EXCL:MID:OFFS:TIME") >= 1; }))
        << CommandLog("100001");
    KylSimClearCommandLog("100001");
    KylSimClearCommandLog("100002");

    m_frame->CallAfter([this] {
        auto* dialog = dynamic_cast<CUIGatesDlg*>(m_frame->GetSettingsDialog(CUIMainFrame::DIALOG_GATES));
        ASSERT_NE(dialog, nullptr);
        // The fence stays inactive: its values go out all the same.
        Enter(dialog->GetField(0, GATE_FIELD_START), wxS("10u"));
        Enter(dialog->GetField(0, GATE_FIELD_LENGTH), wxS("20u"));
        Enter(dialog->GetField(0, GATE_FIELD_FENCE_START), wxS("5u"));
        Enter(dialog->GetField(0, GATE_FIELD_FENCE_LENGTH), wxS("2u"));
        Click(dialog, wxID_APPLY);
        Click(dialog, wxID_CANCEL);
    });
    Command(ID_MENU_GATES_DIALOG);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes().front().text;
    EXPECT_FALSE(window->IsGateRangeExceeded(0));
    // The table keeps the fence start from the trigger.
    EXPECT_NEAR(m_frame->GetGlobalConfig()->m_gateParams[0].FenceStart, 15e-6, 1e-15);

    ASSERT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:POW:TSL:EXCL:MID:TIME") >= 1; }))
        << CommandLog("100001");
    std::vector<std::string> slotCommands;
    std::istringstream lines(CommandLog("100001"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("SENS:POW:TSL", 0) == 0 || line.rfind("SENS:TIM:EXCL", 0) == 0)
            slotCommands.push_back(line);
    EXPECT_EQ(slotCommands, (std::vector<std::string>{"SENS:POW:TSL:AVG:COUN 1", "SENS:TIM:EXCL:STOP 0",
                                                      "SENS:POW:TSL:AVG:WIDT 3e-05", "SENS:TIM:EXCL:STAR 1e-05",
                                                      "SENS:POW:TSL:EXCL:MID:OFFS:TIME 1.5e-05",
                                                      "SENS:POW:TSL:EXCL:MID:TIME 2e-06"}));
    EXPECT_EQ(CountInLog("100002", "SENS:POW:TSL"), 0);
    Command(ID_MENU_STOP);
}

TEST_F(MeasurementSettingsDlgTest, AGatedWindowStartsItsSensorOnTheWindowsGate)
{
    RegisterMeasWindowKinds(m_frame->GetMeasWindowFactory());
    CGateParams& second = m_frame->GetGlobalConfig()->m_gateParams[1];
    second.GateStart = 20e-6;
    second.GateLength = 30e-6;
    Command(ID_MENU_GATED_WINDOW);
    auto* window = dynamic_cast<CUIContinuousNumericalFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(window, nullptr);
    window->ChangeGateNumber(wxS("2"));
    ASSERT_EQ(window->GetGateNumber(), 2);
    EXPECT_EQ(m_frame->GetSensorConfigureHost()->GetActiveGatedWindowGate(), 2);
    CUIContinuousNumericalMeasDlgEntity onlyA[4];
    onlyA[0].SelectedChannel = wxS("A");
    onlyA[0].IsSelected = onlyA[0].View = true;
    window->GetEntitySet()->ApplyMeasEntities(onlyA);
    KylSimClearCommandLog("100001");

    Command(ID_MENU_START);
    ASSERT_TRUE(Channel("A")->RunState.Running);
    ASSERT_TRUE(WaitUntil([] { return CountInLog("100001", "SENS:POW:TSL:EXCL:MID") >= 1; }))
        << CommandLog("100001");
    // Every slot width and gate start the sensor got is gate 2's: one slot
    // from 20 us to 50 us, never the time-slot set-up's.
    std::vector<std::string> widths;
    std::vector<std::string> starts;
    std::istringstream lines(CommandLog("100001"));
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("SENS:POW:TSL:AVG:WIDT", 0) == 0)
            widths.push_back(line);
        if (line.rfind("SENS:TIM:EXCL:STAR", 0) == 0)
            starts.push_back(line);
    }
    ASSERT_FALSE(widths.empty()) << CommandLog("100001");
    ASSERT_FALSE(starts.empty()) << CommandLog("100001");
    for (const std::string& width : widths)
        EXPECT_EQ(width, "SENS:POW:TSL:AVG:WIDT 5e-05");
    for (const std::string& start : starts)
        EXPECT_EQ(start, "SENS:TIM:EXCL:STAR 2e-05");
    EXPECT_EQ(CountInLog("100001", "SENS:POW:TSL:AVG:COUN 1"), 1);
    Command(ID_MENU_STOP);

    // Another kind of window asks for no gate.
    Command(ID_MENU_CONTINUOUS_WINDOW);
    EXPECT_EQ(m_frame->GetSensorConfigureHost()->GetActiveGatedWindowGate(), 0);
}

// The averaging dialogs re-read the page a user turns to: its time field is
// limited to the range of that page's own channel, an unreadable text counts
// as 0, and the re-showing enables Apply.
TEST_F(MeasurementSettingsDlgTest, TurningToAPageRereadsItsTimeFieldWithinThatChannelsRange)
{
    const struct
    {
        const char* dialog;
        int group;
        int field;
        std::function<CUIAveragingDialog*(wxWindow*)> open;
    } cases[] = {
        {"continuous", 4, CONTAVGDLG_APERTURE,
         [](wxWindow* parent) { return new CUIContinuousAverageDlg(parent, 1, wxS("Continuous Average")); }},
        {"burst", 6, BURSTDLG_DROPOUT,
         [](wxWindow* parent) { return new CUIBurstAverageDlg(parent, 1, wxS("Burst Average")); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        // The two channels support the field, each with its own range.
        const struct
        {
            const char* name;
            float maximum;
            float minimum;
        } ranges[] = {{"A", 0.5f, 0.001f}, {"B", 0.2f, 0.002f}};
        for (const auto& range : ranges)
        {
            CSensorParamTable& table = Channel(range.name)->ParamTable;
            uint32_t masks[SENSOR_PARAM_GROUP_COUNT] = {};
            for (int group = 0; group < SENSOR_PARAM_GROUP_COUNT; ++group)
                masks[group] = table.GetGroupMask(group);
            masks[c.group] |= 1u;
            table.SetGroupMasks(masks, SENSOR_PARAM_GROUP_COUNT);
            table.SetNumericRange(c.group, 1, SENSOR_PARAM_REAL_RANGE, 0.01f, range.maximum, range.minimum);
        }
        CUIAveragingDialog* dialog = c.open(m_frame);
        wxTreebook* book = dialog->GetBook();
        ASSERT_EQ(book->GetPageCount(), 2u);
        ASSERT_EQ(book->GetPageText(1), wxS("B"));
        EXPECT_FALSE(dialog->IsApplyEnabled());

        // Each turn finds a text not yet committed in the field of the page.
        const struct
        {
            size_t page;
            const wxChar* typed;
            const wxChar* shown;
        } turns[] = {{1, wxS("5"), wxS("200.000 ms")}, // B's maximum, not A's
                     {0, wxS("m"), wxS("1.000 ms")}};  // unreadable: 0, raised to A's minimum
        for (const auto& turn : turns)
        {
            auto* field = dynamic_cast<wxTextCtrl*>(dialog->GetPageControl(turn.page, c.field));
            ASSERT_NE(field, nullptr);
            field->ChangeValue(turn.typed);
            book->SetSelection(turn.page);
            EXPECT_EQ(field->GetValue(), turn.shown) << turn.page;
            EXPECT_TRUE(dialog->IsApplyEnabled());
        }
        dialog->Destroy();
        DispatchPendingEvents();
    }
}
