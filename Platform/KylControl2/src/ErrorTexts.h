#pragma once

#include "KylControl2.h"

#include <string>

namespace KylSim
{
// Text of a status or sensor error code; unknown codes get a generic text.
std::string ErrorText(KylStatus code);
} // namespace KylSim
