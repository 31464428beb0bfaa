// The sensor's XML description of its parameters (the answer to
// "SYST:PAR?"), written from its family's table: one "command" per supported
// (group, number) with its value kind, limits and choices.
#pragma once

#include "SensorModel/SensorFamily.h"

#include <string>

namespace HvKylSim
{
std::string DescribeParameters(const HvSim::FamilyTable& family);
} // namespace HvKylSim
