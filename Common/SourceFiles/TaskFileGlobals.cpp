/*
 * Moves the gates, time slots and pulse settings of the global configuration to and from their XML
 * elements. Writing and reading go through the same three parts, and each write helper shares its
 * element names with a read helper, so a name must be changed in both. Absence has two meanings on
 * reading: a group that is not there leaves its settings as they were, while a value absent from a
 * group that is there gets the default given in the read call. The pulse functions take the parent
 * element as an argument and can also be used apart from the globals.
 */
#include "TaskFileGlobals.h"

#include "GlobalConfig.h"
#include "TaskFileValues.h"

#include <tinyxml.h>

#include <string>

namespace
{
// The time-slot dialog admits 1 to 16 slots.
constexpr int MaxTimeslots = 16;

// The parent owns the element from the link on. The returned pointer is for filling it and must
// not be deleted.
TiXmlElement* AppendElement(TiXmlElement* parent, const char* name)
{
    TiXmlElement* element = new TiXmlElement(name);
    parent->LinkEndChild(element);
    return element;
}

// Gates count from 0 in memory and from 1 in the file: gate 0 is Gate1. Writing and reading both
// take the name from here, so they cannot drift apart.
std::string GateElementName(int gate)
{
    return "Gate" + std::to_string(gate + 1);
}

void WriteGate(TiXmlElement* globals, int gate, const CGateParams& params)
{
    TiXmlElement* element = AppendElement(globals, GateElementName(gate).c_str());
    TiXmlElement* gateConfigs = AppendElement(element, "GateConfigs");
    WriteBoolElement(gateConfigs, "Locked", params.Locked);
    WriteDoubleElement(gateConfigs, "GateStart", params.GateStart);
    WriteDoubleElement(gateConfigs, "GateLength", params.GateLength);
    TiXmlElement* fenceConfigs = AppendElement(element, "FenceConfigs");
    WriteBoolElement(fenceConfigs, "FenceActive", params.FenceActive);
    WriteDoubleElement(fenceConfigs, "FenceStart", params.FenceStart);
    WriteDoubleElement(fenceConfigs, "FenceLength", params.FenceLength);
}

// The gate and fence halves are looked up separately, so a file with only GateConfigs leaves the
// fence values as they were.
void ReadGate(const TiXmlElement* globals, int gate, CGateParams& params)
{
    // Should the name occur twice, the first element counts.
    const TiXmlElement* element = globals->FirstChildElement(GateElementName(gate).c_str());
    if (!element)
        return;
    if (const TiXmlElement* gateConfigs = element->FirstChildElement("GateConfigs"))
    {
        params.Locked = ReadBoolElement(gateConfigs, "Locked", false);
        params.GateStart = ReadDoubleElement(gateConfigs, "GateStart", 0.0);
        // The gate length defaults to 1e-5 rather than zero, unlike the fence length below, so a
        // gate without a stated length still has an extent.
        params.GateLength = ReadDoubleElement(gateConfigs, "GateLength", 1e-5);
    }
    if (const TiXmlElement* fenceConfigs = element->FirstChildElement("FenceConfigs"))
    {
        params.FenceActive = ReadBoolElement(fenceConfigs, "FenceActive", false);
        params.FenceStart = ReadDoubleElement(fenceConfigs, "FenceStart", 0.0);
        params.FenceLength = ReadDoubleElement(fenceConfigs, "FenceLength", 0.0);
    }
}

void WriteTimeslots(TiXmlElement* globals, const CTimeslotParams& slots)
{
    TiXmlElement* element = AppendElement(globals, "Timeslots");
    WriteIntElement(element, "NumOfTimeslots", slots.NumOfTimeslots);
    WriteDoubleElement(element, "NominalWidth", slots.NominalWidth);
    WriteDoubleElement(element, "ExcludeFromStart", slots.ExcludeFromStart);
    WriteDoubleElement(element, "ExcludeFromEnd", slots.ExcludeFromEnd);
    WriteBoolElement(element, "FenceActive", slots.FenceActive);
    WriteDoubleElement(element, "FenceStart", slots.FenceStart);
    WriteDoubleElement(element, "FenceLength", slots.FenceLength);
    WriteBoolElement(element, "Locked", slots.Locked);
}

// Once the group is found, each of its fields is assigned, so no value of the set-up before mixes
// with those of the file.
void ReadTimeslots(const TiXmlElement* globals, CTimeslotParams& slots)
{
    const TiXmlElement* element = globals->FirstChildElement("Timeslots");
    if (!element)
        return;
    // A file without the count (or with one the dialog never admits) gets 16.
    slots.NumOfTimeslots = ReadIntElementInRange(element, "NumOfTimeslots", MaxTimeslots, 1, MaxTimeslots);
    // Like the gate length, the width has a default above zero; the excluded parts and the fence
    // default to zero, which means none.
    slots.NominalWidth = ReadDoubleElement(element, "NominalWidth", 1e-5);
    slots.ExcludeFromStart = ReadDoubleElement(element, "ExcludeFromStart", 0.0);
    slots.ExcludeFromEnd = ReadDoubleElement(element, "ExcludeFromEnd", 0.0);
    slots.FenceActive = ReadBoolElement(element, "FenceActive", false);
    slots.FenceStart = ReadDoubleElement(element, "FenceStart", 0.0);
    slots.FenceLength = ReadDoubleElement(element, "FenceLength", 0.0);
    slots.Locked = ReadBoolElement(element, "Locked", false);
}
} // namespace

void WritePulseElement(TiXmlElement* parent, const CPulseMeasParams& pulse)
{
    // A null parent is accepted and nothing is written.
    if (!parent)
        return;
    TiXmlElement* element = AppendElement(parent, "Pulse");
    WriteIntElement(element, "Algorithm", pulse.Algorithm);
    WriteDoubleElement(element, "Distal", pulse.Distal);
    WriteDoubleElement(element, "Mesial", pulse.Mesial);
    WriteDoubleElement(element, "Proximal", pulse.Proximal);
    WriteBoolElement(element, "ThresholdRel", pulse.ThresholdRel);
    WriteBoolElement(element, "EquivalentSamplingMode", pulse.EquivalentSamplingMode);
}

// A null parent and one without a Pulse element are treated alike: the settings passed in stay as
// they are.
void ReadPulseElement(const TiXmlElement* parent, CPulseMeasParams& pulse)
{
    const TiXmlElement* element = parent ? parent->FirstChildElement("Pulse") : nullptr;
    if (!element)
        return;
    // The two constants are the ends of the accepted range, and a number outside it reads as the
    // histogram algorithm. An algorithm added beyond the upper one needs this bound moved, or it
    // would be written but not read back.
    pulse.Algorithm =
        ReadIntElementInRange(element, "Algorithm", CPulseMeasParams::ALGORITHM_HISTOGRAM,
                              CPulseMeasParams::ALGORITHM_HISTOGRAM, CPulseMeasParams::ALGORITHM_INTEGRATION);
    // Each level has its own default: a group that states only a Distal of 90 gives 90, 25 and 1.
    pulse.Distal = ReadDoubleElement(element, "Distal", 81.0);
    pulse.Mesial = ReadDoubleElement(element, "Mesial", 25.0);
    pulse.Proximal = ReadDoubleElement(element, "Proximal", 1.0);
    pulse.ThresholdRel = ReadBoolElement(element, "ThresholdRel", false);
    // Defaults to true, unlike the other flags read here, so a group without this element turns
    // the mode on.
    pulse.EquivalentSamplingMode = ReadBoolElement(element, "EquivalentSamplingMode", true);
}

void WriteGlobalsElement(TiXmlElement* globals, const CGlobalConfig& config)
{
    if (!globals)
        return;
    for (int gate = 0; gate < CGlobalConfig::GATE_COUNT; ++gate)
        WriteGate(globals, gate, config.m_gateParams[gate]);
    WriteTimeslots(globals, config.m_timeslotParams);
    WritePulseElement(globals, config.m_pulseMeasParams);
}

void ReadGlobalsElement(const TiXmlElement* globals, CGlobalConfig& config)
{
    if (!globals)
        return;
    // GATE_COUNT decides which names are looked up; gate elements with higher numbers are ignored.
    for (int gate = 0; gate < CGlobalConfig::GATE_COUNT; ++gate)
        ReadGate(globals, gate, config.m_gateParams[gate]);
    ReadTimeslots(globals, config.m_timeslotParams);
    ReadPulseElement(globals, config.m_pulseMeasParams);
}
