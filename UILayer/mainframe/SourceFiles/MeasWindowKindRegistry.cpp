// The one place where the program's measurement-window kinds are made known
// to the main window: its factory (one line per kind) and its task files
// (one block handler per window group).
#include "MeasWindowFactory.h"

#include "ContAvgTaskFilePara.h"
#include "MeasWindow.h"
#include "MeasWindowKinds.h"
#include "TaskWindowBlocks.h"
#include "TraceTaskFilePara.h"
#include "UIContinuousNumericalFrame.h"
#include "UIMainFrame.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceFrame.h"

#include <memory>

void RegisterMeasWindowKinds(CMeasWindowFactory& factory)
{
    factory.Register(MEAS_WINDOW_TRACE, &CUITraceFrame::Create);
    factory.Register(MEAS_WINDOW_CONTINUOUS, &CUIContinuousNumericalFrame::Create);
    factory.Register(MEAS_WINDOW_BURST, &CUIContinuousNumericalFrame::Create);
    factory.Register(MEAS_WINDOW_GATED, &CUIContinuousNumericalFrame::Create);
    factory.Register(MEAS_WINDOW_TIMESLOT, &CreateTimeSlotWindow);
    factory.Register(MEAS_WINDOW_STATISTICS, &HvZOR::CreateStatisticalWindow);
}

void RegisterMeasWindowTaskBlocks(CUIMainFrame& frame)
{
    frame.GetTaskWindowBlocks().Register(MEAS_WINDOW_GROUP_OTHER, std::make_unique<CContAvgTaskFilePara>(frame));
    RegisterTraceTaskBlocks(frame);
}
