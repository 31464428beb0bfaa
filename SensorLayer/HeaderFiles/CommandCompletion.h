// The answer to a sensor command's completion event. A command sent with a
// completion event gets exactly one answer, whether the sensor took it or
// not: a copy of the event, queued to the event handler that is its event
// object. Whoever waits for the answer (a result hold, a zeroing dialog, a
// channel start) so never waits for a command that will not be sent.
#pragma once

class wxEvent;

// `failed`: the command was not sent (its queue was dropped, its sensor is
// no longer bound), not accepted in time, or its sensor reported a failed
// zeroing. A zeroing's answer then carries the failure (MarkZeroingFailed);
// other answers are the event as it was given. Any thread.
void AnswerCommandCompletion(const wxEvent& completion, bool failed);
