// Scroll bars that stay in sight.
#pragma once

class wxWindow;

// The toolkit lays a scrolled window's bars over its content only while the
// pointer moves there; a window whose content may not fit (a control strip
// taller or wider than its window, a table wider than its place) keeps
// them in sight instead, so that what lies beyond its edge is seen to be
// there. The bars then take their room from the window's client area.
void KeepScrollBarsInSight(wxWindow* scrolled);
