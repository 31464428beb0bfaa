// For the suites that try something in every kind of measurement window, one
// window at a time.
#pragma once

#include "../numerical/NumericalWindowFixture.h"

#include "MeasWindowKinds.h"

namespace HvTest
{
// Every kind of measurement window, in the order the suites walk them.
constexpr unsigned EveryMeasWindowKind[] = {MEAS_WINDOW_TRACE, MEAS_WINDOW_STATISTICS, MEAS_WINDOW_CONTINUOUS,
                                            MEAS_WINDOW_GATED, MEAS_WINDOW_BURST,      MEAS_WINDOW_TIMESLOT};

class COneWindowAtATimeTest : public CNumericalWindowTest
{
protected:
    // One window at a time (the main window opens at most four), the active
    // one: the window opened before is closed first.
    bool OpenAlone(unsigned kind)
    {
        if (m_alone)
            m_frame->CloseMeasWindow(m_alone, wxString(), true);
        CMeasWindowData* record = m_frame->NewMeasurementFrame(kind);
        DispatchPendingEvents();
        m_alone = record ? record->GetWindow() : nullptr;
        return m_alone && Activate(m_alone);
    }

    IMeasWindow* m_alone = nullptr;
};
} // namespace HvTest
