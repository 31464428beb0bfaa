// A task's absent sensors go with the task: the real main window with the
// simulated sensors "A" (100001) and "B" (100002) opens a task that names a
// sensor which is not connected (100009), the user closes it (Close Task, or
// New Task of a window kind), and the set-up started afresh knows the
// connected sensors only: in the file it is saved to, in Channel Assignment
// and in the status bar.
#include "AbsentSensorsFixture.h"

#include "ChAssTxtCtrl.h"
#include "ChannelList.h"
#include "UIChannelAssignmentDlg.h"
#include "UIStatusBar.h"

#include <tinyxml.h>
#include <wx/stattext.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>

using namespace HvTest;

namespace
{
struct SClosingCommand
{
    const char* Name;
    int Command;
    // The window the user opens then by the Measure menu; 0 for none (New
    // Task opens one itself).
    int AddedWindow;
};

void PrintTo(const SClosingCommand& closing, std::ostream* out)
{
    *out << closing.Name;
}

const SClosingCommand CLOSING_COMMANDS[] = {
    {"CloseTask", ID_MENU_CLOSE_TASK, ID_MENU_CONTINUOUS_WINDOW},
    {"NewTrace", ID_MENU_NEW_TRACE, 0},
    {"NewStatistics", ID_MENU_NEW_STATISTICS, 0},
    {"NewContinuous", ID_MENU_NEW_CONTINUOUS, 0},
    {"NewGated", ID_MENU_NEW_GATED, 0},
    {"NewBurstAverage", ID_MENU_NEW_BURST_AVERAGE, 0},
    {"NewTimeSlot", ID_MENU_NEW_TIMESLOT, 0},
};

using SNamedSerial = std::pair<std::string, std::string>;

// The sensors of a task file's channel assignment: (name, serial number).
std::set<SNamedSerial> AssignedSensorsOfFile(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::set<SNamedSerial> sensors;
    const TiXmlElement* assignment = document.FirstChildElement("ChannelAssignmentNode");
    for (const TiXmlElement* sensor = assignment ? assignment->FirstChildElement("Sensor") : nullptr; sensor;
         sensor = sensor->NextSiblingElement("Sensor"))
    {
        const TiXmlElement* name = sensor->FirstChildElement("ChannelName");
        const TiXmlElement* serial = sensor->FirstChildElement("SensorSerialNumber");
        sensors.emplace(name && name->GetText() ? name->GetText() : "",
                        serial && serial->GetText() ? serial->GetText() : "");
    }
    return sensors;
}

class ClosedTaskAbsentSensorsTest : public CAbsentSensorsTest,
                                    public testing::WithParamInterface<SClosingCommand>
{
protected:
    // Every sensor the channel list knows, connected or not.
    std::set<SNamedSerial> ListedSensors() const
    {
        std::set<SNamedSerial> sensors;
        for (CChannelNode* node = m_frame->GetFirstListNode(); node; node = node->GetNext())
            sensors.emplace(node->GetName().ToStdString(), node->SerialNumber);
        return sensors;
    }
    std::set<SNamedSerial> ConnectedSensors() const
    {
        std::set<SNamedSerial> sensors;
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            sensors.emplace(node->GetName().ToStdString(), node->SerialNumber);
        return sensors;
    }
    static std::set<std::string> NamesOf(const std::set<SNamedSerial>& sensors)
    {
        std::set<std::string> names;
        for (const SNamedSerial& sensor : sensors)
            names.insert(sensor.first);
        return names;
    }
    // The name fields of Configure > Channel Assignment.
    std::set<std::string> AssignmentRows()
    {
        CUIChannelAssignmentDlgNew dialog(m_frame, 1, wxS("Channel Assignment"));
        dialog.Populate();
        std::set<std::string> rows;
        for (int row = 0; row < dialog.GetRowCount(); ++row)
            rows.insert(dialog.GetNameField(row)->GetValue().ToStdString());
        return rows;
    }
    // The sensors of the status bar's symbols: (label, serial number).
    std::set<SNamedSerial> StatusBarSensors() const
    {
        std::set<SNamedSerial> sensors;
        CUIStatusBar* statusBar = m_frame->GetUIStatusBar();
        for (const auto& record : statusBar->GetSensorList())
        {
            const wxStaticText* label = statusBar->GetSlotLabel(record->Index);
            sensors.emplace(label->GetLabelText().ToStdString(), record->SerialNumber.ToStdString());
        }
        return sensors;
    }
};
} // namespace

TEST_P(ClosedTaskAbsentSensorsTest, ATaskStartedAfreshKnowsOnlyTheConnectedSensors)
{
    Command(ID_MENU_TRACE_WINDOW);
    Command(ID_MENU_CONTINUOUS_WINDOW);
    const wxString saved = m_files.SaveAs(*m_frame, "t1.tsk");
    // A copy that names 100009, not connected, where the first names "B".
    m_files.Load(*m_frame, m_files.EditedCopy(saved, "absent.tsk", {{"100002", "100009"}}, false));
    ASSERT_EQ(1u, NamesOf(ListedSensors()).count("B"));
    ASSERT_EQ(3u, ListedSensors().size());

    const SClosingCommand& closing = GetParam();
    Command(closing.Command);
    if (closing.AddedWindow)
        Command(closing.AddedWindow);
    ASSERT_EQ(1u, m_frame->GetMeasWindowCount());

    const std::set<SNamedSerial> connected = ConnectedSensors();
    ASSERT_EQ(2u, connected.size());
    EXPECT_EQ(connected, ListedSensors());
    const std::string written = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "afresh.tsk"));
    EXPECT_EQ(written.find("100009"), std::string::npos);
    EXPECT_EQ(connected, AssignedSensorsOfFile(written));
    EXPECT_EQ(NamesOf(connected), AssignmentRows());
    EXPECT_EQ(connected, StatusBarSensors());
}

INSTANTIATE_TEST_SUITE_P(Commands, ClosedTaskAbsentSensorsTest, testing::ValuesIn(CLOSING_COMMANDS),
                         [](const testing::TestParamInfo<SClosingCommand>& info)
                         { return std::string(info.param.Name); });

namespace
{
const wxChar* const OFFSET_FILE = wxS("/closed-task/offset.csv");
const wxChar* const GAMMA_FILE = wxS("/closed-task/gamma.csv");

// How the task with the absent sensor ends before that sensor is plugged
// in; Ends false for a task that is still open.
struct STaskEnd
{
    const char* Name;
    int Command;
    bool OpensAnotherTask;
    bool Ends;
};

void PrintTo(const STaskEnd& end, std::ostream* out)
{
    *out << end.Name;
}

const STaskEnd TASK_ENDS[] = {
    {"CloseTask", ID_MENU_CLOSE_TASK, false, true},
    {"NewContinuous", ID_MENU_NEW_CONTINUOUS, false, true},
    {"OpenAnotherTask", 0, true, true},
    {"StillOpen", 0, false, false},
};

class ClosedTaskSensorSettingsTest : public CAbsentSensorsTest, public testing::WithParamInterface<STaskEnd>
{
protected:
    static void SetCorrectionFiles(CChannelNode& node, const wxString& offset, const wxString& gamma)
    {
        node.Settings.RfPath.Attenuation.LocalAttFilePath = offset;
        node.Settings.RfPath.GammaCorrection.GammaCorrFilePath = gamma;
    }
    CChannelNode* NodeOf(const char* serial) const
    {
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            if (std::string(node->SerialNumber) == serial)
                return node;
        return nullptr;
    }
};
} // namespace

TEST_P(ClosedTaskSensorSettingsTest, ASensorOfAClosedTaskComesBackAsANewSensor)
{
    Command(ID_MENU_CONTINUOUS_WINDOW);
    CChannelNode* b = NodeOf("100002");
    ASSERT_NE(b, nullptr);
    SetCorrectionFiles(*b, OFFSET_FILE, GAMMA_FILE);
    const wxString saved = m_files.SaveAs(*m_frame, "t1.tsk");
    SetCorrectionFiles(*b, wxString(), wxString());
    const wxString clean = m_files.SaveAs(*m_frame, "clean.tsk");
    // A copy in which the sensor with the correction files is 100009, not
    // connected.
    const wxString absent = m_files.EditedCopy(saved, "absent.tsk", {{"100002", "100009"}}, false);
    ASSERT_NE(CTaskFileWindows::Bytes(absent).find("100009"), std::string::npos);
    m_files.Load(*m_frame, absent);

    const STaskEnd& end = GetParam();
    if (end.Command)
        Command(end.Command);
    if (end.OpensAnotherTask)
        m_files.Load(*m_frame, m_files.EditedCopy(clean, "other.tsk", {{"100002", "100003"}}, false));

    ASSERT_EQ(KylSimPlug("KYL-18P", "100009"), KYL_SUCCESS);
    ASSERT_TRUE(WaitUntil([&] { return Settled(3); }, std::chrono::seconds(30)));
    DispatchPendingEvents();
    CChannelNode* plugged = NodeOf("100009");
    ASSERT_NE(plugged, nullptr);
    const wxString offset = plugged->Settings.RfPath.Attenuation.LocalAttFilePath;
    const wxString gamma = plugged->Settings.RfPath.GammaCorrection.GammaCorrFilePath;
    const std::string written = CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "after.tsk"));
    if (end.Ends)
    {
        EXPECT_EQ(wxString(), offset);
        EXPECT_EQ(wxString(), gamma);
        EXPECT_EQ(written.find("closed-task"), std::string::npos);
    }
    else
    {
        // The open task's absent sensor takes its settings of the task.
        EXPECT_EQ(wxString(OFFSET_FILE), offset);
        EXPECT_EQ(wxString(GAMMA_FILE), gamma);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ClosedTaskSensorSettingsTest, testing::ValuesIn(TASK_ENDS),
                         [](const testing::TestParamInfo<STaskEnd>& info)
                         { return std::string(info.param.Name); });
