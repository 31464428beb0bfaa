#include "TraceEntities.h"

void CUITraceMathDlgEntity::SetStoredOperation(int code)
{
    OperationCode = code;
    if (code == OPERATION_RATIO || code == OPERATION_DIFF || code == OPERATION_SWR)
        Operation = code;
}
