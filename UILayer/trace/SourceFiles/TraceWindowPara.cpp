/*
 * Holds the start values for a trace measurement and one timing event, and maps measurand names to
 * indexes.
 */
#include "TraceWindowPara.h"

#include "MeasWindowEvents.h"

#include <wx/event.h>
#include <wx/window.h>

CTraceWindowPara::CTraceWindowPara() : m_timingEvent(new wxCommandEvent(wxEVT_BUTTON, NOTIFY_FRAME_TRACE_TIME_UPDATE))
{
    Start.TraceTime = 0.01;
    Start.TraceOffsetTime = 0.0;
    Start.TracePoints = 16;
    Start.TraceAveraging = false;
    Start.TraceAverageCount = 4;
    Start.TriggerLevel = 1e-6;
    Start.TriggerDelay = 0.0;
    Start.PulseAnalysis = false;
    Start.TriggerMode = CMeasurementStartConfig::TRACE_TRIGGER_NORMAL;
    Start.TraceCompletionEvent = nullptr;
    m_timingEvent->SetInt(0);
}

CTraceWindowPara::~CTraceWindowPara() = default;

// The int value is 0 from construction until this call sets it to 1, so it tells whether the event
// has been filled in.
void CTraceWindowPara::PrepareTimingEvent(wxEvtHandler* mainWindow, wxWindow* traceWindow)
{
    m_timingEvent->SetEventObject(mainWindow);
    m_timingEvent->SetInt(1);
    m_timingEvent->SetExtraLong(reinterpret_cast<long>(traceWindow));
}

// The match is case-sensitive; other text, even an empty one, counts as average.
int CTraceWindowPara::GetMeasurandIndex(const wxString& measurand)
{
    if (measurand == wxS("Random"))
        return MEASURAND_RANDOM;
    if (measurand == wxS("Peak"))
        return MEASURAND_PEAK;
    return MEASURAND_AVERAGE;
}
