// The start of a window switched to while the measurement runs, once the
// sensors of the window left have drained. A stop lets a sensor's last
// results arrive and drops them (DrainTime after the stop) before anything
// may start the sensor again; slept on the GUI thread between the switch
// and the new window's first frame, that wait was most of what the user
// waited for. Now the windows left stop under a deferral of their drains,
// the window switched to is drawn as the active one meanwhile (or, with
// nothing to show yet, laid out unseen, the main window's drawing held),
// and its start comes when the drain is over.
//
// What ends the measurement or the windows ends the deferral itself (End:
// Stop, Close Task, the program's close; StartNow: a task load), so that
// nothing depends on the state the program happens to be in when the timer
// fires. A start never runs for a window destroyed meanwhile: the deferral
// holds a weak reference to it. GUI thread only.
#pragma once

#include "LLChannelManager.h"

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <memory>

class CDrawingHold;

class CStartAfterDrain : private wxTimer
{
public:
    // Out of line: the drawing hold is complete only there.
    CStartAfterDrain();
    // Ends a deferral still held (see End).
    ~CStartAfterDrain() override;

    CStartAfterDrain(const CStartAfterDrain&) = delete;
    CStartAfterDrain& operator=(const CStartAfterDrain&) = delete;

    // The stops that follow wait for none of their sensors' last results.
    // A deferral held already (a switch within the drain of the one before)
    // is kept.
    void HoldDrains(CLLChannelManager* manager);
    // Whether sensors stopped under the deferral still drain.
    bool IsDraining() const;
    // Whether a start waits for the drain's end.
    bool IsStartWaiting() const { return IsRunning() && m_start != nullptr; }
    // After the stops. While sensors still drain, start runs when their
    // drain is over, in place of a start that was waiting (its switch was
    // overtaken by this one), unless the window has been destroyed by then.
    // Otherwise the deferral ends at once and start does not run.
    // holdDrawing: the drawing of the window's top-level window is held
    // until then (it is held no longer once the deferral ends, however).
    void StartWhenDrained(wxWindow& window, std::function<void()> start, bool holdDrawing = false);
    // After stops that no start follows: the deferral ends when the drain
    // is over (at once when nothing drains), and a waiting start is dropped.
    void EndWhenDrained();
    // Ends the deferral now, the drains finished (waiting what remains of
    // them) and a waiting start dropped.
    void End();
    // Ends the deferral now as its timer would: the drains finished
    // (waiting what remains of them), then a waiting start runs at once.
    void StartNow();

private:
    // The drain is over: the deferral ends (dropping the sensors' last
    // results), then the window starts.
    void Notify() override { StartNow(); }
    void NotifyAtDrainEnd();

    CLLChannelManager* m_manager = nullptr;
    std::unique_ptr<CLLChannelManager::CDeferredDrains> m_drains;
    std::function<void()> m_start;
    wxWeakRef<wxWindow> m_window;
    std::unique_ptr<CDrawingHold> m_drawingHold;
};
