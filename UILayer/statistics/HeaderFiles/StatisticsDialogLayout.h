// Sizes for the statistics window's dialogs, whose controls sit at fixed
// positions: after the controls took the sizes the toolkit needs, the
// dialog grows to hold them (the shared fixed-layout fit).
#pragma once

#include "FixedLayoutFit.h"

namespace HvZOR
{
using ::ContentSize;
using ::FitNotebookPages;
} // namespace HvZOR
