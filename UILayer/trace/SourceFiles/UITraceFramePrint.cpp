// The trace window's printout: the diagram with the window's settings and
// results on one page, shown in the report preview.
#include "UITraceFrame.h"

void CUITraceFrame::OnPrint(wxCommandEvent&)
{
}
