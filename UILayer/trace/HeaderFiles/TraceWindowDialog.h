// What the trace window asks of each of its configuration dialogs when it
// lets them go: after DetachWindow a dialog no longer touches the window,
// its records or its display, whenever the toolkit gets round to destroying
// it (a top-level window is destroyed only once the event loop is idle).
#pragma once

class ITraceWindowDialog
{
public:
    virtual ~ITraceWindowDialog() = default;
    virtual void DetachWindow() = 0;
};
