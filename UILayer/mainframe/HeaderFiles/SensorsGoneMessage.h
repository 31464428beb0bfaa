// The texts that tell the user why a measurement stopped at a change of the
// connected sensors: which sensors of the active window were disconnected
// while it measured, that their measurements (and the recording, when one
// ran) stopped, and that the windows keep them for when the sensors are
// connected again; or that a measurement of VISA sensors stopped since
// those are read again.
#pragma once

#include <wx/string.h>

#include <vector>

struct SGoneSensor
{
    // As the channel list describes it ("H&V <type>,<serial>,<connection>").
    wxString Description;
    wxString ChannelName;
};

// One line per sensor, then what stopped; empty when no sensor went.
wxString DescribeSensorsGone(const std::vector<SGoneSensor>& sensors, bool recordingStopped);

// Why a sensor that came or went stopped a measurement of VISA sensors (the
// device merge reads them again), and how to measure again.
wxString DescribeVisaMeasurementStopped(bool recordingStopped);
