// The first frame of a window that starts with nothing to show holds its
// first results. A window switched to for the first time in a measurement
// (a task just opened, a window opened meanwhile, one left before the
// measurement was started) has no last results that could stand until its
// sensors' next ones: drawn at its start, it stood with "---" and empty
// diagrams, and its read-outs filled one by one as each sensor's first
// result came. The main window's drawing is therefore held from the start
// until every source the start began has delivered, and the window is
// drawn once, with its results. A source that does not deliver (a sensor
// in error, an average that takes long) holds it no longer than MaxWait.
//
// The window notes from each start on which of its sources (measurements,
// traces: bits 0..31) delivered: Restart before the start's channels
// start, NoteResult once a result is in the window's display. Hold, after
// the start, holds the drawing while a source it names has not delivered.
// Whether they all have is decided on the GUI thread: a source's first
// result asks it to look, so no result can slip past a hold taken at the
// same moment. GUI thread, but for NoteResult.
#pragma once

#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <memory>

class CDrawingHold;
class wxWindow;

class CFirstResultsHold : private wxTimer
{
public:
    static constexpr std::chrono::milliseconds MaxWait{100};
    // The longest a hold waits: MaxWait, unless set otherwise (a test on a
    // slow machine, where results take longer, waits longer). Returns the
    // wait before. GUI thread.
    static std::chrono::milliseconds SetMaxWait(std::chrono::milliseconds wait);

    // owner: the window whose top-level window's drawing is held and on
    // whose GUI thread the hold ends; it outlives the hold.
    explicit CFirstResultsHold(wxWindow& owner);
    ~CFirstResultsHold() override;
    CFirstResultsHold(const CFirstResultsHold&) = delete;
    CFirstResultsHold& operator=(const CFirstResultsHold&) = delete;

    // A start begins: no source has delivered; a hold still on ends.
    void Restart();
    // Any thread: a result of the source is in the window's display.
    void NoteResult(int source);
    // The drawing is held until each of the sources has delivered since the
    // start, or the longest wait has passed; not at all when they have
    // delivered already or none is named.
    void Hold(unsigned sources);
    // The window is drawn as it stands (a stop, the window left or closed).
    void End();
    bool IsHolding() const { return m_drawingHold != nullptr; }

private:
    void Notify() override { End(); }
    bool HaveDelivered(unsigned sources) const { return (m_delivered.load() & sources) == sources; }
    // A source delivered its first result: the hold ends when it was the
    // last one awaited.
    void OnDelivered();

    wxWindow& m_owner;
    std::unique_ptr<CDrawingHold> m_drawingHold;
    unsigned m_awaited = 0;
    std::atomic<unsigned> m_delivered{0};
};
