/*
 * Keeps one deadline before which asking is refused; an answer clears it.
 */
#include "FrameAnswerGate.h"

bool CFrameAnswerGate::MayAsk(Clock::time_point now) const
{
    return now >= m_quietUntil;
}

void CFrameAnswerGate::Failed(Clock::time_point now)
{
    // Failed at 10 s, asks resume at 15 s.
    m_quietUntil = now + ASK_AGAIN_AFTER;
}

void CFrameAnswerGate::Answered()
{
    m_quietUntil = Clock::time_point();
}
