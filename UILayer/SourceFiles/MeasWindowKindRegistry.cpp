// The one place where the program's measurement-window kinds are made known
// to the main window's factory: one line per kind.
#include "MeasWindowFactory.h"
#include "UITimeSlotFrame.h"

void RegisterMeasWindowKinds(CMeasWindowFactory& factory)
{
    // The window kinds register here as they are added, e.g.
    //   factory.Register(MEAS_WINDOW_CONTINUOUS, &CreateContinuousNumericalWindow);
    factory.Register(MEAS_WINDOW_TIMESLOT, &CreateTimeSlotWindow);
}
