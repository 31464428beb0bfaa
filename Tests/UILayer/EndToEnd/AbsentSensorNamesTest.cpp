// A task naming sensors that are not connected, opened while other sensors
// carry the names it gives them: USB sensors "A" and "B" and a LAN sensor
// "C" measure in a trace window that is saved; a copy of the file names
// other serial numbers for "B" and "C". Opened, the copy keeps each
// measurement on its own sensor: a trace of an absent sensor draws nothing,
// a trace that draws carries the name of the sensor it measures, which no
// other channel carries, and a save writes each sensor once under a name of
// its own. A suite of its own folder: the VISA layer stays loaded.
#include "LanSensorsFixture.h"

#include "../TaskFileWindowsSupport.h"

#include "ChAssTxtCtrl.h"
#include "ChannelList.h"
#include "UIChannelAssignmentDlg.h"
#include "UITraceDisplay.h"
#include "UITraceFrame.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace HvTest;

namespace
{
struct SEditedCopy
{
    const char* Name;
    // The serial numbers are changed in the channel assignment only (the
    // traces still name the connected sensors), else throughout.
    bool AssignmentOnly;
};

void PrintTo(const SEditedCopy& copy, std::ostream* out)
{
    *out << copy.Name;
}

const SEditedCopy EDITED_COPIES[] = {{"SerialsChangedThroughout", false},
                                     {"SerialsChangedInTheAssignmentOnly", true}};

// One "Sensor" element of a task file's channel assignment.
struct SFileSensor
{
    std::string Name;
    std::string Serial;
};

std::vector<SFileSensor> FileSensors(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<SFileSensor> sensors;
    const TiXmlElement* assignment = document.FirstChildElement("ChannelAssignmentNode");
    for (const TiXmlElement* sensor = assignment ? assignment->FirstChildElement("Sensor") : nullptr; sensor;
         sensor = sensor->NextSiblingElement("Sensor"))
    {
        const TiXmlElement* name = sensor->FirstChildElement("ChannelName");
        const TiXmlElement* serial = sensor->FirstChildElement("SensorSerialNumber");
        sensors.push_back({name && name->GetText() ? name->GetText() : "",
                           serial && serial->GetText() ? serial->GetText() : ""});
    }
    return sensors;
}

// The serial number each trace of the file's trace window names ("" for a
// free trace).
std::vector<std::string> TraceSerials(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<std::string> serials;
    const TiXmlElement* windows = document.FirstChildElement("MeasurementWindowNode");
    const TiXmlElement* window = windows ? windows->FirstChildElement("MeasWindow1") : nullptr;
    const TiXmlElement* traces = window ? window->FirstChildElement("MeasurementPara") : nullptr;
    for (int trace = 0; trace < 4; ++trace)
    {
        const std::string name = "MeasTrace" + std::to_string(trace);
        const TiXmlElement* feed = traces ? traces->FirstChildElement(name.c_str()) : nullptr;
        const TiXmlElement* selected = feed ? feed->FirstChildElement("SelectedChannel") : nullptr;
        const std::string text = selected && selected->GetText() ? selected->GetText() : "";
        serials.push_back(text.substr(0, text.find(',')));
    }
    return serials;
}

class AbsentSensorNamesTest : public CLanSensorsTest, public testing::WithParamInterface<SEditedCopy>
{
protected:
    void SetUp() override
    {
        CLanSensorsTest::SetUp();
        ASSERT_TRUE(
            StartLanSensor("127.0.0.2", {"--serial", "300001", "--signal", "pulse=0 off=none noise=none"}));
        BuildFrameWithSensors("KYL-18P:100001 pulse=-20 off=none noise=none\n"
                              "KYL-18P:100002 pulse=-10 off=none noise=none\n",
                              3);
    }

    std::map<wxString, std::string> SerialsByName() const
    {
        std::map<wxString, std::string> serials;
        for (CChannelNode* node = m_frame->GetFirstChannelNode(); node; node = node->GetNextConnectedNode())
            serials[node->GetName()] = node->SerialNumber;
        return serials;
    }
    // Names carried by the channels whose sensor is not connected.
    std::set<wxString> AbsentNames() const
    {
        std::set<wxString> names;
        for (CChannelNode* node = m_frame->GetFirstListNode(); node; node = node->GetNext())
            if (!node->IsConnected())
                names.insert(node->GetName());
        return names;
    }
    // The name fields of Configure > Channel Assignment.
    std::vector<wxString> AssignmentRows()
    {
        CUIChannelAssignmentDlgNew dialog(m_frame, 1, wxS("Channel Assignment"));
        dialog.Populate();
        std::vector<wxString> rows;
        for (int row = 0; row < dialog.GetRowCount(); ++row)
            rows.push_back(dialog.GetNameField(row)->GetValue());
        return rows;
    }

    CTaskFileWindows m_files;
};
} // namespace

TEST_P(AbsentSensorNamesTest, EveryMeasurementStaysOnItsOwnSensorUnderANameOfItsOwn)
{
    ASSERT_TRUE(m_files.IsValid());
    const std::map<wxString, std::string> before = SerialsByName();
    ASSERT_EQ(before.size(), 3u);
    Command(ID_MENU_TRACE_WINDOW);
    auto* window = dynamic_cast<CUITraceFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(window, nullptr);
    for (int trace = 0; trace < 3; ++trace)
        ASSERT_EQ(before.count(window->GetTraceSensorName(trace)), 1u) << trace;
    Command(ID_MENU_START);
    const wxString saved = m_files.SaveAs(*m_frame, "t1.tsk");

    // "B" and "C" of the copy are sensors that are not there.
    const std::string b = before.at(wxS("B"));
    const std::string c = before.at(wxS("C"));
    const wxString copy =
        m_files.EditedCopy(saved, "t1-copy.tsk", {{b, b.substr(0, 5) + "9"}, {c, c.substr(0, 5) + "9"}},
                           GetParam().AssignmentOnly);
    m_files.Load(*m_frame, copy);
    const std::set<wxString> absent = AbsentNames();
    ASSERT_EQ(absent, (std::set<wxString>{wxS("B"), wxS("C")}));

    // The connected sensors, as Channel Assignment lists them: "A" and two
    // names that are neither of the absent sensors'.
    const std::vector<wxString> rows = AssignmentRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::set<wxString>(rows.begin(), rows.end()).size(), 3u);
    EXPECT_NE(std::find(rows.begin(), rows.end(), wxS("A")), rows.end());
    for (const wxString& row : rows)
        EXPECT_EQ(absent.count(row), 0u) << row;

    // A trace that names a connected sensor draws that sensor under its own
    // name; a trace of an absent sensor is free and draws nothing.
    window = dynamic_cast<CUITraceFrame*>(m_frame->GetActiveMeasWindowEntry());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(m_frame->IsMeasuring());
    const std::vector<std::string> fileSerials = TraceSerials(CTaskFileWindows::Bytes(copy));
    const std::map<wxString, std::string> after = SerialsByName();
    HvZOR::CUITraceDisplay* display = window->GetTraceDisplay();
    std::vector<std::uint64_t> start;
    for (int trace = 0; trace < 3; ++trace)
        start.push_back(display->GetIntakeBlockCount(trace));
    ASSERT_TRUE(WaitUntil([&] { return display->GetIntakeBlockCount(0) >= start[0] + 3; }, LONG_WAIT));
    for (int trace = 1; trace < 3; ++trace)
    {
        const wxString name = window->GetTraceSensorName(trace);
        const bool connected =
            std::any_of(after.begin(), after.end(),
                        [&](const auto& channel) { return channel.second == fileSerials[trace]; });
        if (!connected)
        {
            EXPECT_EQ(name, wxS("None")) << trace;
            EXPECT_EQ(display->GetIntakeBlockCount(trace), 0u) << trace;
            continue;
        }
        ASSERT_EQ(after.count(name), 1u) << trace << " " << name;
        EXPECT_EQ(after.at(name), fileSerials[trace]) << trace;
        EXPECT_EQ(absent.count(name), 0u) << trace << " " << name;
        EXPECT_TRUE(
            WaitUntil([&] { return display->GetIntakeBlockCount(trace) >= start[trace] + 3; }, LONG_WAIT))
            << trace;
    }

    // Saved: five sensors, each once, each under a name of its own.
    const std::vector<SFileSensor> written =
        FileSensors(CTaskFileWindows::Bytes(m_files.SaveAs(*m_frame, "t2.tsk")));
    EXPECT_EQ(written.size(), 5u);
    std::set<std::string> names;
    std::set<std::string> serials;
    for (const SFileSensor& sensor : written)
    {
        names.insert(sensor.Name);
        serials.insert(sensor.Serial);
    }
    EXPECT_EQ(names.size(), written.size());
    EXPECT_EQ(serials.size(), written.size());
}

INSTANTIATE_TEST_SUITE_P(Copies, AbsentSensorNamesTest, testing::ValuesIn(EDITED_COPIES),
                         [](const testing::TestParamInfo<SEditedCopy>& info)
                         { return std::string(info.param.Name); });
