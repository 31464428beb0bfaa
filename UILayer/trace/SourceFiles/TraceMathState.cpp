#include "TraceMathState.h"

int TraceMathState(const CUITraceMathDlgEntity (&maths)[TraceFeedCount])
{
    int state = TRACE_MATH_NONE;
    for (const CUITraceMathDlgEntity& math : maths)
    {
        if (!math.Enabled || !math.View)
            continue;
        if (math.OperationCode == CUIBaseMathDlgEntity::OPERATION_SWR)
            return TRACE_MATH_SWR;
        state = TRACE_MATH_SHOWN;
    }
    return state;
}
