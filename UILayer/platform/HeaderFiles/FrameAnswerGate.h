// When the window manager may be asked about the frame it puts around a kind
// of dialog (DialogFrame.h). Asking blocks the GUI thread until the manager
// answers or the wait is over; a display without a live manager, or one that
// did not answer in time, is asked again only after a pause, so that a
// manager that is slow once (or starts later) is used again, and one that is
// gone costs no wait at every dialog. GUI thread only.
#pragma once

#include <chrono>

class CFrameAnswerGate
{
public:
    using Clock = std::chrono::steady_clock;
    // The pause after a failed ask.
    static constexpr std::chrono::seconds ASK_AGAIN_AFTER{5};

    bool MayAsk(Clock::time_point now) const;
    // No live manager, or no answer in time.
    void Failed(Clock::time_point now);
    void Answered();

private:
    Clock::time_point m_quietUntil;
};
