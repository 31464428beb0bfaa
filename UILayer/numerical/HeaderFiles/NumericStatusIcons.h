// The six status icons of the numerical result panels (trigger waiting,
// S-parameter correction, error, warning, offset, duty cycle), drawn in code
// and kept as PNG data at 16, 32 and 48 pixels.
#pragma once

#include <vector>

enum ENumericStatusIcon
{
    NUMERIC_ICON_TRIGGER = 0,
    NUMERIC_ICON_SPARAM,
    NUMERIC_ICON_ERROR,
    NUMERIC_ICON_WARNING,
    NUMERIC_ICON_OFFSET,
    NUMERIC_ICON_DUTY_CYCLE,
    NUMERIC_ICON_COUNT
};

// PNG bytes of the icon at rank 0 (16 px), 1 (32 px) or 2 (48 px); built on
// first use (GUI thread).
const std::vector<unsigned char>& GetNumericStatusIconPng(int icon, int rank);
