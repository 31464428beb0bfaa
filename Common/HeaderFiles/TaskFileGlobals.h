// The "Globals" element of a task file: the four gates ("Gate1" to "Gate4",
// each with "GateConfigs" and "FenceConfigs"), the time-slot frame
// ("Timeslots") and the pulse measurement settings ("Pulse"), from and into
// the global configuration.
//
// Reading leaves a part whose element is missing as it is; a part that is
// there takes every field, from its element or the read default.
#pragma once

class CGlobalConfig;
class CPulseMeasParams;
class TiXmlElement;

void WriteGlobalsElement(TiXmlElement* globals, const CGlobalConfig& config);
void ReadGlobalsElement(const TiXmlElement* globals, CGlobalConfig& config);

// Appends "Pulse" with the pulse settings.
void WritePulseElement(TiXmlElement* parent, const CPulseMeasParams& pulse);
// Reads the parent's "Pulse" child; without one the settings stay.
void ReadPulseElement(const TiXmlElement* parent, CPulseMeasParams& pulse);
