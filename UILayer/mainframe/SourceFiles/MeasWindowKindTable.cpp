// Names, ids and sizes of the measurement-window kinds, and the events the
// measurement windows share.
#include "MeasWindow.h"
#include "MeasWindowEvents.h"

const wxChar* const PENDING_TITLE_SUFFIX = wxS(" (pending)");
const wxChar* const CLOSE_ALL_REASON = wxS("CLOSEALL");

const wxEventTypeTag<wxCommandEvent> EVT_START_ACQUISITION(6569);
const wxEventTypeTag<wxCommandEvent> EVT_TEXT_FOR_ACTIVE_WINDOW(6579);

wxString MeasWindowKindName(int kind)
{
    switch (kind)
    {
    case MEAS_WINDOW_TRACE:
        return wxS("Trace Window");
    case MEAS_WINDOW_CONTINUOUS:
        return wxS("Continuous Window");
    case MEAS_WINDOW_BURST:
        return wxS("Burst Average Window");
    case MEAS_WINDOW_GATED:
        return wxS("Gated Window");
    case MEAS_WINDOW_TIMESLOT:
        return wxS("Timeslot Window");
    case MEAS_WINDOW_STATISTICS:
        return wxS("Statistics Window");
    default:
        return wxS("None");
    }
}

int MeasWindowIdOfKind(int kind)
{
    if (kind == MEAS_WINDOW_TRACE)
        return MEAS_WINDOW_ID_TRACE;
    if (kind >= MEAS_WINDOW_CONTINUOUS && kind <= MEAS_WINDOW_STATISTICS)
        return MEAS_WINDOW_ID_NUMERIC;
    return -1;
}

int MeasWindowGroupOfKind(int kind)
{
    if (kind == MEAS_WINDOW_TRACE)
        return MEAS_WINDOW_GROUP_TRACE;
    if (kind >= MEAS_WINDOW_CONTINUOUS && kind <= MEAS_WINDOW_STATISTICS)
        return MEAS_WINDOW_GROUP_OTHER;
    return 0;
}

wxSize MeasWindowInitialSize(int kind)
{
    if (kind == MEAS_WINDOW_TRACE || kind == MEAS_WINDOW_STATISTICS)
        return wxSize(720, 550);
    return wxSize(745, 635);
}
