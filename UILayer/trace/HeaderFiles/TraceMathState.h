// The math state of a trace window, worked out from its math records: it
// decides whether the window shows power or an SWR on its Y axis.
#pragma once

#include "TraceEntities.h"

enum ETraceMathState
{
    TRACE_MATH_NONE = 0,  // no math channel selected and viewed
    TRACE_MATH_SHOWN = 1, // one is
    TRACE_MATH_SWR = 2    // one of them computes an SWR
};

// The state of the four math records: a record counts when it is selected
// and viewed; its operation code (what the data thread computes) decides SWR.
int TraceMathState(const CUITraceMathDlgEntity (&maths)[TraceFeedCount]);
