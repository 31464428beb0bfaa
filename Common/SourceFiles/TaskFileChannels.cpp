// The channel assignment of a task file: which sensor is which channel,
// under which name, with which settings.
#include "TaskFile.h"

#include "ChannelList.h"
#include "ChannelNameMatch.h"
#include "HVLog.h"
#include "SensorText.h"
#include "TaskChConfigPara.h"
#include "TaskFileHost.h"
#include "TaskFileValues.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace
{
// Channel names are one to three of "A" to "Z" and "0" to "9". A file's
// name is cut to three characters and upper-cased; anything else gives an
// empty text (the caller gives the channel a free name).
wxString TaskChannelName(const std::string& text)
{
    const std::string cut = text.substr(0, 3);
    if (cut.empty())
        return wxString();
    wxString name;
    for (const char c : cut)
    {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')))
            return wxString();
        name += wxUniChar(upper);
    }
    return name;
}

bool SameSensor(const CChannelNode& node, const char* type, const char* serial)
{
    return std::strcmp(node.SensorType, type) == 0 && std::strcmp(node.SerialNumber, serial) == 0;
}

// Gives the node the name in both places: its own and its settings' copy.
void StoreChannelName(CChannelNode& node, const wxString& name)
{
    node.SetName(name);
    node.Settings.ChannelName.Set(node.GetName().ToAscii());
}

wxArrayString NamesOf(const std::vector<const CChannelNode*>& nodes)
{
    wxArrayString names;
    for (const CChannelNode* node : nodes)
        names.Add(node->GetName());
    return names;
}

// Whether one of the nodes, other than this one, carries its name.
bool IsNameGivenToAnother(const std::vector<const CChannelNode*>& nodes, const CChannelNode& node)
{
    const wxString name = node.GetName();
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const CChannelNode* other)
                       { return other != &node && IsSameChannelName(other->GetName(), name); });
}

constexpr std::initializer_list<int> ConnectionTypes = {SENSOR_CONNECTION_DRIVER, SENSOR_CONNECTION_VISA_USB,
                                                         SENSOR_CONNECTION_VISA_LAN};
} // namespace

void CTaskFile::WriteChannelAssignment(ITaskFileHost& host, TiXmlElement& assignment)
{
    CChannelList* list = host.GetTaskChannelList();
    if (!list)
        return;
    // A sensor the program never took (another program held it) holds no
    // name and nothing of the task: the file does not name it.
    for (CChannelNode* node = list->GetFirstNode(); node; node = node->GetNext())
    {
        if (node->GetName().empty())
            continue;
        TiXmlElement* sensor = new TiXmlElement("Sensor");
        assignment.LinkEndChild(sensor);
        WriteTextElement(sensor, "ChannelName", node->GetName());
        WriteCharTextElement(sensor, "SensorType", node->SensorType);
        WriteCharTextElement(sensor, "SensorSerialNumber", node->SerialNumber);
        WriteIntElement(sensor, "SensorConnectivity", node->ConnectionType);
    }
    int position = 0;
    for (CChannelNode* node = list->GetFirstNode(); node; node = node->GetNext())
    {
        if (node->GetName().empty())
            continue;
        const std::string name = "Channel" + std::to_string(position++);
        TiXmlElement* channel = new TiXmlElement(name.c_str());
        assignment.LinkEndChild(channel);
        WriteCharTextElement(channel, "SensorType", node->SensorType);
        WriteCharTextElement(channel, "SensorSerialNumber", node->SerialNumber);
        WriteIntElement(channel, "SensorConnectivity", node->ConnectionType);
        TiXmlElement* channelConfig = new TiXmlElement("ChannelConfig");
        channel->LinkEndChild(channelConfig);
        // The level the task sets, not one the sensor found meanwhile.
        CTaskChConfigPara().WriteAll(channelConfig, node->Settings, node->GetTriggerLevelAsSet());
    }
}

void CTaskFile::ReadChannelAssignment(ITaskFileHost& host, const TiXmlElement& assignment)
{
    CChannelList* list = host.GetTaskChannelList();
    if (!list)
        return;
    for (CChannelNode* node = list->GetFirstNode(); node; node = node->GetNext())
        node->Settings.ChannelName.Clear();

    std::vector<const CChannelNode*> named;
    for (const TiXmlElement* sensor = assignment.FirstChildElement("Sensor"); sensor;
         sensor = sensor->NextSiblingElement("Sensor"))
    {
        const std::string type = ReadTextElement(sensor, "SensorType", std::string());
        const std::string serial = ReadTextElement(sensor, "SensorSerialNumber", std::string());
        const std::string fileName = ReadTextElement(sensor, "ChannelName", std::string());
        // A sensor without a name was never taken (earlier programs wrote
        // such sensors): it holds no name of the task.
        if (type.empty() || serial.empty() || fileName.empty())
            continue;
        if (m_sensorsRead == m_maxChannels)
        {
            HVLog::Error("Task file names more than %d sensors; the others are left out", m_maxChannels);
            break;
        }
        ++m_sensorsRead;
        CSensorIdentification identification;
        CSensorIdentification::CopyText(identification.SensorType, type.c_str());
        CSensorIdentification::CopyText(identification.SerialNumber, serial.c_str());
        identification.ConnectionType = ReadIntElementInSet(sensor, "SensorConnectivity", 0, ConnectionTypes);
        CChannelNode* node = list->FindOrAddNode(identification);
        if (!node)
            continue;
        wxString name = TaskChannelName(fileName);
        node->SetName(name.empty() ? host.GetFreeChannelName(NamesOf(named)) : name);
        if (std::find(named.begin(), named.end(), node) == named.end())
            named.push_back(node);
    }
    // The absent sensors of the task before belong to that task.
    list->TakeOutAbsentNodes(named);

    for (const TiXmlElement* channel = assignment.FirstChildElement(); channel;
         channel = channel->NextSiblingElement())
    {
        if (std::strncmp(channel->Value(), "Channel", 7) != 0)
            continue;
        const TiXmlElement* channelConfig = channel->FirstChildElement("ChannelConfig");
        std::string type = ReadTextElement(channel, "SensorType", std::string());
        std::string serial = ReadTextElement(channel, "SensorSerialNumber", std::string());
        if (type.empty() || serial.empty() || !channelConfig)
            continue;
        if (m_channelBlocksRead == m_maxChannels)
            break;
        ++m_channelBlocksRead;
        // Compared as the nodes keep them.
        type.resize(std::min<std::size_t>(type.size(), SENSOR_IDENTIFICATION_TEXT_SIZE - 1));
        serial.resize(std::min<std::size_t>(serial.size(), SENSOR_IDENTIFICATION_TEXT_SIZE - 1));
        CChannelNode* node = list->GetFirstNode();
        while (node && !SameSensor(*node, type.c_str(), serial.c_str()))
            node = node->GetNext();
        if (!node)
            continue;
        if (node->IsConnected())
            StoreChannelName(*node, host.MakeChannelNameUnique(node, node->GetName()));
        ReadChannelConfig(*channelConfig, *node);
        // An absent sensor's settings are the task's too: plugged in, it
        // keeps them, as a sensor that left while the task was open does,
        // rather than taking its own parameters for them.
        node->SetHasSettings(true);
    }

    // A connected sensor the file does not name keeps its name, unless the
    // file gives that name to another sensor, connected or not: then it
    // takes a name the file gives none. Those keeping theirs go first, so
    // that no free name is one of theirs.
    std::vector<CChannelNode*> yielding;
    for (CChannelNode* node = list->GetFirstConnectedNode(); node; node = node->GetNextConnectedNode())
    {
        if (!node->Settings.ChannelName.IsEmpty())
            continue;
        if (IsNameGivenToAnother(named, *node))
            yielding.push_back(node);
        else
            StoreChannelName(*node, host.MakeChannelNameUnique(node, node->GetName()));
    }
    for (CChannelNode* node : yielding)
        StoreChannelName(*node, host.GetFreeChannelName(NamesOf(named)));
    m_absentSensors.clear();
    for (const CChannelNode* node : named)
    {
        if (!node->IsConnected())
            m_absentSensors.Add(node->GetName() + wxS(": ") + SensorTextToString(node->SensorType) + wxS(", ") +
                                SensorTextToString(node->SerialNumber));
    }
    host.ChannelAssignmentLoaded();
}

void CTaskFile::ReadChannelConfig(const TiXmlElement& channelConfig, CChannelNode& node)
{
    CTaskChConfigPara().ReadAll(&channelConfig, node.Settings);
    node.ForgetFoundTriggerLevel();
}
