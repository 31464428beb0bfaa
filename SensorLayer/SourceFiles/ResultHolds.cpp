/*
 * Keeps a list of holds, each an id with a deadline, and copies of the notices given with them.
 * Expired only reports overdue ids; a hold stays listed until End removes it. Nothing here locks.
 */
#include "ResultHolds.h"

#include <algorithm>

void CResultHolds::Begin(int id, Clock::time_point deadline, const wxEvent* notice)
{
    m_holds.push_back({id, deadline});
    // The copy outlives the caller's event; the target is null when the event object is no
    // wxEvtHandler.
    if (notice)
        m_notices.emplace_back(wxDynamicCast(notice->GetEventObject(), wxEvtHandler),
                               std::unique_ptr<wxEvent>(notice->Clone()));
}

bool CResultHolds::End(int id)
{
    const auto hold =
        std::find_if(m_holds.begin(), m_holds.end(), [id](const SHold& each) { return each.Id == id; });
    if (hold == m_holds.end())
        return false;
    // With duplicate ids, one End removes only the earliest hold.
    m_holds.erase(hold);
    return true;
}

std::vector<int> CResultHolds::Expired(Clock::time_point now) const
{
    std::vector<int> expired;
    for (const SHold& hold : m_holds)
        if (hold.Deadline <= now)
            expired.push_back(hold.Id);
    return expired;
}

CResultHolds::Clock::time_point CResultHolds::NextDeadline() const
{
    // Without holds, the result is time_point::max().
    Clock::time_point next = Clock::time_point::max();
    for (const SHold& hold : m_holds)
        next = std::min(next, hold.Deadline);
    return next;
}

CResultHolds::Notices CResultHolds::TakeNotices()
{
    Notices notices;
    notices.swap(m_notices);
    return notices;
}
