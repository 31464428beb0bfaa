// A fixed set-up for the task-file tests, and the file helpers they share.
#pragma once

#include "ChannelSettings.h"
#include "GlobalFrequencyGuard.h"
#include "TaskFileTestHost.h"

#include <fstream>
#include <iterator>
#include <string>

namespace HvTest
{
// Reads in binary mode so that line endings come back unchanged. A file that cannot be opened
// gives an empty string, just as an empty file does.
inline std::string ReadFileBytes(const wxString& path)
{
    std::ifstream file(path.utf8_str().data(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Replaces what the file held before. The bytes are written by the string's length, so null bytes
// inside it are kept; a failed open or write is not reported to the caller.
inline void WriteFileBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream file(path.utf8_str().data(), std::ios::binary);
    file << bytes;
}

inline std::string FixturePath(const char* name)
{
    return std::string(HVMEVA_SOURCE_DIR) + "/Tests/Common/Fixtures/" + name;
}

// Sensors A (driver) and B (network) connected, C known but not connected;
// changed globals, common frequency, trigger master, measuring flag and
// colours; a trace window and a continuous window, the trace window active.
inline void BuildFixedSetUp(CTaskFileTestHost& host)
{
    CChannelNode* a = host.AddConnectedSensor("KYL-18P", "100001", "A");
    CChannelNode* b = host.AddConnectedSensor("KYL-40C", "200002", "B");
    // AddConnectedSensor takes no connection type, so the network type is set on the node
    // afterwards.
    b->ConnectionType = SENSOR_CONNECTION_VISA_LAN;
    CChannelNode* c = host.AddSensor("KYL-18P", "300003", SENSOR_CONNECTION_VISA_USB);
    c->SetName(wxS("C"));

    a->Settings.RfPath.FrequencyLocal = 1.8e9;
    a->Settings.RfPath.Attenuation.GlobalAtt = 10.5;
    a->Settings.RfPath.Attenuation.AttenuationAllFreqs = true;
    // The ampersand has to be escaped in XML and the spaces must survive, so this path also tests
    // the text handling of a task file.
    a->Settings.RfPath.Attenuation.LocalAttFilePath = wxS("/data/offsets/cable & 10 dB.txt");
    a->Settings.Trigger.TriggerSource = 1;
    a->Settings.Trigger.TriggerLevel = 2.5e-5;
    a->Settings.Trigger.TriggerMaster = true;
    a->Settings.ContinuousAverage.AverageCount = 64;
    a->Settings.ContinuousAverage.AverageRes = 4;
    b->Settings.RfPath.VideoBandwidth = 2;
    b->Settings.RfPath.GammaCorrection.GammaCorrMagnitudeLocal = 0.05;
    b->Settings.BurstAverage.TriggerDropout = 2e-6;
    b->Settings.Statistics.SampWinLen = 0.01;
    c->Settings.AveragingFilter.NormalOrFixed = true;
    c->Settings.EquivalentSamplingMode = false;

    // A reference, so the changes below land in the host's own configuration.
    CGlobalConfig& config = host.config;
    config.m_gateParams[1].GateStart = 2e-6;
    config.m_gateParams[1].GateLength = 5e-5;
    config.m_gateParams[1].FenceActive = true;
    config.m_gateParams[1].FenceStart = 1e-5;
    config.m_gateParams[1].FenceLength = 3e-6;
    config.m_gateParams[3].Locked = true;
    config.m_timeslotParams.NumOfTimeslots = 12;
    config.m_timeslotParams.NominalWidth = 5.77e-4;
    config.m_timeslotParams.ExcludeFromStart = 1e-5;
    config.m_timeslotParams.Locked = true;
    config.m_pulseMeasParams.Algorithm = CPulseMeasParams::ALGORITHM_INTEGRATION;
    config.m_pulseMeasParams.Distal = 90.0;
    config.m_pulseMeasParams.ThresholdRel = true;
    config.SetText(wxS("A"));
    // Static members: they belong to no host and keep these values after the host is gone, so a
    // test that calls this has to restore them if later tests rely on others.
    CFrequencySettings::FrequencyGlobal = 2.4e9;
    CFrequencySettings::FrequencyIsGlobal = false;
    host.measuring = true;

    // Every colour set here, so that the file does not follow the defaults.
    for (int id = 0; id < CColourScheme::COLOUR_COUNT; ++id)
        host.colours[static_cast<size_t>(id)] =
            wxColour(static_cast<unsigned char>(id * 7), static_cast<unsigned char>(250 - id * 5),
                     static_cast<unsigned char>(id * 3));
    // Must follow the loop, which would overwrite both entries. The loop's casts wrap modulo 256,
    // so a large id still gives valid components: id 40 has red 280 - 256 = 24.
    host.colours[ZORCOL_TRC1] = wxColour(10, 20, 30);
    host.colours[ZORCOL_GRID] = *wxBLACK;
    // Sets the first and the last of the 16 slots; those between stay as the host made them.
    host.customColours[0] = wxColour(255, 0, 0);
    host.customColours[15] = wxColour(1, 2, 3);

    host.AddWindow(1, 1, "trace");
    host.AddWindow(4, 2, "continuous");
    // An index into the windows in the order they were added, so the trace window has to be added
    // first.
    host.active = 0;
}
} // namespace HvTest
