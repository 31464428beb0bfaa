// Watches every dialog from its first paint on and tells which of them the
// screen showed at more than one place or size: a dialog is drawn where it
// stays, not drawn first and then moved or resized. Each showing counts on
// its own (a dialog hidden and shown again is watched anew). What the
// server reports for the dialog's outermost window (a window manager's
// frame, or the dialog itself) is compared, so a move the toolkit asked for
// and took back before a frame was drawn counts too. A dialog is also first
// painted at the size it was mapped with: the window system puts it on
// screen at the toolkit's size at the show (filled with its colour until it
// is drawn), so one the toolkit resized before its first paint was on
// screen at two sizes, however quickly the paint came. GUI thread only; live
// for as long as the test opens dialogs.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/gdicmn.h>

#include <map>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace HvTest
{
class CFirstPaintPlaces : public wxEventFilter
{
public:
    // framesToo: the other top-level windows that have an owner too (the
    // recorder, which opens over its owner as a dialog does).
    explicit CFirstPaintPlaces(bool framesToo = false);
    ~CFirstPaintPlaces() override;
    CFirstPaintPlaces(const CFirstPaintPlaces&) = delete;
    CFirstPaintPlaces& operator=(const CFirstPaintPlaces&) = delete;

    int FilterEvent(wxEvent& event) override;

    // Every move or size change of a watched dialog on the server since its
    // first paint, described; empty when each stood still. Call it once the
    // display settled after the openings. The dialogs painted so far are
    // watched no longer: what they do later (a new title widens one) is not
    // their opening.
    std::vector<std::string> TakeMovesAfterFirstPaint();

private:
    struct SWatched
    {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    void WatchFirstPaint(wxWindow* dialog);
    void ReadServerEvents();

    bool IsWatchedKind(const wxWindow* top) const;

    bool m_framesToo = false;
    Display* m_display = nullptr;
    // The client size of each dialog shown and not yet painted, as it was
    // mapped.
    std::map<const wxWindow*, wxSize> m_mappedSizes;
    // The dialogs painted since they were last shown.
    std::map<const wxWindow*, unsigned long> m_paintedDialogs;
    // By the X id of a painted dialog's outermost window.
    std::map<unsigned long, SWatched> m_watched;
    std::vector<std::string> m_moves;
};
} // namespace HvTest
