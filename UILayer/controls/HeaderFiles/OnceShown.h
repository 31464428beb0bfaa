// Work that waits until a window is first on screen: until then the toolkit
// answers some controls' best sizes with the sizes they were given, and
// gives them their real sizes only when it shows them.
#pragma once

#include <functional>

class wxWindow;

// Runs the work once, at the first idle time the window is on screen; its
// idle handler goes then (or with the window, if that goes first).
void RunOnceShown(wxWindow* window, std::function<void()> work);

// Forgets the best sizes the window's children (all the way down)
// remembered, so that they are asked afresh.
void ForgetBestSizes(wxWindow* window);
