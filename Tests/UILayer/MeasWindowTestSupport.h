// Stand-in measurement windows for the tests of the window framework, and a
// main window with two simulated sensors to put them in.
//
// CTestNumericWindow is a numerical window of kind 2 built on the window
// base: four measurement entities, no display. CTestTraceWindow stands in for
// the trace window, which does not derive from the base: a tabbed child that
// implements IMeasWindow only. Both record the notifications they receive.
#pragma once

#include "MainFrameFixture.h"

#include "ChannelList.h"
#include "ChannelNode.h"
#include "ConfigProvider.h"
#include "GuiEvents.h"
#include "KylSimControl.h"
#include "LLChannelManager.h"
#include "MeasWindowEvents.h"
#include "MeasurementStartConfig.h"
#include "UINumericalMeasurementFrame.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>

#include <mutex>
#include <string>
#include <vector>

namespace HvTest
{
// Ids a stand-in window records.
inline const std::vector<int>& RecordedNotificationIds()
{
    static const std::vector<int> ids = {
        NOTIFY_WINDOW_NUMERICAL_SENSOR_UPDATE, NOTIFY_WINDOW_VIDEO_BANDWIDTH, NOTIFY_WINDOW_FREQUENCY,
        NOTIFY_WINDOW_TRIGGER_SETTINGS,        NOTIFY_WINDOW_STATISTICS,      NOTIFY_WINDOW_TEXT,
        NOTIFY_WINDOW_CHANNEL_STATE,           NOTIFY_WINDOW_SENSOR_ERROR,    NOTIFY_WINDOW_CHANNEL_SETTINGS,
        NOTIFY_WINDOW_CHANNEL_NAMES,           NOTIFY_WINDOW_TRIGGER_LEVEL,   NOTIFY_WINDOW_TIMESLOTS,
        NOTIFY_WINDOW_GATES,                   NOTIFY_WINDOW_TRACE_SENSOR_UPDATE};
    return ids;
}

struct SReceived
{
    int Id = 0;
    wxString Text;
    long Extra = 0;
    int Value = 0;
};

// What a stand-in window received, in order.
class CNotificationLog
{
public:
    void Record(const wxCommandEvent& event)
    {
        m_received.push_back({event.GetId(), event.GetString(), event.GetExtraLong(), event.GetInt()});
    }
    int Count(int id) const
    {
        int count = 0;
        for (const SReceived& received : m_received)
            count += received.Id == id;
        return count;
    }
    std::vector<wxString> Texts(int id) const
    {
        std::vector<wxString> texts;
        for (const SReceived& received : m_received)
            if (received.Id == id)
                texts.push_back(received.Text);
        return texts;
    }
    void Clear() { m_received.clear(); }
    size_t Size() const { return m_received.size(); }

private:
    std::vector<SReceived> m_received;
};

class CTestNumericWindow : public CUINumericalMeasurementFrame
{
public:
    explicit CTestNumericWindow(const SMeasWindowParams& params)
        : CUINumericalMeasurementFrame(params.Parent, params.Id, params.Title, params.Position, params.Size, 0,
                                       params.Kind)
    {
        for (int id : RecordedNotificationIds())
            Bind(wxEVT_BUTTON, &CTestNumericWindow::OnNotification, this, id);
        // Every real window holds controls that take the keyboard; the
        // bare base holds none.
        new wxWindow(this, wxID_ANY);
        CreateAndRunDataThread();
    }
    ~CTestNumericWindow() override { ShutDown(); }

    // Every measurement unbound (a window may have copied another's).
    void UnbindAll() { Entities = CUIContinuousNumericalEntitySet(); }
    // Binds measurement i to the channel, selected.
    void BindMeasurement(int index, const wxString& channel, const wxString& measurand = wxS("Average"))
    {
        CUIContinuousNumericalMeasDlgEntity& entity = Entities.MeasEntities[index];
        entity.SelectedChannel = channel;
        entity.IsSelected = true;
        entity.View = true;
        entity.Measurand = measurand;
    }
    CUIBaseConfigDlgEntity* GetMeasEntity(int index) override
    {
        return &Entities.MeasEntities[index >= 0 && index < NumericFeedCount ? index : 0];
    }
    CUIBaseMathDlgEntity* GetMathEntity(int index) override
    {
        return &Entities.MathEntities[index >= 0 && index < NumericFeedCount ? index : 0];
    }
    CMeasurementStartConfig* GetMeasTimingSettings() override { return &StartConfig; }
    wxSize GetCanvasSize() override { return GetClientSize(); }
    void DrawOnDC(wxDC&) override {}
    bool UpdateConfigEntities(IConfigProvider& provider) override
    {
        ++ConfigExchanges;
        return provider.ExchangeNumericConfig(Entities, 0);
    }
    void CopyConfigFrom(INumericConfigWindow& other) override
    {
        CopiedFrom = &other;
        if (auto* window = dynamic_cast<CTestNumericWindow*>(&other))
            Entities = window->Entities;
    }
    bool IsMathOperand(int) override { return false; }
    void TakeSensorParameter(const wxString& text) override { SensorParameters.push_back(text); }
    // Each start of the acquisition on the GUI thread, in order: whether
    // sensors stopped under a deferral still drained when it began.
    std::vector<bool> StartsWhileDraining;
    void StartAcquisition() override
    {
        if (wxThread::IsMain())
        {
            CLLChannelManager* manager = GetChannelManager();
            StartsWhileDraining.push_back(manager && manager->HasPendingDrains());
        }
        CUINumericalMeasurementFrame::StartAcquisition();
    }
    std::vector<wxString> SensorParameters;

    // Results arrive on the data thread.
    void UpdateMeasurementData(const double* values, int count, int measurement, int) override
    {
        std::lock_guard<std::mutex> guard(m_resultsMutex);
        if (measurement >= 0 && measurement < MAX_MEASUREMENTS && count > 0)
            m_results[measurement].push_back(values[0]);
    }
    size_t ResultCount(int measurement)
    {
        std::lock_guard<std::mutex> guard(m_resultsMutex);
        return m_results[measurement].size();
    }

    // Measurements reset by the base after their channel went away.
    std::vector<int> ResetIndexes;
    void ResetMeasurements(const std::vector<int>& indexes) override
    {
        ResetIndexes.insert(ResetIndexes.end(), indexes.begin(), indexes.end());
        for (int index : indexes)
            Entities.MeasEntities[index].Reset();
    }

    CUIContinuousNumericalEntitySet Entities;
    CMeasurementStartConfig StartConfig;
    int ConfigExchanges = 0;
    INumericConfigWindow* CopiedFrom = nullptr;
    CNotificationLog Received;

private:
    void OnNotification(wxCommandEvent& event)
    {
        Received.Record(event);
        // The base handles these too.
        if (event.GetId() == NOTIFY_WINDOW_CHANNEL_SETTINGS || event.GetId() == NOTIFY_WINDOW_CHANNEL_NAMES)
            event.Skip();
    }

    std::mutex m_resultsMutex;
    std::vector<double> m_results[MAX_MEASUREMENTS];
};

// The trace window's place in the list: no channels, only the interface.
class CTestTraceWindow : public wxAuiMDIChildFrame, public IMeasWindow
{
public:
    explicit CTestTraceWindow(const SMeasWindowParams& params)
    {
        Create(params.Parent, params.Id, params.Title, params.Position, params.Size);
        for (int id : RecordedNotificationIds())
            wxEvtHandler::Bind(wxEVT_BUTTON, &CTestTraceWindow::OnNotification, this, id);
        // As every measurement window: it tells the main window when it is
        // activated, and the main window closes it.
        wxEvtHandler::Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
            event.Skip();
            wxCommandEvent activated(wxEVT_BUTTON, NOTIFY_FRAME_WINDOW_ACTIVATED);
            activated.SetInt(event.GetActive() ? 1 : 0);
            activated.SetEventObject(this);
            GetMDIParentFrame()->GetEventHandler()->AddPendingEvent(activated);
        });
        wxEvtHandler::Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
            wxCommandEvent close(wxEVT_BUTTON, NOTIFY_FRAME_CLOSE_WINDOW);
            close.SetEventObject(this);
            GetMDIParentFrame()->GetEventHandler()->ProcessEvent(close);
        });
    }

    wxAuiMDIChildFrame* GetFrame() override { return this; }
    int GetWindowType() const override { return MEAS_WINDOW_TRACE; }
    IMeasConfigWindow* GetConfigWindow() override { return nullptr; }
    bool UsesChannel(const IMeasConfigChannel*) const override { return false; }
    void StartAcquisition() override { ++Starts; }
    void StopAcquisition(const wxString& channelName) override { Stops.push_back(channelName); }
    void PrepareMeasurementStop() override { ++PreparedStops; }
    void SetMeasurementActive(bool active) override
    {
        wxString title = GetTitle();
        title.Replace(PENDING_TITLE_SUFFIX, wxEmptyString);
        SetTitle(active ? title : title + PENDING_TITLE_SUFFIX);
    }
    bool CanShowActiveBeforeStart() const override { return true; }
    void ShowActiveBeforeStart() override
    {
        wxString title = GetTitle();
        title.Replace(PENDING_TITLE_SUFFIX, wxEmptyString);
        SetTitle(title);
    }
    void ShutDown() override { ++ShutDowns; }
    void LoadSetupFromChannels(IMeasConfigChannelList&) override { ++Loads; }
    void CopySetupFrom(IMeasWindow& source) override { CopiedFrom = &source; }
    void StoreSetupInChannels(IMeasConfigChannelList&, int position) override { StoredAt = position; }
    void StoreSetupInChannel(IMeasConfigChannel&, int) override {}
    void SetRenameTable(int count, const wxString*, const wxString*) override { RenameCount = count; }
    void ApplySensorTimeUpdate(wxCommandEvent&) override { ++TimeUpdates; }

    int Starts = 0;
    std::vector<wxString> Stops;
    int PreparedStops = 0;
    int ShutDowns = 0;
    int Loads = 0;
    int StoredAt = -1;
    int RenameCount = -1;
    int TimeUpdates = 0;
    IMeasWindow* CopiedFrom = nullptr;
    CNotificationLog Received;

private:
    void OnNotification(wxCommandEvent& event) { Received.Record(event); }
};

// A main window with the simulated sensors "A" (100001) and "B" (100002),
// and the stand-in windows registered for kinds 1 and 2.
class CMeasWindowsTest : public CMainFrameTest
{
protected:
    bool BuildsFrameAtSetUp() const override { return false; }
    void SetUp() override
    {
        CMainFrameTest::SetUp();
        ASSERT_EQ(KylSimReset(SensorBench()), KYL_SUCCESS);
        BuildFrame(wxSize(1000, 700));
        m_frame->Show();
        ASSERT_TRUE(WaitUntil([this] { return Settled(ExpectedChannels()); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
        m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_CONTINUOUS, [](const SMeasWindowParams& params) {
            return static_cast<IMeasWindow*>(new CTestNumericWindow(params));
        });
        m_frame->GetMeasWindowFactory().Register(MEAS_WINDOW_TRACE, [](const SMeasWindowParams& params) {
            return static_cast<IMeasWindow*>(new CTestTraceWindow(params));
        });
    }
    void TearDown() override
    {
        CMainFrameTest::TearDown();
        KylSimReset(nullptr);
    }
    virtual const char* SensorBench() const { return "KYL-18P:100001,KYL-18P:100002"; }
    virtual int ExpectedChannels() const { return 2; }

    bool Settled(int channels)
    {
        CLLChannelManager* manager = m_frame->GetChannelManager();
        if (m_frame->GetMergerThread() || manager->IsMergerRunning() || m_frame->GetPendingDeviceChangeCount() != 0 ||
            manager->GetChannelCount() != channels)
            return false;
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            if (!node->HasSettings())
                return false;
        return true;
    }

    CTestNumericWindow* OpenNumeric()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_CONTINUOUS);
        DispatchPendingEvents();
        return record ? static_cast<CTestNumericWindow*>(record->GetWindow()) : nullptr;
    }
    CTestTraceWindow* OpenTrace()
    {
        CMeasWindowData* record = m_frame->NewMeasurementFrame(MEAS_WINDOW_TRACE);
        DispatchPendingEvents();
        return record ? static_cast<CTestTraceWindow*>(record->GetWindow()) : nullptr;
    }
    // Sends a menu command to the main window as the menu would.
    void Command(int id, const wxString& text = wxString())
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetString(text);
        m_frame->GetEventHandler()->ProcessEvent(event);
        DispatchPendingEvents();
    }
    // Makes the window the active tab and lets its activation arrive; false
    // when it did not.
    bool Activate(IMeasWindow* window)
    {
        window->GetFrame()->Activate();
        DispatchPendingEvents();
        return WaitUntilActive(window);
    }
    // The toolkit's activation may travel through the display server: the
    // window counts as the active one once it arrived.
    bool WaitUntilActive(IMeasWindow* window)
    {
        return WaitUntil([&] { return m_frame->GetActiveChild() == window->GetFrame(); }, std::chrono::seconds(30));
    }
    static bool IsPending(IMeasWindow* window)
    {
        return window->GetFrame()->GetTitle().Contains(PENDING_TITLE_SUFFIX);
    }
    // The sensor's command log.
    static std::string CommandLog(const char* serial)
    {
        std::vector<char> buffer(1 << 20);
        KylSimGetCommandLog(serial, buffer.data(), static_cast<int32_t>(buffer.size()));
        return buffer.data();
    }
    static int CountInLog(const char* serial, const std::string& command)
    {
        const std::string log = CommandLog(serial);
        int count = 0;
        for (size_t at = log.find(command); at != std::string::npos; at = log.find(command, at + 1))
            ++count;
        return count;
    }
    // Measure > Start, and the wait until the start set-up of the sensor has
    // reached it. The driver's communication thread hands the commands over
    // in order, "INIT:CONT ON" last, some time after the start returned: a
    // test that clears the log and then counts commands waits for this
    // first, or the start's own set-up lands among what it counts.
    bool StartAndAwaitSetUp(const char* serial)
    {
        const int before = CountInLog(serial, START_COMMAND);
        Command(ID_MENU_START);
        return WaitUntil([&] { return CountInLog(serial, START_COMMAND) > before; }, std::chrono::seconds(30));
    }
    static constexpr const char* START_COMMAND = "INIT:CONT ON";

    CChannelNode* Channel(const char* name) { return m_frame->GetChannelManager()->GetConnectedChannelNode(name); }
};
} // namespace HvTest
