// The main window's first appearance, once the start has built its windows.
// Shown at once after the splash, the window stood on screen with its area
// unpainted while the first device scan and the start-up task built the
// measurement windows (a quarter of a second for four): a window manager
// without a compositor puts a window up before its first frame is drawn.
// Kept hidden until that work is done, it goes up with its windows in its
// first frame. A start that takes longer (sensors on the network that answer
// slowly) shows it when the longest wait is over, as before; a message box
// or a dialog that opens meanwhile shows it first, since the box belongs in
// front of it. A window the user reads while the program goes on (a
// sensor's message) waits for the start's end and then goes up in front of
// the main window: put up before, it stood behind the main window, which
// went up later or was raised as the start's windows took the keyboard. One
// window at a time waits so. GUI thread only.
#pragma once

#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <chrono>
#include <vector>

class wxTopLevelWindow;

class CShowWhenStarted : private wxTimer, private wxModalDialogHook
{
public:
    explicit CShowWhenStarted(wxTopLevelWindow& window) : m_window(window) {}
    ~CShowWhenStarted() override;

    CShowWhenStarted(const CShowWhenStarted&) = delete;
    CShowWhenStarted& operator=(const CShowWhenStarted&) = delete;

    // The window stays hidden until ShowNow, a box or dialog, or the end of
    // the longest wait, whichever comes first.
    void Begin(std::chrono::milliseconds longestWait);
    // Shows the window if it still waits for its first appearance.
    void ShowNow();
    // The start is over: shows the window if it still waits, then the
    // message windows held back meanwhile, in front of it.
    void Finish();
    bool IsWaiting() const { return m_waiting; }

private:
    void Notify() override { ShowNow(); }
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
    // Before a message box picks the window it opens over.
    static void ShowWaitingWindow();
    // Before a message window shows: held until the start is over.
    static bool HoldUntilStarted(wxWindow& window);
    void EndWait();

    wxTopLevelWindow& m_window;
    std::vector<wxWeakRef<wxWindow>> m_held;
    bool m_waiting = false;
    bool m_hooked = false;
};
