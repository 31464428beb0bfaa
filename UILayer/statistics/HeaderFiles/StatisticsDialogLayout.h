// Sizes for the statistics window's dialogs, whose controls sit at fixed
// positions: after the controls took the sizes the toolkit needs, the
// dialog grows to hold them (the shared fixed-layout fit).
#pragma once

#include "FixedLayoutFit.h"
#include "OnceShown.h"

#include <utility>

namespace HvZOR
{
using ::ContentSize;
using ::FitNotebookPages;
using ::ForgetBestSizes;

// Runs the fit once, when the window is first on screen: what was fitted at
// construction is fitted again with the controls' real needs.
inline void FitOnceShown(wxWindow* window, std::function<void()> fit) { RunOnceShown(window, std::move(fit)); }
} // namespace HvZOR
