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

namespace HvTest
{
// Our VISA library, through the program's own loading path.
inline void UseOurVisaLibrary()
{
    const std::string library(GetVisaLibraryCandidates().back().utf8_str());
    setenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE, library.c_str(), 1);
}

// The sensor as the one VISA sensor in use (in the installed configuration
// store).
inline void ListVisaSensor(const CHvKylSimProcess& sensor)
{
    wxArrayString resources;
    resources.Add(wxString::FromUTF8(sensor.Resource()));
    WriteVisaResources({true}, resources);
}

// After the main window closed: the VISA sensor list and the library choice
// go, and the sensor ends.
inline void EndVisaBench(CHvKylSimProcess& sensor)
{
    VisaSensorList::DestroyInstance();
    unsetenv(VISA_LIBRARY_ENVIRONMENT_VARIABLE);
    sensor.Stop();
}
} // namespace HvTest
