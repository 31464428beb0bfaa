// A sensor plugged in while a task with an absent sensor is open: the real
// main window saves a trace and a continuous window while the simulated
// sensors "A" (100001) and "B" (100002) are there, "B" is unplugged and the
// file opened again, so "B" is the task's absent sensor. Then a sensor the
// task does not know (100003) is plugged in, and later "B" itself. The
// newcomer takes a name and a place of its own: the measurements of "B" draw
// nothing and stay bound to "B" in a save, which names each sensor once;
// "B" plugged back in takes its name and its measurements again, the
// newcomer keeping its own. A concurrency test: the device merge that opens
// the sensors runs on its own thread and hands them to the windows.
#include "AbsentSensorsFixture.h"

#include "ChAssTxtCtrl.h"
#include "ChannelList.h"
#include "ContinuousNumericDisplayDCPanel.h"
#include "ContinuousNumericalDisplay.h"
#include "PopupMessage.h"
#include "UIChannelAssignmentDlg.h"
#include "UIContinuousNumericalFrame.h"
#include "UIStatusBar.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <tinyxml.h>
#include <wx/stattext.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace HvTest;

namespace
{
struct SPlugCase
{
    const char* Name;
    // The trace window measures, else the continuous window.
    bool TraceMeasures;
};

void PrintTo(const SPlugCase& plugCase, std::ostream* out)
{
    *out << plugCase.Name;
}

const SPlugCase PLUG_CASES[] = {{"TraceWindowMeasures", true}, {"ContinuousWindowMeasures", false}};

// (name, serial number) of a sensor.
using SNamedSensor = std::pair<std::string, std::string>;

const char* const ABSENT_B = "100002,KYL-18P";
const char* const NEWCOMER = "100003,KYL-18P";
constexpr std::chrono::seconds DRAWING_WAIT{60};

// What a saved task file says: its sensors, and the sensors the windows'
// measurements are bound to (free ones left out), in the order of the file.
struct SSavedTask
{
    std::set<SNamedSensor> Sensors;
    size_t SensorCount = 0;
    std::vector<std::string> Bindings;
};

void CollectMeasurementBindings(const TiXmlElement& parent, std::vector<std::string>& bindings)
{
    for (const TiXmlElement* child = parent.FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (std::string(child->Value()) != "MeasurementPara")
        {
            CollectMeasurementBindings(*child, bindings);
            continue;
        }
        for (const TiXmlElement* feed = child->FirstChildElement(); feed; feed = feed->NextSiblingElement())
        {
            const TiXmlElement* selected = feed->FirstChildElement("SelectedChannel");
            const std::string sensor = selected && selected->GetText() ? selected->GetText() : "";
            if (!sensor.empty() && sensor != "None")
                bindings.push_back(sensor);
        }
    }
}

SSavedTask ReadSavedTask(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    SSavedTask task;
    const TiXmlElement* assignment = document.FirstChildElement("ChannelAssignmentNode");
    for (const TiXmlElement* sensor = assignment ? assignment->FirstChildElement("Sensor") : nullptr; sensor;
         sensor = sensor->NextSiblingElement("Sensor"))
    {
        const TiXmlElement* name = sensor->FirstChildElement("ChannelName");
        const TiXmlElement* serial = sensor->FirstChildElement("SensorSerialNumber");
        task.Sensors.emplace(name && name->GetText() ? name->GetText() : "",
                             serial && serial->GetText() ? serial->GetText() : "");
        ++task.SensorCount;
    }
    if (const TiXmlElement* windows = document.FirstChildElement("MeasurementWindowNode"))
        CollectMeasurementBindings(*windows, task.Bindings);
    return task;
}

std::set<std::string> SensorNamesOf(const SSavedTask& task)
{
    std::set<std::string> names;
    for (const SNamedSensor& sensor : task.Sensors)
        names.insert(sensor.first);
    return names;
}

class SensorPluggedBesideAbsentTest : public CAbsentSensorsTest
{
protected:
    // Opens the task of a trace and a continuous window whose "B" is absent
    // and starts the window that is to measure.
    void OpenTaskWithBAbsent(bool traceMeasures)
    {
        m_files.Load(*m_frame, SaveAndUnplug({ID_MENU_TRACE_WINDOW, ID_MENU_CONTINUOUS_WINDOW}, {"100002"}));
        m_trace = CTaskFileWindows::WindowAt<CUITraceFrame>(*m_frame, 0);
        m_continuous = CTaskFileWindows::WindowAt<CUIContinuousNumericalFrame>(*m_frame, 1);
        ASSERT_NE(m_trace, nullptr);
        ASSERT_NE(m_continuous, nullptr);
        // The measurements of "B" loaded free, kept for it.
        ASSERT_EQ(TraceNames(), (std::vector<wxString>{wxS("A"), wxS("None"), wxS("None"), wxS("None")}));
        ASSERT_EQ(ContinuousNames(), TraceNames());
        ASSERT_TRUE(KeepsMeasurementsOfB());
        IMeasWindow* measuring = traceMeasures ? static_cast<IMeasWindow*>(m_trace) : m_continuous;
        ASSERT_TRUE(Activate(measuring));
        Command(ID_MENU_START);
        ASSERT_TRUE(m_frame->IsMeasuring());
    }
    void Plug(const char* serial, int connected)
    {
        ASSERT_EQ(KylSimPlug("KYL-18P", serial), KYL_SUCCESS);
        ASSERT_TRUE(WaitUntil([&] { return Settled(connected); }, std::chrono::seconds(30)));
        DispatchPendingEvents();
    }

    CChannelNode* NodeOf(const char* serial) const
    {
        for (CChannelNode* node = m_frame->GetFirstListNode(); node; node = node->GetNext())
            if (std::string(node->SerialNumber) == serial)
                return node;
        return nullptr;
    }
    std::vector<wxString> TraceNames() const
    {
        std::vector<wxString> names;
        for (int trace = 0; trace < 4; ++trace)
            names.push_back(m_trace->GetTraceSensorName(trace));
        return names;
    }
    std::vector<wxString> ContinuousNames() const
    {
        std::vector<wxString> names;
        for (int measurement = 0; measurement < 4; ++measurement)
            names.push_back(m_continuous->GetNumericMeasEntity(measurement).SelectedChannel);
        return names;
    }
    bool KeepsMeasurementsOfB() const
    {
        return !m_trace->GetTraceRecord(1).AbsentSensorKeys.IsEmpty() &&
               !m_continuous->GetNumericMeasEntity(1).AbsentSensorKeys.IsEmpty();
    }
    // The sensors of the status bar's symbols: (label, serial number).
    std::set<SNamedSensor> StatusBarSensors() const
    {
        std::set<SNamedSensor> sensors;
        CUIStatusBar* statusBar = m_frame->GetUIStatusBar();
        for (const auto& record : statusBar->GetSensorList())
            sensors.emplace(statusBar->GetSlotLabel(record->Index)->GetLabelText().ToStdString(),
                            record->SerialNumber.ToStdString());
        return sensors;
    }

    // The continuous window's panel that shows the channel, or null.
    CUIContinuousNumericDisplayDCPanel* PanelShowing(const wxString& channel) const
    {
        CUIContinuousNumericalDisplay* display = m_continuous->GetDisplay();
        for (int k = 0; k < CUIContinuousNumericalDisplay::PANEL_COUNT; ++k)
        {
            CUIContinuousNumericDisplayDCPanel* panel = display->GetPanel(k);
            if (panel && panel->GetFeedName(0) == channel)
                return panel;
        }
        return nullptr;
    }
    // Whether the measuring window draws new data of its trace or
    // measurement `feed`, which shows the channel.
    bool Draws(bool traceMeasures, int feed, const wxString& channel) const
    {
        if (traceMeasures)
        {
            HvZOR::CUITraceDisplay* display = m_trace->GetTraceDisplay();
            const std::uint64_t start = display->GetIntakeBlockCount(feed);
            return m_trace->GetTraceSensorName(feed) == channel &&
                   WaitUntil([&] { return display->GetIntakeBlockCount(feed) >= start + 3; }, DRAWING_WAIT);
        }
        if (m_continuous->GetNumericMeasEntity(feed).SelectedChannel != channel)
            return false;
        CUIContinuousNumericalDisplay* display = m_continuous->GetDisplay();
        int shown = -1;
        for (int k = 0; k < CUIContinuousNumericalDisplay::PANEL_COUNT; ++k)
            if (CUIContinuousNumericDisplayDCPanel* panel = display->GetPanel(k);
                panel && panel->GetFeedName(0) == channel)
                shown = display->DisplayIndexOfPanel(k);
        if (shown < 0)
            return false;
        const std::uint64_t start = display->GetUpdateCount(shown);
        return WaitUntil([&] { return display->GetUpdateCount(shown) >= start + 3; }, DRAWING_WAIT);
    }
    // Whether the measuring window drew nothing, ever, for trace or
    // measurement 1, the measurement of "B".
    bool DrewNothingForB(bool traceMeasures) const
    {
        if (traceMeasures)
            return m_trace->GetTraceDisplay()->GetIntakeBlockCount(1) == 0;
        return IsFreeFeed(m_continuous->GetNumericMeasEntity(1).SelectedChannel) && !PanelShowing(wxS("B"));
    }

    CUITraceFrame* m_trace = nullptr;
    CUIContinuousNumericalFrame* m_continuous = nullptr;
};

class SensorPluggedBesideAbsentCaseTest : public SensorPluggedBesideAbsentTest,
                                          public testing::WithParamInterface<SPlugCase>
{
};
using SensorPluggedBesideAbsentAssignmentTest = SensorPluggedBesideAbsentTest;
} // namespace

TEST_P(SensorPluggedBesideAbsentCaseTest, ANewSensorTakesANameAndAPlaceOfItsOwn)
{
    const bool traceMeasures = GetParam().TraceMeasures;
    OpenTaskWithBAbsent(traceMeasures);
    Plug("100003", 2);
    CChannelNode* newcomer = NodeOf("100003");
    ASSERT_NE(newcomer, nullptr);
    const wxString name = newcomer->GetName();
    EXPECT_NE(name.Upper(), wxS("B"));
    EXPECT_EQ(StatusBarSensors(), (std::set<SNamedSensor>{{"A", "100001"}, {name.ToStdString(), "100003"}}));

    // The newcomer measures in the next free place; the measurements of "B"
    // wait for it and draw nothing.
    const std::vector<wxString> names = {wxS("A"), wxS("None"), name, wxS("None")};
    EXPECT_EQ(TraceNames(), names);
    EXPECT_EQ(ContinuousNames(), names);
    EXPECT_TRUE(KeepsMeasurementsOfB());
    EXPECT_TRUE(Draws(traceMeasures, 2, name));
    EXPECT_TRUE(DrewNothingForB(traceMeasures));

    // Saved: each sensor once under a name of its own, the measurements of
    // "B" still bound to it.
    const SSavedTask saved = ReadSavedTask(CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "plugged.tsk")));
    EXPECT_EQ(saved.SensorCount, 3u);
    EXPECT_EQ(saved.Sensors,
              (std::set<SNamedSensor>{{"A", "100001"}, {"B", "100002"}, {name.ToStdString(), "100003"}}));
    EXPECT_EQ(SensorNamesOf(saved).size(), 3u);
    const char* const A = "100001,KYL-18P";
    EXPECT_EQ(saved.Bindings, (std::vector<std::string>{A, ABSENT_B, NEWCOMER, A, ABSENT_B, NEWCOMER}));
}

TEST_P(SensorPluggedBesideAbsentCaseTest, TheAbsentSensorPluggedBackInTakesItsNameAndMeasurementsAgain)
{
    const bool traceMeasures = GetParam().TraceMeasures;
    OpenTaskWithBAbsent(traceMeasures);
    Plug("100003", 2);
    const wxString name = NodeOf("100003")->GetName();
    Plug("100002", 3);

    EXPECT_EQ(NodeOf("100002")->GetName(), wxS("B"));
    EXPECT_EQ(NodeOf("100003")->GetName(), name);
    const std::vector<wxString> names = {wxS("A"), wxS("B"), name, wxS("None")};
    EXPECT_EQ(TraceNames(), names);
    EXPECT_EQ(ContinuousNames(), names);
    EXPECT_TRUE(Draws(traceMeasures, 1, wxS("B")));
    EXPECT_TRUE(Draws(traceMeasures, 2, name));

    const SSavedTask saved = ReadSavedTask(CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "back.tsk")));
    EXPECT_EQ(saved.Sensors,
              (std::set<SNamedSensor>{{"A", "100001"}, {"B", "100002"}, {name.ToStdString(), "100003"}}));
    EXPECT_EQ(SensorNamesOf(saved).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Windows, SensorPluggedBesideAbsentCaseTest, testing::ValuesIn(PLUG_CASES),
                         [](const testing::TestParamInfo<SPlugCase>& info)
                         { return std::string(info.param.Name); });

TEST_F(SensorPluggedBesideAbsentAssignmentTest, ChannelAssignmentRefusesTheNameTheAbsentSensorHolds)
{
    OpenTaskWithBAbsent(false);
    auto* dialog = new CUIChannelAssignmentDlgNew(m_frame, 1, wxS("Channel Assignment"));
    dialog->Populate();
    ASSERT_EQ(dialog->GetRowCount(), 1);
    ASSERT_EQ(dialog->GetNameField(0)->GetValue(), wxS("A"));
    // Refused in either case, and the refusal names the sensor that holds it.
    for (const wxString& typed : {wxString(wxS("B")), wxString(wxS("b"))})
    {
        dialog->GetNameField(0)->ChangeValue(typed);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->GetEventHandler()->ProcessEvent(ok);

        HvZOR::CPopupMessage* popup = HvZOR::CPopupMessage::FindPopup(dialog);
        ASSERT_NE(popup, nullptr) << typed;
        ASSERT_GT(popup->GetMessageCtrl()->GetRuns().GetCount(), 0u);
        EXPECT_EQ(popup->GetMessageCtrl()->GetRuns().Item(0).m_heading,
                  wxS("The name B is held by the sensor KYL-18P, 100002, which is not connected"))
            << typed;
        EXPECT_EQ(NodeOf("100001")->GetName(), wxS("A")) << typed;
        EXPECT_EQ(ContinuousNames()[0], wxS("A")) << typed;
        popup->Close();
    }
    dialog->Destroy();
    DispatchPendingEvents();
}
