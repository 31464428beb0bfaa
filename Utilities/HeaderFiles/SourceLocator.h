// Finds the function, source file and line of code addresses in the
// debugging information of the modules that hold them, with the binutils'
// addr2line (one run per module, no shell). Used by the crash log for frames
// the toolkit's stack walker could not place.
#pragma once

#include "CrashLog.h"

#include <vector>

// Fills function, file and line of every frame without a file whose module
// has debugging information for its address; leaves the others as they are.
void LookUpSourceLocations(std::vector<CZORStackWalker::SFrameText>& frames);
