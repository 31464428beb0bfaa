// The lines of a message box no wider than the box may be: a line that is
// too wide is broken between its words, and a word too wide for a line of
// its own (a long path) after one of its path separators, else where it
// must. Every character stays; only line breaks are added, and a line that
// fits is left as it stands.
#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// The width in pixels of a text of one line.
using BoxTextWidth = std::function<int(const wxString&)>;

wxString WrapBoxText(const wxString& text, int maxWidth, const BoxTextWidth& widthOf);

// The widest line a box shown over the window (null: on the first display)
// may have: a share of the display's width, so that the box, with its icon
// and margins, stays well within the screen.
int BoxTextMaxWidth(const wxWindow* over);
