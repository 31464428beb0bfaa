// The trace window's scale fields in the layout checks.
#pragma once

#include "UITraceFrame.h"

#include <string>

namespace HvTest
{
// Once realised, the toolkit reports for the scale fields of the trace
// window's control panel a preferred height that grows with the height
// they were given (27 -> 41 -> 47 here), while it draws their text whole at
// 27: their height cannot be judged against it. That their values show
// whole is still checked.
inline bool IsTraceScaleFieldHeight(const std::string& problem)
{
    for (int id : {CUITraceFrame::ID_REF_POWER_TEXT, CUITraceFrame::ID_POWER_PER_DIV_TEXT,
                   CUITraceFrame::ID_REF_TIME_TEXT, CUITraceFrame::ID_TIME_PER_DIV_TEXT})
        if (problem.rfind("wxTextCtrl #" + std::to_string(id) + ": cut: height", 0) == 0)
            return true;
    return false;
}
} // namespace HvTest
