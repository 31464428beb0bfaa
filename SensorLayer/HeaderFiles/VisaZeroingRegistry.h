// Which VISA sessions have a zeroing running. A zeroing is marked under the
// session's lock (VisaSessionLock.h) together with the command that starts
// it, and unmarked when the thread that watches it has read the outcome: a
// thread that holds the session's lock sees either no zeroing or one that
// has begun. The device merge leaves such a sensor alone, since a reset
// would abort the zeroing and an error query would take its outcome.
#pragma once

#include <cstdint>

class CVisaZeroingMark
{
public:
    explicit CVisaZeroingMark(uint32_t session);
    ~CVisaZeroingMark();

    CVisaZeroingMark(const CVisaZeroingMark&) = delete;
    CVisaZeroingMark& operator=(const CVisaZeroingMark&) = delete;

private:
    const uint32_t m_session;
};

bool IsVisaZeroingRunning(uint32_t session);
