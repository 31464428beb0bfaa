// Scroll bars that stay in sight.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The toolkit lays a scrolled window's bars over its content only while the
// pointer moves there; a window whose content may not fit (a control strip
// taller or wider than its window, a table wider than its place) keeps
// them in sight instead, so that what lies beyond its edge is seen to be
// there. The bars then take their room from the window's client area.
void KeepScrollBarsInSight(wxWindow* scrolled);

// The least size such a window can be laid out at: both bars with their
// buttons whole. Smaller, the toolkit complains at each layout. 0 x 0 for
// a window without scroll bars of the toolkit's.
wxSize ScrollBarsLeastSize(wxWindow* scrolled);
