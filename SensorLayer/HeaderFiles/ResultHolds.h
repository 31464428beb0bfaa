// The result holds of one data channel (see
// CLLChannelManager::SendHoldingResults): settings sent while the channel
// runs whose results it keeps back until its sensor has taken them.
//
// A hold belongs to the data channel that was running when its setting was
// sent, and to nothing else: it ends when the completion of its command
// comes back (also when the command was dropped unsent: the dropped
// completion is answered), at its deadline, or with the data channel. The
// channel resumes when its last hold has ended; the notices its holds carry
// go out then.
//
// GUI thread only; the channel manager keeps it in the data channel's
// record, under the data-channel mutex.
#pragma once

#include <wx/event.h>
#include <wx/weakref.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

class CResultHolds
{
public:
    using Clock = std::chrono::steady_clock;

    // Begins hold `id` with its deadline; `notice`, when given, is copied and
    // handed out once the channel resumes.
    void Begin(int id, Clock::time_point deadline, const wxEvent* notice);
    // Ends hold `id`; false when the channel has no such hold.
    bool End(int id);
    bool IsEmpty() const { return m_holds.empty(); }
    // The holds whose deadline has come by `now`.
    std::vector<int> Expired(Clock::time_point now) const;
    // The earliest deadline; Clock::time_point::max() without a hold.
    Clock::time_point NextDeadline() const;

    // The notices of the holds ended since the channel last resumed, each
    // with the handler it goes to (null once that handler is gone).
    using Notices = std::vector<std::pair<wxWeakRef<wxEvtHandler>, std::unique_ptr<wxEvent>>>;
    Notices TakeNotices();

private:
    struct SHold
    {
        int Id = 0;
        Clock::time_point Deadline;
    };
    std::vector<SHold> m_holds;
    Notices m_notices;
};
