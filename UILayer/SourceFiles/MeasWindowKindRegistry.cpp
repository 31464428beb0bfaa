// The one place where the program's measurement-window kinds are made known
// to the main window's factory: one line per kind.
#include "MeasWindowFactory.h"

#include "MeasWindowKinds.h"
#include "UIContinuousNumericalFrame.h"
#include "UIStatisticalFrame.h"
#include "UITimeSlotFrame.h"
#include "UITraceFrame.h"

void RegisterMeasWindowKinds(CMeasWindowFactory& factory)
{
    factory.Register(MEAS_WINDOW_TRACE, &CUITraceFrame::Create);
    factory.Register(MEAS_WINDOW_CONTINUOUS, &CUIContinuousNumericalFrame::Create);
    factory.Register(MEAS_WINDOW_BURST, &CUIContinuousNumericalFrame::Create);
    factory.Register(MEAS_WINDOW_GATED, &CUIContinuousNumericalFrame::Create);
    factory.Register(MEAS_WINDOW_TIMESLOT, &CreateTimeSlotWindow);
    factory.Register(MEAS_WINDOW_STATISTICS, &HvZOR::CreateStatisticalWindow);
}
