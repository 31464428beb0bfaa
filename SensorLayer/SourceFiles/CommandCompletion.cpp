/*
 * Sends a clone of the completion event to the handler stored as its event object; only a zeroing
 * event can carry the failure.
 */
#include "CommandCompletion.h"

#include "SensorZeroingEvent.h"

#include <wx/event.h>

void AnswerCommandCompletion(const wxEvent& completion, bool failed)
{
    wxEvtHandler* target = wxDynamicCast(completion.GetEventObject(), wxEvtHandler);
    if (!target)
        return;
    wxEvent* answer = completion.Clone();
    if (failed && completion.GetEventType() == EVT_SENSOR_ZEROING)
        MarkZeroingFailed(*answer);
    target->QueueEvent(answer);
}
