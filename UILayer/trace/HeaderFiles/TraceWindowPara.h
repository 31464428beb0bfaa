// The trace window's acquisition record: what the window hands the channel
// manager with every trace start. The sensor-side fields live in the channel
// manager's own start record, so there is one set of them; beside it the
// record keeps the count of timing answers still awaited and the measurand
// of the trace being started.
//
// The record owns the timing notification (NOTIFY_FRAME_TRACE_TIME_UPDATE)
// that travels with an awaited offset time to the sensor layer and comes back
// through the main window. GUI thread only.
#pragma once

#include "MeasurementStartConfig.h"

#include <wx/string.h>

#include <memory>

class wxCommandEvent;
class wxEvtHandler;
class wxWindow;

class CTraceWindowPara
{
public:
    // Measurands of a trace start.
    enum EMeasurand
    {
        MEASURAND_AVERAGE = 0,
        MEASURAND_RANDOM = 1,
        MEASURAND_PEAK = 2
    };

    // Trace time 0.01 s, offset 0, 16 points, averaging off with count 4,
    // trigger level 1e-6 W, delay 0, no pulse analysis, trigger mode Normal;
    // the timing event with id NOTIFY_FRAME_TRACE_TIME_UPDATE and integer 0.
    CTraceWindowPara();
    ~CTraceWindowPara();

    CTraceWindowPara(const CTraceWindowPara&) = delete;
    CTraceWindowPara& operator=(const CTraceWindowPara&) = delete;

    // The timing event goes to the main window, names the window in its
    // extra long value and carries 1 (an answer is awaited).
    void PrepareTimingEvent(wxEvtHandler* mainWindow, wxWindow* traceWindow);
    wxCommandEvent* GetTimingEvent() const { return m_timingEvent.get(); }

    // "Random" 1, "Peak" 2, anything else 0.
    static int GetMeasurandIndex(const wxString& measurand);

    // The record StartChannel reads.
    CMeasurementStartConfig Start;
    // Timing answers still awaited.
    int PendingTimingUpdates = 0;
    int Measurand = MEASURAND_AVERAGE;

private:
    std::unique_ptr<wxCommandEvent> m_timingEvent;
};
