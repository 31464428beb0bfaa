// Sizes for the statistics window's dialogs, whose controls sit at fixed
// positions: after the controls took the sizes the toolkit needs, the
// dialog grows to hold them.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxBookCtrlBase;
class wxWindow;

namespace HvZOR
{
// The extent of the window's shown children: the largest right and bottom
// edge among them.
wxSize ContentSize(const wxWindow* window);

// Fits every page of a notebook (FitFixedLayout) and makes the notebook as
// large as its largest page needs.
void FitNotebookPages(wxBookCtrlBase* notebook);

// Runs the fit once, when the window is first on screen: until then the
// toolkit answers a control's best size with the size it was given, so
// what was fitted at construction is fitted again with the real needs.
void FitOnceShown(wxWindow* window, std::function<void()> fit);

// Forgets the best sizes the children of the window remembered.
void ForgetBestSizes(wxWindow* window);
} // namespace HvZOR
