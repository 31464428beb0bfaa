// The main window's notifications to its measurement windows, per id: who
// receives them, whether they arrive at once or through the event queue,
// and the notifications the main window forwards to its active window.
#include "../MeasWindowTestSupport.h"

#include "ChannelFrequencyCorrections.h"
#include "ChannelSettingIds.h"
#include "CorrectionFiles.h"

#include "../../SensorLayer/ChannelManagerTestSupport.h"

#include <wx/dialog.h>

#include <functional>
#include <thread>

using namespace HvTest;

namespace
{
class MeasWindowNotificationsTest : public CMeasWindowsTest
{
protected:
    void SetUp() override
    {
        CMeasWindowsTest::SetUp();
        m_trace = OpenTrace();
        m_numeric = OpenNumeric();
        ASSERT_TRUE(m_trace && m_numeric);
        m_trace->Received.Clear();
        m_numeric->Received.Clear();
    }

    CTestTraceWindow* m_trace = nullptr;
    CTestNumericWindow* m_numeric = nullptr;
};

struct SNotificationCase
{
    const char* Name;
    std::function<void(CUIMainFrame&)> Send;
    int Id;
    int ToNumeric; // events the numerical window receives
    int ToTrace;   // events the trace window receives
    bool Direct;   // delivered during the call
};
} // namespace

TEST_F(MeasWindowNotificationsTest, EachSenderReachesItsRecipientsQueuedOrAtOnce)
{
    const wxString names[] = {wxS("A"), wxS("B"), wxS("C")};
    const wxString renamed[] = {wxS("A2"), wxS("B2"), wxS("C2")};
    const SNotificationCase cases[] = {
        {"numerical sensor update", [](CUIMainFrame& f) { f.NotifyOnNumericalSensorUpdate(wxS("3,1")); },
         NOTIFY_WINDOW_NUMERICAL_SENSOR_UPDATE, 1, 1, false},
        {"numerical sensor update None", [](CUIMainFrame& f) { f.NotifyOnNumericalSensorUpdate(wxS("None")); },
         NOTIFY_WINDOW_NUMERICAL_SENSOR_UPDATE, 0, 0, false},
        {"video bandwidth", [](CUIMainFrame& f) { f.NotifyOnVideoBandwidthChange(wxS("A")); },
         NOTIFY_WINDOW_VIDEO_BANDWIDTH, 1, 1, false},
        {"frequency", [](CUIMainFrame& f) { f.NotifyOnFrequencyChange(wxS("A")); }, NOTIFY_WINDOW_FREQUENCY, 1, 1,
         false},
        {"frequency None", [](CUIMainFrame& f) { f.NotifyOnFrequencyChange(wxS("None")); },
         NOTIFY_WINDOW_FREQUENCY, 0, 0, false},
        {"frequency of no channel", [](CUIMainFrame& f) { f.NotifyOnFrequencyChange(wxS("Z")); },
         NOTIFY_WINDOW_FREQUENCY, 0, 0, false},
        {"trigger settings", [](CUIMainFrame& f) { f.NotifyOnTriggerSettingsChange(wxS("A")); },
         NOTIFY_WINDOW_TRIGGER_SETTINGS, 1, 1, false},
        {"statistics", [](CUIMainFrame& f) { f.NotifyOnStatisticsChange(wxS("A")); }, NOTIFY_WINDOW_STATISTICS,
         1, 1, false},
        {"channel settings later", [](CUIMainFrame& f) { f.NotifyOnChannelSettingsChange(false); },
         NOTIFY_WINDOW_CHANNEL_SETTINGS, 1, 1, false},
        {"channel settings now", [](CUIMainFrame& f) { f.NotifyOnChannelSettingsChange(true); },
         NOTIFY_WINDOW_CHANNEL_SETTINGS, 1, 1, true},
        {"channel names", [&](CUIMainFrame& f) { f.NotifyOnChannelNamesChange(3, names, renamed); },
         NOTIFY_WINDOW_CHANNEL_NAMES, 1, 1, true},
        {"trigger level, three names", [&](CUIMainFrame& f) { f.NotifyOnTriggerLevelChange(3, names); },
         NOTIFY_WINDOW_TRIGGER_LEVEL, 3, 3, false},
        {"trigger level from a parameter table",
         [](CUIMainFrame& f) { static_cast<ISensorParamNotificationSink&>(f).NotifyOnTriggerLevelChange(wxS("B")); },
         NOTIFY_WINDOW_TRIGGER_LEVEL, 1, 1, false},
        {"time slots", [](CUIMainFrame& f) { f.NotifyOnTimeslotChange(); }, NOTIFY_WINDOW_TIMESLOTS, 1, 1, false},
        {"gates", [](CUIMainFrame& f) { f.NotifyOnGatesChange(); }, NOTIFY_WINDOW_GATES, 1, 1, false},
        {"trace sensor update", [](CUIMainFrame& f) { f.NotifyOnTraceSensorUpdate(wxS("t")); },
         NOTIFY_WINDOW_TRACE_SENSOR_UPDATE, 0, 1, false},
        // The numerical window is the active one.
        {"sensor error", [](CUIMainFrame& f) { f.NotifyOnSensorError(7, true); }, NOTIFY_WINDOW_SENSOR_ERROR, 1, 0,
         true},
        {"channel state", [](CUIMainFrame& f) { f.NotifyOnChannelStateChange(7); }, NOTIFY_WINDOW_CHANNEL_STATE, 1,
         0, true},
        {"text for the active window", [](CUIMainFrame& f) { f.PostTextToActiveWindow(wxS("x")); },
         NOTIFY_WINDOW_TEXT, 1, 0, false},
    };
    for (const SNotificationCase& c : cases)
    {
        m_numeric->Received.Clear();
        m_trace->Received.Clear();
        c.Send(*m_frame);
        const int numericAtOnce = m_numeric->Received.Count(c.Id);
        const int traceAtOnce = m_trace->Received.Count(c.Id);
        DispatchPendingEvents();
        EXPECT_EQ(m_numeric->Received.Count(c.Id), c.ToNumeric) << c.Name;
        EXPECT_EQ(m_trace->Received.Count(c.Id), c.ToTrace) << c.Name;
        EXPECT_EQ(numericAtOnce, c.Direct ? c.ToNumeric : 0) << c.Name;
        EXPECT_EQ(traceAtOnce, c.Direct ? c.ToTrace : 0) << c.Name;
        if (c.Id == NOTIFY_WINDOW_TRIGGER_LEVEL && c.ToTrace == 3)
        {
            EXPECT_EQ(m_trace->Received.Texts(c.Id), (std::vector<wxString>{wxS("A"), wxS("B"), wxS("C")}));
        }
    }
    EXPECT_EQ(m_trace->RenameCount, 3);
}

TEST_F(MeasWindowNotificationsTest, TriggerLevelNamesAlsoReachTheOpenTriggerDialogOnce)
{
    auto* dialog = new wxDialog(m_frame, wxID_ANY, wxS("Trigger"));
    std::vector<wxString> received;
    dialog->Bind(wxEVT_BUTTON, [&received](wxCommandEvent& event) { received.push_back(event.GetString()); },
                 NOTIFY_WINDOW_TRIGGER_LEVEL);
    m_frame->SetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER, dialog);
    const wxString names[] = {wxS("A"), wxS("B"), wxS("C")};
    // From an acquisition thread, as a sensor's trigger-level answer arrives.
    std::thread worker([&] { m_frame->NotifyOnTriggerLevelChange(3, names); });
    worker.join();
    EXPECT_TRUE(received.empty());
    DispatchPendingEvents();
    DispatchPendingEvents();
    EXPECT_EQ(received, (std::vector<wxString>{wxS("A"), wxS("B"), wxS("C")}));
    EXPECT_EQ(m_numeric->Received.Count(NOTIFY_WINDOW_TRIGGER_LEVEL) + m_trace->Received.Count(NOTIFY_WINDOW_TRIGGER_LEVEL),
              6);
    m_frame->SetSettingsDialog(CUIMainFrame::DIALOG_TRIGGER, nullptr);
    dialog->Destroy();
}

TEST_F(MeasWindowNotificationsTest, DirectNoticesSendNothingOffTheGuiThread)
{
    std::thread worker([this] {
        m_frame->NotifyOnSensorError(7, true);
        m_frame->NotifyOnChannelStateChange(7);
    });
    worker.join();
    DispatchPendingEvents();
    EXPECT_EQ(m_numeric->Received.Count(NOTIFY_WINDOW_SENSOR_ERROR), 0);
    EXPECT_EQ(m_numeric->Received.Count(NOTIFY_WINDOW_CHANNEL_STATE), 0);

    // Off the GUI thread the rename notice waits for the GUI thread too.
    const wxString oldName = wxS("A");
    const wxString newName = wxS("Q");
    m_numeric->BindMeasurement(0, wxS("A"));
    std::thread renamer([&] { m_frame->NotifyOnChannelNamesChange(1, &oldName, &newName); });
    renamer.join();
    EXPECT_EQ(m_numeric->Entities.MeasEntities[0].SelectedChannel, wxS("A"));
    DispatchPendingEvents();
    EXPECT_EQ(m_numeric->Entities.MeasEntities[0].SelectedChannel, wxS("Q"));
}

TEST_F(MeasWindowNotificationsTest, TheFrameForwardsSensorTextsToTheActiveWindow)
{
    m_frame->ForwardSensorParamToActiveWindow(wxS("3,1,16"));
    DispatchPendingEvents();
    EXPECT_EQ(m_numeric->SensorParameters, (std::vector<wxString>{wxS("3,1,16")}));

    // With the trace window active: NOTIFY_FRAME_SENSOR_PARAM is not for it,
    // NOTIFY_FRAME_TRACE_TIME_UPDATE is.
    Activate(m_trace);
    m_frame->ForwardSensorParamToActiveWindow(wxS("x"));
    m_frame->PostTraceWindowUpdate();
    DispatchPendingEvents();
    EXPECT_EQ(m_numeric->SensorParameters.size(), 1u);
    EXPECT_EQ(m_trace->TimeUpdates, 1);
}

TEST(FrequencyCorrections, AOneValueOffsetSendsNoOffsetAndAFileOffsetIsLimitedAndSent)
{
    class CSpyManager : public CLLChannelManager
    {
    public:
        CSpyManager() : CLLChannelManager(nullptr) {}
        int ApplyChannelConfiguration(const char*, int id, double value) override
        {
            Sent.emplace_back(id, value);
            return 0;
        }
        std::vector<std::pair<int, double>> Sent;
    };
    class CFileData : public ICorrectionFileData
    {
    public:
        double InterpolateAt(double) const override { return 1e6; }
        void InterpolatePairAt(double, double& magnitude, double& phase) const override
        {
            magnitude = 0.1;
            phase = 45.1;
        }
    };

    CSpyManager manager;
    manager.Initialize();
    CChannelNode* node = AddDriverChannel(manager, "100001", "A", 11);
    CRfPathSettings& rfPath = node->Settings.RfPath;
    rfPath.GammaCorrection.GammaCorrectionEnabled = false;

    rfPath.Attenuation.AttenuationAllFreqs = true;
    ApplyFrequencyCorrections(manager, *node);
    EXPECT_TRUE(manager.Sent.empty());

    rfPath.Attenuation.AttenuationAllFreqs = false;
    rfPath.Attenuation.AttFileData = std::make_shared<CFileData>();
    rfPath.GammaCorrection.GammaCorrectionEnabled = true;
    rfPath.GammaCorrection.GammaCorrAllFreqs = false;
    rfPath.GammaCorrection.GammaCorrFileData = std::make_shared<CFileData>();
    ApplyFrequencyCorrections(manager, *node);
    double minimum = 0.0;
    double maximum = 0.0;
    node->ParamTable.GetRangeG3P6(minimum, maximum);
    EXPECT_DOUBLE_EQ(rfPath.Attenuation.SensorAtt.Get(), maximum);
    ASSERT_EQ(manager.Sent.size(), 3u);
    EXPECT_EQ(manager.Sent[0].first, CSID_SensorAtt);
    EXPECT_EQ(manager.Sent[1], std::make_pair(static_cast<int>(CSID_GammaCorrMagnitudeCurrent),
                                              static_cast<double>(static_cast<float>(0.1))));
    EXPECT_EQ(manager.Sent[2], std::make_pair(static_cast<int>(CSID_GammaCorrPhaseCurrent),
                                              static_cast<double>(static_cast<float>(45.1))));
    manager.DeleteChannelList();
}
