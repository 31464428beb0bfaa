#include "ChannelNode.h"

#include "CSRepository.h"
#include "MeasWindowKinds.h"
#include "SensorFamilyDefaults.h"

#include <cstdlib>
#include <new>

namespace
{
const char* ConnectionText(int connectionType)
{
    switch (connectionType)
    {
    case SENSOR_CONNECTION_DRIVER:
        return "USB (Legacy)";
    case SENSOR_CONNECTION_VISA_USB:
        return "USB (VISA)";
    case SENSOR_CONNECTION_VISA_LAN:
        return "Network (VISA)";
    default:
        return "";
    }
}

} // namespace

namespace
{
wxCriticalSection* CreateBufferLock()
{
    CCSRepository* repository = CCSRepository::GetInstance();
    return repository ? repository->CreateLock(CS_CATEGORY_PROCESSED_BUFFER) : nullptr;
}
} // namespace

CChannelNode::CChannelNode() : m_bufferLock(CreateBufferLock())
{
    // The buffer's name is built while the channel has no name yet.
    const wxString bufferName = wxString::Format(wxT("m_pVisualizationBuffer for %s"), GetName());
    const wxScopedCharBuffer narrowName = bufferName.mb_str(wxConvLibc);
    VisualizationBuffer =
        new (std::nothrow) CBuffers(VisualizationBufferCapacity, narrowName.data() ? narrowName.data() : "");
}

CChannelNode::~CChannelNode()
{
    delete VisualizationBuffer;
    VisualizationBuffer = nullptr;
    if (CCSRepository* repository = CCSRepository::GetInstance())
        repository->ReleaseLock(CS_CATEGORY_PROCESSED_BUFFER, m_bufferLock);
    SetNext(nullptr);
}

void CChannelNode::CopyIdentification(const CSensorIdentification& source)
{
    CSensorIdentification::operator=(source);
}

void CChannelNode::ClearIdentification(CSensorIdentification& identification)
{
    wxString().swap(identification.SystemInfo);
}

void CChannelNode::StoreTriggerLevel(double level)
{
    // A continuous average or statistics start resets the sensor and sets
    // no level: what it reports then is its reset default, not the level
    // the channel triggers on in its other measurements.
    const int mode = RunState.MeasurementMode;
    if (mode == MEAS_WINDOW_CONTINUOUS || mode == MEAS_WINDOW_STATISTICS)
        return;
    std::lock_guard<std::mutex> lock(m_foundLevelLock);
    // A level other than the one found last was set meanwhile: that is the
    // level set now.
    const double current = Settings.Trigger.TriggerLevel;
    if (!m_levelFound || current != m_foundLevel)
        m_levelBeforeFound = current;
    m_levelFound = true;
    m_foundLevel = level;
    Settings.Trigger.TriggerLevel = level;
}

double CChannelNode::GetTriggerLevelAsSet() const
{
    std::lock_guard<std::mutex> lock(m_foundLevelLock);
    const double current = Settings.Trigger.TriggerLevel;
    return m_levelFound && current == m_foundLevel ? m_levelBeforeFound : current;
}

void CChannelNode::ForgetFoundTriggerLevel()
{
    std::lock_guard<std::mutex> lock(m_foundLevelLock);
    m_levelFound = false;
}

wxString CChannelNode::GetName() const
{
    return SensorTextToString(Name.Get().c_str());
}

void CChannelNode::SetName(const wxString& name)
{
    std::string ascii;
    for (wxString::const_iterator it = name.begin();
         it != name.end() && ascii.size() < CChannelNameText::Capacity - 1; ++it)
    {
        const wxUniChar c = *it;
        ascii += c.IsAscii() ? static_cast<char>(c.GetValue()) : '_';
    }
    Name.Set(ascii.c_str());
}

wxString CChannelNode::GetSensorDescription(bool doubleAmpersand) const
{
    if (SerialNumber[0] == '\0' || SensorType[0] == '\0' || ConnectionType == 0)
        return wxT("-- None --");
    wxString text = doubleAmpersand ? wxT("H&&V ") : wxT("H&V ");
    text << SensorTextToString(SensorType) << wxT(",") << SensorTextToString(SerialNumber) << wxT(",")
         << ConnectionText(ConnectionType);
    return text;
}

wxString CChannelNode::GetSensorSelectionText() const
{
    return SensorTextToString(SerialNumber) + wxT(",") + SensorTextToString(SensorType);
}

CChannelNode* CChannelNode::GetNextConnectedNode() const
{
    CChannelNode* node = GetNext();
    while (node && !node->IsConnected())
        node = node->GetNext();
    return node;
}

CChannelNode* CChannelNode::FindNextPresentNode() const
{
    CChannelNode* node = GetNext();
    while (node && !node->IsPresent())
        node = node->GetNext();
    return node;
}

bool CChannelNode::HasMeasFunction(int functionIndex) const
{
    return functionIndex >= 0 && functionIndex < MEAS_FUNCTION_COUNT && MeasFunctionFlags[functionIndex];
}

bool CChannelNode::GetParamRange(int group, int param, double& minimum, double& maximum) const
{
    double value = 0.0;
    return GetValueAndRange(group, param, minimum, maximum, value);
}

void CChannelNode::LoadDefaultParamRanges()
{
    if (SensorHandle == 0)
        return;
    LoadFamilyDefaultParamRanges(ParamTable, SensorType);
}

bool CChannelNode::GetValueAndRange(int group, int param, double& minimum, double& maximum,
                                    double& value) const
{
    const CSensorParamEntry entry = ParamTable.GetEntry(group, param);
    minimum = entry.m_minimum;
    maximum = entry.m_maximum;
    value = entry.m_currentValue;
    return entry.m_supported;
}

void CChannelNode::GetParamRangeG9P12(double& minimum, double& maximum) const
{
    double value = 0.0;
    GetValueAndRange(9, 12, minimum, maximum, value);
}

bool CChannelNode::GetParamG7P6(double& minimum, double& maximum, double& value) const
{
    return GetValueAndRange(7, 6, minimum, maximum, value);
}

bool CChannelNode::GetParamG14P5(double& minimum, double& maximum, double& value) const
{
    return GetValueAndRange(14, 5, minimum, maximum, value);
}

bool CChannelNode::GetParamG14P6(double& minimum, double& maximum, double& value) const
{
    return GetValueAndRange(14, 6, minimum, maximum, value);
}

double CChannelNode::GetParamG14P8(double& minimum) const
{
    const CSensorParamEntry entry = ParamTable.GetEntry(14, 8);
    minimum = entry.m_minimum;
    return entry.m_currentValue;
}

void CChannelNode::GetParamRangesG5(double (&values)[8]) const
{
    static const int addresses[4][2] = {{5, 2}, {3, 15}, {5, 4}, {5, 5}};
    for (int i = 0; i < 4; ++i)
    {
        const CSensorParamEntry entry = ParamTable.GetEntry(addresses[i][0], addresses[i][1]);
        values[2 * i] = entry.m_maximum;
        values[2 * i + 1] = entry.m_minimum;
    }
}

bool CChannelNode::GetParamG7P2(double& value) const
{
    const CSensorParamEntry entry = ParamTable.GetEntry(7, 2);
    value = entry.m_currentValue;
    return entry.m_supported;
}

bool CChannelNode::SetParamG7P2Checked(double value)
{
    const CSensorParamEntry entry = ParamTable.GetEntry(7, 2);
    if (!(entry.m_minimum <= value && value <= entry.m_maximum))
        return false;
    // The table's range writer keeps the entry's kind; it also takes the
    // value as the entry's default.
    const int kind =
        entry.m_kind == SENSOR_PARAM_INT_RANGE ? SENSOR_PARAM_INT_RANGE : SENSOR_PARAM_REAL_RANGE;
    ParamTable.SetNumericRange(7, 2, kind, static_cast<float>(value), static_cast<float>(entry.m_maximum),
                               static_cast<float>(entry.m_minimum));
    return true;
}

bool CChannelNode::HasSParameterDataSets() const
{
    return ParamTable.IsSupported(2, 7) && !SParameterSetNames[0].empty();
}
