// Answers the modal dialog that opens while it lives (a dialog of the
// program or the toolkit's native box), as its Cancel or a window manager's
// close would, once the case's condition holds or 5 s after it opened. The
// condition is asked every 10 ms while the dialog is open, first at once
// after it opened: a case may act on the open dialog there, and note what
// it sees. GUI thread only.
#pragma once

#include "ModalDialogTracker.h"

#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <utility>

namespace HvTest
{
class CDialogAnsweredWhen : public wxTimer
{
public:
    explicit CDialogAnsweredWhen(std::function<bool()> answerNow) : m_answerNow(std::move(answerNow)) { Start(10); }

    bool DialogSeen() const { return m_seen; }

private:
    void Notify() override
    {
        if (!m_tracker.HasOpenDialog())
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!m_seen)
            m_opened = now;
        m_seen = true;
        if (m_answerNow() || now - m_opened > std::chrono::seconds(5))
        {
            Stop();
            m_tracker.EndInnermostDialog();
        }
    }

    std::function<bool()> m_answerNow;
    CModalDialogTracker m_tracker;
    bool m_seen = false;
    std::chrono::steady_clock::time_point m_opened;
};
} // namespace HvTest
