// The set-up that runs on a driver sensor right after it was opened, and the
// application of the driver's answers to a channel node.
#include "ChannelList.h"

#include "HVLog.h"
#include "NumberText.h"
#include "SensorDriverPort.h"

#include <algorithm>
#include <cstring>

namespace
{
enum EAnswerKind
{
    ANSWER_BINARY = 0,
    ANSWER_CHOICE = 1,
    ANSWER_BITFIELD = 2,
    ANSWER_GROUP_MASK = 3,
    ANSWER_FLOAT_ARRAY = 4,
    ANSWER_REAL_RANGE = 5,
    ANSWER_REAL_VALUE = 6,
    ANSWER_FLOAT_TRIPLE = 7,
    ANSWER_INTEGER_RANGE = 8,
    ANSWER_INTEGER_VALUE = 9,
    ANSWER_TEXT = 10,
    ANSWER_AUX_FLOAT_ARRAYS = 11
};

// The text answer, read into the caller's buffer of TextAnswerSize bytes.
// The length is the driver's word: it is capped before anything is read, so
// a wrong length can neither make a huge allocation nor overrun the buffer.
void ApplyTextAnswer(ISensorDriverPort& driver, int32_t handle, char* destination)
{
    const int32_t length = driver.GetStringResultLength(handle);
    if (length <= 0)
    {
        if (destination)
            destination[0] = '\0';
        driver.DiscardResult(handle);
        return;
    }
    char text[TextAnswerSize] = {};
    const int32_t size = std::min(length, static_cast<int32_t>(TextAnswerSize - 1)) + 1;
    driver.GetStringResult(handle, text, size);
    text[size - 1] = '\0';
    if (destination)
        std::memcpy(destination, text, TextAnswerSize);
}
} // namespace

void UpdateSCPICmdFlgs(const SSCPIAnswerRecord& answer)
{
    if (!answer.Driver || !answer.Node)
        return;
    ISensorDriverPort& driver = *answer.Driver;
    CChannelNode& node = *answer.Node;
    const int32_t handle = node.SensorHandle;
    const int group = answer.Group;
    const int param = answer.Param;

    // A value is applied only when the driver could deliver it.
    switch (answer.Kind)
    {
    case ANSWER_CHOICE:
    {
        uint32_t values[3] = {0, 0, 0};
        if (driver.GetBitfieldResult(handle, &values[0], &values[1], &values[2]) == 0)
            node.ParamTable.SetEnum(group, param, SENSOR_PARAM_ENUM, static_cast<float>(values[0]), values[1]);
        break;
    }
    case ANSWER_GROUP_MASK:
    {
        uint32_t values[3] = {0, 0, 0};
        const uint32_t status = driver.GetBitfieldResult(handle, &values[0], &values[1], &values[2]);
        if (answer.GroupMasks && group >= 0 && group < SENSOR_PARAM_GROUP_COUNT)
        {
            if (status == 0)
                answer.GroupMasks[group] = values[0];
        }
        else
        {
            HVLog::Info("ERROR: UpdateSCPICmdFlgs - Unsupported group %d", group);
        }
        break;
    }
    case ANSWER_REAL_RANGE:
    case ANSWER_REAL_VALUE:
    {
        float values[3] = {0.0f, 0.0f, 0.0f};
        if (driver.GetFloatResult(handle, &values[0], &values[1], &values[2]) != 0)
            break;
        if (answer.Kind == ANSWER_REAL_RANGE)
            node.ParamTable.SetNumericRange(group, param, SENSOR_PARAM_REAL_RANGE, values[0], values[1], values[2]);
        else
            node.ParamTable.SetValue(group, param, SENSOR_PARAM_REAL_VALUE, values[0],
                                     SensorTextToString(node.Settings.ChannelName.Get().c_str()));
        break;
    }
    case ANSWER_INTEGER_RANGE:
    case ANSWER_INTEGER_VALUE:
    {
        int32_t values[3] = {0, 0, 0};
        if (driver.GetLongResult(handle, &values[0], &values[1], &values[2]) != 0)
            break;
        if (answer.Kind == ANSWER_INTEGER_RANGE)
            node.ParamTable.SetNumericRange(group, param, SENSOR_PARAM_INT_RANGE, static_cast<float>(values[0]),
                                            static_cast<float>(values[1]), static_cast<float>(values[2]));
        else
            node.ParamTable.SetValue(group, param, SENSOR_PARAM_INT_VALUE, static_cast<float>(values[0]),
                                     SensorTextToString(node.Settings.ChannelName.Get().c_str()));
        break;
    }
    case ANSWER_TEXT:
        ApplyTextAnswer(driver, handle, answer.Text);
        break;
    case ANSWER_BINARY:
    case ANSWER_BITFIELD:
    case ANSWER_FLOAT_ARRAY:
    case ANSWER_FLOAT_TRIPLE:
    case ANSWER_AUX_FLOAT_ARRAYS:
        driver.DiscardResult(handle);
        break;
    default:
        // Unknown kinds are left to whoever reads the result next.
        break;
    }
}

CChannelNode* CChannelList::RunSetupQuery(ISensorDriverPort& driver, int32_t sensorHandle, const char* command,
                                          uint32_t* groupMasks, char* text)
{
    driver.EmptyAllBuffers(sensorHandle);
    if (sensorHandle == 0)
        return nullptr;
    CChannelNode* node = FindNodeByHandle(sensorHandle);
    if (!node)
        return nullptr;
    driver.SendCommand(sensorHandle, command, nullptr);

    SSCPIAnswerRecord answer;
    answer.Driver = &driver;
    answer.Node = node;
    answer.GroupMasks = groupMasks;
    answer.Text = text;
    while (driver.GetData(sensorHandle, &answer.Kind, &answer.Group, &answer.Param) == 0)
        UpdateSCPICmdFlgs(answer);
    return node;
}

void CChannelList::StopAllMeasurements(ISensorDriverPort& driver, int32_t sensorHandle)
{
    driver.EmptyAllBuffers(sensorHandle);
    driver.SendCommand(sensorHandle, "INIT:CONT OFF", nullptr);
    driver.SendCommand(sensorHandle, "ABOR", nullptr);
    driver.SendCommand(sensorHandle, "*RST", nullptr);
    driver.EmptyAllBuffers(sensorHandle);
}

void CChannelList::InitSensorParameters(ISensorDriverPort& driver, int32_t sensorHandle)
{
    uint32_t groupMasks[SENSOR_PARAM_GROUP_COUNT] = {};
    CChannelNode* node = RunSetupQuery(driver, sensorHandle, "SYST:INIT", groupMasks, nullptr);
    if (!node)
        return;
    node->ParamTable.SetGroupMasks(groupMasks, SENSOR_PARAM_GROUP_COUNT);
    UpdateMeasFunctionFlags(node);
}

void CChannelList::QuerySystemInfo(ISensorDriverPort& driver, int32_t sensorHandle)
{
    char text[TextAnswerSize] = {};
    CChannelNode* node = RunSetupQuery(driver, sensorHandle, "SYST:INFO?", nullptr, text);
    if (!node)
        return;

    const wxString raw = SensorTextToString(text);
    wxString prepared;
    for (wxString::const_iterator it = raw.begin(); it != raw.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c == wxT('\r'))
            continue;
        prepared << c;
        if (c == wxT(':') || c == wxT(';'))
            prepared << wxT(' ');
    }
    node->SystemInfo = prepared;
    node->ParseOptions(raw);

    const int maxPowerAt = raw.Find(wxT("MaxPower"));
    const int minFreqAt = raw.Find(wxT("MinFreq"));
    wxString number = wxT("0");
    if (maxPowerAt != wxNOT_FOUND && maxPowerAt + 9 < minFreqAt)
        number = raw.Mid(static_cast<size_t>(maxPowerAt + 9), static_cast<size_t>(minFreqAt - maxPowerAt - 9));
    double maxPower = 0.0;
    if (TextToDouble(number, &maxPower))
        node->MaxPower = maxPower;

    RunSetupQuery(driver, sensorHandle, "SYST:MINP?", nullptr, nullptr);
}

void CChannelList::QuerySParameterSets(ISensorDriverPort& driver, int32_t sensorHandle)
{
    char text[TextAnswerSize] = {};
    CChannelNode* node = RunSetupQuery(driver, sensorHandle, "SENS:CORR:SPD:LIST?", nullptr, text);
    if (!node)
        return;

    wxString reply = SensorTextToString(text);
    reply.Replace(wxT("\r"), wxEmptyString);
    const wxArrayString lines = wxSplit(reply, wxT('\n'), wxT('\0'));
    int count = 0;
    for (const wxString& line : lines)
    {
        if (line.empty())
            continue;
        if (count >= CChannelNode::MaxSParameterSets)
            break;
        wxString name = line.Contains(wxT(":")) ? line.AfterFirst(wxT(':')) : line;
        node->SParameterSetNames[count++] = name.Trim(true).Trim(false);
    }
    node->SParameterSetCount = count;
}
