#include "SignalTemplates.h"

#include "NumberText.h"
#include "OutsideFile.h"
#include "StatisticsSettings.h"
#include "XmlStructureCheck.h"

#include <tinyxml.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <climits>
#include <cmath>
#include <cstdlib>

const wxChar* const SignalTemplateRelativePath = wxS("/SignalTemplate/SignalTemplates.xml");

namespace
{
// Root, template, block, element, value: a few levels to spare.
constexpr int SignalTemplateMaxDepth = 8;
constexpr int MaxSlotCount = 16;
constexpr double MaxNominalWidth = static_cast<double>(999.999f);

// The position-th child element (1-based) of the element, or null.
const TiXmlElement* ChildAt(const TiXmlElement* parent, int position)
{
    if (!parent)
        return nullptr;
    int at = 1;
    for (const TiXmlElement* child = parent->FirstChildElement(); child;
         child = child->NextSiblingElement(), ++at)
        if (at == position)
            return child;
    return nullptr;
}

wxString ElementText(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? wxString::FromUTF8(text) : wxString();
}

// A finite number, or false.
bool ReadNumber(const wxString& text, double& value)
{
    double read = 0.0;
    if (text.empty() || !TextToDouble(text, &read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// The decimal integer at the start of a text that reads as a number,
// limited to the range of int; false when the text is no number.
bool ReadInteger(const wxString& text, long long& value)
{
    double number = 0.0;
    if (!ReadNumber(text, number))
        return false;
    const wxScopedCharBuffer ascii = text.ToAscii('_');
    long long read = std::strtoll(ascii.data(), nullptr, 10);
    if (read > INT_MAX)
        read = INT_MAX;
    if (read < INT_MIN)
        read = INT_MIN;
    value = read;
    return true;
}

// Readers of the value at a position of a block; each leaves the value at
// its default when there is nothing to read.
class CBlockReader
{
public:
    explicit CBlockReader(const TiXmlElement* block) : m_block(block) {}

    const TiXmlElement* Element(int position) const { return ChildAt(m_block, position); }

    void Real(int position, double& value) const { ReadNumber(ElementText(Element(position)), value); }
    // Times that must not be negative: a negative one keeps the default.
    void Time(int position, double& value) const
    {
        double read = value;
        if (ReadNumber(ElementText(Element(position)), read) && read >= 0.0)
            value = read;
    }
    void Boolean(int position, bool& value) const
    {
        long long read = 0;
        if (ReadInteger(ElementText(Element(position)), read))
            value = read != 0;
    }
    void Integer(int position, int& value) const
    {
        long long read = 0;
        if (ReadInteger(ElementText(Element(position)), read))
            value = static_cast<int>(read);
    }
    // A count of at least 1, read as an integer or as a real truncated.
    void Count(int position, int& value, bool fromReal) const
    {
        double read = 0.0;
        if (!ReadNumber(ElementText(Element(position)), read))
            return;
        if (!fromReal)
        {
            long long integer = 0;
            ReadInteger(ElementText(Element(position)), integer);
            read = static_cast<double>(integer);
        }
        if (read >= static_cast<double>(INT_MAX))
            value = INT_MAX;
        else if (read < 1.0)
            value = 1;
        else
            value = static_cast<int>(read);
    }

private:
    const TiXmlElement* m_block;
};

void ReadSensorTiming(const CBlockReader& block, SSignalTemplate& values)
{
    double aperture = 0.0;
    if (ReadNumber(ElementText(block.Element(1)), aperture) && aperture >= 0.0)
    {
        values.HasAperture = true;
        values.Aperture = aperture;
    }
    block.Boolean(2, values.SecondSamplingFrequency);
    block.Boolean(3, values.Smoothing);
}

void ReadBurstAveraging(const CBlockReader& block, SSignalTemplate& values)
{
    block.Time(1, values.BurstExcludeStart);
    block.Time(2, values.BurstExcludeEnd);
    block.Time(3, values.BurstDropout);
}

void ReadTimeslots(const CBlockReader& block, SSignalTemplate& values)
{
    long long count = 0;
    if (ReadInteger(ElementText(block.Element(1)), count))
        values.NumOfTimeslots = count < 1 ? 1 : count > MaxSlotCount ? MaxSlotCount : static_cast<int>(count);
    block.Time(2, values.NominalWidth);
    if (values.NominalWidth > MaxNominalWidth)
        values.NominalWidth = MaxNominalWidth;
    block.Time(3, values.ExcludeFromStart);
    block.Time(4, values.ExcludeFromEnd);
    block.Boolean(5, values.FenceActive);
    block.Time(6, values.FenceStart);
    block.Time(7, values.FenceLength);
}

void ReadGate(const TiXmlElement* block, SSignalTemplateGate& gate)
{
    const CBlockReader gateTimes(ChildAt(block, 1));
    gateTimes.Time(1, gate.GateStart);
    gateTimes.Time(2, gate.GateLength);
    const CBlockReader fence(ChildAt(block, 2));
    fence.Time(1, gate.FenceStart);
    fence.Time(2, gate.FenceLength);
}

void ReadStatistics(const CBlockReader& block, SSignalTemplate& values)
{
    double aperture = 0.0;
    if (ReadNumber(ElementText(block.Element(1)), aperture) && aperture >= 0.0)
    {
        values.HasStatisticsAperture = true;
        values.StatisticsAperture = aperture;
    }
}

void ReadTrigger(const CBlockReader& block, SSignalTemplate& values)
{
    int source = values.TriggerSource;
    block.Integer(1, source);
    if (source == 0 || source == 1 || source == 2 || source == 5)
        values.TriggerSource = source;
    block.Boolean(2, values.TriggerSlopePositive);
    block.Real(3, values.TriggerDelay);
    block.Real(4, values.TriggerHoldoff);
    block.Real(5, values.TriggerHysteresis);
    block.Real(6, values.TriggerDropout);
    block.Real(7, values.TriggerLevel);
    // The level element's first attribute, whatever its name, says whether
    // the level is set by hand.
    if (const TiXmlElement* level = block.Element(7))
        if (const TiXmlAttribute* attribute = level->FirstAttribute())
        {
            long long mode = 0;
            if (ReadInteger(wxString::FromUTF8(attribute->Value()), mode))
                values.TriggerMode = mode != 0;
        }
    block.Boolean(8, values.TriggerLocked);
}

void ReadWindows(const TiXmlElement* block, SSignalTemplate& values)
{
    const CBlockReader numeric(ChildAt(block, 1));
    numeric.Boolean(1, values.NumericAveraging);
    numeric.Count(2, values.NumericAveragingCount, true);
    numeric.Boolean(3, values.DutyCycleCorrection);
    numeric.Real(4, values.DutyCycle);

    const CBlockReader timeslot(ChildAt(block, 3));
    timeslot.Boolean(1, values.TimeslotAveraging);
    timeslot.Count(2, values.TimeslotAveragingCount, false);
    timeslot.Count(3, values.AvgRefTS, false);
    if (values.AvgRefTS > MaxSlotCount)
        values.AvgRefTS = MaxSlotCount;

    const CBlockReader trace(ChildAt(block, 5));
    trace.Real(1, values.TraceTimeOffset);
    double span = values.TraceTimeSpan;
    trace.Real(2, span);
    // The span is divided into ten divisions.
    if (span > 0.0)
        values.TraceTimeSpan = span;
    trace.Count(3, values.TraceAveragingCount, false);

    const CBlockReader statistics(ChildAt(block, 6));
    double samples = values.TotalSamples;
    statistics.Real(1, samples);
    values.TotalSamples = samples < 1.0 ? 1.0 : samples;
    values.DistributionFunction = DistributionFunctionIndex(ElementText(statistics.Element(3)));
    // Each range divides into ten divisions: its end lies above its start.
    double xA = values.XValueA;
    double xB = values.XValueB;
    statistics.Real(4, xA);
    statistics.Real(5, xB);
    if (xB > xA)
    {
        values.XValueA = xA;
        values.XValueB = xB;
    }
    double yA = values.YValueA;
    double yB = values.YValueB;
    statistics.Real(6, yA);
    statistics.Real(7, yB);
    if (yB > yA)
    {
        values.YValueA = yA;
        values.YValueB = yB;
    }
}
} // namespace

CSignalTemplateFile::CSignalTemplateFile() = default;
CSignalTemplateFile::~CSignalTemplateFile() = default;

bool CSignalTemplateFile::LoadText(const std::string& text)
{
    m_document.reset();
    if (text.size() > SignalTemplateMaxFileSize ||
        !IsPlainXmlWithinDepth(text.data(), text.size(), SignalTemplateMaxDepth))
        return false;
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(text.c_str() + Utf8BomLength(text.data(), text.size()), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error() || !document->FirstChildElement())
        return false;
    m_document = std::move(document);
    return true;
}

bool CSignalTemplateFile::LoadFile(const wxString& path)
{
    m_document.reset();
    wxLogNull quiet;
    if (!wxFileName::FileExists(path))
        return false;
    std::string text;
    if (!ReadRegularFile(path, SignalTemplateMaxFileSize, text))
        return false;
    return LoadText(text);
}

std::vector<wxString> CSignalTemplateFile::GetNames() const
{
    std::vector<wxString> names;
    const TiXmlElement* root = m_document ? m_document->FirstChildElement() : nullptr;
    for (const TiXmlElement* entry = root ? root->FirstChildElement() : nullptr; entry;
         entry = entry->NextSiblingElement())
        names.push_back(wxString::FromUTF8(entry->Value()));
    return names;
}

bool CSignalTemplateFile::GetTemplate(const wxString& name, SSignalTemplate& values) const
{
    const TiXmlElement* root = m_document ? m_document->FirstChildElement() : nullptr;
    const TiXmlElement* entry = root ? root->FirstChildElement() : nullptr;
    while (entry && wxString::FromUTF8(entry->Value()) != name)
        entry = entry->NextSiblingElement();
    if (!entry)
        return false;
    values = SSignalTemplate();
    values.Name = name;
    ReadSensorTiming(CBlockReader(ChildAt(entry, 1)), values);
    ReadBurstAveraging(CBlockReader(ChildAt(entry, 2)), values);
    ReadTimeslots(CBlockReader(ChildAt(entry, 3)), values);
    for (int gate = 0; gate < SSignalTemplate::GateCount; ++gate)
        ReadGate(ChildAt(entry, 4 + gate), values.Gates[gate]);
    ReadStatistics(CBlockReader(ChildAt(entry, 8)), values);
    ReadTrigger(CBlockReader(ChildAt(entry, 9)), values);
    ReadWindows(ChildAt(entry, 10), values);
    return true;
}
