// USB sensors of the simulated driver and LAN sensors (hvkylsim) together in
// one main window: every sensor measures in a continuous window, whatever
// the mix; after a channel assignment that swaps or rotates names every
// channel measures again under its new name; a LAN sensor that never answers
// is a channel that does not answer. Each sensor gets its own level, so a
// value shows which sensor it came from. A suite of its own: the VISA layer
// stays loaded with our library until the process ends.
#include "LanSensorsFixture.h"

#include "ChAssTxtCtrl.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "MEVASensorSymbol.h"
#include "UIChannelAssignmentDlg.h"
#include "UIStatusBar.h"
#include "UnitConversion.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
// One simulated sensor: its serial number and the carrier level while its
// pulse is on; with the simulators' duty cycle of 0.25 the average is 6.02 dB
// lower.
struct SSensor
{
    const char* Serial;
    int PulseDbm;
    // Further hvkylsim options of a LAN sensor, further bench keys of a USB
    // sensor.
    std::vector<std::string> Options = {};
    double AverageDbm() const { return PulseDbm - 6.02; }
};

struct SMix
{
    const char* Name;
    std::vector<SSensor> Usb;
    std::vector<SSensor> Lan;
};

void PrintTo(const SMix& mix, std::ostream* out)
{
    *out << mix.Name;
}

class SensorMixTest : public CLanSensorsTest
{
protected:
    // Starts the LAN sensors (one loopback host each) and gives the
    // driver's bench.
    void StartSensors(const SMix& mix, std::string& bench)
    {
        int host = 2;
        for (const SSensor& sensor : mix.Lan)
        {
            std::vector<std::string> options = {"--serial", sensor.Serial, "--signal",
                                                "pulse=" + std::to_string(sensor.PulseDbm) +
                                                    " off=none noise=none"};
            options.insert(options.end(), sensor.Options.begin(), sensor.Options.end());
            ASSERT_TRUE(StartLanSensor("127.0.0." + std::to_string(host++), options));
            m_levels[sensor.Serial] = sensor.AverageDbm();
        }
        for (const SSensor& sensor : mix.Usb)
        {
            bench += std::string("KYL-18P:") + sensor.Serial + " pulse=" + std::to_string(sensor.PulseDbm) +
                     " off=none noise=none";
            for (const std::string& key : sensor.Options)
                bench += " " + key;
            bench += "\n";
            m_levels[sensor.Serial] = sensor.AverageDbm();
        }
    }
    // The sensors and the main window that finds them all.
    void StartWith(const SMix& mix)
    {
        std::string bench;
        StartSensors(mix, bench);
        if (!HasFatalFailure())
            BuildFrameWithSensors(bench, static_cast<int>(mix.Usb.size() + mix.Lan.size()));
    }

    // The level of the sensor that now carries the channel name.
    double LevelOf(const wxString& channel) const
    {
        CChannelNode* node = m_frame->GetChannelManager()->GetConnectedChannelNode(channel);
        const auto found = node ? m_levels.find(node->SerialNumber) : m_levels.end();
        return found == m_levels.end() ? NAN : found->second;
    }

    // Every panel of the window gets new values, each the level of the sensor
    // its channel name belongs to now. Describes the panels that do not.
    std::string PanelsFollowTheirSensors(CUIContinuousNumericalFrame* window, int panels)
    {
        CUIContinuousNumericalDisplay* display = window->GetDisplay();
        std::vector<uint64_t> start(panels);
        for (int panel = 0; panel < panels; ++panel)
            start[panel] = display->GetUpdateCount(display->DisplayIndexOfPanel(panel));
        std::string failures;
        const auto check = [&](bool describe)
        {
            failures.clear();
            for (int panel = 0; panel < panels; ++panel)
            {
                const int shown = display->DisplayIndexOfPanel(panel);
                const wxString channel = display->GetPanel(panel)->GetFeedName(0);
                const uint64_t count = display->GetUpdateCount(shown);
                const double dbm = ConvertWattToDbm(display->GetCurrentValue(shown));
                const double expected = LevelOf(channel);
                if (count >= start[panel] + 3 && std::fabs(dbm - expected) < 0.5)
                    continue;
                if (describe)
                    failures += std::string(channel.utf8_str()) + ": " +
                                std::to_string(count - start[panel]) + " new values, " + std::to_string(dbm) +
                                " dBm, expected " + std::to_string(expected) + "; ";
                else
                    return false;
            }
            return true;
        };
        if (!WaitUntil([&] { return check(false); }, LONG_WAIT))
            check(true);
        return failures;
    }

    std::vector<wxString> ChannelNames() const
    {
        std::vector<wxString> names;
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            names.push_back(node->GetName());
        return names;
    }

    // Configure > Channel Assignment: the rows get the names, then OK.
    void AssignNames(const std::vector<wxString>& names)
    {
        CUIChannelAssignmentDlgNew dialog(m_frame, 1, wxS("Channel Assignment"));
        dialog.Populate();
        ASSERT_EQ(dialog.GetRowCount(), static_cast<int>(names.size()));
        for (size_t row = 0; row < names.size(); ++row)
            dialog.GetNameField(static_cast<int>(row))->ChangeValue(names[row]);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.GetEventHandler()->ProcessEvent(ok);
        DispatchPendingEvents();
    }

    std::map<std::string, double> m_levels;
};

class SensorMixMeasuresTest : public SensorMixTest, public testing::WithParamInterface<SMix>
{
};

const SMix MIXES[] = {
    {"TwoUsbOneLan", {{"100001", -10}, {"100002", -20}}, {{"300001", -30}}},
    {"OneUsbTwoLan", {{"100001", -10}}, {{"300001", -20}, {"300002", -30}}},
};
} // namespace

TEST_P(SensorMixMeasuresTest, EverySensorMeasuresInAContinuousWindow)
{
    const SMix& mix = GetParam();
    StartWith(mix);
    if (HasFatalFailure())
        return;
    CUIContinuousNumericalFrame* window = OpenMeasuringContinuousWindow();
    ASSERT_NE(window, nullptr);
    const int panels = static_cast<int>(mix.Usb.size() + mix.Lan.size());
    ASSERT_EQ(window->GetDisplay()->CountShownPanels(), panels);
    EXPECT_EQ(PanelsFollowTheirSensors(window, panels), "");

    // Stop and Start measure all of them again.
    Command(ID_MENU_STOP);
    Command(ID_MENU_START);
    EXPECT_EQ(PanelsFollowTheirSensors(window, panels), "");
    Command(ID_MENU_STOP);
}

INSTANTIATE_TEST_SUITE_P(Mixes, SensorMixMeasuresTest, testing::ValuesIn(MIXES),
                         [](const testing::TestParamInfo<SMix>& info)
                         { return std::string(info.param.Name); });

TEST_F(SensorMixTest, AfterSwappingAndRotatingNamesWhileMeasuringEveryChannelMeasuresItsSensor)
{
    StartWith({"FourSensors", {{"100001", -10}, {"100002", -20}}, {{"300001", -30}, {"300002", -40}}});
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ChannelNames(), (std::vector<wxString>{"A", "B", "C", "D"}));
    CUIContinuousNumericalFrame* window = OpenMeasuringContinuousWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(PanelsFollowTheirSensors(window, 4), "");

    const struct
    {
        const char* step;
        std::vector<wxString> names;
    } steps[] = {
        {"swap A and B", {"B", "A", "C", "D"}},
        {"rotate A->B->C->A", {"C", "B", "A", "D"}},
        {"plain rename", {"C", "B", "E", "D"}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        AssignNames(step.names);
        EXPECT_EQ(ChannelNames(), step.names);
        EXPECT_TRUE(m_frame->IsMeasuring());
        EXPECT_EQ(PanelsFollowTheirSensors(window, 4), "");
    }
    Command(ID_MENU_STOP);
}

class SilentLanSensorTest : public SensorMixTest, public testing::WithParamInterface<std::vector<std::string>>
{
};

TEST_P(SilentLanSensorTest, ASilentLanSensorAtStartIsAChannelThatDoesNotAnswerAndIsNamedInAMessage)
{
    StartWith({"OneUsbOneSilentLan", {{"100001", -10}}, {{"300001", -20, GetParam()}}});
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ChannelNames(), (std::vector<wxString>{"A", "B"}));
    CChannelNode* lan = m_frame->GetChannelManager()->GetConnectedChannelNode("B");
    ASSERT_NE(lan, nullptr);
    EXPECT_EQ(lan->ConnectionType, SENSOR_CONNECTION_VISA_LAN);
    EXPECT_EQ(std::string(lan->ResourceName), Lan(0).Resource());
    EXPECT_TRUE(lan->RunState.NotAnswering);

    CUIStatusBar* statusBar = m_frame->GetUIStatusBar();
    EXPECT_EQ(statusBar->GetSlotSymbol(0)->GetBackgroundColour().GetAsString(),
              CUIStatusBar::GetStateColour(CUISensors::STATE_CONFIGURED).GetAsString());
    EXPECT_EQ(statusBar->GetSlotSymbol(1)->GetBackgroundColour().GetAsString(),
              CUIStatusBar::GetStateColour(CUISensors::STATE_NOT_ANSWERING).GetAsString());
    // The reason VISA gave, and where to look.
    const wxString message = m_frame->GetPendingSensorMessage();
    EXPECT_TRUE(message.StartsWith(wxS("VISA sensor ") + wxString::FromUTF8(Lan(0).Resource()) +
                                   wxS(" cannot be reached: it did not answer in time (VISA status VI_ERROR_TMO, "
                                       "0xBFFF0015).\nCheck that the sensor is switched on")))
        << message;
    EXPECT_TRUE(message.Contains(wxS("TCPIP0::<address>::hislip0,<port>::INSTR"))) << message;

    // The USB sensor beside it measures.
    CUIContinuousNumericalFrame* window = OpenMeasuringContinuousWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetDisplay()->CountShownPanels(), 1);
    EXPECT_EQ(PanelsFollowTheirSensors(window, 1), "");
    EXPECT_EQ(statusBar->GetSlotSymbol(1)->GetBackgroundColour().GetAsString(),
              CUIStatusBar::GetStateColour(CUISensors::STATE_NOT_ANSWERING).GetAsString());
    Command(ID_MENU_STOP);
}

INSTANTIATE_TEST_SUITE_P(Silences, SilentLanSensorTest,
                         testing::Values(std::vector<std::string>{"--silent"},
                                         std::vector<std::string>{"--delay-ms", "5000"}),
                         [](const testing::TestParamInfo<std::vector<std::string>>& info)
                         { return info.index == 0 ? std::string("Silent") : std::string("AnswersTooLate"); });

TEST_F(SensorMixTest, ALanSensorSilentAtStartTakesOverItsChannelWhenItAnswersAtTheNextScan)
{
    const SMix mix = {"OneUsbOneLan", {{"100001", -10}}, {{"300001", -20}}};
    std::string bench;
    StartSensors(mix, bench);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Lan(0).Pause());
    BuildFrameWithSensors(bench, 2);
    if (HasFatalFailure())
        return;
    CChannelNode* lan = m_frame->GetChannelManager()->GetConnectedChannelNode("B");
    ASSERT_NE(lan, nullptr);
    ASSERT_TRUE(lan->RunState.NotAnswering);

    ASSERT_TRUE(Lan(0).Resume());
    m_frame->OnDeviceChanged();
    ASSERT_TRUE(WaitUntil([&] { return !lan->RunState.NotAnswering && lan->HasSettings(); }, LONG_WAIT));
    ASSERT_TRUE(WaitUntil([&] { return m_frame->GetMergerThread() == nullptr; }, LONG_WAIT));
    DispatchPendingEvents();
    // The same channel, now with the sensor's identity and its parameters.
    EXPECT_EQ(ChannelNames(), (std::vector<wxString>{"A", "B"}));
    EXPECT_EQ(m_frame->GetChannelManager()->GetConnectedChannelNode("B"), lan);
    EXPECT_STREQ(lan->SerialNumber, "300001");
    EXPECT_NE(lan->GetVisaSession(), 0u);
    EXPECT_EQ(m_frame->GetUIStatusBar()->GetSlotSymbol(1)->GetBackgroundColour().GetAsString(),
              CUIStatusBar::GetStateColour(CUISensors::STATE_CONFIGURED).GetAsString());

    CUIContinuousNumericalFrame* window = OpenMeasuringContinuousWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetDisplay()->CountShownPanels(), 2);
    EXPECT_EQ(PanelsFollowTheirSensors(window, 2), "");
    Command(ID_MENU_STOP);
}

// A sensor the program does not take is named in one message, with the true
// reason, in a window that stays until the user closes it; the device
// changes after it do not tell of it again while the reason lasts.
struct SRefusedSensor
{
    const char* Name;
    SMix Mix;
    // The channels the program makes of the mix.
    int Channels;
    // The refused sensor's resource; null: the LAN sensor's.
    const char* UsbResource;
    const char* Reason;
    // Another session (of another program) holds the LAN sensor's lock.
    bool LanHeldElsewhere = false;
};

void PrintTo(const SRefusedSensor& refused, std::ostream* out)
{
    *out << refused.Name;
}

class RefusedSensorTest : public SensorMixTest, public testing::WithParamInterface<SRefusedSensor>
{
};

const SRefusedSensor REFUSED_SENSORS[] = {
    {"LanInLegacyMode",
     {"", {{"100001", -10}}, {{"300001", -20, {"--legacy-mode"}}}},
     1,
     nullptr,
     "runs in legacy mode"},
    {"UsbInUse",
     {"", {{"100001", -10}, {"100002", -20, {"inuse=1"}}}, {}},
     1,
     "HVKYL::KYL-18P::100002",
     "is in use"},
    {"LanNotReached",
     {"", {{"100001", -10}}, {{"300001", -20, {"--silent"}}}},
     2,
     nullptr,
     "cannot be reached"},
    {"LanHeldByAnotherProgram", {"", {{"100001", -10}}, {{"300001", -20}}}, 1, nullptr, "is in use", true},
};

TEST_P(RefusedSensorTest, IsNamedOnceInAMessageThatStaysWithItsReason)
{
    const SRefusedSensor& refused = GetParam();
    std::string bench;
    StartSensors(refused.Mix, bench);
    ASSERT_FALSE(HasFatalFailure());
    VisaSession holder = 0;
    if (refused.LanHeldElsewhere)
    {
        UseOurVisaLibrary();
        ASSERT_EQ(VisaLibrary::GetInstance()->Open(wxString::FromUTF8(Lan(0).Resource()),
                                                   VISA_OPEN_TIMEOUT_MS, &holder),
                  VISA_SUCCESS);
    }
    BuildFrameWithSensors(bench, refused.Channels);
    if (HasFatalFailure())
        return;
    const wxString resource =
        wxString::FromUTF8(refused.UsbResource ? refused.UsbResource : Lan(0).Resource());

    const std::vector<CSensorMessageWindow*> messages = m_frame->GetSensorMessageWindows();
    ASSERT_EQ(messages.size(), 1u);
    const wxString text = messages[0]->GetMessageText();
    EXPECT_NE(text.Find(resource), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find(refused.Reason), wxNOT_FOUND) << text;
    if (std::string(refused.Reason) != "is in use")
    {
        EXPECT_EQ(text.Find(wxS("in use")), wxNOT_FOUND) << text;
    }
    EXPECT_TRUE(messages[0]->IsShown());
    // It holds up nobody: no modal box.
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // Another sensor comes: it is taken, the refused one is not told of
    // again, and its message is still there.
    ASSERT_EQ(KylSimPlug("KYL-18P", "100009"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            return m_frame->GetChannelManager()->GetChannelCount() == refused.Channels + 1 &&
                   m_frame->GetMergerThread() == nullptr && !m_frame->IsDeviceChainRunning() &&
                   m_frame->GetPendingDeviceChangeCount() == 0;
        },
        LONG_WAIT));
    DispatchPendingEvents();
    ASSERT_EQ(m_frame->GetSensorMessageWindows(), messages);
    EXPECT_EQ(messages[0]->GetMessageText(), text);

    // OK closes it.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(messages[0]->FindWindow(wxID_OK));
    messages[0]->GetEventHandler()->ProcessEvent(ok);
    // A top-level window is destroyed when the program is next idle.
    EXPECT_TRUE(WaitUntil([&] { return m_frame->GetSensorMessageWindows().empty(); }));
    if (holder != 0)
        VisaLibrary::GetInstance()->Close(holder);
}

INSTANTIATE_TEST_SUITE_P(Reasons, RefusedSensorTest, testing::ValuesIn(REFUSED_SENSORS),
                         [](const testing::TestParamInfo<SRefusedSensor>& info)
                         { return std::string(info.param.Name); });
