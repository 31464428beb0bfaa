// The bench of the end-to-end tests with LAN sensors: the program's VISA
// layer loads our VISA library, and its VISA sensor list names a simulated
// LAN sensor (hvkylsim). Set up before the main window is built, taken down
// after it closed.
#pragma once

#include "HvKylSimProcess.h"
#include "VisaLibrary.h"
#include "VisaSensorList.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace HvTest
{
// Our VISA library, through the program's own loading path.
inline void UseOurVisaLibrary()
{
    const std::string library(GetVisaLibraryCandidates().back().utf8_str());
    setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, library.c_str(), 1);
}

// The sensors as the VISA sensors in use, in this order (in the installed
// configuration store).
template <typename Sensors> void ListVisaSensors(const Sensors& sensors)
{
    wxArrayString resources;
    for (const auto& sensor : sensors)
        resources.Add(wxString::FromUTF8(sensor->Resource()));
    WriteVisaResources(std::vector<bool>(resources.size(), true), resources);
}

// The sensor as the one VISA sensor in use.
inline void ListVisaSensor(const CHvKylSimProcess& sensor)
{
    ListVisaSensors(std::vector<const CHvKylSimProcess*>{&sensor});
}

// After the main window closed: the VISA sensor list and the library choice
// go.
inline void EndVisaBench()
{
    VisaSensorList::DestroyInstance();
    unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
}

// The same, and the sensor ends.
inline void EndVisaBench(CHvKylSimProcess& sensor)
{
    EndVisaBench();
    sensor.Stop();
}
} // namespace HvTest
